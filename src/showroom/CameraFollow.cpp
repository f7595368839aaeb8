// The orbit rig's free view (orbit, pinch zoom), compare view (circling) and glide.
#include "showroom/CameraFollow.h"

#include "platform/input.h"
#include "platform/time.h"

namespace ardeno {

// Steers a rig whose position follows a target and whose rotation aims a camera held behind it on
// local -z. OnUpdate picks one view per frame, with compare view taking precedence over free view,
// and sets rotation and camera distance. OnAfterUpdate then moves the rig, even when neither view
// is on. Free view keeps its angles in rotX and rotY, while compare view reads the yaw back from
// the rig.
ARDENO_REGISTER_BEHAVIOUR(CameraFollow);

void CameraFollow::Describe(TypeBuilder<CameraFollow>& t) {
    t.Field("CameraMoveSpeed", &CameraFollow::CameraMoveSpeed);
    t.Field("CameraFollowObj", &CameraFollow::CameraFollowObj);
    t.Field("CameraFollowObj2", &CameraFollow::CameraFollowObj2);
    t.Field("CameraObj", &CameraFollow::CameraObj);
    t.Field("IsEnabled", &CameraFollow::IsEnabled);
    t.Field("clampAngle", &CameraFollow::clampAngle);
    t.Field("inputSensitivity", &CameraFollow::inputSensitivity);
    t.Field("ZoomSpeed", &CameraFollow::ZoomSpeed);
    t.Field("DistanceToPlayer", &CameraFollow::DistanceToPlayer);
    t.Field("MinDistanceToPlayer", &CameraFollow::MinDistanceToPlayer);
    t.Field("MaxDistanceToPlayer", &CameraFollow::MaxDistanceToPlayer);
    t.Field("mouseX", &CameraFollow::mouseX);
    t.Field("mouseY", &CameraFollow::mouseY);
    t.Field("finalInputX", &CameraFollow::finalInputX);
    t.Field("finalInputZ", &CameraFollow::finalInputZ);
    t.Field("rotY", &CameraFollow::rotY);
    t.Field("rotX", &CameraFollow::rotX);
    t.Field("IsOnCompareView", &CameraFollow::IsOnCompareView);
}

// Puts the rig straight on its target, so the first frames show no glide, and the camera at the
// far limit until a view places it at DistanceToPlayer.
void CameraFollow::OnCreate() {
    if (const SceneObject* target = CameraFollowObj.Get())
        GetTransform().SetPosition(target->GetTransform().Position());
    if (SceneObject* camera = CameraObj.Get())
        camera->GetTransform().localPosition = {0.0f, 0.0f, -MaxDistanceToPlayer};
}

// Free view writes the whole rotation from rotX and rotY, so they must start from the rig's
// existing pose or it would jump.
void CameraFollow::OnFirstFrame() {
    const Vector3 angles = GetTransform().LocalEulerAngles();
    rotY = angles.y;
    rotX = angles.x;
}

void CameraFollow::OnUpdate() {
    if (IsOnCompareView)
        CompareView();
    else if (IsEnabled)
        FreeView();
}

void CameraFollow::FreeView() {
    const float dt = Time::DeltaTime();
    const int touches = Input::TouchCount();
    if (touches == 2) {
        const Touch t0 = Input::GetTouch(0), t1 = Input::GetTouch(1);
        // Subtracting each finger's delta gives the spread a frame ago. Fingers moving from 200 to
        // 250 apart give -50, which brings the camera closer when ZoomSpeed is positive.
        const float previous = ((t0.position - t0.deltaPosition) - (t1.position - t1.deltaPosition)).Length();
        const float current = (t0.position - t1.position).Length();
        DistanceToPlayer += (previous - current) * ZoomSpeed * dt;
        DistanceToPlayer = Clamp(DistanceToPlayer, MinDistanceToPlayer, MaxDistanceToPlayer);
        // Stops a pinch from also orbiting the rig with the last drag's values.
        mouseX = mouseY = 0.0f;
    } else if (touches <= 1 && Input::PointerHeld()) {
        const Touch t0 = Input::GetTouch(0);
        mouseX = t0.deltaPosition.x;
        mouseY = -t0.deltaPosition.y;
    }
    if (Input::PointerUp()) mouseX = mouseY = 0.0f;
    finalInputX = mouseX;
    finalInputZ = mouseY;
    // A 10 pixel drag at sensitivity 150 and a 0.02 s frame adds 30 to rotY.
    rotY += finalInputX * inputSensitivity * dt;
    rotX += finalInputZ * inputSensitivity * dt;
    // The lower limit of 0 keeps the camera from dipping below the target's level.
    rotX = Clamp(rotX, 0.0f, clampAngle);
    GetTransform().SetRotation(Quaternion::Euler(rotX, rotY, 0.0f));
    PlaceCamera();
}

// Turns at half of CameraMoveSpeed, so 120 gives 60 degrees a second. rotX and rotY are left
// alone, so free view resumes at its earlier angles.
void CameraFollow::CompareView() {
    PlaceCamera();
    const float yaw = GetTransform().EulerAngles().y;
    GetTransform().SetRotation(
        Quaternion::Euler(10.0f, yaw + CameraMoveSpeed * 0.5f * Time::DeltaTime(), 0.0f));
}

void CameraFollow::PlaceCamera() {
    if (SceneObject* camera = CameraObj.Get())
        camera->GetTransform().localPosition = {0.0f, 0.0f, -DistanceToPlayer};
}

void CameraFollow::OnAfterUpdate() {
    const SceneObject* first = CameraFollowObj.Get();
    if (!first) return;
    Vector3 target = first->GetTransform().Position();
    if (IsOnCompareView)
        if (const SceneObject* second = CameraFollowObj2.Get())
            target = (target + second->GetTransform().Position()) * 0.5f;
    Transform& rig = GetTransform();
    // MoveTowards stops at the target instead of overshooting; at speed 120 a 0.02 s frame covers
    // at most 2.4 units.
    rig.SetPosition(Vector3::MoveTowards(rig.Position(), target, CameraMoveSpeed * Time::DeltaTime()));
}

}  // namespace ardeno
