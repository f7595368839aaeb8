// Scrollbars, scroll views and hold triggers: values, dragging, and placing the content and the
// scrollbar handle from the values.
#include "platform/ui_scroll.h"

#include <algorithm>

#include "platform/ui_layout.h"

namespace ardeno {

// Turns drags into normalized values and values into rectangles. A scroll view with a scrollbar
// keeps its position in that bar: it reads the bar's value and writes the bar's size, while the
// bar places its own handle. After the update step the content is laid out before it is placed,
// because the scroll range depends on its size. Separately, the hold trigger runs lists of stored
// calls on press and release.
ARDENO_REGISTER_BEHAVIOUR(Scrollbar);
ARDENO_REGISTER_BEHAVIOUR(ScrollRect);
ARDENO_REGISTER_BEHAVIOUR(PointerHoldTrigger);

namespace {

// Canvas units per screen pixel at the element.
float UnitsPerPixel(const RectTransform* rt) {
    // Pointer movement arrives in pixels but rectangles are in canvas units: at scale 2, a drag of
    // 30 pixels is 15 units. Without an element or a root canvas the factor is 1.
    const Canvas* canvas = rt ? rt->RootCanvas() : nullptr;
    const float scale = canvas ? canvas->ScaleFactor() : 1.0f;
    return scale > 0.0f ? 1.0f / scale : 1.0f;
}

}  // namespace

void Scrollbar::Describe(TypeBuilder<Scrollbar>& t) {
    t.Field("handleRect", &Scrollbar::handleRect);
    t.Field("direction", &Scrollbar::direction);
    t.Field("value", &Scrollbar::value);
    t.Field("size", &Scrollbar::size);
}

// The field is public and can be written past this clamp, so the handle placement and the scroll
// view clamp again when reading it.
void Scrollbar::SetValue(float v) {
    value = Clamp01(v);
}

bool Scrollbar::IsVertical() const {
    return direction == ScrollbarDirection::BottomToTop || direction == ScrollbarDirection::TopToBottom;
}

void Scrollbar::OnPointerDrag(Vector2, Vector2 deltaPixels) {
    const RectTransform* track = GetBehaviour<RectTransform>();
    if (!track) return;
    const Vector2 trackSize = track->RectSize();
    // The handle travels only the part of the track it does not cover. A track of 200 with size
    // 0.25 leaves 150, so a drag of 30 units changes the value by 0.2. A handle that fills the
    // track leaves 0, and the check below avoids dividing by it.
    const float length = (IsVertical() ? trackSize.y : trackSize.x) * (1.0f - Clamp01(size));
    if (length <= 0.0f) return;
    const float units = (IsVertical() ? deltaPixels.y : deltaPixels.x) * UnitsPerPixel(track);
    const bool reversed =
        direction == ScrollbarDirection::TopToBottom || direction == ScrollbarDirection::RightToLeft;
    SetValue(value + (reversed ? -units : units) / length);
}

void Scrollbar::OnAfterUpdate() {
    RectTransform* handle = handleRect.Get();
    if (!handle) return;
    const float share = Clamp01(size);
    const bool reversed =
        direction == ScrollbarDirection::TopToBottom || direction == ScrollbarDirection::RightToLeft;
    const float v = Clamp01(value);
    // Scales the value to the free part of the track. From top to bottom, value 0.25 and size 0.2
    // give 0.75 × 0.8 = 0.6, so the handle spans 0.6 to 0.8.
    const float start = (reversed ? 1.0f - v : v) * (1.0f - share);
    if (IsVertical()) {
        handle->anchorMin = {0.0f, start};
        handle->anchorMax = {1.0f, start + share};
    } else {
        handle->anchorMin = {start, 0.0f};
        handle->anchorMax = {start + share, 1.0f};
    }
    // With no delta and no offset the handle covers exactly its anchor span. Both are rewritten on
    // each run, so other changes to them do not last.
    handle->sizeDelta = {0.0f, 0.0f};
    handle->anchoredPosition = {0.0f, 0.0f};
}

void ScrollRect::Describe(TypeBuilder<ScrollRect>& t) {
    t.Field("content", &ScrollRect::content);
    t.Field("viewport", &ScrollRect::viewport);
    t.Field("horizontal", &ScrollRect::horizontal);
    t.Field("vertical", &ScrollRect::vertical);
    t.Field("horizontalScrollbar", &ScrollRect::horizontalScrollbar);
    t.Field("verticalScrollbar", &ScrollRect::verticalScrollbar);
    t.Field("horizontalNormalizedPosition", &ScrollRect::horizontalNormalizedPosition);
    t.Field("verticalNormalizedPosition", &ScrollRect::verticalNormalizedPosition);
}

// The scrollbar's value wins over the field, so writing horizontalNormalizedPosition directly has
// no effect while a bar is set. The setters must be used instead.
float ScrollRect::HorizontalPosition() const {
    const Scrollbar* bar = horizontalScrollbar.Get();
    return Clamp01(bar ? bar->value : horizontalNormalizedPosition);
}

float ScrollRect::VerticalPosition() const {
    const Scrollbar* bar = verticalScrollbar.Get();
    return Clamp01(bar ? bar->value : verticalNormalizedPosition);
}

// Writes both copies, so the position carries over if the scrollbar goes away.
void ScrollRect::SetHorizontalPosition(float v) {
    horizontalNormalizedPosition = Clamp01(v);
    if (Scrollbar* bar = horizontalScrollbar.Get()) bar->SetValue(v);
}

void ScrollRect::SetVerticalPosition(float v) {
    verticalNormalizedPosition = Clamp01(v);
    if (Scrollbar* bar = verticalScrollbar.Get()) bar->SetValue(v);
}

// Content smaller than the viewport gives 0 instead of a negative range, which pins it in place
// and stops drags from dividing by zero.
Vector2 ScrollRect::ScrollRange() const {
    const RectTransform* c = content.Get();
    const RectTransform* v = viewport.Get();
    if (!c || !v) return {};
    const Vector2 cs = c->RectSize(), vs = v->RectSize();
    return {std::max(0.0f, cs.x - vs.x), std::max(0.0f, cs.y - vs.y)};
}

void ScrollRect::CalculateLayoutInputVertical() {
    if (RectTransform* c = content.Get()) LayoutRebuilder::Rebuild(c->Object());
    Place();
}

// Dividing by the range makes the content follow the pointer. Content 1000 high in a viewport of
// 400 has a range of 600; dragging up by 60 units moves the position from 1 to 0.9, which Place
// turns into an offset of 60. Only the values change here; the content moves at the next Place.
void ScrollRect::OnPointerDrag(Vector2, Vector2 deltaPixels) {
    const Vector2 range = ScrollRange();
    const Vector2 delta = deltaPixels * UnitsPerPixel(GetBehaviour<RectTransform>());
    // Dragging the content up shows what lies below it (towards 0); dragging it left, what lies
    // to its right (towards 1).
    if (vertical && range.y > 0.0f) SetVerticalPosition(VerticalPosition() - delta.y / range.y);
    // The horizontal and vertical flags gate dragging only; a scrollbar or a setter still moves
    // the content on that axis.
    if (horizontal && range.x > 0.0f) SetHorizontalPosition(HorizontalPosition() - delta.x / range.x);
}

void ScrollRect::OnAfterUpdate() {
    if (RectTransform* c = content.Get()) LayoutRebuilder::Rebuild(c->Object());
    Place();
}

void ScrollRect::Place() {
    RectTransform* c = content.Get();
    const RectTransform* v = viewport.Get();
    if (!c || !v) return;
    const Vector2 cs = c->RectSize(), vs = v->RectSize();
    const Vector2 range = ScrollRange();
    // The handle shows the visible share: 400 of 1000 gives 0.4. Content without height fills the
    // track.
    if (Scrollbar* bar = verticalScrollbar.Get()) bar->size = cs.y > 0.0f ? Clamp01(vs.y / cs.y) : 1.0f;
    if (Scrollbar* bar = horizontalScrollbar.Get()) bar->size = cs.x > 0.0f ? Clamp01(vs.x / cs.x) : 1.0f;
    // Offsets are from the viewport's top-left corner with y up: vertical 1 gives 0 and vertical 0
    // lifts the content by the full range, while horizontal 1 shifts it left by the full range.
    c->anchoredPosition = {-HorizontalPosition() * range.x, (1.0f - VerticalPosition()) * range.y};
}

void PointerHoldTrigger::Describe(TypeBuilder<PointerHoldTrigger>& t) {
    t.Field("onPress", &PointerHoldTrigger::onPress);
    t.Field("onRelease", &PointerHoldTrigger::onRelease);
}

namespace {
// A call may edit the list or destroy the trigger that owns it, so the loop walks a copy and
// checks the reference before each call. Once the trigger is gone the remaining calls are dropped.
void RunAll(const Ref<PointerHoldTrigger>& self, const std::vector<PersistentCall>& calls) {
    const std::vector<PersistentCall> copy = calls;
    for (const PersistentCall& call : copy) {
        if (!self) return;
        call.Invoke();
    }
}
}  // namespace

void PointerHoldTrigger::OnPointerDown(Vector2) {
    RunAll(Ref<PointerHoldTrigger>(this), onPress);
}

void PointerHoldTrigger::OnPointerUp(Vector2) {
    RunAll(Ref<PointerHoldTrigger>(this), onRelease);
}

}  // namespace ardeno
