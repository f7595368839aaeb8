// Cameras: a lens shift moves the image off the view's centre consistently for drawing, screen
// points and rays; CameraFraming applies its framing while its object is active and gives the
// camera its own values back when the object goes inactive, the latest framing holding while
// several are active; a framing with subjects keeps them inside its free area however the camera
// turns; a narrow screen widens the camera's own framing to its least horizontal view.
#include "platform/camera.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "platform/camera_framing.h"
#include "platform/screen.h"
#include "platform/time.h"
#include "platform/ui_rect.h"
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

TEST_F(CameraTest, LatestFramingHoldsAndTheEarlierComesBack) {
    auto panel = [&](const char* name, float shift) {
        SceneObject* p = world.CreateObject(name);
        p->SetActive(false);
        auto* framing = p->AddBehaviour<CameraFraming>();
        framing->camera = camera;
        framing->lensShift = {shift, 0.0f};
        return p;
    };
    SceneObject* picker = panel("Picker", -0.3f);
    SceneObject* comparison = panel("Comparison", -0.5f);
    // A second screen opens over the first, then the first goes (a car picked from a list).
    picker->SetActive(true);
    comparison->SetActive(true);
    picker->SetActive(false);
    EXPECT_EQ(camera->lensShift.x, -0.5f);
    comparison->SetActive(false);
    EXPECT_EQ(camera->lensShift.x, 0.0f);
    // The later one goes first: the earlier one holds again.
    picker->SetActive(true);
    comparison->SetActive(true);
    comparison->SetActive(false);
    EXPECT_EQ(camera->lensShift.x, -0.3f);
    picker->SetActive(false);
    EXPECT_EQ(camera->lensShift.x, 0.0f);
}

TEST_F(CameraTest, FramingKeepsItsSubjectsInTheFreeAreaWhicheverWayTheCameraTurns) {
    SceneObject* canvas = world.CreateObject("Canvas");
    canvas->AddBehaviour<RectTransform>();
    canvas->AddBehaviour<Canvas>();
    SceneObject* area = world.CreateObject("FreeArea", &canvas->GetTransform());
    auto* areaRect = area->AddBehaviour<RectTransform>();
    areaRect->anchorMin = {0.0f, 0.1f};
    areaRect->anchorMax = {0.45f, 0.8f};
    areaRect->sizeDelta = {0, 0};
    const Rect free{0.0f, 72.0f, 576.0f, 504.0f};  // in pixels
    // Two cars side by side.
    SceneObject* pair = world.CreateObject("Pair");
    for (float x : {-1.7f, 1.7f}) {
        SceneObject* car = world.CreateObject("Car", &pair->GetTransform());
        car->GetTransform().localPosition = {x, 0, 0};
        auto* box = car->AddBehaviour<BoxCollider>();
        box->center = {0, 0.8f, 0};
        box->size = {1.8f, 1.6f, 4.2f};
    }
    SceneObject* panel = world.CreateObject("Panel");
    panel->SetActive(false);
    auto* framing = panel->AddBehaviour<CameraFraming>();
    framing->camera = camera;
    framing->subjects = {pair};
    framing->freeArea = areaRect;
    framing->margin = 0.0f;
    panel->SetActive(true);
    world.RunFirstFrameStep();
    Transform& eye = camera->GetTransform();
    for (float yaw = 0; yaw < 360; yaw += 30) {
        SCOPED_TRACE(yaw);
        const Quaternion turn = Quaternion::Euler(10, yaw, 0);
        eye.SetRotation(turn);
        eye.SetPosition(Vector3{0, 0.7f, 0} + turn * Vector3{0, 0, -8});
        world.RunAfterUpdateStep();
        float x0 = 1e9f, x1 = -1e9f, y0 = 1e9f, y1 = -1e9f;
        for (Transform* car : pair->GetTransform().Children())
            for (const Vector3& corner : car->Object().GetBehaviour<BoxCollider>()->WorldCorners()) {
                const Vector3 p = camera->WorldToScreenPoint(corner);
                x0 = std::min(x0, p.x), x1 = std::max(x1, p.x), y0 = std::min(y0, p.y),
                y1 = std::max(y1, p.y);
            }
        EXPECT_GE(x0, free.x - 0.01f);
        EXPECT_LE(x1, free.x + free.width + 0.01f);
        EXPECT_GE(y0, free.y - 0.01f);
        EXPECT_LE(y1, free.y + free.height + 0.01f);
        // Fitted, not merely inside: the pair spans most of the area one way or the other.
        EXPECT_GT(std::max((x1 - x0) / free.width, (y1 - y0) / free.height), 0.5f);
    }
    // A subject reaching behind the camera keeps the framing it had.
    const Vector2 before = camera->lensShift;
    eye.SetPosition({0, 0.7f, 0});
    world.RunAfterUpdateStep();
    EXPECT_EQ(camera->lensShift, before);
}

TEST_F(CameraTest, NarrowScreenWidensTheOwnFramingToItsLeastHorizontalView) {
    camera->minHorizontalFieldOfView = 56.0f;
    struct Case {
        int width, height;
        bool widened;
    };
    for (const Case c : {Case{1280, 720, false}, Case{720, 1280, true}, Case{390, 844, true}}) {
        SCOPED_TRACE(c.width);
        Screen::SetSize(c.width, c.height);
        // A point 27 degrees off to the side, just inside the least horizontal view, shows.
        const Vector3 side = camera->WorldToScreenPoint({std::tan(27.0f / 57.29578f) * 10.0f, 0, 10});
        EXPECT_GT(side.x, 0.0f);
        EXPECT_LT(side.x, static_cast<float>(c.width));
        EXPECT_EQ(camera->VerticalFieldOfView() > 40.0f, c.widened);
        EXPECT_EQ(camera->fieldOfView, 40.0f);  // the camera's own value stays
    }
    // A framing's own field of view is drawn as it is; back at its own framing the camera widens again.
    SceneObject* panel = world.CreateObject("Panel");
    panel->SetActive(false);
    auto* framing = panel->AddBehaviour<CameraFraming>();
    framing->camera = camera;
    framing->fieldOfView = 30.0f;
    panel->SetActive(true);
    EXPECT_EQ(camera->VerticalFieldOfView(), 30.0f);
    panel->SetActive(false);
    EXPECT_EQ(camera->fieldOfView, 40.0f);
    EXPECT_GT(camera->VerticalFieldOfView(), 40.0f);
    Screen::SetSize(1280, 720);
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
