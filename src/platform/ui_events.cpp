// Buttons, the event system and the pointer pass: UI hit tests, selection, clicks, drags and
// presses on 3D colliders.
#include "platform/ui_events.h"

#include <algorithm>

#include "platform/camera.h"
#include "platform/input.h"
#include "platform/log.h"
#include "platform/screen.h"
#include "platform/ui_mask.h"
#include "platform/ui_rect.h"
#include "platform/world.h"

namespace ardeno {

// Turns the sampled pointer state into calls on buttons, drag handlers and colliders.
// ProcessPointer picks one step a frame for the current event system: Press records what lies
// under the pointer, Hold decides whether the press has become a drag, and Release ends it and may
// click. The steps share the pressed button, the drag target and two positions. Objects are held
// between frames as Ref and fetched again with Get(), because the callbacks can destroy them.
ARDENO_REGISTER_BEHAVIOUR(Button);
ARDENO_REGISTER_BEHAVIOUR(EventSystem);

// The target only leads to its object, whose behaviours are searched in order; when two have an
// action of this name, the first one runs. A target that is gone is passed over silently, while a
// missing action is logged.
void PersistentCall::Invoke() const {
    Behaviour* behaviour = target.Get();
    if (!behaviour) return;
    // The action may live on any behaviour of the target's object.
    SceneObject& object = behaviour->Object();
    for (size_t i = 0; i < object.Behaviours().size(); ++i) {
        Behaviour* b = object.Behaviours()[i].get();
        if (b->IsDestroyed()) continue;
        const TypeInfo& type = b->GetType();
        if (const ActionInfo* action = type.FindAction(method)) {
            action->invoke(type.fromBehaviour(b));
            return;
        }
    }
    Log::Error("no action \"" + method + "\" on " + object.Path());
}

void Button::Describe(TypeBuilder<Button>& t) {
    t.Field("interactable", &Button::interactable);
    t.Field("targetGraphic", &Button::targetGraphic);
    t.Field("normalColor", &Button::normalColor);
    t.Field("pressedColor", &Button::pressedColor);
    t.Field("disabledColor", &Button::disabledColor);
    t.Field("onClick", &Button::onClick);
}

// Ids start at 1 and only grow, so an id is not handed out again after its listener is removed.
// Click relies on this to recognise listeners.
int Button::AddListener(std::function<void()> listener) {
    listeners_.push_back({nextId_, std::move(listener)});
    return nextId_++;
}

void Button::RemoveListener(int id) {
    listeners_.erase(
        std::remove_if(listeners_.begin(), listeners_.end(), [id](const Listener& l) { return l.id == id; }),
        listeners_.end());
}

void Button::RemoveAllListeners() {
    listeners_.clear();
}

// Does not ask CanClick itself; Release does so before calling it, and a direct caller runs the
// actions whatever the button's state.
void Button::Click() {
    const Ref<Button> self(this);
    // Any call below may destroy the button, so this reference is tested before each one, ahead of
    // further use of the members.
    const std::vector<PersistentCall> calls = onClick;
    for (const PersistentCall& call : calls) {
        if (!self) return;
        call.Invoke();
    }
    // A listener may remove listeners or destroy the button: walk a copy, by id.
    const std::vector<Listener> listeners = listeners_;
    for (const Listener& l : listeners) {
        if (!self) return;
        // If the first listener removes the second, the second is still in the copy but no longer
        // in listeners_, and is skipped. One added during the click is not in the copy and waits
        // for the next click.
        const bool stillAttached = std::any_of(listeners_.begin(), listeners_.end(),
                                               [&l](const Listener& x) { return x.id == l.id; });
        if (stillAttached) l.call();
    }
}

bool Button::CanClick() const {
    return interactable && IsActiveAndEnabled() && GroupInteractable(Object());
}

Color Button::CurrentTint() const {
    if (!interactable || !GroupInteractable(Object())) return disabledColor;
    return pressed_ ? pressedColor : normalColor;
}

EventSystem* EventSystem::Current() {
    return existing_ == 0 ? nullptr : World::Current().FindFirst<EventSystem>();
}

bool EventSystem::SelectedHasButton() const {
    SceneObject* selected = selected_.Get();
    return selected && selected->GetBehaviour<Button>() != nullptr;
}

namespace {

struct CanvasHit {
    Graphic* graphic = nullptr;
};

// The walk starts at the parent, so a mask does not clip a graphic on its own object. With nested
// masks the point must lie inside each enabled one that has a rectangle.
bool ClippedOut(const SceneObject& object, Vector2 units) {
    for (const Transform* t = object.GetTransform().Parent(); t; t = t->Parent())
        if (auto* mask = t->Object().GetBehaviour<RectMask>(); mask && mask->IsActiveAndEnabled())
            if (auto* rt = t->Object().GetBehaviour<RectTransform>(); rt && !rt->CanvasRect().Contains(units))
                return true;
    return false;
}

// Visits an object before its children and siblings in order, and each match overwrites top, so
// the last in hierarchy order wins, as it is drawn over the others. An inactive object ends the
// search of its subtree, but a child is tested even where it reaches outside its parent's
// rectangle.
void HitTest(SceneObject& object, Vector2 units, Graphic*& top) {
    if (!object.ActiveInHierarchy()) return;
    for (Graphic* g : object.GetBehaviours<Graphic>()) {
        if (!g->raycastTarget || !g->IsActiveAndEnabled() || !GroupBlocksRaycasts(object)) continue;
        auto* rt = object.GetBehaviour<RectTransform>();
        if (rt && rt->CanvasRect().Contains(units) && !ClippedOut(object, units)) top = g;
    }
    for (Transform* child : object.GetTransform().Children()) HitTest(child->Object(), units, top);
}

// The nearest match wins, starting with the object itself. The dynamic_cast lets T be an interface
// such as PointerDragHandler, which does not derive from Behaviour.
template <typename T>
T* InSelfOrAncestors(SceneObject* object) {
    for (Transform* t = object ? &object->GetTransform() : nullptr; t; t = t->Parent())
        for (const auto& b : t->Object().Behaviours())
            if (auto* found = dynamic_cast<T*>(b.get());
                found && !b->IsDestroyed() && b->IsActiveAndEnabled())
                return found;
    return nullptr;
}

}  // namespace

Graphic* RaycastUI(Vector2 pixels) {
    std::vector<Canvas*> canvases;
    // Only root canvases are listed, because HitTest already descends into those nested below
    // them.
    for (Canvas* c : World::Current().FindAll<Canvas>())
        if (c->IsActiveAndEnabled() && c->IsRoot()) canvases.push_back(c);
    // A stable sort keeps canvases of equal order as they were found; the loop below then lets the
    // later one win.
    std::stable_sort(canvases.begin(), canvases.end(),
                     [](Canvas* a, Canvas* b) { return a->sortingOrder < b->sortingOrder; });
    Graphic* top = nullptr;
    for (Canvas* c : canvases) {
        Graphic* hit = nullptr;
        HitTest(c->Object(), c->ScreenToCanvas(pixels), hit);
        if (hit) top = hit;
    }
    return top;
}

float DragThresholdPixels() {
    return kDragThresholdPoints * Screen::PixelsPerPoint();
}

void EventSystem::ProcessPointer() {
    EventSystem* es = Current();
    // Without an event system nothing is processed, presses on colliders included.
    if (!es) return;
    const Vector2 pointer = Input::PointerPosition();
    if (Input::PointerDown())
        es->Press(pointer);
    else if (Input::PointerHeld())
        es->Hold(pointer);
    else if (Input::PointerUp())
        es->Release(pointer);
}

void EventSystem::Press(Vector2 pointer) {
    pressedAt_ = draggedTo_ = pointer;
    dragging_ = false;
    Graphic* hit = RaycastUI(pointer);
    Button* button = hit ? InSelfOrAncestors<Button>(&hit->Object()) : nullptr;
    selected_ = button ? &button->Object() : (hit ? &hit->Object() : nullptr);
    pressedButton_ = button;
    // Set even if the button cannot be clicked: CurrentTint tests the disabled state first, and
    // Release asks CanClick.
    if (button) button->pressed_ = true;
    auto* drag = hit ? InSelfOrAncestors<PointerDragHandler>(&hit->Object()) : nullptr;
    // Kept as a Behaviour because Ref tracks that type here; Hold and Release cast it back to the
    // handler.
    dragTarget_ = drag ? dynamic_cast<Behaviour*>(drag) : nullptr;
    if (drag) drag->OnPointerDown(pointer);
    if (hit) return;
    if (Camera* camera = Camera::Main())
        if (BoxCollider* collider = RaycastColliders(camera->ScreenPointToRay(pointer))) {
            SceneObject& target = collider->Object();
            const Ref<SceneObject> alive(&target);
            for (size_t i = 0; i < target.Behaviours().size() && alive; ++i) {
                Behaviour* b = target.Behaviours()[i].get();
                if (!b->IsDestroyed() && b->IsActiveAndEnabled()) b->OnPointerPress();
            }
        }
}

void EventSystem::Hold(Vector2 pointer) {
    if (!dragging_) {
        // A press that has moved exactly the threshold is still a tap. At 2 pixels per point the
        // threshold is 20 pixels.
        if ((pointer - pressedAt_).Length() <= DragThresholdPixels()) return;
        // From here on the press is a drag: its button lets go without a click.
        dragging_ = true;
        if (Button* pressed = pressedButton_.Get()) pressed->pressed_ = false;
        pressedButton_ = nullptr;
    }
    // The first delta covers the whole way from the press, as draggedTo_ has not moved yet. With a
    // threshold of 10, a press at x 100 held at 106 sends nothing, at 115 sends 15, and at 118
    // sends 3.
    const Vector2 delta = pointer - draggedTo_;
    draggedTo_ = pointer;
    if (delta.x == 0.0f && delta.y == 0.0f) return;
    if (auto* drag = dynamic_cast<PointerDragHandler*>(dragTarget_.Get()))
        drag->OnPointerDrag(pointer, delta);
}

void EventSystem::Release(Vector2 pointer) {
    // Sent after a tap as well as after a drag, as Press sets the drag target in both cases.
    if (auto* drag = dynamic_cast<PointerDragHandler*>(dragTarget_.Get())) drag->OnPointerUp(pointer);
    dragTarget_ = nullptr;
    dragging_ = false;
    Button* pressed = pressedButton_.Get();
    // Cleared before Click runs, so listeners do not find a press still in progress.
    pressedButton_ = nullptr;
    if (!pressed) return;
    pressed->pressed_ = false;
    Graphic* hit = RaycastUI(pointer);
    Button* over = hit ? InSelfOrAncestors<Button>(&hit->Object()) : nullptr;
    // The element under the pointer is looked up again, so letting go elsewhere cancels the click.
    // A press that became a drag has returned above, as Hold cleared its button.
    if (over == pressed && pressed->CanClick()) pressed->Click();
}

}  // namespace ardeno
