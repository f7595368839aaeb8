// Cameras and rays: a camera looks along its transform's +z with a vertical field of view;
// it projects world points to screen pixels (origin bottom-left) and screen points to rays.
// The renderer draws the active cameras in order of depth; the main camera answers pointer
// presses on colliders.
#pragma once

#include <vector>

#include "platform/maths.h"
#include "platform/scene_object.h"

namespace ardeno {

struct Ray {
    Vector3 origin;
    Vector3 direction;  // unit length
    Vector3 At(float distance) const { return origin + direction * distance; }
};

enum class CameraClear { Skybox, SolidColor, CameraImage, Nothing };
// The level of detail a camera draws models at: each mesh renderer's own model, or its lighter
// one where it has one (views that show cars small or several at once).
enum class ModelDetail { Full, Light };

class Camera : public Behaviour {
    ARDENO_BEHAVIOUR(Camera, Behaviour)
public:
    float fieldOfView = 60.0f;  // vertical, degrees
    float nearClip = 0.1f;
    float farClip = 500.0f;
    float depth = 0.0f;
    bool isMain = true;
    CameraClear clear = CameraClear::Skybox;
    Color backgroundColor{0.12f, 0.13f, 0.15f, 1.0f};
    ModelDetail modelDetail = ModelDetail::Full;
    // Moves the image off the view's centre, in halves of the viewport ((-0.5, 0) puts the point
    // the camera looks at a quarter of the width from the left edge); rays and screen points follow.
    Vector2 lensShift;
    // Seconds that a change of framing takes to glide in; 0 changes it at once.
    float framingSeconds = 0.0f;
    // The least horizontal field of view of the camera's own framing (degrees; 0: none): on a
    // narrow (portrait) screen the vertical field of view widens so that the sides stay in view.
    float minHorizontalFieldOfView = 0.0f;
    // How far the environment light is turned about the vertical for this camera's view (degrees):
    // where the studio's soft boxes stand in the reflections.
    float environmentYaw = 0.0f;

    static void Describe(TypeBuilder<Camera>& t);

    // The first active main camera, and every active camera in step order.
    static Camera* Main();
    static std::vector<Camera*> AllCameras();

    float Aspect() const;
    // The vertical field of view drawn with: fieldOfView, widened for a narrow screen while the
    // camera stands at its own framing.
    float VerticalFieldOfView() const;
    Matrix4x4 ViewMatrix() const;
    Matrix4x4 ProjectionMatrix() const;
    // Screen pixels (x, y) and the distance along the view direction (z); z < 0 is behind.
    Vector3 WorldToScreenPoint(Vector3 world) const;
    Ray ScreenPointToRay(Vector2 pixels) const;

    // Framings (lens shift and field of view) that others ask for while they cover part of the
    // view: the latest one asked for holds; when it ends the one before it comes back, and with
    // none the camera's own. Each change glides over framingSeconds; a field of view that is not
    // positive keeps the camera's own. `owner` only tells the askers apart.
    void PushFraming(const void* owner, Vector2 shift, float fieldOfViewDegrees);
    // New values for an owner's framing without a new glide (a framing that follows its subject).
    void UpdateFraming(const void* owner, Vector2 shift, float fieldOfViewDegrees);
    void PopFraming(const void* owner);

protected:
    void OnUpdate() override;

private:
    struct Framing {
        const void* owner;
        Vector2 shift;
        float fieldOfView;
    };
    bool IsGliding() const { return glide_ < 1.0f; }
    // Glides to the framing on top (or the camera's own) from the field of view shown, or retargets.
    void FrameTop(bool restartGlide, float shownFieldOfView);
    float Widened(float verticalFieldOfView) const;
    std::vector<Framing> framings_;
    Vector2 ownShift_;
    float ownFieldOfView_ = 0.0f;
    Vector2 fromShift_, toShift_;
    float fromFieldOfView_ = 0.0f, toFieldOfView_ = 0.0f;
    float glide_ = 1.0f;  // share of the glide done
};

class BoxCollider : public Behaviour {
    ARDENO_BEHAVIOUR(BoxCollider, Behaviour)
public:
    Vector3 center;
    Vector3 size = Vector3::One();

    static void Describe(TypeBuilder<BoxCollider>& t);

    // Distance along the ray to the box (in the object's scaled, rotated frame), if hit.
    bool Raycast(const Ray& ray, float* distance) const;
    // The eight corners in world space.
    std::vector<Vector3> WorldCorners() const;
};

// The nearest enabled collider active in the hierarchy that the ray hits, or nullptr.
BoxCollider* RaycastColliders(const Ray& ray, float* distance = nullptr);

}  // namespace ardeno

ARDENO_ENUM_NAMES(ardeno::CameraClear, {ardeno::CameraClear::Skybox, "Skybox"},
                  {ardeno::CameraClear::SolidColor, "SolidColor"},
                  {ardeno::CameraClear::CameraImage, "CameraImage"},
                  {ardeno::CameraClear::Nothing, "Nothing"});
ARDENO_ENUM_NAMES(ardeno::ModelDetail, {ardeno::ModelDetail::Full, "Full"},
                  {ardeno::ModelDetail::Light, "Light"});
