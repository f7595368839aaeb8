// CameraFraming: asks its camera for its framing on activation, follows its subjects every frame,
// and lets the camera's earlier framing come back on deactivation.
#include "platform/camera_framing.h"

#include <algorithm>
#include <cmath>

#include "platform/screen.h"

namespace ardeno {

// Fits a camera's lens shift and field of view to a group of box colliders. Activation pushes a
// framing with this component as its owner, later updates change that entry in place, and
// deactivation pops it. For each fit, the colliders' corners become a world-space sphere and the
// free area becomes a pixel rectangle, from which Fit solves the zoom first and then the shift.
ARDENO_REGISTER_BEHAVIOUR(CameraFraming);

void CameraFraming::Describe(TypeBuilder<CameraFraming>& t) {
    t.Field("camera", &CameraFraming::camera);
    t.Field("lensShift", &CameraFraming::lensShift);
    t.Field("fieldOfView", &CameraFraming::fieldOfView);
    t.Field("subjects", &CameraFraming::subjects);
    t.Field("freeArea", &CameraFraming::freeArea);
    t.Field("margin", &CameraFraming::margin);
}

namespace {

constexpr float kDegrees = 57.29578f;

// The range of a/z over a sphere of radius r whose centre is at (a, z) in the plane of one image
// axis and the view direction: where the planes a = t·z through the eye touch the sphere.
bool TangentRange(float a, float z, float r, float* lo, float* hi) {
    const float denominator = z * z - r * r;
    // A sphere that reaches the eye's plane has no such pair of tangents, and the second test
    // keeps the divisor away from zero. The outputs stay unwritten on failure.
    if (z <= r || denominator <= 1e-6f) return false;
    // The limits are the roots of (z² - r²)t² - 2azt + a² - r² = 0. For a = 0, z = 5, r = 3 the
    // divisor is 16 and the root term 12, so the range is -0.75 to 0.75.
    const float root = r * std::sqrt(std::max(0.0f, a * a + denominator));
    *lo = (a * z - root) / denominator;
    *hi = (a * z + root) / denominator;
    return true;
}

// An inactive object ends the walk for its whole subtree, while a disabled box only leaves out its
// own corners.
void CollectCorners(const SceneObject& object, std::vector<Vector3>* corners) {
    if (!object.ActiveInHierarchy()) return;
    if (const BoxCollider* box = object.GetBehaviour<BoxCollider>(); box && box->Enabled()) {
        const std::vector<Vector3> c = box->WorldCorners();
        corners->insert(corners->end(), c.begin(), c.end());
    }
    for (const Transform* child : object.GetTransform().Children()) CollectCorners(child->Object(), corners);
}

}  // namespace

bool CameraFraming::Fit(const Camera& cam, Vector3 centre, float radius, const Rect& area, Vector2* shift,
                        float* fieldOfViewDegrees) {
    const Vector3 view = cam.ViewMatrix().MultiplyPoint(centre);
    float uLo, uHi, vLo, vHi;
    if (!TangentRange(view.x, view.z, radius, &uLo, &uHi) ||
        !TangentRange(view.y, view.z, radius, &vLo, &vHi))
        return false;
    const float w = static_cast<float>(Screen::Width()), h = static_cast<float>(Screen::Height());
    // The area in normalised device coordinates.
    const float x0 = area.x / w * 2.0f - 1.0f, x1 = (area.x + area.width) / w * 2.0f - 1.0f;
    const float y0 = area.y / h * 2.0f - 1.0f, y1 = (area.y + area.height) / h * 2.0f - 1.0f;
    if (x1 <= x0 || y1 <= y0) return false;
    // Image x = (k / aspect)·u + shift.x and y = k·v + shift.y, with k = 1 / tan(fov / 2).
    const float aspect = cam.Aspect();
    // The smaller zoom wins so that both axes fit. With the full screen as area, aspect 2 and both
    // ranges -0.75 to 0.75, the width allows 2.67 and the height 1.33, so k is 1.33 and the field
    // of view about 73.7 degrees. The shift then moves the middle of the zoomed ranges onto the
    // middle of the area.
    const float k = std::min((x1 - x0) * aspect / (uHi - uLo), (y1 - y0) / (vHi - vLo));
    *shift = {(x0 + x1) * 0.5f - k / aspect * (uLo + uHi) * 0.5f, (y0 + y1) * 0.5f - k * (vLo + vHi) * 0.5f};
    *fieldOfViewDegrees = 2.0f * std::atan(1.0f / k) * kDegrees;
    return true;
}

bool CameraFraming::FitSubjects(const Camera& cam, Vector2* shift, float* fov) const {
    const RectTransform* area = freeArea.Get();
    const Canvas* canvas = area ? area->RootCanvas() : nullptr;
    if (!canvas) return false;
    std::vector<Vector3> corners;
    for (const Ref<SceneObject>& subject : subjects)
        if (const SceneObject* s = subject.Get()) CollectCorners(*s, &corners);
    if (corners.empty()) return false;
    Vector3 lo = corners.front(), hi = corners.front();
    for (const Vector3& c : corners) {
        lo = {std::min(lo.x, c.x), std::min(lo.y, c.y), std::min(lo.z, c.z)};
        hi = {std::max(hi.x, c.x), std::max(hi.y, c.y), std::max(hi.z, c.z)};
    }
    const Vector3 centre = (lo + hi) * 0.5f;
    float radius = 0.0f;
    // Measuring to the corners themselves keeps the sphere no larger than the one around the whole
    // bounding box.
    for (const Vector3& c : corners) radius = std::max(radius, (c - centre).Length());
    const Rect units = area->CanvasRect();
    // The upper limit leaves at least a tenth of the area in each direction, so the rectangle
    // cannot collapse or flip through the margin.
    const float m = std::clamp(margin, 0.0f, 0.45f);
    const Vector2 min = canvas->CanvasToScreen({units.x + units.width * m, units.y + units.height * m});
    const Vector2 max =
        canvas->CanvasToScreen({units.x + units.width * (1.0f - m), units.y + units.height * (1.0f - m)});
    return Fit(cam, centre, radius, {min.x, min.y, max.x - min.x, max.y - min.y}, shift, fov);
}

void CameraFraming::OnActivated() {
    Camera* cam = camera.Get();
    if (!cam) return;
    // Kept apart from the public field, so that the update and the pop reach the camera that was
    // pushed to even if `camera` changes meanwhile.
    _framed = camera;
    Vector2 shift = lensShift;
    float fov = fieldOfView;
    // The result can be ignored: the outputs are written only on success, so a failed fit pushes
    // the fixed values.
    FitSubjects(*cam, &shift, &fov);
    cam->PushFraming(this, shift, fov);
}

void CameraFraming::OnAfterUpdate() {
    Camera* cam = _framed.Get();
    Vector2 shift;
    float fov;
    // When no fit is possible this frame, the last framing stays, and the unset locals are not
    // read.
    if (cam && FitSubjects(*cam, &shift, &fov)) cam->UpdateFraming(this, shift, fov);
}

void CameraFraming::OnDeactivated() {
    Camera* cam = _framed.Get();
    _framed = {};
    if (cam) cam->PopFraming(this);
}

}  // namespace ardeno
