// RectMask registration (the clipping itself lives in the renderer and the event system).
#include "platform/ui_mask.h"

namespace ardeno {
ARDENO_REGISTER_BEHAVIOUR(RectMask);
}
