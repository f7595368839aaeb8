// Cameras: a lens shift moves the image off the view's centre consistently for drawing, screen
// points and rays; CameraFraming applies its framing while its object is active and gives the
// camera its own values back when the object goes inactive.
#include "platform/camera.h"

#include <gtest/gtest.h>

#include "platform/camera_framing.h"
#include "platform/screen.h"
#include "platform/time.h"
#include "platform/world.h"

namespace ardeno {
namespace {

class CameraTest : public ::testing::Test {
protected:
    void SetUp() override {
        Screen::SetSize(1280, 720);
        camera = world.CreateObject("Camera")->AddBehaviour<Camera>();
        camera->fieldOfView = 40.0f;
    }
    World world;
    Camera* camera = nullptr;
};

TEST_F(CameraTest, LensShiftMovesTheImageAndRaysFollow) {
    struct Case {
        Vector2 shift;
        Vector2 centrePixels;  // where the point straight ahead appears
    };
    const Case cases[] = {{{0, 0}, {640, 360}}, {{-0.5f, 0}, {320, 360}}, {{0.25f, -0.5f}, {800, 180}}};
    for (const Case& c : cases) {
        camera->lensShift = c.shift;
        const Vector3 ahead = camera->WorldToScreenPoint({0, 0, 10});
        EXPECT_NEAR(ahead.x, c.centrePixels.x, 1e-3f);
        EXPECT_NEAR(ahead.y, c.centrePixels.y, 1e-3f);

        // The drawing projection puts every point where WorldToScreenPoint says.
        const Vector3 point{1.5f, -0.7f, 6.0f};
        const Vector3 screen = camera->WorldToScreenPoint(point);
        const Vector3 clip = camera->ProjectionMatrix().MultiplyPoint(point);
        EXPECT_NEAR((clip.x * 0.5f + 0.5f) * 1280.0f, screen.x, 1e-2f);
        EXPECT_NEAR((clip.y * 0.5f + 0.5f) * 720.0f, screen.y, 1e-2f);

        // A ray through that pixel passes through the point.
        const Ray ray = camera->ScreenPointToRay({screen.x, screen.y});
        const Vector3 onRay = ray.At((point - ray.origin).Length());
        EXPECT_NEAR(onRay.x, point.x, 1e-3f);
        EXPECT_NEAR(onRay.y, point.y, 1e-3f);
    }
}

TEST_F(CameraTest, FramingHoldsWhileActiveAndRestoresTheCameraAfter) {
    SceneObject* panel = world.CreateObject("Panel");
    panel->SetActive(false);
    auto* framing = panel->AddBehaviour<CameraFraming>();
    framing->camera = camera;
    framing->lensShift = {-0.55f, 0.0f};
    framing->fieldOfView = 64.0f;
    camera->lensShift = {0.1f, 0.2f};

    panel->SetActive(true);
    EXPECT_EQ(camera->lensShift, (Vector2{-0.55f, 0.0f}));
    EXPECT_EQ(camera->fieldOfView, 64.0f);

    panel->SetActive(false);
    EXPECT_EQ(camera->lensShift, (Vector2{0.1f, 0.2f}));
    EXPECT_EQ(camera->fieldOfView, 40.0f);

    // A field of view of 0 keeps the camera's own.
    framing->fieldOfView = 0.0f;
    panel->SetActive(true);
    EXPECT_EQ(camera->fieldOfView, 40.0f);
    panel->SetActive(false);
}

TEST_F(CameraTest, FramingGlidesInAndOut) {
    camera->framingSeconds = 0.5f;
    SceneObject* panel = world.CreateObject("Panel");
    panel->SetActive(false);
    auto* framing = panel->AddBehaviour<CameraFraming>();
    framing->camera = camera;
    framing->lensShift = {-0.4f, 0.0f};
    framing->fieldOfView = 60.0f;
    auto step = [&](float seconds) {
        Time::BeginFrame(seconds);
        world.RunFirstFrameStep();
        world.RunUpdateStep();
    };

    panel->SetActive(true);
    EXPECT_EQ(camera->lensShift, (Vector2{0, 0}));  // nothing moves before the next frame
    step(0.25f);
    EXPECT_NEAR(camera->lensShift.x, -0.2f, 1e-5f);  // eased: half way at half time
    EXPECT_NEAR(camera->fieldOfView, 50.0f, 1e-4f);

    // Closed mid-glide: it glides back to the camera's own framing, not to where it stood.
    panel->SetActive(false);
    step(0.5f);
    EXPECT_EQ(camera->lensShift, (Vector2{0, 0}));
    EXPECT_EQ(camera->fieldOfView, 40.0f);

    panel->SetActive(true);
    step(0.3f);
    step(0.3f);
    EXPECT_EQ(camera->lensShift, (Vector2{-0.4f, 0.0f}));
    EXPECT_EQ(camera->fieldOfView, 60.0f);
}

TEST_F(CameraTest, FramingWithoutItsCameraDoesNothing) {
    SceneObject* panel = world.CreateObject("Panel");
    panel->SetActive(false);
    auto* framing = panel->AddBehaviour<CameraFraming>();
    panel->SetActive(true);  // no camera set
    panel->SetActive(false);

    framing->camera = camera;
    panel->SetActive(true);
    world.Destroy(&camera->Object());  // gone while framed: going inactive touches nothing
    panel->SetActive(false);
    world.EndFrame();
}

}  // namespace
}  // namespace ardeno
