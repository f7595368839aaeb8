// Scene objects, transforms and the behaviour base: poses, hierarchy and activation requests.
#include "platform/scene_object.h"

#include <algorithm>

#include "platform/world.h"

namespace ardeno {

// ---------------------------------------------------------------------------------------------
// Transform

Transform* Transform::Root() {
    Transform* t = this;
    while (t->parent_) t = t->parent_;
    return t;
}

Transform* Transform::GetChild(int index) const {
    if (index < 0 || index >= static_cast<int>(children_.size())) return nullptr;
    return children_[index];
}

int Transform::SiblingIndex() const {
    // Roots have no sibling list here, so each of them reports 0.
    if (!parent_) return 0;
    const auto& siblings = parent_->children_;
    return static_cast<int>(std::find(siblings.begin(), siblings.end(), this) - siblings.begin());
}

// The walk starts at this transform, so a transform counts as a child of itself. SetParent relies
// on that to refuse itself as a parent.
bool Transform::IsChildOf(const Transform& ancestor) const {
    for (const Transform* t = this; t; t = t->parent_)
        if (t == &ancestor) return true;
    return false;
}

// Looks at direct children only and returns the first whose whole name matches; a slash in the
// name is not treated as a path.
Transform* Transform::Find(std::string_view name) const {
    for (Transform* child : children_)
        if (child->Object().Name() == name) return child;
    return nullptr;
}

Vector3 Transform::Position() const {
    return parent_ ? parent_->TransformPoint(localPosition) : localPosition;
}

void Transform::SetPosition(Vector3 worldPosition) {
    localPosition = parent_ ? parent_->InverseTransformPoint(worldPosition) : worldPosition;
}

Quaternion Transform::Rotation() const {
    return parent_ ? parent_->Rotation() * localRotation : localRotation;
}

void Transform::SetRotation(Quaternion worldRotation) {
    // Cancels the parent's rotation from the left, so that Rotation, which multiplies parent by
    // local, gives back worldRotation.
    localRotation = parent_ ? Quaternion::Inverse(parent_->Rotation()) * worldRotation : worldRotation;
}

// Multiplies scales axis by axis and ignores rotation, so it is only approximate when a rotated
// child sits under an unevenly scaled parent.
Vector3 Transform::LossyScale() const {
    return parent_ ? Vector3::Scale(parent_->LossyScale(), localScale) : localScale;
}

void Transform::Rotate(Vector3 eulerDegrees) {
    // Multiplying on the right turns the object about its own axes rather than its parent's.
    localRotation = localRotation * Quaternion::Euler(eulerDegrees);
}

void Transform::LookAt(Vector3 worldPoint, Vector3 up) {
    const Vector3 forward = worldPoint - Position();
    // A target at the object's own position gives no direction, so the rotation is left as it was.
    if (forward.SqrLength() > 0.0f) SetRotation(Quaternion::LookRotation(forward, up));
}

Matrix4x4 Transform::LocalToWorld() const {
    const Matrix4x4 local = Matrix4x4::TRS(localPosition, localRotation, localScale);
    return parent_ ? parent_->LocalToWorld() * local : local;
}

Vector3 Transform::TransformPoint(Vector3 local) const {
    // Scale, then rotate, then move: with scale 2, no rotation and position (10, 0, 0), the point
    // (1, 0, 0) becomes (12, 0, 0).
    const Vector3 p = localRotation * Vector3::Scale(localScale, local) + localPosition;
    return parent_ ? parent_->TransformPoint(p) : p;
}

Vector3 Transform::InverseTransformPoint(Vector3 world) const {
    // Undoes the outermost ancestor first, then each level down to this one, reversing the order
    // of TransformPoint.
    const Vector3 p = parent_ ? parent_->InverseTransformPoint(world) : world;
    const Vector3 unrotated = Quaternion::Inverse(localRotation) * (p - localPosition);
    // An axis scaled to zero cannot be inverted; it yields 0 instead of an infinite or undefined
    // value.
    auto safeDiv = [](float a, float b) { return b != 0.0f ? a / b : 0.0f; };
    return {safeDiv(unrotated.x, localScale.x), safeDiv(unrotated.y, localScale.y),
            safeDiv(unrotated.z, localScale.z)};
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    if (parent == parent_) return;
    if (parent && parent->IsChildOf(*this)) return;  // would make a cycle
    SceneObject& object = owner_;
    if (object.IsDestroyed() || (parent && parent->Object().IsDestroyed())) return;
    World& world = World::Current();
    // The world pose and active state must be read before Detach, while the old parent still
    // contributes to them.
    const Vector3 position = Position();
    const Quaternion rotation = Rotation();
    const Vector3 scale = LossyScale();
    const bool wasActive = object.ActiveInHierarchy();
    world.Detach(object);
    if (parent) {
        parent_ = parent;
        parent->children_.push_back(this);
        // The object takes over its new parent's space; under a template it therefore stops being
        // active.
        world.SetSpace(object, parent->Object().Space());
        world.StructureChanged();
    } else {
        world.AttachRoot(object);
    }
    if (worldPositionStays) {
        SetPosition(position);
        SetRotation(rotation);
        const Vector3 parentScale = parent_ ? parent_->LossyScale() : Vector3::One();
        // A world scale of 6 under a parent scale of 2 gives a local scale of 3. For a zero parent
        // scale the old world value is kept as the local one.
        auto safeDiv = [](float a, float b) { return b != 0.0f ? a / b : a; };
        localScale = {safeDiv(scale.x, parentScale.x), safeDiv(scale.y, parentScale.y),
                      safeDiv(scale.z, parentScale.z)};
    }
    // Comparing the state before and after means that a move between two active parents sends no
    // activation or deactivation.
    const bool nowActive = object.ActiveInHierarchy();
    if (!wasActive && nowActive)
        world.Activate(object);
    else if (wasActive && !nowActive)
        world.Deactivate(object);
}

// ---------------------------------------------------------------------------------------------
// SceneObject

SceneObject::~SceneObject() = default;

bool SceneObject::ActiveInHierarchy() const {
    // Template objects count as inactive whatever their own flags say, which keeps their
    // behaviours from being started.
    if (IsDestroyed() || space_ == ObjectSpace::Template) return false;
    for (const Transform* t = &transform_; t; t = t->Parent())
        if (!t->Object().activeSelf_) return false;
    return true;
}

void SceneObject::SetActive(bool active) {
    if (activeSelf_ == active || IsDestroyed()) return;
    // Under an inactive parent both results are false, so only the flag changes and the world is
    // not told.
    const bool wasActive = ActiveInHierarchy();
    activeSelf_ = active;
    const bool nowActive = ActiveInHierarchy();
    World* world = World::CurrentOrNull();
    // Without a current world the flag is still changed, but no activation follows.
    if (!world) return;
    if (!wasActive && nowActive)
        world->Activate(*this);
    else if (wasActive && !nowActive)
        world->Deactivate(*this);
}

Behaviour* SceneObject::AddBehaviour(std::unique_ptr<Behaviour> behaviour) {
    World& world = World::Current();
    Behaviour* b = behaviour.get();
    // Set before the callbacks below, which may already use the owning object.
    b->object_ = this;
    world.Allocate(b, nullptr);
    behaviours_.push_back(std::move(behaviour));
    world.StructureChanged();
    // On an inactive object neither callback runs here, and created_ stays as it was.
    if (ActiveInHierarchy()) {
        b->created_ = true;
        b->OnCreate();
        // OnCreate may disable or destroy the behaviour, deactivate the object, or activate the
        // behaviour itself, so each condition is tested again.
        if (b->enabled_ && !b->IsDestroyed() && ActiveInHierarchy() && !b->activated_) {
            // Set before OnActivated, so that a SetEnabled(false) made inside it finds the
            // behaviour activated and runs OnDeactivated.
            b->activated_ = true;
            b->UpdateStepping();
            b->OnActivated();
        }
    }
    return b;
}

std::string SceneObject::Path() const {
    std::string path;
    // Walks upwards and puts each name in front, so Button under Panel under Canvas gives
    // /Canvas/Panel/Button.
    for (const Transform* t = &transform_; t; t = t->Parent()) path = "/" + t->Object().Name() + path;
    return path;
}

// ---------------------------------------------------------------------------------------------
// Behaviour

const TypeInfo& Behaviour::StaticType() {
    // The initializer runs once. The TypeInfo is allocated and not freed here, so references to it
    // stay usable.
    static const TypeInfo& info = []() -> const TypeInfo& {
        auto* type = new TypeInfo();
        type->name = "Behaviour";
        type->isBehaviour = true;
        type->fromBehaviour = [](Behaviour* b) -> void* { return b; };
        TypeSlot<Behaviour>::info = type;
        return reflection_detail::RegisterBehaviourType(type);
    }();
    return info;
}

void Behaviour::SetEnabled(bool enabled) {
    if (enabled_ == enabled || IsDestroyed()) return;
    enabled_ = enabled;
    // A behaviour that was not activated only has its flag changed, so OnDeactivated does not run
    // without an activation before it.
    if (!enabled && activated_) {
        activated_ = false;
        UpdateStepping();
        OnDeactivated();
    } else if (enabled && !activated_ && object_->ActiveInHierarchy()) {
        // A behaviour added while disabled or inactive may not have been created yet; the flag is
        // set first so that OnCreate runs once even if it toggles enabled.
        if (!created_) {
            created_ = true;
            OnCreate();
        }
        if (!IsDestroyed() && enabled_ && !activated_) {
            activated_ = true;
            UpdateStepping();
            OnActivated();
        }
    }
}

}  // namespace ardeno
