// The gyroscope camera and its drag fallback on a bare world: the container set-up, the
// attitude mapping, and which of the two steers the camera with and without a gyroscope.
#include "interior/GyroControl.h"

#include <gtest/gtest.h>

#include "interior/DragLookControl.h"
#include "platform/device_orientation.h"
#include "platform/input.h"
#include "platform/world.h"

namespace ardeno {
namespace {

void ExpectNear(Quaternion actual, Quaternion expected) {
    // q and -q are the same rotation.
    EXPECT_NEAR(std::fabs(Quaternion::Dot(actual, expected)), 1.0f, 1e-5f)
        << "(" << actual.x << ", " << actual.y << ", " << actual.z << ", " << actual.w << ")";
}

void ExpectNear(Vector3 actual, Vector3 expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-4f);
    EXPECT_NEAR(actual.y, expected.y, 1e-4f);
    EXPECT_NEAR(actual.z, expected.z, 1e-4f);
}

// A camera placed off the origin and turned, with the gyroscope camera and the drag fallback.
class GyroCamera : public ::testing::Test {
protected:
    void SetUp() override { InputFeed::Reset(); }
    void TearDown() override { InputFeed::Reset(); }

    void Place() {
        camera = world.CreateObject("Main Camera");
        camera->GetTransform().SetPosition(kPlaced);
        camera->GetTransform().SetRotation(placedRotation);
        gyro = camera->AddBehaviour<GyroControl>();
        SceneObject* lookArea = world.CreateObject("LookArea");
        look = lookArea->AddBehaviour<DragLookControl>();
        look->gyroControl = gyro;
    }
    void Frame() {
        InputFeed::BeginFrame();
        world.RunFirstFrameStep();
        world.RunUpdateStep();
        world.RunAfterUpdateStep();
        world.EndFrame();
    }
    Transform& CameraTransform() { return camera->GetTransform(); }
    void Drag(Vector2 delta) {
        look->OnPointerDown({640, 360});
        look->OnPointerDrag({640 + delta.x, 360 + delta.y}, delta);
    }

    static constexpr Vector3 kPlaced{0.4f, 1.3f, -0.2f};
    const Quaternion placedRotation = Quaternion::Euler(6, 20, 0);
    World world;
    SceneObject* camera = nullptr;
    GyroControl* gyro = nullptr;
    DragLookControl* look = nullptr;
};

TEST_F(GyroCamera, ContainerTakesTheCameraKeepingItsWorldPose) {
    InputFeed::SetGyro(false, Quaternion::Identity());
    Place();
    Frame();
    SceneObject* container = gyro->cameraContainer.Get();
    ASSERT_NE(container, nullptr);
    EXPECT_EQ(container->Name(), "Camera Container");
    EXPECT_EQ(CameraTransform().Parent(), &container->GetTransform());
    ExpectNear(container->GetTransform().Position(), kPlaced);
    ExpectNear(CameraTransform().Position(), kPlaced);
    ExpectNear(CameraTransform().Rotation(), placedRotation);
}

TEST_F(GyroCamera, WithoutGyroscopeOnlyTheDragMovesTheCamera) {
    InputFeed::SetGyro(false, Quaternion::Identity());
    Place();
    for (int i = 0; i < 5; ++i) Frame();
    EXPECT_FALSE(gyro->gyroEnabled);
    ExpectNear(CameraTransform().Rotation(), placedRotation);
    // A gyroscope that turns up later is not taken: the choice is made on the first frame.
    InputFeed::SetGyro(true, Quaternion::Euler(40, 0, 0));
    Frame();
    ExpectNear(CameraTransform().Rotation(), placedRotation);

    // Drag right by 100 px and up by 50 px: the view turns left and down.
    Drag({100, 50});
    Frame();
    const Vector3 e = CameraTransform().LocalEulerAngles();
    EXPECT_NEAR(e.x, 6 + 50 * look->degreesPerPixel, 1e-3f);
    EXPECT_NEAR(e.y, 20 - 100 * look->degreesPerPixel, 1e-3f);
    EXPECT_NEAR(e.z, 0, 1e-3f);
}

TEST_F(GyroCamera, DragPitchIsLimitedAndYawIsNot) {
    InputFeed::SetGyro(false, Quaternion::Identity());
    Place();
    Frame();
    const float fullTurn = 360.0f / look->degreesPerPixel;
    Drag({fullTurn * 2.5f, 10000});  // two and a half turns; far past the pitch limit
    const Vector3 e = CameraTransform().LocalEulerAngles();
    EXPECT_NEAR(e.x, look->pitchLimit, 1e-3f);
    EXPECT_NEAR(e.y, 200, 0.05f);  // 20 - 900 = -880, i.e. 200
    Drag({0, -20000});
    EXPECT_NEAR(CameraTransform().LocalEulerAngles().x, 360 - look->pitchLimit, 1e-3f);
}

TEST_F(GyroCamera, IdentityAttitudeLooksDownUnderTheTurnedContainer) {
    InputFeed::SetGyro(true, Quaternion::Identity());
    Place();
    Frame();
    EXPECT_TRUE(gyro->gyroEnabled);
    EXPECT_TRUE(Input::GyroEnabled());
    ExpectNear(gyro->cameraContainer.Get()->GetTransform().Rotation(), Quaternion::Euler(90, 90, 0));
    ExpectNear(gyro->rot, {0, 0, 1, 0});
    ExpectNear(CameraTransform().localRotation, {0, 0, 1, 0});
    ExpectNear(CameraTransform().Position(), kPlaced);
    // A phone lying flat, screen up, looks at the floor.
    ExpectNear(CameraTransform().Forward(), {0, -1, 0});
}

TEST_F(GyroCamera, AttitudeIsAppliedOnTheLeftOfTheHalfTurn) {
    // q × (0, 0, 1, 0) = (q.y, -q.x, q.w, -q.z); the other order would give (-q.y, q.x, q.w, q.z).
    struct Case {
        const char* name;
        Quaternion attitude;
        Quaternion local;
    } cases[] = {
        {"identity", {0, 0, 0, 1}, {0, 0, 1, 0}},
        {"half turn about x", {1, 0, 0, 0}, {0, -1, 0, 0}},
        {"mixed", {0.5f, 0.5f, 0.5f, 0.5f}, {0.5f, -0.5f, 0.5f, -0.5f}},
        {"tilted", {0.2f, 0.4f, -0.1f, 0.8888194f}, {0.4f, -0.2f, 0.8888194f, 0.1f}},
        {"drifted length is renormalised", {0, 0, 0, 2}, {0, 0, 1, 0}},
    };
    InputFeed::SetGyro(true, Quaternion::Identity());
    Place();
    Frame();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        InputFeed::SetGyro(true, c.attitude);
        Frame();
        ExpectNear(CameraTransform().localRotation, c.local);
    }
}

TEST_F(GyroCamera, BrowserPosesLookWhereThePhoneFaces) {
    // The browser's orientation angles of a phone held up in front of the eyes: the cabin is seen
    // level and upright, in portrait and in landscape; tilting the top back looks up, and turning
    // to the right turns the view to the right.
    InputFeed::SetGyro(true, Quaternion::Identity());
    Place();
    Frame();
    auto look = [&](float alpha, float beta, float gamma, float screenAngle) {
        InputFeed::SetGyro(true, AttitudeFromDeviceOrientation(alpha, beta, gamma, screenAngle));
        Frame();
    };
    look(0, 90, 0, 0);
    const Vector3 ahead = CameraTransform().Forward();
    EXPECT_NEAR(ahead.y, 0, 1e-4f);
    ExpectNear(CameraTransform().Up(), {0, 1, 0});
    look(-30, 90, 0, 0);
    ExpectNear(CameraTransform().Forward(), Quaternion::Euler(0, 30, 0) * ahead);
    ExpectNear(CameraTransform().Up(), {0, 1, 0});
    look(0, 110, 0, 0);
    EXPECT_NEAR(CameraTransform().Forward().y, std::sin(20 * kDeg2Rad), 1e-4f);
    look(0, 0, -90, 90);
    EXPECT_NEAR(CameraTransform().Forward().y, 0, 1e-4f);
    ExpectNear(CameraTransform().Up(), {0, 1, 0});
}

TEST_F(GyroCamera, WithGyroscopeTheDragStandsAside) {
    InputFeed::SetGyro(true, Quaternion::Euler(10, 30, 0));
    Place();
    Frame();
    const Quaternion steered = CameraTransform().localRotation;
    Drag({300, 120});
    ExpectNear(CameraTransform().localRotation, steered);
    // When the sensor stops reporting, the view stays where the last attitude left it.
    InputFeed::SetGyro(false, Quaternion::Identity());
    Frame();
    ExpectNear(CameraTransform().localRotation, steered);
}

}  // namespace
}  // namespace ardeno
