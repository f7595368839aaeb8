// The mouse wheel as a two-finger pinch, so that what zooms by a pinch zooms by the wheel too:
// notches become two touches around the pointer that spread apart (wheel pushed away: zoom in)
// or close, landing one frame before they move and lifting after kIdleFrames frames without
// wheel motion. The desktop's and the web page's input mappings feed it their wheel events.
#pragma once

#include <vector>

#include "platform/input.h"

namespace ardeno {

class WheelPinch {
public:
    // Spread change, in pixels, of one notch; the fingers land this far apart.
    static constexpr float kPerNotch = 40.0f;
    static constexpr float kStartSpread = 200.0f;
    static constexpr int kIdleFrames = 6;

    // Notches turned (positive away from you) with the pointer at `pointer`; a pinch under way
    // keeps the centre its fingers landed at.
    void AddNotches(float notches, Vector2 pointer);
    // A held button or a finger ends the pinch at once and drops what the wheel still owes.
    void Cancel();
    // The pinch's touches of the next frame (none when no pinch is under way); once per frame.
    void AppendTouches(std::vector<Touch>* out);
    bool Active() const { return pinching_ || pending_ != 0.0f; }

private:
    float pending_ = 0, spread_ = 0;
    bool pinching_ = false;
    int idle_ = 0;
    Vector2 centre_;
};

}  // namespace ardeno
