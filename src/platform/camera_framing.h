// CameraFraming: while its object is active, a camera frames the view with another lens shift and
// field of view, and goes back to its own framing when the object goes inactive (gliding both ways
// over the camera's framingSeconds). A screen that covers part of the view (a side panel) carries
// one so that the 3D subject sits in the part left free. With subjects and a free area, the
// framing follows the subjects every frame: the sphere around their colliders fits the free area
// (less a margin) through the field of view and the lens shift, whichever way the camera turns;
// the fixed values serve until the subjects have colliders.
#pragma once

#include <vector>

#include "platform/camera.h"
#include "platform/scene_object.h"
#include "platform/ui_rect.h"

namespace ardeno {

class CameraFraming : public Behaviour {
    ARDENO_BEHAVIOUR(CameraFraming, Behaviour)
public:
    Ref<Camera> camera;
    Vector2 lensShift;                       // in halves of the viewport, as Camera::lensShift
    float fieldOfView = 0.0f;                // vertical, degrees; 0 keeps the camera's own
    std::vector<Ref<SceneObject>> subjects;  // their colliders (and their children's) are fitted
    Ref<RectTransform> freeArea;             // the part of the screen left for them
    float margin = 0.05f;                    // share of the free area's size kept clear at each side

    static void Describe(TypeBuilder<CameraFraming>& t);

    // The lens shift and vertical field of view (degrees) that fit the sphere (centre, radius, in
    // world space) into the screen rectangle (pixels) as the camera stands; false when the sphere
    // reaches behind the camera.
    static bool Fit(const Camera& camera, Vector3 centre, float radius, const Rect& screenArea,
                    Vector2* shift, float* fieldOfViewDegrees);

protected:
    void OnActivated() override;
    void OnDeactivated() override;
    void OnAfterUpdate() override;

private:
    // The fitted framing for this frame, if there are subjects with colliders and a free area.
    bool FitSubjects(const Camera& cam, Vector2* shift, float* fov) const;
    Ref<Camera> _framed;  // the camera framed, while framed
};

}  // namespace ardeno
