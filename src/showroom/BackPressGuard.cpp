// The claim of this frame's escape press.
#include "showroom/BackPressGuard.h"

#include "platform/input.h"
#include "platform/time.h"

namespace ardeno {

namespace {
long gClaimedFrame = -1;
double gClaimedAt = -1.0;  // with the frame number, tells runs of one process apart
}  // namespace

bool BackPressGuard::Claim() {
    if (!Input::EscapeDown()) return false;
    const long frame = Time::FrameCount();
    const double now = Time::UnscaledNow();
    if (frame == gClaimedFrame && now == gClaimedAt) return false;
    gClaimedFrame = frame;
    gClaimedAt = now;
    return true;
}

}  // namespace ardeno
