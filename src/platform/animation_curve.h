// Animation curves: a list of keys (time, value, in- and out-tangent) evaluated piecewise as cubic
// Hermite segments. Used by anything that shapes a value over time from authored keys (easing
// shapes, animated properties). Evaluation never allocates and never fails: outside the keys'
// time range the curve holds its first or last value; an empty curve is 0.
#pragma once

#include <initializer_list>
#include <vector>

namespace ardeno {

struct Keyframe {
    float time = 0.0f;
    float value = 0.0f;
    float inTangent = 0.0f;
    float outTangent = 0.0f;
};

class AnimationCurve {
public:
    AnimationCurve() = default;
    // Keys are kept sorted by time (stable for equal times).
    explicit AnimationCurve(std::initializer_list<Keyframe> keys);

    void AddKey(Keyframe key);
    const std::vector<Keyframe>& Keys() const { return keys_; }

    // The value at `time`: the Hermite segment between the neighbouring keys, with the left key's
    // out-tangent and the right key's in-tangent.
    float Evaluate(float time) const;

private:
    std::vector<Keyframe> keys_;
};

}  // namespace ardeno
