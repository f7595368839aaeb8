// RectMask: clips the UI elements below it to its rectangle (scroll view viewports). The
// renderer scissors drawing and the event system ignores presses outside it.
#pragma once

#include "platform/scene_object.h"

namespace ardeno {

class RectMask : public Behaviour {
    ARDENO_BEHAVIOUR(RectMask, Behaviour)
};

}  // namespace ardeno
