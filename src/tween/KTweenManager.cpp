// KTweenManager: the pool (created on the first request together with the surviving manager
// object), the choice of a free tween, the per-frame pass over the active list, the whole-pool
// controls and the activation step that the factory operations share.
// The pass reads the frame's two time steps once, allocates nothing, and never updates a tween
// through an entry that is stale or no longer listed.
#include "tween/KTweenManager.h"

#include <string>

#include "platform/log.h"
#include "platform/time.h"
#include "platform/world.h"

namespace ardeno {

ARDENO_REGISTER_BEHAVIOUR(KTweenManager);

Ref<SceneObject> KTweenManager::goKTweenManager;
bool KTweenManager::isInitializedKTweens = false;
int32_t KTweenManager::maxKTweens = KTweenManager::kDefaultMaxKTweens;
std::unique_ptr<KTween[]> KTweenManager::kTweens;
KTweenActiveList KTweenManager::kTweenActived;
int32_t KTweenManager::idxLastActivedKTween = 0;
std::vector<int32_t> KTweenManager::kTweenEntries;
bool KTweenManager::isPassRunning = false;
bool KTweenManager::isListClearedDuringPass = false;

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
    kTweenActived = KTweenActiveList();
    kTweenActived.Reserve(static_cast<size_t>(maxKTweens));
    kTweens = std::make_unique<KTween[]>(static_cast<size_t>(maxKTweens));
    kTweenEntries.assign(static_cast<size_t>(maxKTweens), KTweenActiveList::kNone);
    EnsureDriver();
}

// The manager object carries the pass. It is made with the pool; should it ever be gone (its
// world was replaced, or someone destroyed it), the next request makes a new one so that handed-out
// tweens keep running.
void KTweenManager::EnsureDriver() {
    if (goKTweenManager) return;
    World* world = World::CurrentOrNull();
    if (!world) return;
    SceneObject* object = world->CreateObject("KTween Manager");
    object->AddBehaviour<KTweenManager>();
    world->MarkSurvivesLoads(object);
    goKTweenManager = object;
}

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
    kTweenEntries[taken] = kTweenActived.Append(taken);
    idxLastActivedKTween = taken;
    return &kTweens[taken];
}

void KTweenManager::OnUpdate() {
    // Only the manager object's own driver runs the pass, once per frame.
    if (&Object() == goKTweenManager.Get()) RunPass();
}

void KTweenManager::RunPass() {
    if (!isInitializedKTweens || kTweenActived.Empty() || isPassRunning) return;
    const float deltaTime = Time::DeltaTime();
    const float unscaledDeltaTime = Time::UnscaledDeltaTime();
    isPassRunning = true;
    isListClearedDuringPass = false;
    // The pool and the entry table keep their storage while the pool exists, which it does for the
    // whole pass (a shutdown asked for by a callback only disposes); the list's nodes may be
    // reallocated by a hand-out from a callback, so they are always read through the list.
    KTween* const pool = kTweens.get();
    const int32_t* const entries = kTweenEntries.data();
    const auto isListed = [pool, entries](int32_t node, int32_t slot) {
        return entries[slot] == node && pool[slot].isKTweenActive();
    };
    for (int32_t node = kTweenActived.First(); node != KTweenActiveList::kNone;) {
        const int32_t next = kTweenActived.Next(node);
        const int32_t slot = kTweenActived.Slot(node);
        if (!isListed(node, slot)) {
            kTweenActived.Remove(node);
            node = next;
            continue;
        }
        KTween& tween = pool[slot];
        if (!tween.isKTweenFinished() || tween.isAutoDispose()) tween.Update(deltaTime, unscaledDeltaTime);
        if (isListClearedDuringPass) break;
        if (!isListed(node, slot)) kTweenActived.Remove(node);
        node = next;
    }
    isPassRunning = false;
}

void KTweenManager::PauseAll() {
    if (SceneObject* object = goKTweenManager.Get()) object->SetActive(false);
}

void KTweenManager::ResumeAll() {
    if (SceneObject* object = goKTweenManager.Get()) object->SetActive(true);
}

void KTweenManager::DisposeAll() {
    if (!isInitializedKTweens) return;
    for (int32_t node = kTweenActived.First(); node != KTweenActiveList::kNone;) {
        const int32_t next = kTweenActived.Next(node);
        kTweens[kTweenActived.Slot(node)].Dispose();
        kTweenActived.Remove(node);
        node = next;
    }
    if (isPassRunning) isListClearedDuringPass = true;
    ResumeAll();
}

void KTweenManager::Shutdown() {
    if (isPassRunning) {
        // The pass is still working on the pool: free nothing under it.
        Log::Error("KTweenManager::Shutdown called from a tween callback; disposing all tweens instead");
        DisposeAll();
        return;
    }
    if (isInitializedKTweens)
        for (int32_t i = 0; i < maxKTweens; ++i) kTweens[i].Dispose();
    if (SceneObject* object = goKTweenManager.Get())
        if (World* world = World::CurrentOrNull()) world->Destroy(object);
    goKTweenManager = nullptr;
    isInitializedKTweens = false;
    maxKTweens = kDefaultMaxKTweens;
    kTweens.reset();
    kTweenActived = KTweenActiveList();
    idxLastActivedKTween = 0;
    kTweenEntries.clear();
}

// ---- Activation ---------------------------------------------------------------------------------

namespace {
KTween* Started(KTween* kTween, bool isAutoPlay) {
    return isAutoPlay ? kTween->Play() : kTween;
}
}  // namespace

KTween* KTweenManager::ActivateNewKTween(Vector3 valueFrom, Vector3 valueTo, float timeLength,
                                         bool isAutoPlay, bool isUseVector2, bool isUseVector3,
                                         KTween* kTween, KTweenActionType actionType) {
    if (!kTween) return nullptr;
    kTween->Initialize(valueFrom, valueTo, timeLength, isUseVector2, isUseVector3, actionType);
    return Started(kTween, isAutoPlay);
}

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
