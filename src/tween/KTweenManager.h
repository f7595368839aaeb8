// KTweenManager: the static tween service. It owns a fixed pool of KTween objects (created on the
// first request, with the scene object "KTween Manager" that carries its per-frame pass and
// survives every scene load), hands out free tweens through the 49 factory operations, and
// advances every handed-out tween once per frame. A factory operation returns the tween, or
// nullptr with the error line "All KTween are active!" when the pool is exhausted. The per-frame
// pass allocates nothing; nothing here fails on a caller error.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "platform/audio.h"
#include "platform/maths.h"
#include "platform/ref.h"
#include "platform/scene_object.h"
#include "platform/ui_graphic.h"
#include "platform/ui_rect.h"
#include "tween/KTween.h"
#include "tween/KTweenActiveList.h"

namespace ardeno {

class KTweenManager : public Behaviour {
    ARDENO_BEHAVIOUR(KTweenManager, Behaviour)
public:
    // Shutdown puts this size back, so it applies to each new pool for which no other size was
    // asked.
    static constexpr int32_t kDefaultMaxKTweens = 100;
    // Initialize accepts this value itself. The slot search counts at most one past the last slot,
    // which stays far inside int32_t.
    static constexpr int32_t kLargestPool = 1000000;

    // Pool size for the pool still to be created (1 to kLargestPool); ignored once it exists.
    static void Initialize(int32_t newMaxKTweens);
    // Stop and restart the per-frame pass (the manager object's activation).
    static void PauseAll();
    // Tweens do not catch up on the paused time, because RunPass uses only the current frame's two
    // time steps.
    static void ResumeAll();
    // Disposes every listed tween, empties the active list and restarts the pass.
    static void DisposeAll();
    // Ends the service: disposes every tween, destroys the manager object and frees the pool, so
    // that the next request starts afresh (end of a run; test fixtures).
    static void Shutdown();

    // ---- Factory: audio source volume
    static KTween* AudioVolume(AudioSource* audioSource, float from, float to, float timeLength,
                               bool isAutoPlay = true);
    // The forms ending in To take no start value, yet activation needs one for a from-to pair, so
    // the factory has to supply it.
    static KTween* AudioVolumeTo(AudioSource* audioSource, float to, float timeLength,
                                 bool isAutoPlay = true);
    // The floats are read-only here while activation works on Vector3 values, so they have to be
    // repacked first. A const array or vector is accepted.
    static KTween* AudioVolumeInValues(AudioSource* audioSource, std::span<const float> values,
                                       float timeLength, bool isAutoPlay = true);
    // ---- Factory: transform world position
    static KTween* MovePosition(Transform* transform, Vector3 from, Vector3 to, float timeLength,
                                bool isAutoPlay = true);
    // With isAutoPlay left at true, Play has already been called when the pointer comes back. Pass
    // false to finish configuring the tween, then call Play on it.
    static KTween* MovePositionTo(Transform* transform, Vector3 to, float timeLength, bool isAutoPlay = true);
    // The elements are not const, so a const array or vector does not convert. Activation takes
    // the same span type, so no repacking is needed.
    static KTween* MovePositionInPaths(Transform* transform, std::span<Vector3> paths, float timeLength,
                                       bool isAutoPlay = true);
    // Told apart from the overload above by element type. A vector of Transform* converts to this
    // span, but a vector of pointers to a derived class does not.
    static KTween* MovePositionInPaths(Transform* transform, std::span<Transform* const> transformPaths,
                                       float timeLength, bool isAutoPlay = true);
    // ---- Factory: transform local position
    static KTween* MoveLocalPosition(Transform* transform, Vector3 from, Vector3 to, float timeLength,
                                     bool isAutoPlay = true);
    static KTween* MoveLocalPositionTo(Transform* transform, Vector3 to, float timeLength,
                                       bool isAutoPlay = true);
    static KTween* MoveLocalPositionInPaths(Transform* transform, std::span<Vector3> paths, float timeLength,
                                            bool isAutoPlay = true);
    // ---- Factory: transform rotation as Euler angles (degrees)
    static KTween* RotateEulerAngles(Transform* transform, Vector3 from, Vector3 to, float timeLength,
                                     bool isAutoPlay = true);
    static KTween* RotateEulerAnglesTo(Transform* transform, Vector3 to, float timeLength,
                                       bool isAutoPlay = true);
    static KTween* RotateEulerAnglesInValues(Transform* transform, std::span<Vector3> values,
                                             float timeLength, bool isAutoPlay = true);
    // The world and local forms have the same parameter types, so the compiler cannot catch a
    // mix-up; only the name tells them apart.
    static KTween* RotateLocalEulerAngles(Transform* transform, Vector3 from, Vector3 to, float timeLength,
                                          bool isAutoPlay = true);
    static KTween* RotateLocalEulerAnglesTo(Transform* transform, Vector3 to, float timeLength,
                                            bool isAutoPlay = true);
    static KTween* RotateLocalEulerAnglesInValues(Transform* transform, std::span<Vector3> values,
                                                  float timeLength, bool isAutoPlay = true);
    // ---- Factory: transform rotation from quaternions (converted to Euler angles at the call)
    static KTween* RotateQuaternion(Transform* transform, Quaternion from, Quaternion to, float timeLength,
                                    bool isAutoPlay = true);
    // Activation has no quaternion overload, so KTween is given three angles and never sees the
    // Quaternion itself.
    static KTween* RotateQuaternionTo(Transform* transform, Quaternion to, float timeLength,
                                      bool isAutoPlay = true);
    // Const input is accepted, unlike in the Euler form, since the angles have to go into separate
    // Vector3 storage anyway.
    static KTween* RotateQuaternionInValues(Transform* transform, std::span<const Quaternion> values,
                                            float timeLength, bool isAutoPlay = true);
    static KTween* RotateLocalQuaternion(Transform* transform, Quaternion from, Quaternion to,
                                         float timeLength, bool isAutoPlay = true);
    static KTween* RotateLocalQuaternionTo(Transform* transform, Quaternion to, float timeLength,
                                           bool isAutoPlay = true);
    static KTween* RotateLocalQuaternionInValues(Transform* transform, std::span<const Quaternion> values,
                                                 float timeLength, bool isAutoPlay = true);
    // ---- Factory: transform local scale
    static KTween* ScaleLocalScale(Transform* transform, Vector3 from, Vector3 to, float timeLength,
                                   bool isAutoPlay = true);
    static KTween* ScaleLocalScaleTo(Transform* transform, Vector3 to, float timeLength,
                                     bool isAutoPlay = true);
    static KTween* ScaleLocalScaleInValues(Transform* transform, std::span<Vector3> values, float timeLength,
                                           bool isAutoPlay = true);
    // ---- Factory: sprite renderer alpha and colour
    static KTween* SpriteRendererAlphaCrossFade(SpriteRenderer* spriteRenderer, float from, float to,
                                                float timeLength, bool isAutoPlay = true);
    static KTween* SpriteRendererAlphaCrossFadeTo(SpriteRenderer* spriteRenderer, float to, float timeLength,
                                                  bool isAutoPlay = true);
    static KTween* SpriteRendererAlphaCrossFadeInValues(SpriteRenderer* spriteRenderer,
                                                        std::span<const float> values, float timeLength,
                                                        bool isAutoPlay = true);
    static KTween* SpriteRendererColorCrossFade(SpriteRenderer* spriteRenderer, Color from, Color to,
                                                float timeLength, bool isAutoPlay = true);
    static KTween* SpriteRendererColorCrossFadeTo(SpriteRenderer* spriteRenderer, Color to, float timeLength,
                                                  bool isAutoPlay = true);
    static KTween* SpriteRendererColorCrossFadeInValues(SpriteRenderer* spriteRenderer,
                                                        std::span<const Color> values, float timeLength,
                                                        bool isAutoPlay = true);
    // ---- Factory: UI rectangle anchored position
    static KTween* MoveAnchoredPosition(RectTransform* rect, Vector2 from, Vector2 to, float timeLength,
                                        bool isAutoPlay = true);
    static KTween* MoveAnchoredPositionTo(RectTransform* rect, Vector2 to, float timeLength,
                                          bool isAutoPlay = true);
    // The Vector2 elements must be widened to Vector3 before activation, whereas the 3D form below
    // already has the right element type.
    static KTween* MoveAnchoredPositionInPaths(RectTransform* rect, std::span<const Vector2> paths,
                                               float timeLength, bool isAutoPlay = true);
    // Has its own name instead of being an overload, so moving from two to three components means
    // changing the call as well as the values.
    static KTween* MoveAnchoredPosition3D(RectTransform* rect, Vector3 from, Vector3 to, float timeLength,
                                          bool isAutoPlay = true);
    static KTween* MoveAnchoredPosition3DTo(RectTransform* rect, Vector3 to, float timeLength,
                                            bool isAutoPlay = true);
    static KTween* MoveAnchoredPosition3DInPaths(RectTransform* rect, std::span<Vector3> paths,
                                                 float timeLength, bool isAutoPlay = true);
    // ---- Factory: UI graphic alpha and colour
    static KTween* UIAlphaCrossFade(Graphic* graphic, float from, float to, float timeLength,
                                    bool isAutoPlay = true);
    static KTween* UIAlphaCrossFadeTo(Graphic* graphic, float to, float timeLength, bool isAutoPlay = true);
    static KTween* UIAlphaCrossFadeInValues(Graphic* graphic, std::span<const float> values, float timeLength,
                                            bool isAutoPlay = true);
    static KTween* UIColorCrossFade(Graphic* graphic, Color from, Color to, float timeLength,
                                    bool isAutoPlay = true);
    static KTween* UIColorCrossFadeTo(Graphic* graphic, Color to, float timeLength, bool isAutoPlay = true);
    static KTween* UIColorCrossFadeInValues(Graphic* graphic, std::span<const Color> values, float timeLength,
                                            bool isAutoPlay = true);
    // ---- Factory: plain values, reported through the update callbacks only
    static KTween* ValueFromTo(float valueFrom, float valueTo, float timeLength, bool isAutoPlay = true);
    // The argument types pick the overload: two Vector2 values select this one, two floats the one
    // above. With no target to write to, a tween without callbacks has no visible effect.
    static KTween* ValueFromTo(Vector2 valueFrom, Vector2 valueTo, float timeLength, bool isAutoPlay = true);
    static KTween* ValueFromTo(Vector3 valueFrom, Vector3 valueTo, float timeLength, bool isAutoPlay = true);
    static KTween* ValuesFromTo(std::span<const float> values, float timeLength, bool isAutoPlay = true);
    static KTween* ValuesFromTo(std::span<const Vector2> values, float timeLength, bool isAutoPlay = true);
    // Needs modifiable elements, unlike the float and Vector2 forms; a const vector of Vector3
    // matches none of the three.
    static KTween* ValuesFromTo(std::span<Vector3> values, float timeLength, bool isAutoPlay = true);

protected:
    void OnUpdate() override;

private:
    // Gives KTweenInspector access to the private statics, so renaming or retyping one of them can
    // break code outside this class.
    friend struct KTweenInspector;

    static void Initialize();
    static void EnsureDriver();
    static KTween* GetKTween();
    static void RunPass();
    // Steps the run of entries from `position` whose tweens are of `kind` in the common case;
    // returns the position of the first entry it left alone.
    static size_t StepRunOfKind(uint32_t kind, KTween* pool, KTweenHot* hots, const int32_t* entries,
                                size_t position, size_t size, const KTween::Steps& steps);
    static Vector3 GetEulerAnglesFromQuaternion(Quaternion quaternion);

    // isUseVector2 and isUseVector3 are passed on without being checked against each other or
    // against the values, so the factory must set the pair that suits its value type. The values
    // themselves travel as Vector3 in each case.
    static KTween* ActivateNewKTween(Vector3 valueFrom, Vector3 valueTo, float timeLength, bool isAutoPlay,
                                     bool isUseVector2, bool isUseVector3, KTween* kTween,
                                     KTweenActionType actionType = KTweenActionType::NONE);
    // A span does not own its elements, so an array that a factory builds for the call must live
    // at least until the call returns.
    static KTween* ActivateNewKTween(std::span<Vector3> valueFromTo, float timeLength, bool isAutoPlay,
                                     bool isUseVector2, bool isUseVector3, KTween* kTween,
                                     KTweenActionType actionType = KTweenActionType::NONE);
    // Because actionType defaults to NONE, a factory that forgets to name its action still
    // compiles.
    static KTween* ActivateNewKTween(AudioSource* audioSource, Vector3 valueFrom, Vector3 valueTo,
                                     float timeLength, bool isAutoPlay, bool isUseVector2, bool isUseVector3,
                                     KTween* kTween, KTweenActionType actionType = KTweenActionType::NONE);
    static KTween* ActivateNewKTween(AudioSource* audioSource, std::span<Vector3> valueFromTo,
                                     float timeLength, bool isAutoPlay, bool isUseVector2, bool isUseVector3,
                                     KTween* kTween, KTweenActionType actionType = KTweenActionType::NONE);
    // Position, rotation and scale operations share this target type, so actionType has to tell
    // them apart.
    static KTween* ActivateNewKTween(Transform* transform, Vector3 valueFrom, Vector3 valueTo,
                                     float timeLength, bool isAutoPlay, bool isUseVector2, bool isUseVector3,
                                     KTween* kTween, KTweenActionType actionType = KTweenActionType::NONE);
    static KTween* ActivateNewKTween(Transform* transform, std::span<Vector3> valueFromTo, float timeLength,
                                     bool isAutoPlay, bool isUseVector2, bool isUseVector3, KTween* kTween,
                                     KTweenActionType actionType = KTweenActionType::NONE);
    static KTween* ActivateNewKTween(SpriteRenderer* spriteRenderer, Vector3 valueFrom, Vector3 valueTo,
                                     float timeLength, bool isAutoPlay, bool isUseVector2, bool isUseVector3,
                                     KTween* kTween, KTweenActionType actionType = KTweenActionType::NONE);
    static KTween* ActivateNewKTween(SpriteRenderer* spriteRenderer, std::span<Vector3> valueFromTo,
                                     float timeLength, bool isAutoPlay, bool isUseVector2, bool isUseVector3,
                                     KTween* kTween, KTweenActionType actionType = KTweenActionType::NONE);
    // The static type of the pointer chooses between this and the Transform overload, so keep it a
    // RectTransform* on the way here.
    static KTween* ActivateNewKTween(RectTransform* rect, Vector3 valueFrom, Vector3 valueTo,
                                     float timeLength, bool isAutoPlay, bool isUseVector2, bool isUseVector3,
                                     KTween* kTween, KTweenActionType actionType = KTweenActionType::NONE);
    static KTween* ActivateNewKTween(RectTransform* rect, std::span<Vector3> valueFromTo, float timeLength,
                                     bool isAutoPlay, bool isUseVector2, bool isUseVector3, KTween* kTween,
                                     KTweenActionType actionType = KTweenActionType::NONE);
    static KTween* ActivateNewKTween(Graphic* graphic, Vector3 valueFrom, Vector3 valueTo, float timeLength,
                                     bool isAutoPlay, bool isUseVector2, bool isUseVector3, KTween* kTween,
                                     KTweenActionType actionType = KTweenActionType::NONE);
    static KTween* ActivateNewKTween(Graphic* graphic, std::span<Vector3> valueFromTo, float timeLength,
                                     bool isAutoPlay, bool isUseVector2, bool isUseVector3, KTween* kTween,
                                     KTweenActionType actionType = KTweenActionType::NONE);

    static Ref<SceneObject> goKTweenManager;
    static bool isInitializedKTweens;
    static int32_t maxKTweens;
    static std::unique_ptr<KTween[]> kTweens;
    // The pooled tweens' per-frame records, slot by slot (KTweenHot.h).
    static std::unique_ptr<KTweenHot[]> kTweenHots;
    static KTweenActiveList kTweenActived;
    static int32_t idxLastActivedKTween;
    // Set by DisposeAll while a pass runs, so that the pass stops instead of going on to an entry
    // that is no longer listed.
    static bool isPassRunning;
    static bool isListClearedDuringPass;
    // The count of released handles (handle_table::gReleases) at which the pass last found every
    // common target alive: while it is current, the pass uses the targets without resolving them.
    static uint64_t trustedReleases;
};

}  // namespace ardeno
