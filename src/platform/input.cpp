// Input state: the fed raw state of the next frame and the per-frame edges derived from it.
#include "platform/input.h"

namespace ardeno {

namespace {

// Holds one global state in which fed touches and the escape key wait until BeginFrame turns them
// into what the Input getters return. The pointer counts as held while there is at least one
// touch, and its edges come from comparing that with the frame before. BeginFrame must therefore
// run once per frame: a second call with nothing new fed would clear the edges. Gyroscope values
// skip this step and take effect when set.
struct InputState {
    // Fed for the next frame.
    std::vector<Touch> fedTouches;
    bool fedEscape = false;
    // This frame.
    std::vector<Touch> touches;
    bool escapeDown = false;
    bool pointerDown = false, pointerHeld = false, pointerUp = false;
    Vector2 pointer;
    bool gyroSupported = false, gyroEnabled = false;
    Quaternion gyroAttitude;
};

InputState gInput;

}  // namespace

bool Input::EscapeDown() {
    return gInput.escapeDown;
}
bool Input::PointerDown() {
    return gInput.pointerDown;
}
bool Input::PointerHeld() {
    return gInput.pointerHeld;
}
bool Input::PointerUp() {
    return gInput.pointerUp;
}
Vector2 Input::PointerPosition() {
    return gInput.pointer;
}
int Input::TouchCount() {
    return static_cast<int>(gInput.touches.size());
}
Touch Input::GetTouch(int index) {
    if (index < 0 || index >= TouchCount()) return {};
    return gInput.touches[index];
}
bool Input::GyroSupported() {
    return gInput.gyroSupported;
}
bool Input::GyroEnabled() {
    return gInput.gyroEnabled;
}
void Input::SetGyroEnabled(bool enabled) {
    gInput.gyroEnabled = enabled && gInput.gyroSupported;
}
Quaternion Input::GyroAttitude() {
    return gInput.gyroEnabled ? gInput.gyroAttitude : Quaternion::Identity();
}

void InputFeed::SetTouches(std::vector<Touch> touches) {
    gInput.fedTouches = std::move(touches);
}
void InputFeed::PressEscape() {
    gInput.fedEscape = true;
}
void InputFeed::SetGyro(bool supported, Quaternion attitude) {
    gInput.gyroSupported = supported;
    gInput.gyroAttitude = attitude;
    // Support coming back later does not switch the gyroscope on again; that takes a new
    // SetGyroEnabled call.
    if (!supported) gInput.gyroEnabled = false;
}

void InputFeed::BeginFrame() {
    InputState& s = gInput;
    const bool wasHeld = s.pointerHeld;
    // Copied, not moved: the fed touches stay down until SetTouches replaces them, while a fed
    // escape lasts one frame.
    s.touches = s.fedTouches;
    s.escapeDown = s.fedEscape;
    s.fedEscape = false;
    s.pointerHeld = !s.touches.empty();
    s.pointerDown = s.pointerHeld && !wasHeld;
    s.pointerUp = !s.pointerHeld && wasHeld;
    // With no touch left the last position is kept, so the frame of the release still tells where
    // the pointer was.
    if (s.pointerHeld) s.pointer = s.touches.front().position;
    // A touch reported once keeps its place until the feed changes: later frames see no motion.
    for (Touch& t : s.fedTouches) {
        t.deltaPosition = {};
        if (t.phase == TouchPhase::Began || t.phase == TouchPhase::Moved) t.phase = TouchPhase::Stationary;
    }
}

void InputFeed::Reset() {
    gInput = InputState{};
}

}  // namespace ardeno
