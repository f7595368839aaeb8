// The desktop's input mapping: SDL events in, the engine's next-frame input out. The left mouse
// button is the first touch (press, hold, release, position and its change per frame); the wheel
// and trackpad pinch become a two-finger pinch around the pointer; touch-screen fingers are
// touches in the order they went down; Esc and the platform's back button are the escape key.
// A press and release that fall between two frames still show as held for one frame.
// Positions are drawable pixels from the bottom-left corner (the window may be high-DPI).
#pragma once

#include <SDL.h>

#include <vector>

#include "platform/input.h"
#include "platform/wheel_pinch.h"

namespace ardeno::sdl {

class DesktopInput {
public:
    // The window's size in points and its drawable size in pixels (they differ on high-DPI screens).
    void SetGeometry(int windowWidth, int windowHeight, int drawableWidth, int drawableHeight);
    void Handle(const SDL_Event& event);

    // The touches of the next frame; call once per frame.
    std::vector<Touch> NextFrameTouches();
    bool TakeEscape();
    bool TakeScreenshotRequest();
    bool QuitRequested() const { return quit_; }

    // Spread change, in pixels, of one wheel notch; the synthetic pinch starts this far apart and
    // ends after kPinchIdleFrames frames without wheel motion.
    static constexpr float kPinchPerNotch = WheelPinch::kPerNotch;
    static constexpr float kPinchStartSpread = WheelPinch::kStartSpread;
    static constexpr int kPinchIdleFrames = WheelPinch::kIdleFrames;

private:
    struct Finger {
        SDL_FingerID id;
        Vector2 position, reported;
        bool reportedOnce = false, up = false;
    };

    Vector2 ToPixels(int x, int y) const;
    Vector2 FingerToPixels(float x, float y) const;
    void MouseTouch(std::vector<Touch>* out);

    float scaleX_ = 1, scaleY_ = 1;
    int drawableWidth_ = 1, drawableHeight_ = 1;
    // Mouse as the first touch.
    Vector2 mouse_, mouseReported_;
    bool mouseHeld_ = false, mouseReportedOnce_ = false, mouseUpPending_ = false;
    WheelPinch pinch_;
    // Touch screen.
    std::vector<Finger> fingers_;
    bool escape_ = false, screenshot_ = false, quit_ = false;
};

}  // namespace ardeno::sdl
