// Input of the current frame: the escape (back) key, the primary pointer (the first touch; the
// mouse on a desktop), the touches, and the gyroscope. Backends and the automation write the next
// frame's raw state with InputFeed; the runtime derives the per-frame edges once at the start of
// each frame, so every behaviour of a frame sees the same answers. Positions are in pixels from
// the bottom-left corner of the screen.
#pragma once

#include <vector>

#include "platform/maths.h"

namespace ardeno {

enum class TouchPhase { Began, Moved, Stationary, Ended };

struct Touch {
    int fingerId = 0;
    Vector2 position;
    Vector2 deltaPosition;  // change since the previous frame, pixels
    TouchPhase phase = TouchPhase::Began;
};

class Input {
public:
    static bool EscapeDown();   // the escape key went down this frame
    static bool PointerDown();  // the primary pointer went down this frame
    static bool PointerHeld();  // the primary pointer is down
    static bool PointerUp();    // the primary pointer went up this frame
    static Vector2 PointerPosition();
    static int TouchCount();
    static Touch GetTouch(int index);  // index 0..TouchCount()-1; a default touch otherwise

    static bool GyroSupported();
    static bool GyroEnabled();
    static void SetGyroEnabled(bool enabled);
    // The rotation from the device's frame (x right, y up along the screen, z out of it) to the
    // earth's (z up), both right-handed, as the sensor reports it; held upright in portrait it is
    // a quarter turn about x. Identity while the gyroscope is off.
    static Quaternion GyroAttitude();
};

// What a backend or the automation reports for the next frame.
class InputFeed {
public:
    // The touches down in the next frame (position and change since the previous frame). The
    // first touch drives the primary pointer.
    static void SetTouches(std::vector<Touch> touches);
    static void PressEscape();
    static void SetGyro(bool supported, Quaternion attitude);

    // For the runtime: turns the fed state into this frame's state.
    static void BeginFrame();
    static void Reset();
};

}  // namespace ardeno
