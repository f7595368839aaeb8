// Mapping of the browser's touch, mouse, wheel, key and history events to the engine's touches
// and keys.
#include "platform/backends/web/web_input.h"

#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cstring>
#include <utility>

#include "platform/backends/web/web_canvas.h"

namespace ardeno::web {

namespace {

WebInput* current = nullptr;

// A history entry of the page's own: the browser's back step (or a phone's back gesture) pops it,
// the page turns that into one escape and pushes it again, so the page is never left by surprise.
EM_JS(void, ardeno_web_keep_history_entry, (), {
    history.pushState({ardeno : 1}, "");
    if (!Module.ardenoBackListener) {
        Module.ardenoBackListener = function() {
            history.pushState({ardeno : 1}, "");
            Module["_ardeno_web_back"]();
        };
        window.addEventListener("popstate", Module.ardenoBackListener);
    }
});

EM_JS(void, ardeno_web_drop_history_listener, (), {
    if (Module.ardenoBackListener) window.removeEventListener("popstate", Module.ardenoBackListener);
    Module.ardenoBackListener = null;
});

EM_BOOL OnTouch(int type, const EmscriptenTouchEvent* event, void* data) {
    auto* input = static_cast<WebInput*>(data);
    for (int i = 0; i < event->numTouches; ++i) {
        const EmscriptenTouchPoint& t = event->touches[i];
        if (!t.isChanged) continue;
        const int id = static_cast<int>(t.identifier);
        const double x = static_cast<double>(t.targetX), y = static_cast<double>(t.targetY);
        if (type == EMSCRIPTEN_EVENT_TOUCHSTART)
            input->PointerDown(id, x, y);
        else if (type == EMSCRIPTEN_EVENT_TOUCHMOVE)
            input->PointerMove(id, x, y);
        else
            input->PointerUp(id, x, y);
    }
    return EM_TRUE;  // no scrolling, no zoom, no emulated mouse events
}

EM_BOOL OnMouse(int type, const EmscriptenMouseEvent* event, void* data) {
    if (event->button != 0 && type != EMSCRIPTEN_EVENT_MOUSEMOVE) return EM_FALSE;
    auto* input = static_cast<WebInput*>(data);
    const double x = static_cast<double>(event->targetX), y = static_cast<double>(event->targetY);
    if (type == EMSCRIPTEN_EVENT_MOUSEDOWN)
        input->MouseDown(x, y);
    else if (type == EMSCRIPTEN_EVENT_MOUSEUP)
        input->MouseUp(x, y);
    else
        input->MouseMove(x, y);
    return EM_TRUE;
}

// Chromium's pixels per wheel notch and the lines of one notch elsewhere; a trackpad's pinch
// arrives as a wheel with the control key and small pixel deltas, and zooms the same way.
constexpr double kPixelsPerNotch = 100.0;
constexpr double kLinesPerNotch = 3.0;

EM_BOOL OnWheel(int, const EmscriptenWheelEvent* event, void* data) {
    double notches = -event->deltaY;  // a wheel pushed away scrolls up: negative deltas
    if (event->deltaMode == DOM_DELTA_PIXEL)
        notches /= kPixelsPerNotch;
    else if (event->deltaMode == DOM_DELTA_LINE)
        notches /= kLinesPerNotch;
    const double x = static_cast<double>(event->mouse.targetX), y = static_cast<double>(event->mouse.targetY);
    static_cast<WebInput*>(data)->Wheel(notches, x, y);
    return EM_TRUE;  // no page scroll or zoom
}

EM_BOOL OnKey(int, const EmscriptenKeyboardEvent* event, void* data) {
    if (event->repeat || std::strcmp(event->key, "Escape") != 0) return EM_FALSE;
    static_cast<WebInput*>(data)->Escape();
    return EM_TRUE;
}

}  // namespace

WebInput::WebInput(const WebCanvas& canvas) : canvas_(canvas) {
    const char* target = canvas_.Selector().c_str();
    emscripten_set_touchstart_callback(target, this, EM_TRUE, OnTouch);
    emscripten_set_touchmove_callback(target, this, EM_TRUE, OnTouch);
    emscripten_set_touchend_callback(target, this, EM_TRUE, OnTouch);
    emscripten_set_touchcancel_callback(target, this, EM_TRUE, OnTouch);
    emscripten_set_mousedown_callback(target, this, EM_TRUE, OnMouse);
    emscripten_set_mousemove_callback(target, this, EM_TRUE, OnMouse);
    emscripten_set_wheel_callback(target, this, EM_TRUE, OnWheel);
    // A release outside the canvas still ends the press.
    emscripten_set_mouseup_callback(EMSCRIPTEN_EVENT_TARGET_DOCUMENT, this, EM_TRUE, OnMouse);
    emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE, OnKey);
    current = this;
    ardeno_web_keep_history_entry();
}

WebInput::~WebInput() {
    const char* target = canvas_.Selector().c_str();
    emscripten_set_touchstart_callback(target, nullptr, EM_TRUE, nullptr);
    emscripten_set_touchmove_callback(target, nullptr, EM_TRUE, nullptr);
    emscripten_set_touchend_callback(target, nullptr, EM_TRUE, nullptr);
    emscripten_set_touchcancel_callback(target, nullptr, EM_TRUE, nullptr);
    emscripten_set_mousedown_callback(target, nullptr, EM_TRUE, nullptr);
    emscripten_set_mousemove_callback(target, nullptr, EM_TRUE, nullptr);
    emscripten_set_wheel_callback(target, nullptr, EM_TRUE, nullptr);
    emscripten_set_mouseup_callback(EMSCRIPTEN_EVENT_TARGET_DOCUMENT, nullptr, EM_TRUE, nullptr);
    emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_TRUE, nullptr);
    ardeno_web_drop_history_listener();
    if (current == this) current = nullptr;
}

Vector2 WebInput::ToPixels(double x, double y) const {
    // CSS pixels, origin top-left, to drawing-buffer pixels, origin bottom-left (pixel centres).
    const double ratio = canvas_.PixelRatio();
    return {static_cast<float>((x + 0.5) * ratio), static_cast<float>(canvas_.Height() - (y + 0.5) * ratio)};
}

void WebInput::PointerDown(int id, double x, double y) {
    const Vector2 p = ToPixels(x, y);
    fingers_.push_back({id, p, p});
}

void WebInput::PointerMove(int id, double x, double y) {
    for (Finger& f : fingers_)
        if (f.id == id && !f.up) f.position = ToPixels(x, y);
}

void WebInput::PointerUp(int id, double x, double y) {
    for (Finger& f : fingers_)
        if (f.id == id && !f.up) {
            f.position = ToPixels(x, y);
            f.up = true;
        }
}

void WebInput::MouseDown(double x, double y) {
    mouse_ = ToPixels(x, y);
    if (!mouseHeld_) {
        mouseHeld_ = true;
        mouseReportedOnce_ = false;
        mouseReported_ = mouse_;
    }
    mouseUpPending_ = false;
}

void WebInput::MouseMove(double x, double y) {
    mouse_ = ToPixels(x, y);
}

void WebInput::MouseUp(double x, double y) {
    if (!mouseHeld_) return;
    mouse_ = ToPixels(x, y);
    if (mouseReportedOnce_)
        mouseHeld_ = false;
    else
        mouseUpPending_ = true;  // let the press show for one frame first
}

void WebInput::Wheel(double notches, double x, double y) {
    pinch_.AddNotches(static_cast<float>(notches), ToPixels(x, y));
}

std::vector<Touch> WebInput::NextFrameTouches() {
    std::vector<Touch> touches;
    auto report = [&](int fingerId, Vector2 position, Vector2* reported, bool* reportedOnce) {
        Touch t;
        t.fingerId = fingerId;
        t.position = position;
        t.deltaPosition = *reportedOnce ? position - *reported : Vector2{};
        t.phase = !*reportedOnce                                       ? TouchPhase::Began
                  : (t.deltaPosition.x != 0 || t.deltaPosition.y != 0) ? TouchPhase::Moved
                                                                       : TouchPhase::Stationary;
        touches.push_back(t);
        *reported = position;
        *reportedOnce = true;
    };
    if (!fingers_.empty()) {
        // A touch screen takes precedence: its fingers in the order they went down.
        int index = 0;
        for (Finger& f : fingers_) report(index++, f.position, &f.reported, &f.reportedOnce);
        fingers_.erase(std::remove_if(fingers_.begin(), fingers_.end(), [](const Finger& f) { return f.up; }),
                       fingers_.end());
        return touches;
    }
    if (mouseHeld_) {
        pinch_.Cancel();
        report(0, mouse_, &mouseReported_, &mouseReportedOnce_);
        if (mouseUpPending_) {
            mouseHeld_ = false;
            mouseUpPending_ = false;
        }
        return touches;
    }
    pinch_.AppendTouches(&touches);
    return touches;
}

void WebInput::FeedWhileInUse() {
    const bool inUse = !fingers_.empty() || mouseHeld_ || pinch_.Active();
    if (inUse || inUseLastFrame_) InputFeed::SetTouches(NextFrameTouches());
    inUseLastFrame_ = inUse;
    if (TakeEscape()) InputFeed::PressEscape();
}

bool WebInput::TakeEscape() {
    return std::exchange(escape_, false);
}

}  // namespace ardeno::web

// Called by the page's history listener.
extern "C" EMSCRIPTEN_KEEPALIVE void ardeno_web_back() {
    if (ardeno::web::current) ardeno::web::current->Escape();
}
