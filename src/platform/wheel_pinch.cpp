// The wheel's synthetic pinch: where the fingers stand and how far they move each frame.
#include "platform/wheel_pinch.h"

#include <algorithm>

namespace ardeno {

void WheelPinch::AddNotches(float notches, Vector2 pointer) {
    if (notches == 0.0f) return;
    if (!pinching_) centre_ = pointer;
    pending_ += notches * kPerNotch;
}

void WheelPinch::Cancel() {
    pinching_ = false;
    pending_ = 0;
}

void WheelPinch::AppendTouches(std::vector<Touch>* out) {
    if (!pinching_) {
        if (pending_ == 0.0f) return;
        // The fingers land first; the spread change follows from the next frame on.
        pinching_ = true;
        idle_ = 0;
        spread_ = kStartSpread;
        const Vector2 half{spread_ * 0.5f, 0};
        out->push_back({0, centre_ - half, {}, TouchPhase::Began});
        out->push_back({1, centre_ + half, {}, TouchPhase::Began});
        return;
    }
    float change = pending_;
    pending_ = 0;
    change = std::max(change, 20.0f - spread_);  // the fingers never cross
    if (change == 0.0f && ++idle_ > kIdleFrames) {
        pinching_ = false;
        return;
    }
    if (change != 0.0f) idle_ = 0;
    spread_ += change;
    const Vector2 half{spread_ * 0.5f, 0}, delta{change * 0.5f, 0};
    const TouchPhase phase = change != 0.0f ? TouchPhase::Moved : TouchPhase::Stationary;
    out->push_back({0, centre_ - half, -delta, phase});
    out->push_back({1, centre_ + half, delta, phase});
}

}  // namespace ardeno
