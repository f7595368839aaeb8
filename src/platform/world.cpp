// The world: object table with generational handles, the lifecycle and the frame steps.
#include "platform/world.h"

#include <algorithm>

#include "platform/log.h"

namespace ardeno {

namespace {
// Owns the objects of a world, hands out handles that stop resolving once their object is
// destroyed, and drives the lifecycle steps. New and copied objects are linked first and activated
// afterwards. Destruction deactivates, marks and releases, but the memory waits in the graveyard
// until EndFrame, which lets running passes keep raw pointers. The three step passes walk a shared
// snapshot of the behaviours, which StepOrder rebuilds when it is marked dirty; EndFrame belongs
// after them. The newest world becomes the current one and publishes its slot table to
// handle_table.
World* gCurrentWorld = nullptr;
// Generations are unique across every world of the process, so that a handle kept past its world
// (a static reference, a cache) never resolves to an object of a later world.
uint32_t gLastGeneration = 0;
}  // namespace

World::World() : previous_(gCurrentWorld) {
    slots_.emplace_back();  // index 0 is "none"
    owned_.emplace_back();
    gCurrentWorld = this;
    Publish();
    ++handle_table::gReleases;  // the previous world's objects no longer resolve
}

World::~World() {
    // Quiet teardown: no steps run; handles into this world read as missing from now on.
    for (handle_table::Entry& slot : slots_) {
        if (slot.object) slot.object->destroyed_ = true;
    }
    if (gCurrentWorld == this) {
        gCurrentWorld = previous_;
        if (gCurrentWorld) {
            gCurrentWorld->Publish();
        } else {
            handle_table::gEntries = nullptr;
            handle_table::gCount = 0;
        }
    }
    ++handle_table::gReleases;  // this world's objects no longer resolve
    graveyard_.clear();
    for (auto& owned : owned_) owned.reset();
}

// Must follow each growth of slots_: the vector may move its storage, and handle_table keeps a raw
// pointer to it.
void World::Publish() const {
    handle_table::gEntries = slots_.data();
    handle_table::gCount = static_cast<uint32_t>(slots_.size());
}

World& World::Current() {
    return *gCurrentWorld;
}
World* World::CurrentOrNull() {
    return gCurrentWorld;
}

// slots_ and owned_ share one index, so they grow together. A reused slot gets a fresh generation,
// which keeps handles to its former object from matching.
ObjectHandle World::Allocate(EngineObject* object, std::unique_ptr<SceneObject> owned) {
    uint32_t index;
    if (!freeSlots_.empty()) {
        index = freeSlots_.back();
        freeSlots_.pop_back();
    } else {
        index = static_cast<uint32_t>(slots_.size());
        slots_.emplace_back();
        owned_.emplace_back();
        if (gCurrentWorld == this) Publish();
    }
    handle_table::Entry& slot = slots_[index];
    slot.generation = ++gLastGeneration;
    // When the 32-bit counter wraps round, 0 is skipped, so no object is given generation 0.
    if (slot.generation == 0) slot.generation = ++gLastGeneration;
    slot.object = object;
    owned_[index] = std::move(owned);
    object->handle_ = {index, slot.generation};
    return object->handle_;
}

// Bumping the generation cuts off old handles at once: handle {7, 12} fails when slot 7 moves to
// 13. The index waits in pendingFree_ and becomes usable again after EndFrame.
void World::Release(ObjectHandle handle) {
    handle_table::Entry& slot = slots_[handle.index];
    slot.object = nullptr;
    ++slot.generation;
    ++handle_table::gReleases;
    pendingFree_.push_back(handle.index);
}

EngineObject* World::Resolve(ObjectHandle handle) const {
    if (handle.index == 0 || handle.index >= slots_.size()) return nullptr;
    const handle_table::Entry& slot = slots_[handle.index];
    return slot.generation == handle.generation ? slot.object : nullptr;
}

std::vector<SceneObject*>& World::RootsOf(ObjectSpace space) {
    switch (space) {
        case ObjectSpace::Persistent:
            return persistentRoots_;
        case ObjectSpace::Template:
            return templateRoots_;
        case ObjectSpace::Scene:
            break;
    }
    return sceneRoots_;
}

// Links the object but runs no step; callers activate it when it is ready. A parent's space
// overrides the one asked for, so the child joins its parent's space.
SceneObject* World::NewObject(std::string name, ObjectSpace space, Transform* parent) {
    if (parent) space = parent->Object().Space();
    auto owned = std::make_unique<SceneObject>(std::move(name), space);
    SceneObject* object = owned.get();
    Allocate(object, std::move(owned));
    ++liveObjects_;
    if (parent) {
        object->transform_.parent_ = parent;
        parent->children_.push_back(&object->transform_);
    } else {
        RootsOf(space).push_back(object);
    }
    StructureChanged();
    return object;
}

Behaviour* World::NewBehaviour(SceneObject& object, const TypeInfo& type) {
    if (!type.create) return nullptr;
    return object.AddBehaviour(type.create());
}

SceneObject* World::CreateObject(std::string name, Transform* parent) {
    SceneObject* object = NewObject(std::move(name), ObjectSpace::Scene, parent);
    if (object->ActiveInHierarchy()) Activate(*object);
    return object;
}

// Two passes, so that the steps run by the first root already find the others in their new space.
void World::ActivateBuilt(const std::vector<SceneObject*>& roots, ObjectSpace space) {
    for (SceneObject* root : roots) {
        if (root->IsDestroyed() || root->transform_.parent_) continue;
        Detach(*root);
        SetSpace(*root, space);
        AttachRoot(*root);
    }
    for (SceneObject* root : roots)
        if (!root->IsDestroyed() && root->ActiveInHierarchy()) Activate(*root);
}

// Runs parent before child, and per behaviour OnCreate once, then OnActivated. OnCreate runs for
// disabled behaviours too; OnActivated needs enabled_. The flags are set before the calls, so a
// nested Activate from inside a step does not repeat them.
void World::Activate(SceneObject& object) {
    // Index loops: a step may add behaviours or children while we walk.
    for (size_t i = 0; i < object.behaviours_.size(); ++i) {
        if (object.IsDestroyed() || !object.ActiveInHierarchy()) return;
        Behaviour* b = object.behaviours_[i].get();
        if (b->IsDestroyed()) continue;
        if (!b->created_) {
            b->created_ = true;
            b->OnCreate();
        }
        if (b->enabled_ && !b->activated_ && !b->IsDestroyed() && object.ActiveInHierarchy()) {
            b->activated_ = true;
            b->UpdateStepping();
            b->OnActivated();
        }
    }
    // A copy, since steps may edit the child list; the parent check below skips a child that was
    // moved away meanwhile.
    const std::vector<Transform*> children = object.transform_.children_;
    for (Transform* child : children) {
        if (object.IsDestroyed() || !object.ActiveInHierarchy()) return;
        SceneObject& c = child->Object();
        if (!c.IsDestroyed() && c.activeSelf_ && c.transform_.parent_ == &object.transform_) Activate(c);
    }
}

// created_ stays set, so a later Activate runs OnActivated without a second OnCreate.
void World::Deactivate(SceneObject& object) {
    for (size_t i = 0; i < object.behaviours_.size(); ++i) {
        Behaviour* b = object.behaviours_[i].get();
        if (b->activated_) {
            b->activated_ = false;
            b->UpdateStepping();
            b->OnDeactivated();
        }
    }
    const std::vector<Transform*> children = object.transform_.children_;
    for (Transform* child : children) {
        SceneObject& c = child->Object();
        if (!c.IsDestroyed() && c.activeSelf_ && c.transform_.parent_ == &object.transform_) Deactivate(c);
    }
}

// Leaves the object in no list; the caller links it again or destroys it. The root list is chosen
// by space_, so Detach has to come before SetSpace.
void World::Detach(SceneObject& object) {
    Transform& t = object.transform_;
    if (t.parent_) {
        auto& siblings = t.parent_->children_;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), &t), siblings.end());
        t.parent_ = nullptr;
    } else {
        auto& roots = RootsOf(object.space_);
        roots.erase(std::remove(roots.begin(), roots.end(), &object), roots.end());
    }
    StructureChanged();
}

void World::AttachRoot(SceneObject& object) {
    RootsOf(object.space_).push_back(&object);
    StructureChanged();
}

void World::SetSpace(SceneObject& object, ObjectSpace space) {
    object.space_ = space;
    for (Transform* child : object.transform_.children_) SetSpace(child->Object(), space);
}

// Runs OnDestroyed only for behaviours that had OnCreate, and while their handles still resolve.
// Children follow their parent's behaviours and stay linked beneath it, as Destroy detaches the
// top object alone.
void World::MarkDestroyed(SceneObject& object) {
    for (auto& b : object.behaviours_) {
        if (b->IsDestroyed()) continue;
        if (b->created_) b->OnDestroyed();
        b->destroyed_ = true;
        Release(b->Handle());
    }
    const std::vector<Transform*> children = object.transform_.children_;
    for (Transform* child : children) MarkDestroyed(child->Object());
    object.destroyed_ = true;
    --liveObjects_;
    std::unique_ptr<SceneObject>& owned = owned_[object.Handle().index];
    // Kept alive until EndFrame: step snapshots and callers up the stack may still hold the raw
    // pointer.
    if (owned) graveyard_.push_back(std::move(owned));
    Release(object.Handle());
}

void World::Destroy(SceneObject* object) {
    if (!object || object->IsDestroyed()) return;
    if (object->ActiveInHierarchy()) Deactivate(*object);
    if (object->IsDestroyed()) return;  // a step destroyed it meanwhile
    Detach(*object);
    MarkDestroyed(*object);
}

// The behaviour stays in its object's list with destroyed_ set, which is why loops such as
// Activate's test that flag; its memory goes with the object.
void World::Destroy(Behaviour* behaviour) {
    if (!behaviour || behaviour->IsDestroyed()) return;
    if (behaviour->activated_) {
        behaviour->activated_ = false;
        behaviour->UpdateStepping();
        behaviour->OnDeactivated();
    }
    if (behaviour->IsDestroyed()) return;
    if (behaviour->created_) behaviour->OnDestroyed();
    behaviour->destroyed_ = true;
    Release(behaviour->Handle());
    StructureChanged();
}

// Moves the whole hierarchy from its root down, not just the object. DestroySceneObjects walks
// only sceneRoots_ and so passes it by.
void World::MarkSurvivesLoads(SceneObject* object) {
    if (!object || object->IsDestroyed()) return;
    SceneObject& root = object->transform_.Root()->Object();
    if (root.space_ != ObjectSpace::Scene) return;
    Detach(root);
    SetSpace(root, ObjectSpace::Persistent);
    AttachRoot(root);
}

void World::DestroySceneObjects() {
    // A copy, since Destroy takes each root out of sceneRoots_; a root that an earlier step
    // destroyed is skipped by Destroy itself.
    const std::vector<SceneObject*> roots = sceneRoots_;
    for (SceneObject* root : roots) Destroy(root);
}

std::vector<SceneObject*> World::Roots() const {
    std::vector<SceneObject*> roots = persistentRoots_;
    roots.insert(roots.end(), sceneRoots_.begin(), sceneRoots_.end());
    return roots;
}

namespace {
void CollectBehaviours(SceneObject& object, std::vector<Behaviour*>& out) {
    for (const auto& b : object.Behaviours())
        if (!b->IsDestroyed()) out.push_back(b.get());
    for (Transform* child : object.GetTransform().Children()) CollectBehaviours(child->Object(), out);
}
}  // namespace

// Depth first, persistent roots before scene roots, inactive behaviours included; templates are
// absent and so get no frame steps. The returned reference lasts until the next rebuild, so a pass
// that runs steps copies order_ instead.
const std::vector<Behaviour*>& World::StepOrder() {
    if (orderDirty_ || !order_) {
        // New lists: a step iterating the previous ones keeps them alive through its own reference.
        auto order = std::make_shared<StepLists>();
        order->all.reserve(order_ ? order_->all.size() : 64);
        for (SceneObject* root : persistentRoots_) CollectBehaviours(*root, order->all);
        for (SceneObject* root : sceneRoots_) CollectBehaviours(*root, order->all);
        for (Behaviour* b : order->all) {
            const TypeInfo& type = b->GetType();
            if (type.hasUpdateStep) order->update.push_back(b);
            if (type.hasAfterUpdateStep) order->afterUpdate.push_back(b);
        }
        order_ = std::move(order);
        orderDirty_ = false;
    }
    return order_->all;
}

Behaviour* World::FindFirstOfType(const TypeInfo& type, bool includeInactive) {
    for (Behaviour* b : StepOrder())
        if (!b->IsDestroyed() && (includeInactive || b->Object().ActiveInHierarchy()) &&
            b->GetType().IsA(type))
            return b;
    return nullptr;
}

void World::RunFirstFrameStep() {
    // Without an activation since the last pass there is no newcomer.
    if (step_detail::gActivations == firstFrameScanned_) return;
    // Stored before the loop, so an activation made by a first-frame step triggers another scan at
    // the next call.
    firstFrameScanned_ = step_detail::gActivations;
    StepOrder();
    const std::shared_ptr<StepLists> order = order_;
    for (Behaviour* b : order->all) {
        if (!b->IsDestroyed() && b->activated_ && !b->firstFrameDone_) {
            // Deactivate leaves this set, so switching off and on does not bring a second
            // OnFirstFrame.
            b->firstFrameDone_ = true;
            b->UpdateStepping();
            b->OnFirstFrame();
        }
    }
}

// stepping_ is read right before each call, so a behaviour stopped by an earlier one is skipped in
// the same frame. One added during the pass is not in the snapshot and waits for a later pass.
void World::RunUpdateStep() {
    StepOrder();
    const std::shared_ptr<StepLists> order = order_;
    for (Behaviour* b : order->update)
        if (b->stepping_) b->OnUpdate();
}

void World::RunAfterUpdateStep() {
    StepOrder();
    const std::shared_ptr<StepLists> order = order_;
    for (Behaviour* b : order->afterUpdate)
        if (b->stepping_) b->OnAfterUpdate();
}

// Call it outside the step passes: their snapshots hold raw pointers into the memory freed here.
// Slots released this frame become reusable from now on.
void World::EndFrame() {
    graveyard_.clear();
    freeSlots_.insert(freeSlots_.end(), pendingFree_.begin(), pendingFree_.end());
    pendingFree_.clear();
}

// Copies the structure, transforms and flags, not the fields: CopyInto copies those from the pairs
// gathered in behaviours. map pairs each old handle with its copy, for objects and behaviours
// alike.
SceneObject* World::CloneHierarchy(const SceneObject& source, Transform* parent, ObjectSpace space,
                                   std::vector<std::pair<ObjectHandle, ObjectHandle>>& map,
                                   std::vector<std::pair<const Behaviour*, Behaviour*>>& behaviours) {
    SceneObject* copy = NewObject(source.Name(), space, parent);
    copy->activeSelf_ = source.activeSelf_;
    copy->transform_.localPosition = source.transform_.localPosition;
    copy->transform_.localRotation = source.transform_.localRotation;
    copy->transform_.localScale = source.transform_.localScale;
    map.emplace_back(source.Handle(), copy->Handle());
    for (const auto& b : source.behaviours_) {
        if (b->IsDestroyed()) continue;
        const TypeInfo& type = b->GetType();
        if (!type.create) {
            // The copy goes on without this behaviour; references to it have no entry in map and
            // keep naming the original.
            Log::Error("cannot copy a behaviour of type " + type.name + " on " + source.Path());
            continue;
        }
        Behaviour* nb = copy->AddBehaviour(type.create());
        nb->enabled_ = b->enabled_;
        map.emplace_back(b->Handle(), nb->Handle());
        behaviours.emplace_back(b.get(), nb);
    }
    for (Transform* child : source.transform_.children_)
        if (!child->Object().IsDestroyed())
            CloneHierarchy(child->Object(), &copy->transform_, space, map, behaviours);
    return copy;
}

namespace {
// Turns references inside the copied hierarchy to the copies and leaves the others: with 12→40 in
// the map, a reference to 12 becomes 40, one to an outside object 3 stays 3. Each lookup searches
// the map linearly.
class MapRemapper final : public RefRemapper {
public:
    explicit MapRemapper(const std::vector<std::pair<ObjectHandle, ObjectHandle>>& map) : map_(map) {}
    ObjectHandle Remap(ObjectHandle handle) const override {
        for (const auto& [from, to] : map_)
            if (from == handle) return to;
        return handle;
    }

private:
    const std::vector<std::pair<ObjectHandle, ObjectHandle>>& map_;
};
}  // namespace

SceneObject* World::CopyForBuild(const SceneObject& original, Transform* parent) {
    return original.IsDestroyed() ? nullptr : CopyInto(original, parent, ObjectSpace::Template);
}

// Fields wait until the whole tree is cloned, because one may refer to an object further down that
// has no new handle before then.
SceneObject* World::CopyInto(const SceneObject& original, Transform* parent, ObjectSpace rootSpace) {
    std::vector<std::pair<ObjectHandle, ObjectHandle>> map;
    std::vector<std::pair<const Behaviour*, Behaviour*>> behaviours;
    const ObjectSpace space = parent ? parent->Object().Space() : rootSpace;
    // Built in the template space so that no step runs before the fields are copied.
    SceneObject* copy = CloneHierarchy(original, nullptr, ObjectSpace::Template, map, behaviours);
    const MapRemapper remap(map);
    for (const auto& [from, to] : behaviours) {
        const TypeInfo& type = from->GetType();
        void* src = type.fromBehaviour(const_cast<Behaviour*>(from));
        void* dst = type.fromBehaviour(to);
        for (const FieldInfo& field : type.fields)
            field.type->copy(field.address(dst), field.address(src), remap);
    }
    Detach(*copy);
    SetSpace(*copy, space);
    if (parent) {
        copy->transform_.parent_ = parent;
        parent->children_.push_back(&copy->transform_);
        StructureChanged();
    } else {
        AttachRoot(*copy);
    }
    return copy;
}

// An inactive copy comes back without any step run; a destroyed original gives null.
SceneObject* World::Instantiate(const SceneObject& original, Transform* parent) {
    if (original.IsDestroyed()) return nullptr;
    SceneObject* copy = CopyInto(original, parent, ObjectSpace::Scene);
    if (copy->ActiveInHierarchy()) Activate(*copy);
    return copy;
}

SceneObject* World::Instantiate(const SceneObject& original, Vector3 position, Quaternion rotation,
                                Transform* parent) {
    if (original.IsDestroyed()) return nullptr;
    SceneObject* copy = CopyInto(original, parent, ObjectSpace::Scene);
    // Placed before activation so that creation steps see the final pose.
    copy->transform_.SetPosition(position);
    copy->transform_.SetRotation(rotation);
    if (copy->ActiveInHierarchy()) Activate(*copy);
    return copy;
}

}  // namespace ardeno
