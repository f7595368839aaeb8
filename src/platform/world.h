// The world: owns every scene object and behaviour, hands out handles, and runs the lifecycle.
// Contract (the engine's, pinned by tests/platform/world_test.cpp):
//  - OnCreate once, the first time the object is active in the hierarchy, before OnActivated;
//    OnActivated/OnDeactivated each time the behaviour becomes/stops being enabled and active;
//    OnFirstFrame once, in the first frame step in which it is active, before its first OnUpdate;
//    OnUpdate and then OnAfterUpdate every frame while active; OnDestroyed when destroyed, after
//    OnDeactivated if it was active.
//  - Step order: objects that survive scene loads first, then the scene's, depth-first in sibling
//    order. A behaviour activated during a step joins from the next step on.
//  - Destroy is immediate for every observer (handles read as missing at once); memory is
//    reclaimed by EndFrame, so a step in progress never touches freed memory.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/scene_object.h"

namespace ardeno {

class World {
public:
    World();
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    // The world of the running app (the most recently constructed one that still lives).
    static World& Current();
    static World* CurrentOrNull();

    // An empty, active object in the scene (or under `parent`); its lifecycle starts at once.
    SceneObject* CreateObject(std::string name, Transform* parent = nullptr);
    // Deep copy of `original` (a template or a live object) with every field value; references
    // into the copied hierarchy are remapped to the copies, others are kept. The copy's root is
    // placed at the world pose given, under `parent` (or as a scene root).
    SceneObject* Instantiate(const SceneObject& original, Vector3 position, Quaternion rotation,
                             Transform* parent = nullptr);
    // As above, keeping the original's local pose.
    SceneObject* Instantiate(const SceneObject& original, Transform* parent = nullptr);
    void Destroy(SceneObject* object);
    void Destroy(Behaviour* behaviour);
    void MarkSurvivesLoads(SceneObject* object);

    // First behaviour of the type in step order (objects active in the hierarchy unless
    // includeInactive), or nullptr.
    template <typename T>
    T* FindFirst(bool includeInactive = false) {
        for (Behaviour* b : StepOrder())
            if (!b->IsDestroyed() && (includeInactive || b->Object().ActiveInHierarchy()))
                if (auto* t = dynamic_cast<T*>(b)) return t;
        return nullptr;
    }
    Behaviour* FindFirstOfType(const TypeInfo& type, bool includeInactive);
    template <typename T>
    std::vector<T*> FindAll(bool includeInactive = false) {
        std::vector<T*> result;
        for (Behaviour* b : StepOrder())
            if (!b->IsDestroyed() && (includeInactive || b->Object().ActiveInHierarchy()))
                if (auto* t = dynamic_cast<T*>(b)) result.push_back(t);
        return result;
    }

    // Roots in step order: surviving objects first, then the scene's.
    std::vector<SceneObject*> Roots() const;
    const std::vector<SceneObject*>& SceneRoots() const { return sceneRoots_; }
    const std::vector<SceneObject*>& PersistentRoots() const { return persistentRoots_; }
    // Every behaviour of the live spaces, in step order (inactive ones included).
    const std::vector<Behaviour*>& StepOrder();

    // Frame steps, called by the runtime in this order each frame.
    void RunFirstFrameStep();
    void RunUpdateStep();
    void RunAfterUpdateStep();
    // Reclaims the memory of objects destroyed during the frame.
    void EndFrame();

    // Content building: objects are built in the template space, where no step runs, and then
    // moved into a live space by ActivateBuilt, which runs OnCreate/OnActivated in order.
    SceneObject* NewObject(std::string name, ObjectSpace space, Transform* parent);
    Behaviour* NewBehaviour(SceneObject& object, const TypeInfo& type);
    // A copy for content building: stays in the template space until ActivateBuilt.
    SceneObject* CopyForBuild(const SceneObject& original, Transform* parent);
    void ActivateBuilt(const std::vector<SceneObject*>& roots, ObjectSpace space = ObjectSpace::Scene);
    // Destroys every scene root (not the surviving ones): the first half of a scene load.
    void DestroySceneObjects();

    EngineObject* Resolve(ObjectHandle handle) const;
    size_t LiveObjectCount() const { return liveObjects_; }

private:
    friend class SceneObject;
    friend class Behaviour;
    friend class Transform;

    ObjectHandle Allocate(EngineObject* object, std::unique_ptr<SceneObject> owned);
    void Release(ObjectHandle handle);
    void Activate(SceneObject& object);
    void Deactivate(SceneObject& object);
    void MarkDestroyed(SceneObject& object);
    void Detach(SceneObject& object);
    void AttachRoot(SceneObject& object);
    void SetSpace(SceneObject& object, ObjectSpace space);
    void StructureChanged() { orderDirty_ = true; }
    std::vector<SceneObject*>& RootsOf(ObjectSpace space);
    SceneObject* CopyInto(const SceneObject& original, Transform* parent, ObjectSpace rootSpace);
    SceneObject* CloneHierarchy(const SceneObject& source, Transform* parent, ObjectSpace space,
                                std::vector<std::pair<ObjectHandle, ObjectHandle>>& map,
                                std::vector<std::pair<const Behaviour*, Behaviour*>>& behaviours);

    void Publish() const;

    std::vector<handle_table::Entry> slots_;
    std::vector<std::unique_ptr<SceneObject>> owned_;  // scene-object slots own their object
    std::vector<uint32_t> freeSlots_;
    std::vector<uint32_t> pendingFree_;
    std::vector<std::unique_ptr<SceneObject>> graveyard_;
    std::vector<SceneObject*> persistentRoots_;
    std::vector<SceneObject*> sceneRoots_;
    std::vector<SceneObject*> templateRoots_;
    // Every behaviour of the live spaces in step order, and the ones among them that have an
    // update or after-update step. A step iterates its own reference, so that a change of the
    // structure during it (which builds new lists) leaves the lists it walks alone.
    struct StepLists {
        std::vector<Behaviour*> all, update, afterUpdate;
    };
    std::shared_ptr<StepLists> order_;
    uint64_t firstFrameScanned_ = ~uint64_t{0};  // step_detail::gActivations at the last first-frame pass
    bool orderDirty_ = true;
    size_t liveObjects_ = 0;
    World* previous_ = nullptr;
};

}  // namespace ardeno
