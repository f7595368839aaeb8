// Mapping of SDL's mouse, wheel, finger and key events to the engine's touches and keys.
#include "platform/backends/sdl/desktop_input.h"

#include <algorithm>
#include <utility>

namespace ardeno::sdl {

// Collects SDL events between frames and turns them into one list of touches per frame. Handle
// only updates state: the mouse, the wheel's pinch, the fingers and a few latched requests.
// NextFrameTouches then reports that state and marks it as reported, which decides the next
// frame's phase and movement. It therefore has to run once per frame, after the frame's events.
// Fingers go before a held mouse button, and that goes before the wheel's pinch.
void DesktopInput::SetGeometry(int windowWidth, int windowHeight, int drawableWidth, int drawableHeight) {
    drawableWidth_ = std::max(drawableWidth, 1);
    drawableHeight_ = std::max(drawableHeight, 1);
    scaleX_ = static_cast<float>(drawableWidth_) / std::max(windowWidth, 1);
    scaleY_ = static_cast<float>(drawableHeight_) / std::max(windowHeight, 1);
}

// With a drawable 200 pixels high and a scale of 2, the top row y = 0 becomes 200 - 0.5 * 2 = 199.
Vector2 DesktopInput::ToPixels(int x, int y) const {
    // Window points, origin top-left, to drawable pixels, origin bottom-left (pixel centres).
    return {(static_cast<float>(x) + 0.5f) * scaleX_,
            static_cast<float>(drawableHeight_) - (static_cast<float>(y) + 0.5f) * scaleY_};
}

// SDL gives finger positions as fractions of the window from its top-left corner, so only the
// drawable size is needed, and y = 0 becomes the full height.
Vector2 DesktopInput::FingerToPixels(float x, float y) const {
    return {x * static_cast<float>(drawableWidth_), (1.0f - y) * static_cast<float>(drawableHeight_)};
}

void DesktopInput::Handle(const SDL_Event& e) {
    switch (e.type) {
        case SDL_QUIT:
            quit_ = true;
            break;
        case SDL_KEYDOWN:
            // A key held down repeats its event; only the first one counts, so holding Esc is a
            // single press.
            if (e.key.repeat) break;
            if (e.key.keysym.sym == SDLK_ESCAPE || e.key.keysym.sym == SDLK_AC_BACK) escape_ = true;
            if (e.key.keysym.sym == SDLK_F12) screenshot_ = true;
            break;
        case SDL_MOUSEMOTION:
            if (e.motion.which == SDL_TOUCH_MOUSEID) break;  // fingers arrive as finger events
            mouse_ = ToPixels(e.motion.x, e.motion.y);
            break;
        case SDL_MOUSEBUTTONDOWN:
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
            mouse_ = ToPixels(e.button.x, e.button.y);
            // A press during a hold leaves the reporting state alone, so the touch does not begin
            // a second time.
            if (!mouseHeld_) {
                mouseHeld_ = true;
                mouseReportedOnce_ = false;
                mouseReported_ = mouse_;
            }
            // Press, release and press again before a frame is one continued touch: the waiting
            // release is dropped.
            mouseUpPending_ = false;
            break;
        case SDL_MOUSEBUTTONUP:
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
            mouse_ = ToPixels(e.button.x, e.button.y);
            if (mouseReportedOnce_)
                mouseHeld_ = false;
            else
                mouseUpPending_ = true;  // let the press show for one frame first
            break;
        case SDL_MOUSEWHEEL: {
            if (e.wheel.which == SDL_TOUCH_MOUSEID) break;
            // The precise value carries the fractions of a notch that trackpads send; when it is
            // zero the whole-notch count is used.
            float notches = e.wheel.preciseY != 0.0f ? e.wheel.preciseY : static_cast<float>(e.wheel.y);
            if (e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) notches = -notches;
            pinch_.AddNotches(notches, mouse_);
            break;
        }
        case SDL_FINGERDOWN: {
            const Vector2 p = FingerToPixels(e.tfinger.x, e.tfinger.y);
            fingers_.push_back({e.tfinger.fingerId, p, p});
            break;
        }
        case SDL_FINGERMOTION:
            for (Finger& f : fingers_)
                if (f.id == e.tfinger.fingerId) f.position = FingerToPixels(e.tfinger.x, e.tfinger.y);
            break;
        case SDL_FINGERUP:
            for (Finger& f : fingers_)
                if (f.id == e.tfinger.fingerId) {
                    f.position = FingerToPixels(e.tfinger.x, e.tfinger.y);
                    f.up = true;
                }
            break;
        default:
            break;
    }
}

// The movement is measured from the last reported position, not the last event: reported at x =
// 10, then moved to 12 and 15, gives 5 in one step. A touch not yet reported begins with no
// movement.
void DesktopInput::MouseTouch(std::vector<Touch>* out) {
    Touch t;
    t.fingerId = 0;
    t.position = mouse_;
    t.deltaPosition = mouseReportedOnce_ ? mouse_ - mouseReported_ : Vector2{};
    t.phase = !mouseReportedOnce_                                  ? TouchPhase::Began
              : (t.deltaPosition.x != 0 || t.deltaPosition.y != 0) ? TouchPhase::Moved
                                                                   : TouchPhase::Stationary;
    out->push_back(t);
    mouseReported_ = mouse_;
    mouseReportedOnce_ = true;
    // The press has now been shown for its one frame, so a release that came before it can take
    // effect.
    if (mouseUpPending_) {
        mouseHeld_ = false;
        mouseUpPending_ = false;
    }
}

std::vector<Touch> DesktopInput::NextFrameTouches() {
    std::vector<Touch> touches;
    if (!fingers_.empty()) {
        // A touch screen takes precedence: its fingers in the order they went down.
        int index = 0;
        for (Finger& f : fingers_) {
            Touch t;
            t.fingerId = index++;
            t.position = f.position;
            t.deltaPosition = f.reportedOnce ? f.position - f.reported : Vector2{};
            t.phase = !f.reportedOnce                                      ? TouchPhase::Began
                      : (t.deltaPosition.x != 0 || t.deltaPosition.y != 0) ? TouchPhase::Moved
                                                                           : TouchPhase::Stationary;
            touches.push_back(t);
            f.reported = f.position;
            f.reportedOnce = true;
        }
        // Lifted fingers leave only after this frame has listed them, and the others keep their
        // order.
        fingers_.erase(std::remove_if(fingers_.begin(), fingers_.end(), [](const Finger& f) { return f.up; }),
                       fingers_.end());
        return touches;
    }
    if (mouseHeld_) {
        // A held button ends a running wheel pinch, so its touches are not mixed with the mouse's.
        pinch_.Cancel();
        MouseTouch(&touches);
        return touches;
    }
    pinch_.AppendTouches(&touches);
    return touches;
}

// Reading clears the flag, so several presses between two reads count as one.
bool DesktopInput::TakeEscape() {
    return std::exchange(escape_, false);
}
bool DesktopInput::TakeScreenshotRequest() {
    return std::exchange(screenshot_, false);
}

}  // namespace ardeno::sdl
