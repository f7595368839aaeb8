// KTween's multi-point values: the list initialisation (control points with mirrored or closing end
// points, the sampled length tables), the uniform Catmull-Rom spline and the progress mapping.
// Allocation and measuring happen once, at initialisation; per frame a path costs one scan of at
// most 20 ratios and one spline evaluation. Short lists and ratios outside 0 to 1 stay on the path.
#include <algorithm>
#include <cmath>

#include "tween/KTween.h"

namespace ardeno {

namespace {
constexpr float kSameEndsSqrDistance = 1e-10f;
}

void KTween::InitializeKTweenValues(std::span<Vector3> values) {
    isUseArrayValues = true;
    hot->valueKTweenFrom = {0.0f, 0.0f, 0.0f};
    hot->valueKTweenTo = {1.0f, 0.0f, 0.0f};
    valueDiff = hot->valueKTweenTo - hot->valueKTweenFrom;
    const size_t n = values.size();

    if ((actionType == KTweenActionType::TRANSFORM_ROTATION ||
         actionType == KTweenActionType::TRANSFORM_ROTATION_LOCAL) &&
        n >= 2) {
        const bool second = isUseVector2 || isUseVector3;
        for (size_t i = 1; i < n; ++i) {
            const Vector3 before = values[i - 1];
            const Vector3 v = values[i];
            values[i] = {GetClosestRotation(before.x, v.x), second ? GetClosestRotation(before.y, v.y) : 0.0f,
                         isUseVector3 ? GetClosestRotation(before.z, v.z) : 0.0f};
        }
    }

    // A list needs two values for one section: a single value is held for the whole tween (a path
    // of two equal points), and an empty list gives the point (0, 0, 0) with nothing to write to.
    if (n == 0) ClearTargets();
    const size_t count = std::max<size_t>(n, 2);
    valuesKTweenFromTo.assign(count + 2, Vector3{});
    for (size_t i = 0; i < count; ++i)
        valuesKTweenFromTo[i + 1] = n == 0 ? Vector3{} : values[std::min(i, n - 1)];

    std::vector<Vector3>& P = valuesKTweenFromTo;
    if ((P[1] - P[count]).SqrLength() < kSameEndsSqrDistance) {
        P[0] = P[count - 1];
        P[count + 1] = P[2];
    } else {
        P[0] = P[1] + (P[1] - P[2]);
        P[count + 1] = P[count] + (P[count] - P[count - 1]);
    }
    numSectionsValue = static_cast<int32_t>(count - 1);

    lengthsRatioValues.assign(kLengthSamples, 0.0f);
    lengthsValues.assign(kLengthSamples, 0.0f);
    totalLengthValue = 0.0f;
    Vector3 previous;
    for (int i = 0; i < kLengthSamples; ++i) {
        const Vector3 p = Interpolate(static_cast<float>(i) / static_cast<float>(kLengthSamples));
        if (i >= 1) lengthsValues[i] = (p - previous).Length();
        totalLengthValue += lengthsValues[i];
        previous = p;
    }
    float sum = 0.0f;
    for (int j = 0; j < kLengthSamples; ++j) {
        // A path that does not move has no lengths to share out: its ratios run evenly to 1.
        if (totalLengthValue > 0.0f)
            sum += lengthsValues[j] / totalLengthValue;
        else
            sum = static_cast<float>(j) / static_cast<float>(kLengthSamples - 1);
        lengthsRatioValues[j] = sum;
    }
    valueKTweenCurrent = P[1];
}

// The spline point at parameter `fract`. The parameter is held to 0 to 1 (a not-a-number one
// counts as 0), so the section index always lies within the control points.
Vector3 KTween::Interpolate(float fract) {
    const int32_t N = numSectionsValue;
    if (N < 1 || valuesKTweenFromTo.size() < static_cast<size_t>(N) + 3) return valueKTweenCurrent;
    if (!(fract > 0.0f)) fract = 0.0f;
    if (fract > 1.0f) fract = 1.0f;
    const float scaled = static_cast<float>(N) * fract;
    int32_t k = std::min(static_cast<int32_t>(std::floor(scaled)), N - 1);
    idxValue = k;
    const Vector3 a = valuesKTweenFromTo[k];
    const Vector3 b = valuesKTweenFromTo[k + 1];
    const Vector3 c = valuesKTweenFromTo[k + 2];
    const Vector3 d = valuesKTweenFromTo[k + 3];
    const float u = scaled - static_cast<float>(k);
    return ((-a + 3.0f * b - 3.0f * c + d) * (u * u * u) + (2.0f * a - 5.0f * b + 4.0f * c - d) * (u * u) +
            (-a + c) * u + 2.0f * b) *
           0.5f;
}

// The spline parameter for a progress ratio: the ratio itself up to the last measured ratio, 1
// beyond it, and 0 for a ratio below 0 (an overshooting ease holds at the first value, as it holds
// at the last one at the other end).
float KTween::GetMap(float ratioKTween) const {
    if (!(ratioKTween >= 0.0f)) return 0.0f;
    for (const float q : lengthsRatioValues)
        if (q >= ratioKTween) return q + (ratioKTween - q);
    return 1.0f;
}

Vector3 KTween::GetPoint(float ratioKTween) {
    if (!isUseArrayValues) return hot->valueKTweenFrom + valueDiff * ratioKTween;
    return Interpolate(GetMap(ratioKTween));
}

}  // namespace ardeno
