// Animation curves: key storage and cubic Hermite evaluation.
#include "platform/animation_curve.h"

#include <algorithm>
#include <cmath>

namespace ardeno {

AnimationCurve::AnimationCurve(std::initializer_list<Keyframe> keys) {
    for (const Keyframe& key : keys) AddKey(key);
}

void AnimationCurve::AddKey(Keyframe key) {
    const auto at = std::upper_bound(keys_.begin(), keys_.end(), key.time,
                                     [](float t, const Keyframe& k) { return t < k.time; });
    keys_.insert(at, key);
}

float AnimationCurve::Evaluate(float time) const {
    if (keys_.empty()) return 0.0f;
    // A not-a-number time takes the first key, like any time before the range.
    if (!(time > keys_.front().time)) return keys_.front().value;
    if (time >= keys_.back().time) return keys_.back().value;
    size_t right = 1;
    while (keys_[right].time <= time) ++right;
    const Keyframe& a = keys_[right - 1];
    const Keyframe& b = keys_[right];
    const float span = b.time - a.time;
    const float u = (time - a.time) / span;
    const float u2 = u * u;
    const float u3 = u2 * u;
    // Hermite basis with h00 = 1 - h01, written so that flat keys give v0 + (v1 - v0)(3u² - 2u³).
    const float h01 = 3.0f * u2 - 2.0f * u3;
    const float h10 = u3 - 2.0f * u2 + u;
    const float h11 = u3 - u2;
    return a.value + (b.value - a.value) * h01 + (h10 * a.outTangent + h11 * b.inTangent) * span;
}

}  // namespace ardeno
