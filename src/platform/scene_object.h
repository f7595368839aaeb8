// Scene objects, their transforms and the behaviour base class: the engine's object model.
// A scene object has a name, an own active flag, a transform (parent, children, local pose) and
// an ordered list of behaviours. The world (world.h) owns every object and runs the behaviours'
// steps; this header only describes the objects and must not depend on any backend.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/engine_object.h"
#include "platform/maths.h"
#include "platform/reflection.h"

namespace ardeno {

class SceneObject;
class World;

// Where an object lives: a loaded scene, the space of objects that survive scene loads, or the
// template store (inspectable, never stepped).
enum class ObjectSpace { Scene, Persistent, Template };

class Transform {
public:
    explicit Transform(SceneObject& owner) : owner_(owner) {}

    SceneObject& Object() const { return owner_; }
    Transform* Parent() const { return parent_; }
    Transform* Root();
    int ChildCount() const { return static_cast<int>(children_.size()); }
    Transform* GetChild(int index) const;
    const std::vector<Transform*>& Children() const { return children_; }
    int SiblingIndex() const;
    bool IsChildOf(const Transform& ancestor) const;
    // Reparents; with worldPositionStays the world pose is kept, otherwise the local pose.
    void SetParent(Transform* parent, bool worldPositionStays = true);
    Transform* Find(std::string_view name) const;  // a direct child by name

    Vector3 localPosition;
    Quaternion localRotation;
    Vector3 localScale = Vector3::One();

    Vector3 Position() const;
    void SetPosition(Vector3 worldPosition);
    Quaternion Rotation() const;
    void SetRotation(Quaternion worldRotation);
    Vector3 LossyScale() const;
    Vector3 EulerAngles() const { return Rotation().EulerAngles(); }
    void SetEulerAngles(Vector3 e) { SetRotation(Quaternion::Euler(e)); }
    Vector3 LocalEulerAngles() const { return localRotation.EulerAngles(); }
    void SetLocalEulerAngles(Vector3 e) { localRotation = Quaternion::Euler(e); }
    // Rotation about the local axes by Euler angles in degrees (applied after the current rotation).
    void Rotate(Vector3 eulerDegrees);
    // Turns +z towards the point, with +y as close to `up` as possible.
    void LookAt(Vector3 worldPoint, Vector3 up = Vector3::Up());

    Vector3 Forward() const { return Rotation() * Vector3::Forward(); }
    Vector3 Right() const { return Rotation() * Vector3::Right(); }
    Vector3 Up() const { return Rotation() * Vector3::Up(); }
    Matrix4x4 LocalToWorld() const;
    Vector3 TransformPoint(Vector3 local) const;
    Vector3 InverseTransformPoint(Vector3 world) const;

private:
    friend class World;
    SceneObject& owner_;
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
};

class Behaviour;

namespace step_detail {
// Counts the activations of behaviours that still wait for their first frame, so that the world's
// first-frame pass runs only when there can be a newcomer.
inline uint64_t gActivations = 0;
}  // namespace step_detail

class SceneObject final : public EngineObject {
public:
    SceneObject(std::string name, ObjectSpace space)
        : name_(std::move(name)), space_(space), transform_(*this) {}
    ~SceneObject() override;

    const std::string& Name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    ObjectSpace Space() const { return space_; }
    Transform& GetTransform() { return transform_; }
    const Transform& GetTransform() const { return transform_; }

    bool ActiveSelf() const { return activeSelf_; }
    bool ActiveInHierarchy() const;
    // Activation runs the steps of the behaviours that become active (see World).
    void SetActive(bool active);

    const std::vector<std::unique_ptr<Behaviour>>& Behaviours() const { return behaviours_; }
    template <typename T>
    T* GetBehaviour() const;
    template <typename T>
    std::vector<T*> GetBehaviours() const;
    // Depth-first over this object and its descendants.
    template <typename T>
    T* GetBehaviourInChildren(bool includeInactive = false) const;
    template <typename T>
    std::vector<T*> GetBehavioursInChildren(bool includeInactive = false) const;

    template <typename T, typename... Args>
    T* AddBehaviour(Args&&... args) {
        static_assert(std::is_same_v<typename T::ThisBehaviour, T>,
                      "a behaviour class declares ARDENO_BEHAVIOUR (the world's passes rely on its steps)");
        return static_cast<T*>(AddBehaviour(std::make_unique<T>(std::forward<Args>(args)...)));
    }
    Behaviour* AddBehaviour(std::unique_ptr<Behaviour> behaviour);

    // "/Root/Child/Leaf"
    std::string Path() const;

private:
    friend class World;
    std::string name_;
    ObjectSpace space_;
    bool activeSelf_ = true;
    Transform transform_;
    std::vector<std::unique_ptr<Behaviour>> behaviours_;
};

// The base of every component. Steps are virtual no-ops; the world calls them in the order of
// the engine contract (see world.h).
class Behaviour : public EngineObject {
public:
    static const TypeInfo& StaticType();
    virtual const TypeInfo& GetType() const { return StaticType(); }
    static void Describe(TypeBuilder<Behaviour>&) {}

    SceneObject& Object() const { return *object_; }
    Transform& GetTransform() const { return object_->GetTransform(); }
    const std::string& Name() const { return object_->Name(); }

    bool Enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    bool IsActiveAndEnabled() const { return activated_; }

    template <typename T>
    T* GetBehaviour() const {
        return object_->GetBehaviour<T>();
    }

protected:
    virtual void OnCreate() {}
    virtual void OnActivated() {}
    virtual void OnDeactivated() {}
    virtual void OnFirstFrame() {}
    virtual void OnUpdate() {}
    virtual void OnAfterUpdate() {}
    virtual void OnDestroyed() {}
    // The primary pointer went down over this object's collider (and over no UI element).
    virtual void OnPointerPress() {}

private:
    friend class World;
    friend class SceneObject;
    friend class EventSystem;
    SceneObject* object_ = nullptr;
    bool enabled_ = true;
    bool created_ = false;
    bool activated_ = false;  // OnActivated ran and OnDeactivated did not yet
    bool firstFrameDone_ = false;
    bool stepping_ = false;  // takes part in the update passes: activated and past its first frame
    void UpdateStepping() {
        stepping_ = activated_ && firstFrameDone_;
        if (activated_ && !firstFrameDone_) ++step_detail::gActivations;
    }
};

// Declares the reflection hooks of a behaviour class; use in the class body (the class lists its
// own fields in `static void Describe(TypeBuilder<Class>&)`; the base's come first by themselves):
//   class Button : public Behaviour { ARDENO_BEHAVIOUR(Button, Behaviour) ... };
// and ARDENO_REGISTER_BEHAVIOUR(Button) once in its .cpp.
// It also records which per-frame steps the class has (itself or through a base), so that the
// world's passes visit only the behaviours that have them.
#define ARDENO_BEHAVIOUR(Class, Base)                                                             \
public:                                                                                           \
    using Super = Base;                                                                           \
    using ThisBehaviour = Class;                                                                  \
    static const ::ardeno::TypeInfo& StaticType();                                                \
    const ::ardeno::TypeInfo& GetType() const override {                                          \
        return StaticType();                                                                      \
    }                                                                                             \
    static constexpr bool HasUpdateStep() {                                                       \
        return !std::is_same_v<decltype(&Class::OnUpdate), void (::ardeno::Behaviour::*)()>;      \
    }                                                                                             \
    static constexpr bool HasAfterUpdateStep() {                                                  \
        return !std::is_same_v<decltype(&Class::OnAfterUpdate), void (::ardeno::Behaviour::*)()>; \
    }                                                                                             \
                                                                                                  \
private:

namespace reflection_detail {
const TypeInfo& RegisterBehaviourType(TypeInfo* info);

template <typename T>
const TypeInfo& BuildBehaviourType(const char* name) {
    auto* info = new TypeInfo();
    info->name = name;
    info->isBehaviour = true;
    info->hasUpdateStep = T::HasUpdateStep();
    info->hasAfterUpdateStep = T::HasAfterUpdateStep();
    info->base = &T::Super::StaticType();
    if constexpr (std::is_default_constructible_v<T> && !std::is_abstract_v<T>)
        info->create = [] { return std::unique_ptr<Behaviour>(new T()); };
    info->fromBehaviour = [](Behaviour* b) -> void* { return static_cast<T*>(b); };
    // The base's fields come first; their accessors take the base's pointer.
    using Base = typename T::Super;
    for (const FieldInfo& field : Base::StaticType().fields)
        info->fields.push_back({field.name, field.type, [address = field.address](void* object) {
                                    return address(static_cast<Base*>(static_cast<T*>(object)));
                                }});
    TypeBuilder<T> builder(*info);
    if constexpr (requires { T::Describe(builder); }) T::Describe(builder);
    TypeSlot<T>::info = info;
    return RegisterBehaviourType(info);
}
}  // namespace reflection_detail

#define ARDENO_REGISTER_BEHAVIOUR(Class)                                    \
    const ::ardeno::TypeInfo& Class::StaticType() {                         \
        static const ::ardeno::TypeInfo& info =                             \
            ::ardeno::reflection_detail::BuildBehaviourType<Class>(#Class); \
        return info;                                                        \
    }                                                                       \
    [[maybe_unused]] static const bool ardeno_registered_##Class = (Class::StaticType(), true)

// ---------------------------------------------------------------------------------------------

template <typename T>
T* SceneObject::GetBehaviour() const {
    for (const auto& b : behaviours_)
        if (!b->IsDestroyed())
            if (auto* t = dynamic_cast<T*>(b.get())) return t;
    return nullptr;
}

template <typename T>
std::vector<T*> SceneObject::GetBehaviours() const {
    std::vector<T*> result;
    for (const auto& b : behaviours_)
        if (!b->IsDestroyed())
            if (auto* t = dynamic_cast<T*>(b.get())) result.push_back(t);
    return result;
}

template <typename T>
T* SceneObject::GetBehaviourInChildren(bool includeInactive) const {
    if (!includeInactive && !ActiveInHierarchy()) return nullptr;
    if (T* t = GetBehaviour<T>()) return t;
    for (Transform* child : transform_.Children())
        if (T* t = child->Object().GetBehaviourInChildren<T>(includeInactive)) return t;
    return nullptr;
}

template <typename T>
std::vector<T*> SceneObject::GetBehavioursInChildren(bool includeInactive) const {
    std::vector<T*> result;
    if (!includeInactive && !ActiveInHierarchy()) return result;
    for (T* t : GetBehaviours<T>()) result.push_back(t);
    for (Transform* child : transform_.Children())
        for (T* t : child->Object().GetBehavioursInChildren<T>(includeInactive)) result.push_back(t);
    return result;
}

}  // namespace ardeno
