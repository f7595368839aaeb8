// The image-target handler's following, showing and placing.
#include "platform/image_target.h"

#include "platform/ar_tracking.h"
#include "platform/mesh_renderer.h"
#include "platform/ui_graphic.h"
#include "platform/ui_rect.h"

namespace ardeno {

// Keeps an object's content hidden until its page is tracked, then enables it and holds the object
// at the page's pose. OnFirstFrame obtains a follow id, OnUpdate polls the tracker while that id
// is non-zero, and OnDestroyed gives it back. The found and lost steps run only when the tracked
// state changes, whereas the pose is applied on each tracked update.
ARDENO_REGISTER_BEHAVIOUR(ImageTargetHandler);

void ImageTargetHandler::Describe(TypeBuilder<ImageTargetHandler>& t) {
    t.Field("targetName", &ImageTargetHandler::targetName);
    t.Field("arCamera", &ImageTargetHandler::arCamera);
}

void ImageTargetHandler::OnCreate() {
    // Not OnTrackingLost, so a derived handler's lost step does not run at creation.
    SetContentEnabled(false);
}

void ImageTargetHandler::OnFirstFrame() {
    if (followId_ == 0) followId_ = ArTracking::Follow(TargetName());
}

void ImageTargetHandler::OnDestroyed() {
    if (followId_ != 0) ArTracking::Unfollow(followId_);
    followId_ = 0;
}

void ImageTargetHandler::OnUpdate() {
    if (followId_ == 0) return;
    const TargetState state = ArTracking::State(TargetName());
    // Placed before the found step, so that the content is enabled at its new pose.
    if (state.tracked && state.pose) Place(*state.pose);
    if (state.tracked == tracked_) return;
    tracked_ = state.tracked;
    if (tracked_)
        OnTrackingFound();
    else
        OnTrackingLost();
}

void ImageTargetHandler::OnTrackingFound() {
    SetContentEnabled(true);
}

void ImageTargetHandler::OnTrackingLost() {
    SetContentEnabled(false);
}

void ImageTargetHandler::SetContentEnabled(bool enabled) {
    const SceneObject& object = Object();
    for (MeshRenderer* r : object.GetBehavioursInChildren<MeshRenderer>(true)) r->SetEnabled(enabled);
    for (SpriteRenderer* r : object.GetBehavioursInChildren<SpriteRenderer>(true)) r->SetEnabled(enabled);
    for (BoxCollider* c : object.GetBehavioursInChildren<BoxCollider>(true)) c->SetEnabled(enabled);
    for (Canvas* c : object.GetBehavioursInChildren<Canvas>(true)) c->SetEnabled(enabled);
}

void ImageTargetHandler::Place(const TargetPose& pose) {
    Camera* camera = arCamera ? arCamera.Get() : Camera::Main();
    if (!camera) return;
    const Transform& eye = camera->GetTransform();
    Transform& target = GetTransform();
    // From camera space to world space: an unrotated eye at (1, 0, 0) and a page at (0, 0, 2) give
    // (1, 0, 2).
    target.SetPosition(eye.Position() + eye.Rotation() * pose.position);
    target.SetRotation(eye.Rotation() * pose.rotation);
}

}  // namespace ardeno
