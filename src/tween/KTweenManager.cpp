// KTweenManager: the pool (created on the first request together with the surviving manager
// object), the choice of a free tween, the per-frame pass over the active list, the whole-pool
// controls and the activation step that the factory operations share.
// The pass reads the frame's two time steps once, allocates nothing, and never updates a tween
// through an entry that is stale or no longer listed.
#include "tween/KTweenManager.h"

#include "tween/KTweenStep.h"

#include <string>

#include "platform/log.h"
#include "platform/time.h"
#include "platform/world.h"

namespace ardeno {

// Hands out tweens from a fixed pool and advances them once per frame. A factory operation takes a
// slot with GetKTween, which also lists it in kTweenActived, and passes the tween to
// ActivateNewKTween to be initialised and perhaps played. From then on the manager object's
// OnUpdate leads to RunPass, which steps the listed tweens and drops the inactive ones. All state
// is static and shared by these functions without locking, so they belong on one thread. Tween
// callbacks may call back in during a pass; isPassRunning and isListClearedDuringPass keep the
// list usable when they do.
ARDENO_REGISTER_BEHAVIOUR(KTweenManager);

Ref<SceneObject> KTweenManager::goKTweenManager;
bool KTweenManager::isInitializedKTweens = false;
// Also the length of both arrays once the pool exists, so it must not change until Shutdown has
// freed them.
int32_t KTweenManager::maxKTweens = KTweenManager::kDefaultMaxKTweens;
std::unique_ptr<KTween[]> KTweenManager::kTweens;
std::unique_ptr<KTweenHot[]> KTweenManager::kTweenHots;
KTweenActiveList KTweenManager::kTweenActived;
// The search for a free slot starts one past this index. In a fresh pool of 8 the first tween
// handed out is therefore slot 1, and slot 0 comes last.
int32_t KTweenManager::idxLastActivedKTween = 0;
bool KTweenManager::isPassRunning = false;
// Set by DisposeAll when called from inside a pass, to tell RunPass that its position and size no
// longer describe the list.
bool KTweenManager::isListClearedDuringPass = false;
// The value of handle_table::gReleases for which the found targets are known to be current. The
// largest uint64_t stands for none yet, so the first pass resolves its targets.
uint64_t KTweenManager::trustedReleases = ~uint64_t{0};

// Only records the size; the pool itself is made by the first GetKTween. Once that has happened
// the call is silently ignored, so a custom size must be set before any tween is requested.
void KTweenManager::Initialize(int32_t newMaxKTweens) {
    if (isInitializedKTweens) return;
    if (newMaxKTweens < 1 || newMaxKTweens > kLargestPool) {
        Log::Error("KTween pool size " + std::to_string(newMaxKTweens) + " is outside 1 to " +
                   std::to_string(kLargestPool) + "; keeping " + std::to_string(maxKTweens));
        return;
    }
    maxKTweens = newMaxKTweens;
}

void KTweenManager::Initialize() {
    isInitializedKTweens = true;
    kTweenActived.Reset(static_cast<size_t>(maxKTweens));
    kTweens = std::make_unique<KTween[]>(static_cast<size_t>(maxKTweens));
    kTweenHots = std::make_unique<KTweenHot[]>(static_cast<size_t>(maxKTweens));
    // Pool slot and hot record share one index, which lets RunPass reach either from a list entry.
    // The stored pointers stay valid because neither array is resized, only freed in Shutdown.
    for (int32_t i = 0; i < maxKTweens; ++i) kTweens[i].hot = &kTweenHots[i];
    EnsureDriver();
}

// The manager object carries the pass. It is made with the pool; should it ever be gone (its
// world was replaced, or someone destroyed it), the next request makes a new one so that handed-out
// tweens keep running.
void KTweenManager::EnsureDriver() {
    if (goKTweenManager) return;
    World* world = World::CurrentOrNull();
    // Without a current world the request still gets its tween. The driver is tried again at the
    // next request, and until one exists OnUpdate starts no pass.
    if (!world) return;
    SceneObject* object = world->CreateObject("KTween Manager");
    object->AddBehaviour<KTweenManager>();
    world->MarkSurvivesLoads(object);
    goKTweenManager = object;
}

// Picks a free slot round-robin, so a slot just given back tends to rest before it is reused. With
// a pool of 8 and slot 5 handed out last, the order tried is 6, 7, then 0 to 5. Returns null when
// no slot is free; a running tween is not evicted.
KTween* KTweenManager::GetKTween() {
    if (!isInitializedKTweens) Initialize();
    EnsureDriver();
    int32_t taken = -1;
    for (int32_t i = idxLastActivedKTween + 1; i < maxKTweens && taken < 0; ++i)
        if (!kTweens[i].isKTweenActive()) taken = i;
    for (int32_t i = 0; i <= idxLastActivedKTween && i < maxKTweens && taken < 0; ++i)
        if (!kTweens[i].isKTweenActive()) taken = i;
    if (taken < 0) {
        Log::Error("All KTween are active!");
        return nullptr;
    }
    // During a pass the list may not compact itself, since that would shift the positions RunPass
    // is counting through; it grows instead.
    kTweenActived.Append(taken, !isPassRunning);
    idxLastActivedKTween = taken;
    return &kTweens[taken];
}

// A KTweenManager on any other object does nothing here; otherwise two of them would advance the
// tweens twice per frame.
void KTweenManager::OnUpdate() {
    // Only the manager object's own driver runs the pass, once per frame.
    if (&Object() == goKTweenManager.Get()) RunPass();
}

// Maps the run-time kind to the loop compiled for that one action. Returns the first position the
// loop did not handle; getting `position` back means nothing was stepped and the caller must deal
// with the entry itself.
size_t KTweenManager::StepRunOfKind(uint32_t kind, KTween* pool, KTweenHot* hots, const int32_t* entries,
                                    size_t position, size_t size, const KTween::Steps& steps) {
    using A = KTweenActionType;
    // Each label and the loop under it must name the same action. An action without a pair here
    // still works, but is stepped one tween at a time by RunPass.
    switch (kind) {
        case KTween::CommonKind(A::AUDIO_VOLUME):
            return KTween::StepRun<A::AUDIO_VOLUME>(pool, hots, entries, position, size, steps);
        case KTween::CommonKind(A::TRANSFORM_POSITION):
            return KTween::StepRun<A::TRANSFORM_POSITION>(pool, hots, entries, position, size, steps);
        case KTween::CommonKind(A::TRANSFORM_POSITION_LOCAL):
            return KTween::StepRun<A::TRANSFORM_POSITION_LOCAL>(pool, hots, entries, position, size, steps);
        case KTween::CommonKind(A::TRANSFORM_ROTATION):
            return KTween::StepRun<A::TRANSFORM_ROTATION>(pool, hots, entries, position, size, steps);
        case KTween::CommonKind(A::TRANSFORM_ROTATION_LOCAL):
            return KTween::StepRun<A::TRANSFORM_ROTATION_LOCAL>(pool, hots, entries, position, size, steps);
        case KTween::CommonKind(A::TRANSFORM_SCALE_LOCAL):
            return KTween::StepRun<A::TRANSFORM_SCALE_LOCAL>(pool, hots, entries, position, size, steps);
        case KTween::CommonKind(A::ALPHA_SPRITE):
            return KTween::StepRun<A::ALPHA_SPRITE>(pool, hots, entries, position, size, steps);
        case KTween::CommonKind(A::COLOR_SPRITE):
            return KTween::StepRun<A::COLOR_SPRITE>(pool, hots, entries, position, size, steps);
        case KTween::CommonKind(A::TRANSFORM_ANCHORED_POSITION):
            return KTween::StepRun<A::TRANSFORM_ANCHORED_POSITION>(pool, hots, entries, position, size,
                                                                   steps);
        case KTween::CommonKind(A::TRANSFORM_ANCHORED_POSITION_3D):
            return KTween::StepRun<A::TRANSFORM_ANCHORED_POSITION_3D>(pool, hots, entries, position, size,
                                                                      steps);
        case KTween::CommonKind(A::COLOR_UI):
            return KTween::StepRun<A::COLOR_UI>(pool, hots, entries, position, size, steps);
        case KTween::CommonKind(A::ALPHA_UI):
            return KTween::StepRun<A::ALPHA_UI>(pool, hots, entries, position, size, steps);
        default:
            return position;
    }
}

// Walks the list by position. Each entry is tried first as part of a run, then with StepCommon,
// and last with the full Step; only the slower outcomes reach the bookkeeping at the end of the
// loop body.
void KTweenManager::RunPass() {
    // The isPassRunning test keeps a callback from starting a second pass inside this one.
    if (!isInitializedKTweens || kTweenActived.Empty() || isPassRunning) return;
    const KTween::Steps steps = KTween::Steps::Of(Time::DeltaTime(), Time::UnscaledDeltaTime());
    isPassRunning = true;
    // A pass that was cut short leaves this set, so it has to be reset or the next pass would stop
    // at its first callback.
    isListClearedDuringPass = false;
    // The common targets found since the last release of a handle are used as found; after a
    // release (before or during the pass) they are resolved again, and trusted from the next pass
    // on once a whole pass has resolved them with no release in between.
    const uint64_t releases = handle_table::gReleases;
    bool isTrusted = releases == trustedReleases;
    // The pool keeps its storage while it exists, which it does for the whole pass (a shutdown
    // asked for by a callback only disposes). An entry's successor is the next position at the
    // time the entry is visited: entries appended while the last one is being updated wait for the
    // next pass. Entries are only dropped during the pass, and compacted after it.
    KTween* const pool = kTweens.get();
    KTweenHot* const hots = kTweenHots.get();
    const int32_t* entries = kTweenActived.Entries();
    size_t size = kTweenActived.Size();
    for (size_t position = 0; position < size; ++position) {
        const int32_t slot = entries[position];
        // kNone is -1 and would index before the start of the pool.
        if (slot == KTweenActiveList::kNone) continue;
        KTween& tween = pool[slot];
        if (isTrusted) {
            // A run of tweens of one kind in the common case is stepped by the loop made for it.
            const size_t next = StepRunOfKind(hots[slot].commonCase & KTween::kKindMask, pool, hots, entries,
                                              position, size, steps);
            if (next != position) {
                // The loop's own increment follows: a run from position 4 that returns 9 sets 8
                // here, and the next turn visits 9.
                position = next - 1;
                continue;
            }
        }
        const KTween::StepResult result =
            isTrusted ? tween.StepCommon<true>(steps) : tween.StepCommon<false>(steps);
        if (result == KTween::StepResult::kStepped) [[likely]]
            continue;
        // Here callbacks may run, which may hand out tweens (moving the entries), dispose them
        // or destroy targets.
        const bool isLast = position + 1 == size;
        if (result == KTween::StepResult::kNotCommon) {
            if (!tween.isKTweenActive()) {
                kTweenActived.Drop(position);
                continue;
            }
            // A finished tween that does not dispose itself keeps its slot and its entry, and is
            // merely skipped until it is disposed or no longer finished.
            if (tween.isKTweenFinished() && !tween.isAutoDispose()) continue;
            tween.Step(steps);
        }
        // Trust can only be lost within a pass. After a release in a callback, the remaining
        // tweens look their targets up again.
        isTrusted = isTrusted && handle_table::gReleases == releases;
        // Has to come before the Drop below, whose position may no longer exist in the cleared
        // list.
        if (isListClearedDuringPass) break;
        if (!tween.isKTweenActive()) kTweenActived.Drop(position);
        if (isLast) break;
        entries = kTweenActived.Entries();
        size = kTweenActived.Size();
    }
    // Suppose the count was 7 and a release makes it 8. The next pass resolves the targets, and if
    // the count is still 8 here, the pass after that may trust them.
    if (handle_table::gReleases == releases) trustedReleases = releases;
    kTweenActived.Compact();
    isPassRunning = false;
}

// Stops the driver and leaves the tweens' own state alone. Tweens can still be requested
// meanwhile, and EnsureDriver does not switch an existing object back on. Without a manager object
// this does nothing.
void KTweenManager::PauseAll() {
    if (SceneObject* object = goKTweenManager.Get()) object->SetActive(false);
}

void KTweenManager::ResumeAll() {
    if (SceneObject* object = goKTweenManager.Get()) object->SetActive(true);
}

// Disposes the listed tweens but keeps the pool, so a later request needs no new allocation of it.
void KTweenManager::DisposeAll() {
    if (!isInitializedKTweens) return;
    for (size_t position = 0; position < kTweenActived.Size(); ++position)
        if (const int32_t slot = kTweenActived.SlotAt(position); slot != KTweenActiveList::kNone)
            kTweens[slot].Dispose();
    kTweenActived.Clear();
    if (isPassRunning) isListClearedDuringPass = true;
    // A manager left paused would hold back the tweens requested after this.
    ResumeAll();
}

// Returns to the state before the first request; the next GetKTween builds a new pool. Tween
// pointers handed out earlier dangle afterwards.
void KTweenManager::Shutdown() {
    if (isPassRunning) {
        // The pass is still working on the pool: free nothing under it.
        Log::Error("KTweenManager::Shutdown called from a tween callback; disposing all tweens instead");
        DisposeAll();
        return;
    }
    // Covers the whole pool, not just the list, so Dispose is also called on tweens that are
    // inactive or were never handed out.
    if (isInitializedKTweens)
        for (int32_t i = 0; i < maxKTweens; ++i) kTweens[i].Dispose();
    if (SceneObject* object = goKTweenManager.Get())
        if (World* world = World::CurrentOrNull()) world->Destroy(object);
    // Should the old object still get an update, OnUpdate no longer recognises it as the driver.
    goKTweenManager = nullptr;
    isInitializedKTweens = false;
    // A custom size is forgotten too and must be set again before the next request.
    maxKTweens = kDefaultMaxKTweens;
    // The tweens hold pointers into the hot records, so they are destroyed first.
    kTweens.reset();
    kTweenHots.reset();
    kTweenActived = KTweenActiveList();
    idxLastActivedKTween = 0;
}

// ---- Activation ---------------------------------------------------------------------------------

namespace {
// Without autoplay the tween comes back initialised but not played, and the caller has to call
// Play itself.
KTween* Started(KTween* kTween, bool isAutoPlay) {
    return isAutoPlay ? kTween->Play() : kTween;
}
}  // namespace

// The flags choose the components that are eased: x always, y with either flag, z only with
// isUseVector3. Halfway through a linear ease from (0, 0, 0) to (4, 6, 8) the value is (2, 0, 0)
// with neither flag, (2, 3, 0) with isUseVector2 alone and (2, 3, 4) with isUseVector3.
KTween* KTweenManager::ActivateNewKTween(Vector3 valueFrom, Vector3 valueTo, float timeLength,
                                         bool isAutoPlay, bool isUseVector2, bool isUseVector3,
                                         KTween* kTween, KTweenActionType actionType) {
    // GetKTween's null for a full pool passes straight through, so callers of the factory
    // operations must expect null.
    if (!kTween) return nullptr;
    kTween->Initialize(valueFrom, valueTo, timeLength, isUseVector2, isUseVector3, actionType);
    return Started(kTween, isAutoPlay);
}

// The span does not own its values; the caller's storage must live at least until this call
// returns.
KTween* KTweenManager::ActivateNewKTween(std::span<Vector3> valueFromTo, float timeLength, bool isAutoPlay,
                                         bool isUseVector2, bool isUseVector3, KTween* kTween,
                                         KTweenActionType actionType) {
    if (!kTween) return nullptr;
    kTween->Initialize(valueFromTo, timeLength, isUseVector2, isUseVector3, actionType);
    return Started(kTween, isAutoPlay);
}

KTween* KTweenManager::ActivateNewKTween(AudioSource* audioSource, Vector3 valueFrom, Vector3 valueTo,
                                         float timeLength, bool isAutoPlay, bool isUseVector2,
                                         bool isUseVector3, KTween* kTween, KTweenActionType actionType) {
    if (!kTween) return nullptr;
    kTween->Initialize(audioSource, valueFrom, valueTo, timeLength, isUseVector2, isUseVector3, actionType);
    return Started(kTween, isAutoPlay);
}

// isAutoPlay is not given to Initialize; it is applied afterwards, so Play finds the target and
// values already set.
KTween* KTweenManager::ActivateNewKTween(AudioSource* audioSource, std::span<Vector3> valueFromTo,
                                         float timeLength, bool isAutoPlay, bool isUseVector2,
                                         bool isUseVector3, KTween* kTween, KTweenActionType actionType) {
    if (!kTween) return nullptr;
    kTween->Initialize(audioSource, valueFromTo, timeLength, isUseVector2, isUseVector3, actionType);
    return Started(kTween, isAutoPlay);
}

KTween* KTweenManager::ActivateNewKTween(Transform* transform, Vector3 valueFrom, Vector3 valueTo,
                                         float timeLength, bool isAutoPlay, bool isUseVector2,
                                         bool isUseVector3, KTween* kTween, KTweenActionType actionType) {
    if (!kTween) return nullptr;
    kTween->Initialize(transform, valueFrom, valueTo, timeLength, isUseVector2, isUseVector3, actionType);
    return Started(kTween, isAutoPlay);
}

KTween* KTweenManager::ActivateNewKTween(Transform* transform, std::span<Vector3> valueFromTo,
                                         float timeLength, bool isAutoPlay, bool isUseVector2,
                                         bool isUseVector3, KTween* kTween, KTweenActionType actionType) {
    if (!kTween) return nullptr;
    kTween->Initialize(transform, valueFromTo, timeLength, isUseVector2, isUseVector3, actionType);
    return Started(kTween, isAutoPlay);
}

// Nothing here checks that actionType suits the kind of target; the caller has to pair them.
KTween* KTweenManager::ActivateNewKTween(SpriteRenderer* spriteRenderer, Vector3 valueFrom, Vector3 valueTo,
                                         float timeLength, bool isAutoPlay, bool isUseVector2,
                                         bool isUseVector3, KTween* kTween, KTweenActionType actionType) {
    if (!kTween) return nullptr;
    kTween->Initialize(spriteRenderer, valueFrom, valueTo, timeLength, isUseVector2, isUseVector3,
                       actionType);
    return Started(kTween, isAutoPlay);
}

KTween* KTweenManager::ActivateNewKTween(SpriteRenderer* spriteRenderer, std::span<Vector3> valueFromTo,
                                         float timeLength, bool isAutoPlay, bool isUseVector2,
                                         bool isUseVector3, KTween* kTween, KTweenActionType actionType) {
    if (!kTween) return nullptr;
    kTween->Initialize(spriteRenderer, valueFromTo, timeLength, isUseVector2, isUseVector3, actionType);
    return Started(kTween, isAutoPlay);
}

KTween* KTweenManager::ActivateNewKTween(RectTransform* rect, Vector3 valueFrom, Vector3 valueTo,
                                         float timeLength, bool isAutoPlay, bool isUseVector2,
                                         bool isUseVector3, KTween* kTween, KTweenActionType actionType) {
    if (!kTween) return nullptr;
    kTween->Initialize(rect, valueFrom, valueTo, timeLength, isUseVector2, isUseVector3, actionType);
    return Started(kTween, isAutoPlay);
}

KTween* KTweenManager::ActivateNewKTween(RectTransform* rect, std::span<Vector3> valueFromTo,
                                         float timeLength, bool isAutoPlay, bool isUseVector2,
                                         bool isUseVector3, KTween* kTween, KTweenActionType actionType) {
    if (!kTween) return nullptr;
    kTween->Initialize(rect, valueFromTo, timeLength, isUseVector2, isUseVector3, actionType);
    return Started(kTween, isAutoPlay);
}

// Only the tween is tested for null here; the target goes on to Initialize as given.
KTween* KTweenManager::ActivateNewKTween(Graphic* graphic, Vector3 valueFrom, Vector3 valueTo,
                                         float timeLength, bool isAutoPlay, bool isUseVector2,
                                         bool isUseVector3, KTween* kTween, KTweenActionType actionType) {
    if (!kTween) return nullptr;
    kTween->Initialize(graphic, valueFrom, valueTo, timeLength, isUseVector2, isUseVector3, actionType);
    return Started(kTween, isAutoPlay);
}

KTween* KTweenManager::ActivateNewKTween(Graphic* graphic, std::span<Vector3> valueFromTo, float timeLength,
                                         bool isAutoPlay, bool isUseVector2, bool isUseVector3,
                                         KTween* kTween, KTweenActionType actionType) {
    if (!kTween) return nullptr;
    kTween->Initialize(graphic, valueFromTo, timeLength, isUseVector2, isUseVector3, actionType);
    return Started(kTween, isAutoPlay);
}

}  // namespace ardeno
