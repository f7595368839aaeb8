// KTweenManager's factory operations: each packs its arguments into 3-vectors (floats as (v, 0, 0),
// 2-vectors with z 0, colours without alpha, quaternions as Euler angles), reads the start value of
// a To form from the target, requests a tween and activates it for its action type.
// Values are read before the tween is requested; a missing target reads as (0, 0, 0) and gives a
// tween that writes nothing. Arrays of 3-vectors are the caller's own (rotation lists are adjusted
// in place); every other array form converts into a new array.
#include <vector>

#include "tween/KTweenManager.h"

namespace ardeno {

namespace {
using Action = KTweenActionType;

// A single value travels in x, with y and z as filler. A fade from 1 to 0 becomes (1, 0, 0) to (0,
// 0, 0).
Vector3 Pack(float v) {
    return {v, 0.0f, 0.0f};
}
// x and y are data and z is filler, so the factories that use this overload pass the flag pair
// true, false.
Vector3 Pack(Vector2 v) {
    return {v.x, v.y, 0.0f};
}
// Alpha is lost here: (1, 0.5, 0, 0.2) packs to (1, 0.5, 0), so the alpha of a colour given to a
// colour factory never reaches the tween. The alpha factories pack that channel alone.
Vector3 Pack(Color c) {
    return {c.r, c.g, c.b};
}

// The Pack overloads have to stay declared above this template, because a call with a float finds
// only the overloads visible at this point. T is deduced from the span, so the same loop serves
// float, Vector2 and Color lists.
template <typename T>
std::vector<Vector3> PackAll(std::span<const T> values) {
    std::vector<Vector3> packed;
    // One allocation covers the whole list. Order and length are kept, and an empty span gives an
    // empty vector, which the callers pass on without a check.
    packed.reserve(values.size());
    for (const T& v : values) packed.push_back(Pack(v));
    return packed;
}

// Guards the reads of start values from a Transform. The null test must come first, since the
// destroyed test goes through the pointer. A Transform* picks this overload over the template
// below, because a plain function wins when both match equally well.
bool Live(const Transform* transform) {
    return transform && !transform->Object().IsDestroyed();
}
// Two things can be gone here, the component itself or the object that carries it, and either one
// makes the factories fall back to a zero start. A RectTransform* lands here and not in the
// overload above, since the template matches its type more closely.
template <typename T>
bool Live(const T* component) {
    return component && !component->IsDestroyed() && !component->Object().IsDestroyed();
}
}  // namespace

// The Euler angles that a transform reports for this rotation (each in [0, 360)), so that a To
// form starts exactly where the transform stands.
Vector3 KTweenManager::GetEulerAnglesFromQuaternion(Quaternion quaternion) {
    // A quaternion holds an orientation and not a number of turns, so a turn of -90 degrees about
    // z comes back as 270 and one of 450 degrees as 90. Angles outside the range can only be
    // stated through the Euler factories.
    return quaternion.EulerAngles();
}

// ---- Audio source volume

KTween* KTweenManager::AudioVolume(AudioSource* audioSource, float from, float to, float timeLength,
                                   bool isAutoPlay) {
    // The two flags after isAutoPlay follow the packing throughout: false, false for one
    // component, true, false for two and false, true for three. Change them together with the
    // packing, since the easing sets components that the flags leave out to 0.
    const Vector3 a = Pack(from), b = Pack(to);
    return ActivateNewKTween(audioSource, a, b, timeLength, isAutoPlay, false, false, GetKTween(),
                             Action::AUDIO_VOLUME);
}

KTween* KTweenManager::AudioVolumeTo(AudioSource* audioSource, float to, float timeLength, bool isAutoPlay) {
    // The start is read in its own statement because GetKTween() is a call argument below, and C++
    // does not fix the order in which arguments are evaluated. Inside the call, the read could
    // come after the request. A source at volume 0.8 gives the start (0.8, 0, 0).
    const Vector3 a = Pack(Live(audioSource) ? audioSource->volume : 0.0f), b = Pack(to);
    return ActivateNewKTween(audioSource, a, b, timeLength, isAutoPlay, false, false, GetKTween(),
                             Action::AUDIO_VOLUME);
}

KTween* KTweenManager::AudioVolumeInValues(AudioSource* audioSource, std::span<const float> values,
                                           float timeLength, bool isAutoPlay) {
    // The list is complete before GetKTween() runs, so a failed allocation here leaves no tween
    // requested.
    std::vector<Vector3> packed = PackAll(values);
    return ActivateNewKTween(audioSource, packed, timeLength, isAutoPlay, false, false, GetKTween(),
                             Action::AUDIO_VOLUME);
}

// ---- Transform world and local position

KTween* KTweenManager::MovePosition(Transform* transform, Vector3 from, Vector3 to, float timeLength,
                                    bool isAutoPlay) {
    // Only the action type separates this world form from MoveLocalPosition; the other arguments
    // are the same, so a wrong constant would compile without complaint.
    return ActivateNewKTween(transform, from, to, timeLength, isAutoPlay, false, true, GetKTween(),
                             Action::TRANSFORM_POSITION);
}

KTween* KTweenManager::MovePositionTo(Transform* transform, Vector3 to, float timeLength, bool isAutoPlay) {
    // The start is sampled at this call whatever isAutoPlay says, so a move made between this call
    // and a later start of the tween is not part of it.
    const Vector3 from = Live(transform) ? transform->Position() : Vector3{};
    return ActivateNewKTween(transform, from, to, timeLength, isAutoPlay, false, true, GetKTween(),
                             Action::TRANSFORM_POSITION);
}

KTween* KTweenManager::MovePositionInPaths(Transform* transform, std::span<Vector3> paths, float timeLength,
                                           bool isAutoPlay) {
    // The span refers to the caller's array and nothing is copied here, so the array must stay
    // valid at least for the length of this call.
    return ActivateNewKTween(transform, paths, timeLength, isAutoPlay, false, true, GetKTween(),
                             Action::TRANSFORM_POSITION);
}

// The path is the transforms' world positions at the call; missing transforms are left out.
KTween* KTweenManager::MovePositionInPaths(Transform* transform, std::span<Transform* const> transformPaths,
                                           float timeLength, bool isAutoPlay) {
    std::vector<Vector3> points;
    points.reserve(transformPaths.size());
    // Skipping shortens the path instead of putting a zero point in it: four transforms with the
    // second destroyed give three points in the same order. If none is live, an empty list goes on
    // to the activation.
    for (const Transform* point : transformPaths)
        if (Live(point)) points.push_back(point->Position());
    return ActivateNewKTween(transform, points, timeLength, isAutoPlay, false, true, GetKTween(),
                             Action::TRANSFORM_POSITION);
}

KTween* KTweenManager::MoveLocalPosition(Transform* transform, Vector3 from, Vector3 to, float timeLength,
                                         bool isAutoPlay) {
    return ActivateNewKTween(transform, from, to, timeLength, isAutoPlay, false, true, GetKTween(),
                             Action::TRANSFORM_POSITION_LOCAL);
}

KTween* KTweenManager::MoveLocalPositionTo(Transform* transform, Vector3 to, float timeLength,
                                           bool isAutoPlay) {
    // The local field has to be paired with the local action. For a child at local (1, 0, 0) under
    // an unrotated, unscaled parent at world (10, 0, 0), the start is (1, 0, 0), while
    // MovePositionTo would begin at (11, 0, 0).
    const Vector3 from = Live(transform) ? transform->localPosition : Vector3{};
    return ActivateNewKTween(transform, from, to, timeLength, isAutoPlay, false, true, GetKTween(),
                             Action::TRANSFORM_POSITION_LOCAL);
}

KTween* KTweenManager::MoveLocalPositionInPaths(Transform* transform, std::span<Vector3> paths,
                                                float timeLength, bool isAutoPlay) {
    return ActivateNewKTween(transform, paths, timeLength, isAutoPlay, false, true, GetKTween(),
                             Action::TRANSFORM_POSITION_LOCAL);
}

// ---- Transform rotation as Euler angles

KTween* KTweenManager::RotateEulerAngles(Transform* transform, Vector3 from, Vector3 to, float timeLength,
                                         bool isAutoPlay) {
    // The angles are passed on as given, so an end of (0, 0, 720) leaves here with both turns
    // intact, while RotateQuaternion would fold it to 0.
    return ActivateNewKTween(transform, from, to, timeLength, isAutoPlay, false, true, GetKTween(),
                             Action::TRANSFORM_ROTATION);
}

KTween* KTweenManager::RotateEulerAnglesTo(Transform* transform, Vector3 to, float timeLength,
                                           bool isAutoPlay) {
    // The start comes from the transform and so lies in [0, 360), while the end is the caller's
    // and may lie outside: a transform turned by -90 degrees about z starts at 270.
    const Vector3 from = Live(transform) ? transform->EulerAngles() : Vector3{};
    return ActivateNewKTween(transform, from, to, timeLength, isAutoPlay, false, true, GetKTween(),
                             Action::TRANSFORM_ROTATION);
}

KTween* KTweenManager::RotateEulerAnglesInValues(Transform* transform, std::span<Vector3> values,
                                                 float timeLength, bool isAutoPlay) {
    // This span is the caller's own array, so the adjustment of rotation lists shows up in the
    // caller's data. Pass a copy if the original angles are needed afterwards.
    return ActivateNewKTween(transform, values, timeLength, isAutoPlay, false, true, GetKTween(),
                             Action::TRANSFORM_ROTATION);
}

KTween* KTweenManager::RotateLocalEulerAngles(Transform* transform, Vector3 from, Vector3 to,
                                              float timeLength, bool isAutoPlay) {
    return ActivateNewKTween(transform, from, to, timeLength, isAutoPlay, false, true, GetKTween(),
                             Action::TRANSFORM_ROTATION_LOCAL);
}

KTween* KTweenManager::RotateLocalEulerAnglesTo(Transform* transform, Vector3 to, float timeLength,
                                                bool isAutoPlay) {
    // The angles relative to the parent are needed here. A child aligned with a parent that is
    // turned 90 degrees about y has local angles of 0, and starting from its world angles would
    // make it jump by 90.
    const Vector3 from = Live(transform) ? transform->LocalEulerAngles() : Vector3{};
    return ActivateNewKTween(transform, from, to, timeLength, isAutoPlay, false, true, GetKTween(),
                             Action::TRANSFORM_ROTATION_LOCAL);
}

KTween* KTweenManager::RotateLocalEulerAnglesInValues(Transform* transform, std::span<Vector3> values,
                                                      float timeLength, bool isAutoPlay) {
    // As with the world form, the caller's own array is handed on and may come back changed.
    return ActivateNewKTween(transform, values, timeLength, isAutoPlay, false, true, GetKTween(),
                             Action::TRANSFORM_ROTATION_LOCAL);
}

// ---- Transform rotation from quaternions

KTween* KTweenManager::RotateQuaternion(Transform* transform, Quaternion from, Quaternion to,
                                        float timeLength, bool isAutoPlay) {
    // Both ends become angles before the tween sees them, so the motion is eased per Euler angle
    // and does not follow the arc between the two quaternions.
    const Vector3 a = GetEulerAnglesFromQuaternion(from);
    const Vector3 b = GetEulerAnglesFromQuaternion(to);
    return ActivateNewKTween(transform, a, b, timeLength, isAutoPlay, false, true, GetKTween(),
                             Action::TRANSFORM_ROTATION);
}

KTween* KTweenManager::RotateQuaternionTo(Transform* transform, Quaternion to, float timeLength,
                                          bool isAutoPlay) {
    // The start goes through the same conversion as the end, so both lie in the same range of
    // angles. Without a live transform, a default Quaternion is converted in its place.
    const Vector3 a = GetEulerAnglesFromQuaternion(Live(transform) ? transform->Rotation() : Quaternion{});
    const Vector3 b = GetEulerAnglesFromQuaternion(to);
    return ActivateNewKTween(transform, a, b, timeLength, isAutoPlay, false, true, GetKTween(),
                             Action::TRANSFORM_ROTATION);
}

KTween* KTweenManager::RotateQuaternionInValues(Transform* transform, std::span<const Quaternion> values,
                                                float timeLength, bool isAutoPlay) {
    std::vector<Vector3> angles;
    angles.reserve(values.size());
    // Each quaternion is converted on its own, without regard to its neighbour: headings of 350
    // and then 10 degrees enter the list as 350 and 10, a numeric step of -340. The new list also
    // keeps later adjustments away from the caller's values.
    for (const Quaternion& q : values) angles.push_back(GetEulerAnglesFromQuaternion(q));
    return ActivateNewKTween(transform, angles, timeLength, isAutoPlay, false, true, GetKTween(),
                             Action::TRANSFORM_ROTATION);
}

KTween* KTweenManager::RotateLocalQuaternion(Transform* transform, Quaternion from, Quaternion to,
                                             float timeLength, bool isAutoPlay) {
    // The conversion is the same as in the world form. That the angles are relative to the parent
    // is carried by the action type alone.
    const Vector3 a = GetEulerAnglesFromQuaternion(from);
    const Vector3 b = GetEulerAnglesFromQuaternion(to);
    return ActivateNewKTween(transform, a, b, timeLength, isAutoPlay, false, true, GetKTween(),
                             Action::TRANSFORM_ROTATION_LOCAL);
}

KTween* KTweenManager::RotateLocalQuaternionTo(Transform* transform, Quaternion to, float timeLength,
                                               bool isAutoPlay) {
    // Reading Rotation() here would mix the parent's turn into the start, while the end is meant
    // relative to the parent.
    const Vector3 a = GetEulerAnglesFromQuaternion(Live(transform) ? transform->localRotation : Quaternion{});
    const Vector3 b = GetEulerAnglesFromQuaternion(to);
    return ActivateNewKTween(transform, a, b, timeLength, isAutoPlay, false, true, GetKTween(),
                             Action::TRANSFORM_ROTATION_LOCAL);
}

KTween* KTweenManager::RotateLocalQuaternionInValues(Transform* transform, std::span<const Quaternion> values,
                                                     float timeLength, bool isAutoPlay) {
    std::vector<Vector3> angles;
    angles.reserve(values.size());
    // Pack has no overload for quaternions, so this list is built by hand instead of through
    // PackAll.
    for (const Quaternion& q : values) angles.push_back(GetEulerAnglesFromQuaternion(q));
    return ActivateNewKTween(transform, angles, timeLength, isAutoPlay, false, true, GetKTween(),
                             Action::TRANSFORM_ROTATION_LOCAL);
}

// ---- Transform local scale

KTween* KTweenManager::ScaleLocalScale(Transform* transform, Vector3 from, Vector3 to, float timeLength,
                                       bool isAutoPlay) {
    // Each axis has its own factor and none is checked here, so zero or negative scales go on as
    // given.
    return ActivateNewKTween(transform, from, to, timeLength, isAutoPlay, false, true, GetKTween(),
                             Action::TRANSFORM_SCALE_LOCAL);
}

KTween* KTweenManager::ScaleLocalScaleTo(Transform* transform, Vector3 to, float timeLength,
                                         bool isAutoPlay) {
    // The fallback for a missing transform is a scale of (0, 0, 0) and not (1, 1, 1), in line with
    // the other To forms.
    const Vector3 from = Live(transform) ? transform->localScale : Vector3{};
    return ActivateNewKTween(transform, from, to, timeLength, isAutoPlay, false, true, GetKTween(),
                             Action::TRANSFORM_SCALE_LOCAL);
}

KTween* KTweenManager::ScaleLocalScaleInValues(Transform* transform, std::span<Vector3> values,
                                               float timeLength, bool isAutoPlay) {
    return ActivateNewKTween(transform, values, timeLength, isAutoPlay, false, true, GetKTween(),
                             Action::TRANSFORM_SCALE_LOCAL);
}

// ---- Sprite renderer alpha and colour

KTween* KTweenManager::SpriteRendererAlphaCrossFade(SpriteRenderer* spriteRenderer, float from, float to,
                                                    float timeLength, bool isAutoPlay) {
    // Only the alpha travels, in x; the sprite's red, green and blue play no part in these values.
    const Vector3 a = Pack(from), b = Pack(to);
    return ActivateNewKTween(spriteRenderer, a, b, timeLength, isAutoPlay, false, false, GetKTween(),
                             Action::ALPHA_SPRITE);
}

KTween* KTweenManager::SpriteRendererAlphaCrossFadeTo(SpriteRenderer* spriteRenderer, float to,
                                                      float timeLength, bool isAutoPlay) {
    // The test sits inside the argument because it has to guard the read of the colour itself. A
    // sprite at alpha 0.25 fading to 1 gives (0.25, 0, 0) and (1, 0, 0).
    const Vector3 a = Pack(Live(spriteRenderer) ? spriteRenderer->color.a : 0.0f), b = Pack(to);
    return ActivateNewKTween(spriteRenderer, a, b, timeLength, isAutoPlay, false, false, GetKTween(),
                             Action::ALPHA_SPRITE);
}

KTween* KTweenManager::SpriteRendererAlphaCrossFadeInValues(SpriteRenderer* spriteRenderer,
                                                            std::span<const float> values, float timeLength,
                                                            bool isAutoPlay) {
    // The alphas are not clamped here, so 1.5 enters the list as (1.5, 0, 0).
    std::vector<Vector3> packed = PackAll(values);
    return ActivateNewKTween(spriteRenderer, packed, timeLength, isAutoPlay, false, false, GetKTween(),
                             Action::ALPHA_SPRITE);
}

KTween* KTweenManager::SpriteRendererColorCrossFade(SpriteRenderer* spriteRenderer, Color from, Color to,
                                                    float timeLength, bool isAutoPlay) {
    // Three channels count now, hence the flags false, true below. Halfway through a linear ease
    // from red (1, 0, 0) to blue (0, 0, 1), the value is (0.5, 0, 0.5).
    const Vector3 a = Pack(from), b = Pack(to);
    return ActivateNewKTween(spriteRenderer, a, b, timeLength, isAutoPlay, false, true, GetKTween(),
                             Action::COLOR_SPRITE);
}

KTween* KTweenManager::SpriteRendererColorCrossFadeTo(SpriteRenderer* spriteRenderer, Color to,
                                                      float timeLength, bool isAutoPlay) {
    // Pack is applied in the live branch only, so that both branches are a Vector3 and the colour
    // is not touched on a missing sprite.
    const Vector3 a = Live(spriteRenderer) ? Pack(spriteRenderer->color) : Vector3{}, b = Pack(to);
    return ActivateNewKTween(spriteRenderer, a, b, timeLength, isAutoPlay, false, true, GetKTween(),
                             Action::COLOR_SPRITE);
}

KTween* KTweenManager::SpriteRendererColorCrossFadeInValues(SpriteRenderer* spriteRenderer,
                                                            std::span<const Color> values, float timeLength,
                                                            bool isAutoPlay) {
    // Colours that differ only in alpha become equal entries, and the list keeps both of them.
    std::vector<Vector3> packed = PackAll(values);
    return ActivateNewKTween(spriteRenderer, packed, timeLength, isAutoPlay, false, true, GetKTween(),
                             Action::COLOR_SPRITE);
}

// ---- UI rectangle anchored position

KTween* KTweenManager::MoveAnchoredPosition(RectTransform* rect, Vector2 from, Vector2 to, float timeLength,
                                            bool isAutoPlay) {
    // With the flags true, false, x and y are eased and z is left at 0.
    const Vector3 a = Pack(from), b = Pack(to);
    return ActivateNewKTween(rect, a, b, timeLength, isAutoPlay, true, false, GetKTween(),
                             Action::TRANSFORM_ANCHORED_POSITION);
}

KTween* KTweenManager::MoveAnchoredPositionTo(RectTransform* rect, Vector2 to, float timeLength,
                                              bool isAutoPlay) {
    // An anchored position of (60, -20) becomes the start (60, -20, 0).
    const Vector3 a = Live(rect) ? Pack(rect->anchoredPosition) : Vector3{}, b = Pack(to);
    return ActivateNewKTween(rect, a, b, timeLength, isAutoPlay, true, false, GetKTween(),
                             Action::TRANSFORM_ANCHORED_POSITION);
}

KTween* KTweenManager::MoveAnchoredPositionInPaths(RectTransform* rect, std::span<const Vector2> paths,
                                                   float timeLength, bool isAutoPlay) {
    std::vector<Vector3> packed = PackAll(paths);
    return ActivateNewKTween(rect, packed, timeLength, isAutoPlay, true, false, GetKTween(),
                             Action::TRANSFORM_ANCHORED_POSITION);
}

KTween* KTweenManager::MoveAnchoredPosition3D(RectTransform* rect, Vector3 from, Vector3 to, float timeLength,
                                              bool isAutoPlay) {
    // z is real data in this form, hence the three-component flags and an action type of its own.
    return ActivateNewKTween(rect, from, to, timeLength, isAutoPlay, false, true, GetKTween(),
                             Action::TRANSFORM_ANCHORED_POSITION_3D);
}

KTween* KTweenManager::MoveAnchoredPosition3DTo(RectTransform* rect, Vector3 to, float timeLength,
                                                bool isAutoPlay) {
    // The 3D read supplies the current z as well; starting from the 2D field would begin at depth
    // 0 and lose it.
    const Vector3 from = Live(rect) ? rect->AnchoredPosition3D() : Vector3{};
    return ActivateNewKTween(rect, from, to, timeLength, isAutoPlay, false, true, GetKTween(),
                             Action::TRANSFORM_ANCHORED_POSITION_3D);
}

KTween* KTweenManager::MoveAnchoredPosition3DInPaths(RectTransform* rect, std::span<Vector3> paths,
                                                     float timeLength, bool isAutoPlay) {
    // The path goes on as the caller's own span, while the 2D form above has to build a converted
    // list.
    return ActivateNewKTween(rect, paths, timeLength, isAutoPlay, false, true, GetKTween(),
                             Action::TRANSFORM_ANCHORED_POSITION_3D);
}

// ---- UI graphic alpha and colour

KTween* KTweenManager::UIAlphaCrossFade(Graphic* graphic, float from, float to, float timeLength,
                                        bool isAutoPlay) {
    const Vector3 a = Pack(from), b = Pack(to);
    return ActivateNewKTween(graphic, a, b, timeLength, isAutoPlay, false, false, GetKTween(),
                             Action::ALPHA_UI);
}

KTween* KTweenManager::UIAlphaCrossFadeTo(Graphic* graphic, float to, float timeLength, bool isAutoPlay) {
    // A graphic that is null or destroyed counts as alpha 0, so the values still describe a
    // complete fade.
    const Vector3 a = Pack(Live(graphic) ? graphic->color.a : 0.0f), b = Pack(to);
    return ActivateNewKTween(graphic, a, b, timeLength, isAutoPlay, false, false, GetKTween(),
                             Action::ALPHA_UI);
}

KTween* KTweenManager::UIAlphaCrossFadeInValues(Graphic* graphic, std::span<const float> values,
                                                float timeLength, bool isAutoPlay) {
    std::vector<Vector3> packed = PackAll(values);
    return ActivateNewKTween(graphic, packed, timeLength, isAutoPlay, false, false, GetKTween(),
                             Action::ALPHA_UI);
}

KTween* KTweenManager::UIColorCrossFade(Graphic* graphic, Color from, Color to, float timeLength,
                                        bool isAutoPlay) {
    // To change alpha along with the colour, a second tween from the alpha factories is needed, as
    // both ends are cut to red, green and blue here.
    const Vector3 a = Pack(from), b = Pack(to);
    return ActivateNewKTween(graphic, a, b, timeLength, isAutoPlay, false, true, GetKTween(),
                             Action::COLOR_UI);
}

KTween* KTweenManager::UIColorCrossFadeTo(Graphic* graphic, Color to, float timeLength, bool isAutoPlay) {
    // The colour is copied out at this call, so changes made to the graphic afterwards do not
    // alter this start.
    const Vector3 a = Live(graphic) ? Pack(graphic->color) : Vector3{}, b = Pack(to);
    return ActivateNewKTween(graphic, a, b, timeLength, isAutoPlay, false, true, GetKTween(),
                             Action::COLOR_UI);
}

KTween* KTweenManager::UIColorCrossFadeInValues(Graphic* graphic, std::span<const Color> values,
                                                float timeLength, bool isAutoPlay) {
    std::vector<Vector3> packed = PackAll(values);
    return ActivateNewKTween(graphic, packed, timeLength, isAutoPlay, false, true, GetKTween(),
                             Action::COLOR_UI);
}

// ---- Plain values

KTween* KTweenManager::ValueFromTo(float valueFrom, float valueTo, float timeLength, bool isAutoPlay) {
    // There is no component to write to, so the overload of ActivateNewKTween without a target is
    // used, together with Action::NONE.
    const Vector3 a = Pack(valueFrom), b = Pack(valueTo);
    return ActivateNewKTween(a, b, timeLength, isAutoPlay, false, false, GetKTween(), Action::NONE);
}

KTween* KTweenManager::ValueFromTo(Vector2 valueFrom, Vector2 valueTo, float timeLength, bool isAutoPlay) {
    // After packing, a Vector2 looks like any other 3-vector, and the flag true is what still
    // marks it as two components.
    const Vector3 a = Pack(valueFrom), b = Pack(valueTo);
    return ActivateNewKTween(a, b, timeLength, isAutoPlay, true, false, GetKTween(), Action::NONE);
}

KTween* KTweenManager::ValueFromTo(Vector3 valueFrom, Vector3 valueTo, float timeLength, bool isAutoPlay) {
    return ActivateNewKTween(valueFrom, valueTo, timeLength, isAutoPlay, false, true, GetKTween(),
                             Action::NONE);
}

KTween* KTweenManager::ValuesFromTo(std::span<const float> values, float timeLength, bool isAutoPlay) {
    // The list has the same shape as in the component forms; a span of 0, 5, 2 becomes (0, 0, 0),
    // (5, 0, 0), (2, 0, 0).
    std::vector<Vector3> packed = PackAll(values);
    return ActivateNewKTween(packed, timeLength, isAutoPlay, false, false, GetKTween(), Action::NONE);
}

KTween* KTweenManager::ValuesFromTo(std::span<const Vector2> values, float timeLength, bool isAutoPlay) {
    std::vector<Vector3> packed = PackAll(values);
    return ActivateNewKTween(packed, timeLength, isAutoPlay, true, false, GetKTween(), Action::NONE);
}

// The span is not const, unlike in the two overloads above, because the caller's array itself is
// passed on. An array of const vectors therefore does not fit this overload and has to be copied
// first.
KTween* KTweenManager::ValuesFromTo(std::span<Vector3> values, float timeLength, bool isAutoPlay) {
    return ActivateNewKTween(values, timeLength, isAutoPlay, false, true, GetKTween(), Action::NONE);
}

}  // namespace ardeno
