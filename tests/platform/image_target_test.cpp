// Image targets: the handler follows its page from its start step to its destroy step, shows the
// content below it only while the page is tracked (before the derived found operation runs), and
// stands the object on the page at the pose the camera tracker recognised in a camera picture (a
// photo-sized one too).
#include "platform/image_target.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/ar_tracking.h"
#include "platform/backends/camera_module/camera_module.h"
#include "platform/camera_feed.h"
#include "platform/frame_source.h"
#include "platform/mesh_renderer.h"
#include "platform/page_views.h"
#include "platform/screen.h"
#include "platform/ui_graphic.h"
#include "platform/world.h"

namespace ardeno {
namespace {

std::vector<std::string> gSteps;

// Records the derived operations and whether the content was visible when each ran.
class RecordingHandler : public ImageTargetHandler {
    ARDENO_BEHAVIOUR(RecordingHandler, ImageTargetHandler)
public:
    MeshRenderer* watched = nullptr;

protected:
    void OnTrackingFound() override {
        ImageTargetHandler::OnTrackingFound();
        gSteps.push_back(std::string("found:") + (watched->Enabled() ? "shown" : "hidden"));
    }
    void OnTrackingLost() override {
        ImageTargetHandler::OnTrackingLost();
        gSteps.push_back(std::string("lost:") + (watched->Enabled() ? "shown" : "hidden"));
    }
};
ARDENO_REGISTER_BEHAVIOUR(RecordingHandler);

void Frame(World& w) {
    w.RunFirstFrameStep();
    w.RunUpdateStep();
    w.RunAfterUpdateStep();
    w.EndFrame();
}

class ImageTargetTest : public ::testing::Test {
protected:
    void SetUp() override {
        ArTracking::Reset();
        CameraFeed::Clear();
        gSteps.clear();
    }
    void TearDown() override { ArTracking::Reset(); }
    World world;
};

TEST_F(ImageTargetTest, FollowsItsPageAndShowsTheContentOnlyWhileTracked) {
    SceneObject* page = world.CreateObject("Page");
    SceneObject* car = world.CreateObject("Car", &page->GetTransform());
    auto* body = car->AddBehaviour<MeshRenderer>();
    auto* collider = car->AddBehaviour<BoxCollider>();
    SceneObject* hidden = world.CreateObject("Spare", &car->GetTransform());
    hidden->SetActive(false);
    auto* spareCollider = hidden->AddBehaviour<BoxCollider>();
    auto* handler = page->AddBehaviour<RecordingHandler>();
    handler->targetName = "Tamo";
    handler->watched = body;

    // Hidden from creation on; following starts with the first frame.
    EXPECT_FALSE(body->Enabled());
    EXPECT_FALSE(collider->Enabled());
    EXPECT_FALSE(spareCollider->Enabled());
    EXPECT_FALSE(ArTracking::IsFollowed("Tamo"));
    Frame(world);
    EXPECT_TRUE(ArTracking::IsFollowed("Tamo"));
    EXPECT_TRUE(gSteps.empty());

    // A page nobody asked for changes nothing.
    ArTracking::Report("Kesta", true);
    Frame(world);
    EXPECT_TRUE(gSteps.empty());

    const Vector3 authored = page->GetTransform().Position();
    ArTracking::Report("Tamo", true);
    Frame(world);
    Frame(world);
    EXPECT_EQ(gSteps, (std::vector<std::string>{"found:shown"}));
    EXPECT_TRUE(collider->Enabled());
    EXPECT_TRUE(spareCollider->Enabled());
    EXPECT_TRUE(handler->IsTracked());
    // Found without a pose (the scripted tracker): the object stays where it was put.
    EXPECT_EQ(page->GetTransform().Position(), authored);

    ArTracking::Report("Tamo", false);
    Frame(world);
    EXPECT_EQ(gSteps, (std::vector<std::string>{"found:shown", "lost:hidden"}));
    EXPECT_FALSE(collider->Enabled());

    // Stopping the camera loses every page.
    ArTracking::Report("Tamo", true);
    Frame(world);
    ArTracking::StopTracker();
    Frame(world);
    EXPECT_EQ(gSteps.back(), "lost:hidden");

    world.Destroy(page);
    EXPECT_FALSE(ArTracking::IsFollowed("Tamo"));
}

TEST_F(ImageTargetTest, SearchingLabelShowsOnlyWhileNoFollowedPageIsTracked) {
    auto* label = world.CreateObject("Caption")->AddBehaviour<Text>();
    label->Object().AddBehaviour<SearchingLabel>();
    for (const char* name : {"Tamo", "Kesta"}) world.CreateObject(name)->AddBehaviour<ImageTargetHandler>();
    struct Step {
        const char* page;
        bool tracked;
        bool shown;
    };
    const Step steps[] = {{"Lunet", true, true},  // a page nobody follows
                          {"Tamo", true, false},
                          {"Kesta", true, false},
                          {"Tamo", false, false},
                          {"Kesta", false, true}};
    Frame(world);
    EXPECT_TRUE(label->Enabled());
    for (const Step& step : steps) {
        ArTracking::Report(step.page, step.tracked);
        Frame(world);
        EXPECT_EQ(label->Enabled(), step.shown) << step.page << (step.tracked ? " found" : " lost");
    }
}

// Where a point of the page (target frame, metres) appears in the picture (pixels, top-left origin).
Vector2 PictureOf(const Camera& camera, const Transform& target, Vector3 local) {
    const Vector3 screen = camera.WorldToScreenPoint(target.TransformPoint(local));
    return {screen.x, static_cast<float>(Screen::Height()) - screen.y};
}

TEST_F(ImageTargetTest, StandsOnThePageTheCameraTrackerSees) {
    const std::filesystem::path pages = std::filesystem::path(ARDENO_SOURCE_DIR) / "content" / "pages";
    CameraTrackerConfig config;
    config.pages = pages;
    config.cacheDir = std::filesystem::current_path() / "image-target-test-cache";
    std::string error;

    // The camera stands anywhere in the world; the pose is relative to it.
    SceneObject* eye = world.CreateObject("Eye");
    eye->GetTransform().SetPosition({1, 2, 3});
    eye->GetTransform().SetEulerAngles({30, 20, 0});
    auto* camera = eye->AddBehaviour<Camera>();
    eye->AddBehaviour<CameraFeedFit>();
    SceneObject* page = world.CreateObject("Tamo");
    auto* handler = page->AddBehaviour<ImageTargetHandler>();
    handler->arCamera = camera;
    Frame(world);

    const OwnedImage tamo = LoadImageFile(pages / "Tamo.png", &error);
    ASSERT_FALSE(tamo.Empty()) << error;
    struct Case {
        double tilt, axis, roll, shiftX;
        int width = 640, height = 480;
    };
    // The photo-sized picture is reduced before it is published and recognised; the page stands
    // where it is in the picture all the same.
    for (const Case& c : {Case{0, 0, 0, 0}, Case{35, 20, 10, 0.08}, Case{40, 100, -25, -0.05},
                          Case{25, 60, 5, 0.04, 4000, 3000}}) {
        PageViewSpec spec;
        spec.width = c.width;
        spec.height = c.height;
        spec.tiltDegrees = c.tilt;
        spec.tiltAxisDegrees = c.axis;
        spec.rollDegrees = c.roll;
        spec.shiftX = c.shiftX;
        spec.heightShare = 0.7;
        const PageView view = RenderPageView(tamo, spec);
        Screen::SetSize(spec.width, spec.height);
        // A new sequence for each view: nothing smoothed from the one before.
        ArTracking::Install(OpenCameraTracker(config, &error));
        ASSERT_TRUE(error.empty()) << error;
        ASSERT_FALSE(ArTracking::FeedImage(view.image.View()));
        Frame(world);
        ASSERT_TRUE(handler->IsTracked()) << "tilt " << c.tilt;
        EXPECT_LE(std::max(CameraFeed::Picture().width, CameraFeed::Picture().height), 1920);
        EXPECT_NEAR(camera->fieldOfView,
                    2 * std::atan(std::tan(30 * 3.14159265 / 180) * 0.75) * 180 / 3.14159265, 0.01);

        // The page's corners, in the target frame: x to the right, z up the page.
        const Vector3 corners[4] = {
            {-0.105f, 0, 0.1485f}, {0.105f, 0, 0.1485f}, {0.105f, 0, -0.1485f}, {-0.105f, 0, -0.1485f}};
        for (int i = 0; i < 4; ++i) {
            const Vector2 seen = PictureOf(*camera, page->GetTransform(), corners[i]);
            const double tolerance = 4.0 * c.width / 640;
            EXPECT_NEAR(seen.x, view.corners[i].x, tolerance) << "tilt " << c.tilt << " corner " << i;
            EXPECT_NEAR(seen.y, view.corners[i].y, tolerance) << "tilt " << c.tilt << " corner " << i;
        }
        // The target's y points out of the page, towards the camera.
        const Vector3 toEye = (eye->GetTransform().Position() - page->GetTransform().Position()).Normalized();
        EXPECT_GT(Vector3::Dot(page->GetTransform().Up(), toEye), 0.5f);
        ArTracking::ReportAllLost();
        Frame(world);
    }
    Screen::SetSize(1280, 720);
}

}  // namespace
}  // namespace ardeno
