// The browser's input mapping: the canvas's touch, mouse and wheel events and the page's keys in,
// the engine's next-frame input out. Touch points are touches in the order they went down; the
// left mouse button is the first touch and the wheel (or a trackpad's pinch) a two-finger pinch,
// as on the desktop; Escape, and the browser's back step (the page keeps a history entry of its
// own, so a back step stays on the page), are the escape key. A press and release that fall
// between two frames still show as held for one frame. Positions are drawing-buffer pixels from
// the bottom-left corner.
#pragma once

#include <vector>

#include "platform/input.h"
#include "platform/wheel_pinch.h"

namespace ardeno::web {

class WebCanvas;

class WebInput {
public:
    // Listens to the canvas's and the page's events from now on.
    explicit WebInput(const WebCanvas& canvas);
    ~WebInput();
    WebInput(const WebInput&) = delete;
    WebInput& operator=(const WebInput&) = delete;

    // The touches of the next frame; call once per frame.
    std::vector<Touch> NextFrameTouches();
    bool TakeEscape();
    // For a scripted run: feeds the page's own touches while a finger, the mouse or the wheel is
    // in use (and once more as that ends, so they lift), and its escapes; otherwise leaves the
    // script's input as it is. Call once per frame.
    void FeedWhileInUse();

    // Event entry points (CSS pixels relative to the canvas, origin top-left).
    void PointerDown(int id, double x, double y);
    void PointerMove(int id, double x, double y);
    void PointerUp(int id, double x, double y);
    void MouseDown(double x, double y);
    void MouseMove(double x, double y);
    void MouseUp(double x, double y);
    void Wheel(double notches, double x, double y);
    void Escape() { escape_ = true; }

private:
    struct Finger {
        int id;
        Vector2 position, reported;
        bool reportedOnce = false, up = false;
    };

    Vector2 ToPixels(double x, double y) const;

    const WebCanvas& canvas_;
    std::vector<Finger> fingers_;
    Vector2 mouse_, mouseReported_;
    bool mouseHeld_ = false, mouseReportedOnce_ = false, mouseUpPending_ = false;
    WheelPinch pinch_;
    bool escape_ = false, inUseLastFrame_ = false;
};

}  // namespace ardeno::web
