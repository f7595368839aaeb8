// Cameras (projection, rays) and box colliders (ray hits).
#include "platform/camera.h"

#include <algorithm>
#include <cmath>

#include "platform/screen.h"
#include "platform/time.h"
#include "platform/world.h"

namespace ardeno {

// Turns camera settings into view and projection matrices, maps points between world and screen,
// and tests rays against oriented boxes. The projection reads lensShift and fieldOfView, which
// temporary framings overwrite: FrameTop picks a target from the top of the stack and OnUpdate
// moves both fields towards it. The camera's own values are saved before the first framing and
// return after the last, so edits made to the fields in between are lost. A ray from
// ScreenPointToRay can go straight into RaycastColliders, which keeps the nearest hit.
ARDENO_REGISTER_BEHAVIOUR(Camera);
ARDENO_REGISTER_BEHAVIOUR(BoxCollider);

void Camera::Describe(TypeBuilder<Camera>& t) {
    t.Field("fieldOfView", &Camera::fieldOfView);
    t.Field("nearClip", &Camera::nearClip);
    t.Field("farClip", &Camera::farClip);
    t.Field("depth", &Camera::depth);
    t.Field("isMain", &Camera::isMain);
    t.Field("clear", &Camera::clear);
    t.Field("backgroundColor", &Camera::backgroundColor);
    t.Field("modelDetail", &Camera::modelDetail);
    t.Field("lensShift", &Camera::lensShift);
    t.Field("framingSeconds", &Camera::framingSeconds);
    t.Field("minHorizontalFieldOfView", &Camera::minHorizontalFieldOfView);
    t.Field("environmentYaw", &Camera::environmentYaw);
}

// With several active main cameras the first in FindAll's order wins; null when there is none.
Camera* Camera::Main() {
    for (Camera* c : World::Current().FindAll<Camera>())
        if (c->IsActiveAndEnabled() && c->isMain) return c;
    return nullptr;
}

std::vector<Camera*> Camera::AllCameras() {
    std::vector<Camera*> all;
    for (Camera* c : World::Current().FindAll<Camera>())
        if (c->IsActiveAndEnabled()) all.push_back(c);
    return all;
}

float Camera::Aspect() const {
    return static_cast<float>(Screen::Width()) / static_cast<float>(Screen::Height());
}

Matrix4x4 Camera::ViewMatrix() const {
    const Transform& t = GetTransform();
    // Scale is fixed at one, so a scaled transform does not distort the view.
    return Matrix4x4::TRS(t.Position(), t.Rotation(), Vector3::One()).Inverse();
}

Matrix4x4 Camera::ProjectionMatrix() const {
    Matrix4x4 projection = Matrix4x4::Perspective(VerticalFieldOfView(), Aspect(), nearClip, farClip);
    // With w = z, these terms add the shift to the normalised x and y of every point.
    projection.At(0, 2) = lensShift.x;
    projection.At(1, 2) = lensShift.y;
    return projection;
}

// Converts the least horizontal angle to a vertical one at the current aspect and takes the
// larger. For a minimum of 90 degrees at aspect 0.5, tan 45 / 0.5 = 2, and twice atan 2 gives
// about 126.9 degrees.
float Camera::Widened(float verticalFieldOfView) const {
    if (!(minHorizontalFieldOfView > 0.0f)) return verticalFieldOfView;
    constexpr float kHalfDegreeInRadians = 0.00872665f;
    const float least = 2.0f *
                        std::atan(std::tan(minHorizontalFieldOfView * kHalfDegreeInRadians) / Aspect()) /
                        (2.0f * kHalfDegreeInRadians);
    return std::max(verticalFieldOfView, least);
}

float Camera::VerticalFieldOfView() const {
    // Widening applies only at rest in the camera's own framing; a glide's end values already
    // include it where it is due.
    return framings_.empty() && !IsGliding() ? Widened(fieldOfView) : fieldOfView;
}

void Camera::PushFraming(const void* owner, Vector2 shift, float fieldOfViewDegrees) {
    // Read before the stack changes, because a non-empty stack switches the widening off and the
    // glide would start with a jump.
    const float shown = VerticalFieldOfView();
    // Gliding back to its own framing, the camera still holds that framing's values.
    if (framings_.empty() && !IsGliding()) {
        ownShift_ = lensShift;
        ownFieldOfView_ = fieldOfView;
    }
    // An owner has at most one entry; pushing again moves it to the top.
    std::erase_if(framings_, [owner](const Framing& f) { return f.owner == owner; });
    framings_.push_back({owner, shift, fieldOfViewDegrees});
    FrameTop(true, shown);
}

void Camera::UpdateFraming(const void* owner, Vector2 shift, float fieldOfViewDegrees) {
    for (Framing& f : framings_)
        if (f.owner == owner) {
            f.shift = shift;
            f.fieldOfView = fieldOfViewDegrees;
            // A covered framing only stores its new values, which show once it reaches the top. An
            // unknown owner is ignored.
            if (&f == &framings_.back()) FrameTop(false, fieldOfView);
            return;
        }
}

void Camera::PopFraming(const void* owner) {
    const float shown = VerticalFieldOfView();
    const bool wasTop = !framings_.empty() && framings_.back().owner == owner;
    std::erase_if(framings_, [owner](const Framing& f) { return f.owner == owner; });
    // Removing a covered framing leaves the picture alone.
    if (wasTop) FrameTop(true, shown);
}

void Camera::FrameTop(bool restartGlide, float shownFieldOfView) {
    const bool own = framings_.empty();
    const Vector2 shift = own ? ownShift_ : framings_.back().shift;
    const float fov =
        !own && framings_.back().fieldOfView > 0.0f ? framings_.back().fieldOfView : ownFieldOfView_;
    toShift_ = shift;
    // The way back ends at the widened angle, since that is what VerticalFieldOfView returns once
    // the glide is over.
    toFieldOfView_ = own ? Widened(fov) : fov;
    // Without a glide time, or for an update at rest, the values apply at once. An update during a
    // glide moves only the target and keeps the start and progress.
    if (!(framingSeconds > 0.0f) || (!restartGlide && !IsGliding())) {
        lensShift = shift;
        fieldOfView = fov;
        glide_ = 1.0f;
        return;
    }
    if (restartGlide) {
        fromShift_ = lensShift;
        fromFieldOfView_ = shownFieldOfView;
        glide_ = 0.0f;
    }
}

void Camera::OnUpdate() {
    if (!IsGliding()) return;
    glide_ = std::min(1.0f, glide_ + Time::UnscaledDeltaTime() / framingSeconds);
    // Smoothstep, slow at both ends: progress 0.25 gives about 0.156, and 0.5 gives 0.5.
    const float eased = glide_ * glide_ * (3.0f - 2.0f * glide_);
    lensShift = Vector2::LerpUnclamped(fromShift_, toShift_, eased);
    fieldOfView = fromFieldOfView_ + (toFieldOfView_ - fromFieldOfView_) * eased;
    // Back at its own framing the camera holds its own field of view again, widened as it is drawn.
    if (!IsGliding() && framings_.empty()) fieldOfView = ownFieldOfView_;
}

Vector3 Camera::WorldToScreenPoint(Vector3 world) const {
    const Vector3 view = ViewMatrix().MultiplyPoint(world);
    const Matrix4x4 projection = ProjectionMatrix();
    const float w = view.z;
    // Avoids dividing by a depth near zero. Points behind the camera still get x and y, so callers
    // must check that the returned z is positive.
    if (std::fabs(w) < 1e-6f) return {0, 0, w};
    const Vector3 ndc{projection.At(0, 0) * view.x / w + lensShift.x,
                      projection.At(1, 1) * view.y / w + lensShift.y, 0};
    return {(ndc.x * 0.5f + 0.5f) * Screen::Width(), (ndc.y * 0.5f + 0.5f) * Screen::Height(), view.z};
}

// Inverts WorldToScreenPoint: with a shift of 0.5 on a 1000-pixel width, a point straight ahead
// lands at x = 750, and 750 gives nx = 0.5, less the shift 0, straight ahead again.
Ray Camera::ScreenPointToRay(Vector2 pixels) const {
    const Matrix4x4 projection = ProjectionMatrix();
    const float nx = pixels.x / Screen::Width() * 2.0f - 1.0f;
    const float ny = pixels.y / Screen::Height() * 2.0f - 1.0f;
    const Vector3 viewDir{(nx - lensShift.x) / projection.At(0, 0), (ny - lensShift.y) / projection.At(1, 1),
                          1.0f};
    const Transform& t = GetTransform();
    return {t.Position(), (t.Rotation() * viewDir).Normalized()};
}

void BoxCollider::Describe(TypeBuilder<BoxCollider>& t) {
    t.Field("center", &BoxCollider::center);
    t.Field("size", &BoxCollider::size);
}

bool BoxCollider::Raycast(const Ray& ray, float* distance) const {
    // Slab test in the box's local frame (scale folded into the half extents).
    const Transform& t = GetTransform();
    const Quaternion inv = Quaternion::Inverse(t.Rotation());
    const Vector3 scale = t.LossyScale();
    const Vector3 o = inv * (ray.origin - t.Position());
    // The direction is rotated but not scaled, so distances come out in world units for a ray of
    // unit length.
    const Vector3 d = inv * ray.direction;
    const Vector3 c = Vector3::Scale(center, scale);
    const Vector3 h = Vector3::Scale(size, scale) * 0.5f;
    // Starting at zero rejects boxes behind the origin and gives distance 0 when the ray starts
    // inside.
    float tMin = 0.0f, tMax = 1e30f;
    const float oa[3] = {o.x - c.x, o.y - c.y, o.z - c.z}, da[3] = {d.x, d.y, d.z};
    const float ha[3] = {std::fabs(h.x), std::fabs(h.y), std::fabs(h.z)};
    for (int i = 0; i < 3; ++i) {
        // A ray parallel to this pair of faces hits only if it already lies between them; dividing
        // would be meaningless.
        if (std::fabs(da[i]) < 1e-9f) {
            if (oa[i] < -ha[i] || oa[i] > ha[i]) return false;
            continue;
        }
        float t1 = (-ha[i] - oa[i]) / da[i], t2 = (ha[i] - oa[i]) / da[i];
        // A negative direction meets the far face first: offset 5, half extent 1 and direction -1
        // give 6 and 4, swapped to enter at 4.
        if (t1 > t2) std::swap(t1, t2);
        tMin = std::max(tMin, t1);
        tMax = std::min(tMax, t2);
        if (tMin > tMax) return false;
    }
    if (distance) *distance = tMin;
    return true;
}

std::vector<Vector3> BoxCollider::WorldCorners() const {
    std::vector<Vector3> corners;
    const Transform& t = GetTransform();
    // Bits 0, 1 and 2 of i choose the side on x, y and z; i = 5 is +x, -y, +z.
    for (int i = 0; i < 8; ++i) {
        const Vector3 local{center.x + size.x * ((i & 1) ? 0.5f : -0.5f),
                            center.y + size.y * ((i & 2) ? 0.5f : -0.5f),
                            center.z + size.z * ((i & 4) ? 0.5f : -0.5f)};
        corners.push_back(t.TransformPoint(local));
    }
    return corners;
}

BoxCollider* RaycastColliders(const Ray& ray, float* distance) {
    BoxCollider* best = nullptr;
    float bestDistance = 1e30f;
    for (BoxCollider* c : World::Current().FindAll<BoxCollider>()) {
        float d;
        // The order matters: d is set only when Raycast succeeds. On equal distances the earlier
        // collider stays.
        if (c->IsActiveAndEnabled() && c->Raycast(ray, &d) && d < bestDistance) {
            best = c;
            bestDistance = d;
        }
    }
    // On a miss *distance is left untouched, so callers must test the returned pointer first.
    if (best && distance) *distance = bestDistance;
    return best;
}

}  // namespace ardeno
