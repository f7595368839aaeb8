// Pointer interaction with the UI: buttons, the event system's selected element, and the
// per-frame pass that turns pointer presses into selections, clicks and drags. A press selects
// the topmost UI element under it (its button, when an ancestor carries one) or nothing; a
// button's click fires on release over the same button, if it is interactable and active, and
// the press stayed a tap. A press that travels further than the drag threshold from where it went
// down is a drag: its button lets go without a click, and the drag handler under it (a scroll
// view, a scrollbar, a touch area) follows it from then on, the travel so far included. A press
// that hits no UI element goes to the collider under it (OnPointerPress of its behaviours).
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/maths.h"
#include "platform/scene_object.h"
#include "platform/ui_graphic.h"

namespace ardeno {

// A no-argument action bound in content: a behaviour and the name of one of its actions.
struct PersistentCall {
    ARDENO_RECORD(PersistentCall)
public:
    Ref<Behaviour> target;
    std::string method;
    static void Describe(TypeBuilder<PersistentCall>& t) {
        t.Field("target", &PersistentCall::target);
        t.Field("method", &PersistentCall::method);
    }
    void Invoke() const;
};

class Button : public Behaviour {
    ARDENO_BEHAVIOUR(Button, Behaviour)
public:
    bool interactable = true;
    Ref<Graphic> targetGraphic;
    Color normalColor = Color::White();
    Color pressedColor{0.78f, 0.78f, 0.78f, 1.0f};
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
    std::vector<PersistentCall> onClick;  // bound in content; run before the listeners

    static void Describe(TypeBuilder<Button>& t);

    int AddListener(std::function<void()> listener);
    void RemoveListener(int id);
    void RemoveAllListeners();
    // Runs the bound actions and then the listeners, in the order they were attached.
    void Click();
    // Interactable, in an interactable group, enabled and active in the hierarchy.
    bool CanClick() const;
    bool IsPressed() const { return pressed_; }
    // The tint the renderer applies to the target graphic.
    Color CurrentTint() const;

private:
    friend class EventSystem;
    struct Listener {
        int id;
        std::function<void()> call;
    };
    std::vector<Listener> listeners_;
    int nextId_ = 1;
    bool pressed_ = false;
};

// Elements that follow a pointer press through drag to release (scrollbars, touch areas).
// OnPointerDrag comes only once the press has become a drag.
class PointerDragHandler {
public:
    virtual ~PointerDragHandler() = default;
    virtual void OnPointerDown(Vector2 /*pixels*/) {}
    virtual void OnPointerDrag(Vector2 /*pixels*/, Vector2 /*deltaPixels*/) {}
    virtual void OnPointerUp(Vector2 /*pixels*/) {}
};

// How far, in points, a press may travel and still be a tap; in pixels it grows with the
// screen's pixel density.
inline constexpr float kDragThresholdPoints = 10.0f;
float DragThresholdPixels();

class EventSystem : public Behaviour {
    ARDENO_BEHAVIOUR(EventSystem, Behaviour)
public:
    EventSystem() { ++existing_; }
    ~EventSystem() override { --existing_; }
    EventSystem(const EventSystem&) = delete;
    EventSystem& operator=(const EventSystem&) = delete;

    // The first active event system in step order, or nullptr.
    static EventSystem* Current();
    // The element selected by the last press, or nullptr.
    SceneObject* SelectedObject() const { return selected_.Get(); }
    bool SelectedHasButton() const;
    void SetSelected(SceneObject* object) { selected_ = object; }

    // The frame's pointer pass (called by the runtime after input is sampled).
    static void ProcessPointer();

private:
    void Press(Vector2 pointer);
    void Hold(Vector2 pointer);
    void Release(Vector2 pointer);

    Ref<SceneObject> selected_;
    Ref<Button> pressedButton_;
    Ref<Behaviour> dragTarget_;
    Vector2 pressedAt_, draggedTo_;
    bool dragging_ = false;
    // Event systems in existence, anywhere: with none, Current does not search the world.
    static inline int existing_ = 0;
};

// The topmost raycast target under the pixel position, over every active canvas; nullptr if none.
Graphic* RaycastUI(Vector2 pixels);

}  // namespace ardeno
