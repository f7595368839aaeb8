// The image-target handler: sits on the object of one printed page (an image target), follows
// that page's tracking state in the AR tracker, shows the content below it while the page is
// tracked and places the object at the page's pose in the AR camera's frame. Derived handlers add
// their own found and lost operations and call the base's first. Knows nothing of what the
// content is; it never moves an object while its page is not tracked.
#pragma once

#include <string>

#include "platform/camera.h"
#include "platform/scene_object.h"

namespace ardeno {

struct TargetPose;

class ImageTargetHandler : public Behaviour {
    ARDENO_BEHAVIOUR(ImageTargetHandler, Behaviour)
public:
    std::string targetName;  // the page followed; empty: the object's name
    Ref<Camera> arCamera;    // the camera the page's pose is relative to; empty: the main camera

    static void Describe(TypeBuilder<ImageTargetHandler>& t);

    const std::string& TargetName() const { return targetName.empty() ? Name() : targetName; }
    bool IsTracked() const { return tracked_; }

protected:
    // The content below starts hidden, before anything is drawn.
    void OnCreate() override;
    // The start step: following begins.
    void OnFirstFrame() override;
    // Takes up the page's tracking state (found or lost) and, while tracked, its pose.
    void OnUpdate() override;
    // The destroy step: following ends.
    void OnDestroyed() override;

    // Found: the renderers, colliders and canvases below become enabled.
    virtual void OnTrackingFound();
    // Lost: they are disabled.
    virtual void OnTrackingLost();

private:
    void SetContentEnabled(bool enabled);
    void Place(const TargetPose& pose);
    int followId_ = 0;
    bool tracked_ = false;
};

}  // namespace ardeno
