// Scroll views and scrollbars. A ScrollRect shows a content rectangle through a viewport (which
// carries a RectMask) and moves the content by its normalized positions: vertical 1 is the top of
// the content, 0 its bottom; horizontal 0 its left end, 1 its right end. A Scrollbar holds such a
// value (0 to 1) and the handle's share of the track; dragging its handle or the content changes
// it. PointerHoldTrigger runs actions on press and on release (held arrows). Generic UI only.
#pragma once

#include <vector>

#include "platform/scene_object.h"
#include "platform/ui_events.h"
#include "platform/ui_rect.h"

namespace ardeno {

enum class ScrollbarDirection { BottomToTop, TopToBottom, LeftToRight, RightToLeft };

class Scrollbar : public Behaviour, public PointerDragHandler {
    ARDENO_BEHAVIOUR(Scrollbar, Behaviour)
public:
    Ref<RectTransform> handleRect;  // a child of the track, placed by the value
    ScrollbarDirection direction = ScrollbarDirection::BottomToTop;
    float value = 0.0f;  // kept within [0, 1]
    float size = 0.2f;   // the handle's share of the track, (0, 1]

    static void Describe(TypeBuilder<Scrollbar>& t);

    float Value() const { return value; }
    void SetValue(float v);
    bool IsVertical() const;
    void OnPointerDrag(Vector2 pixels, Vector2 deltaPixels) override;

protected:
    void OnAfterUpdate() override;
};

class ScrollRect : public Behaviour, public PointerDragHandler {
    ARDENO_BEHAVIOUR(ScrollRect, Behaviour)
public:
    Ref<RectTransform> content;   // anchored to the viewport's top-left corner
    Ref<RectTransform> viewport;  // the visible window (a RectMask clips the content to it)
    bool horizontal = false;
    bool vertical = true;
    Ref<Scrollbar> horizontalScrollbar;
    Ref<Scrollbar> verticalScrollbar;
    float horizontalNormalizedPosition = 0.0f;
    float verticalNormalizedPosition = 1.0f;

    static void Describe(TypeBuilder<ScrollRect>& t);

    // Positions read from the scrollbar when there is one (it holds the value), else own fields.
    float HorizontalPosition() const;
    float VerticalPosition() const;
    void SetHorizontalPosition(float v);
    void SetVerticalPosition(float v);
    // Lays the content out now and places it, so its size is known before the frame ends.
    void CalculateLayoutInputVertical();
    void OnPointerDrag(Vector2 pixels, Vector2 deltaPixels) override;

protected:
    // After every behaviour's step: content laid out, scrollbars sized, content placed.
    void OnAfterUpdate() override;

private:
    Vector2 ScrollRange() const;  // how far the content extends past the viewport, per axis
    void Place();
};

// Runs onPress when the primary pointer goes down on this element and onRelease when it goes up
// again (wherever it is then): for controls that act while held, such as scroll arrows.
class PointerHoldTrigger : public Behaviour, public PointerDragHandler {
    ARDENO_BEHAVIOUR(PointerHoldTrigger, Behaviour)
public:
    std::vector<PersistentCall> onPress;
    std::vector<PersistentCall> onRelease;
    static void Describe(TypeBuilder<PointerHoldTrigger>& t);
    void OnPointerDown(Vector2 pixels) override;
    void OnPointerUp(Vector2 pixels) override;
};

}  // namespace ardeno

ARDENO_ENUM_NAMES(ardeno::ScrollbarDirection, {ardeno::ScrollbarDirection::BottomToTop, "BottomToTop"},
                  {ardeno::ScrollbarDirection::TopToBottom, "TopToBottom"},
                  {ardeno::ScrollbarDirection::LeftToRight, "LeftToRight"},
                  {ardeno::ScrollbarDirection::RightToLeft, "RightToLeft"});
