// KTweenHot: the part of a tween that the manager's per-frame pass reads and writes in the common
// case (the target as found, the tick, the length, the start and end values, and the word that
// says whether the common case applies and how), kept in a dense array parallel to the pool so
// that the pass walks 48 bytes per tween instead of the whole pooled object. A tween outside the
// pool (a scratch tween) keeps its record inside itself. Internal to src/tween/.
#pragma once

#include <cstdint>

#include "platform/engine_object.h"
#include "platform/maths.h"

namespace ardeno {

struct KTweenHot {
    EngineObject* commonTargetObject = nullptr;  // the common target as last found
    float tick = 0.0f;
    float timeLength = 1.0f;
    Vector3 valueKTweenFrom;
    Vector3 valueKTweenTo;
    uint32_t commonCase = 0;  // 0, or the action type | the ease type << 8 | KTween's kCommon* flags
};

}  // namespace ardeno
