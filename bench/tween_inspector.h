// Read access to the tween engine's internals for the tween benchmark and its value dumps: the
// manager's per-frame pass, a tween's eased value, spline point and the quaternion conversion.
// The engine declares KTweenInspector a friend; this is the benchmark's definition of it.
#pragma once

#include "tween/KTween.h"
#include "tween/KTweenManager.h"

namespace ardeno {

struct KTweenInspector {
    static void Pass() { KTweenManager::RunPass(); }
    static Vector3 EaseAt(KTweenEaseType type, float r) {
        KTween t;
        t.Initialize({0, 0, 0}, {1, 0, 0}, 1.0f, false, false, KTweenActionType::NONE);
        t.SetEaseType(type);
        t.ratioKTween = r;
        return t.Ease();
    }
    static Vector3 Spline(KTween& t, float fract) { return t.Interpolate(fract); }
    static Vector3 Euler(Quaternion q) { return KTweenManager::GetEulerAnglesFromQuaternion(q); }
};

}  // namespace ardeno
