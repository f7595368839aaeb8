// CameraDetail: the camera draws at the asked level of detail while the object is active, and at
// the level it had before once the object goes inactive or is destroyed.
#include "platform/camera_detail.h"

#include <gtest/gtest.h>

#include "platform/world.h"

namespace ardeno {
namespace {

TEST(CameraDetailTest, HoldsTheLevelWhileActiveAndRestoresTheCameraAfter) {
    World world;
    auto* camera = world.CreateObject("Camera")->AddBehaviour<Camera>();
    SceneObject* panel = world.CreateObject("Panel");
    panel->SetActive(false);
    auto* detail = panel->AddBehaviour<CameraDetail>();
    detail->camera = camera;
    EXPECT_EQ(camera->modelDetail, ModelDetail::Full);

    panel->SetActive(true);
    EXPECT_EQ(camera->modelDetail, ModelDetail::Light);
    panel->SetActive(false);
    EXPECT_EQ(camera->modelDetail, ModelDetail::Full);

    // A camera that was set to draw light stays light after the screen goes.
    camera->modelDetail = ModelDetail::Light;
    detail->detail = ModelDetail::Full;
    panel->SetActive(true);
    EXPECT_EQ(camera->modelDetail, ModelDetail::Full);
    world.Destroy(panel);
    EXPECT_EQ(camera->modelDetail, ModelDetail::Light);
}

}  // namespace
}  // namespace ardeno
