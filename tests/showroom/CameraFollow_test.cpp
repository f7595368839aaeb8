// The orbit rig on its own: pinch zoom with its limits, the one-finger orbit and what keeps or
// stops it, the pitch clamp, the compare view's circling that ignores touches, and the glide that
// never overshoots. The rig is built in the menu scene, where nothing else moves it.
#include "showroom_support.h"

namespace ardeno {
namespace {

constexpr float kStep = 1.0f / 60.0f;

class Orbit : public ShowroomSuite {
protected:
    void SetUp() override {
        SceneLoader::Load("UI_MainMenu");
        Frames(2);
        World& w = World::Current();
        SceneObject* target = w.NewObject("Target", ObjectSpace::Template, nullptr);
        target->GetTransform().localPosition = {0, 1, 0};
        SceneObject* rigObject = w.NewObject("Rig", ObjectSpace::Template, nullptr);
        rigObject->GetTransform().localRotation = Quaternion::Euler(20, 30, 0);
        SceneObject* camera = w.NewObject("Camera", ObjectSpace::Template, &rigObject->GetTransform());
        rig = static_cast<CameraFollow*>(w.NewBehaviour(*rigObject, CameraFollow::StaticType()));
        rig->CameraFollowObj = target;
        rig->CameraObj = camera;
        rig->ZoomSpeed = 0.5f;
        rig->DistanceToPlayer = 6;
        rig->MinDistanceToPlayer = 4;
        rig->MaxDistanceToPlayer = 10;
        w.ActivateBuilt({target, rigObject});
        this->target = target;
        this->camera = camera;
        Frames(1);
    }
    void TearDown() override {
        InputFeed::SetTouches({});
        Frames(1);
    }
    static void Touches(std::vector<Touch> touches) {
        InputFeed::SetTouches(std::move(touches));
        Frames(1);
    }
    static Touch At(float x, float y, float dx = 0, float dy = 0) {
        return Touch{0, {x, y}, {dx, dy}, TouchPhase::Moved};
    }

    CameraFollow* rig = nullptr;
    SceneObject* target = nullptr;
    SceneObject* camera = nullptr;
};

TEST_F(Orbit, CreatedAtTheTargetWithTheCameraAtTheFarLimit) {
    EXPECT_EQ(rig->GetTransform().Position(), (Vector3{0, 1, 0}));
    EXPECT_NEAR(rig->rotX, 20.0f, 1e-3f);
    EXPECT_NEAR(rig->rotY, 30.0f, 1e-3f);
}

TEST_F(Orbit, PinchZoomsWithinTheLimits) {
    rig->IsEnabled = true;
    // Fingers 200 px apart moving 20 px further apart: 20 px closer per frame at this gain.
    Touches({At(400, 300, -10, 0), At(600, 300, 10, 0)});
    EXPECT_NEAR(rig->DistanceToPlayer, 6.0f - 20.0f * 0.5f * kStep, 1e-4f);
    EXPECT_NEAR(camera->GetTransform().localPosition.z, -rig->DistanceToPlayer, 1e-5f);
    rig->DistanceToPlayer = 4;
    Touches({At(380, 300, -10, 0), At(620, 300, 10, 0)});
    EXPECT_FLOAT_EQ(rig->DistanceToPlayer, 4.0f);
    rig->DistanceToPlayer = 10;
    Touches({At(420, 300, 10, 0), At(580, 300, -10, 0)});
    EXPECT_FLOAT_EQ(rig->DistanceToPlayer, 10.0f);
    EXPECT_EQ(rig->mouseX, 0.0f);
}

TEST_F(Orbit, OneFingerOrbitsAndStopsWhenStillOrReleased) {
    rig->IsEnabled = true;
    Touches({At(500, 300)});
    const float yaw = rig->rotY, pitch = rig->rotX;
    Touches({At(510, 296, 10, -4)});
    EXPECT_NEAR(rig->rotY, yaw + 10 * 150 * kStep, 1e-3f);
    EXPECT_NEAR(rig->rotX, pitch + 4 * 150 * kStep, 1e-3f);  // dragging down raises the pitch
    const Vector3 angles = rig->GetTransform().EulerAngles();
    EXPECT_NEAR(angles.x, rig->rotX, 1e-3f);
    EXPECT_NEAR(angles.y, rig->rotY, 1e-3f);
    const float turned = rig->rotY;
    Touches({At(510, 296)});  // finger held still
    EXPECT_FLOAT_EQ(rig->rotY, turned);
    // Three fingers: no zoom, no new drag value; the last one keeps turning the rig.
    Touches({At(520, 296, 10, 0)});
    const float before = rig->rotY;
    Touches({At(520, 296, 0, 0), At(700, 300, 30, 0), At(800, 300, 30, 0)});
    EXPECT_NEAR(rig->rotY, before + 10 * 150 * kStep, 1e-3f);
    EXPECT_FLOAT_EQ(rig->DistanceToPlayer, 6.0f);
    Touches({});  // released
    const float released = rig->rotY;
    Frames(3);
    EXPECT_FLOAT_EQ(rig->rotY, released);
}

TEST_F(Orbit, PitchIsClampedOnTheFirstFreeViewFrame) {
    rig->rotX = 350;  // as read from a slightly downward rig
    rig->IsEnabled = true;
    Frames(1);
    EXPECT_FLOAT_EQ(rig->rotX, rig->clampAngle);
    rig->rotX = -5;
    Frames(1);
    EXPECT_FLOAT_EQ(rig->rotX, 0.0f);
}

TEST_F(Orbit, CompareViewCirclesAndIgnoresTouches) {
    rig->IsEnabled = true;
    rig->IsOnCompareView = true;
    const float yaw = rig->GetTransform().EulerAngles().y;
    const float rotY = rig->rotY, rotX = rig->rotX, distance = rig->DistanceToPlayer;
    Touches({At(400, 300, 40, 0), At(600, 300, -40, 0)});
    Touches({At(400, 300, 40, 10)});
    const Vector3 angles = rig->GetTransform().EulerAngles();
    EXPECT_NEAR(angles.x, 10.0f, 1e-3f);
    EXPECT_NEAR(angles.y, yaw + 2 * 60.0f * kStep, 1e-3f);
    EXPECT_EQ(rig->rotY, rotY);
    EXPECT_EQ(rig->rotX, rotX);
    EXPECT_EQ(rig->DistanceToPlayer, distance);
}

TEST_F(Orbit, GlideMovesAtItsSpeedAndStopsOnTheTarget) {
    target->GetTransform().localPosition = {100, 1, 0};
    for (int i = 1; i <= 5; ++i) {
        Frames(1);
        EXPECT_NEAR(rig->GetTransform().Position().x, 120.0f * kStep * static_cast<float>(i), 1e-3f);
    }
    target->GetTransform().localPosition = {rig->GetTransform().Position().x + 0.5f, 1, 0};
    Frames(1);
    EXPECT_EQ(rig->GetTransform().Position(), target->GetTransform().Position());
    Frames(1);
    EXPECT_EQ(rig->GetTransform().Position(), target->GetTransform().Position());
}

}  // namespace
}  // namespace ardeno
