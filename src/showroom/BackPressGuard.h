// One escape press, one back action, across the showroom's screens. Several screens watch the
// escape key in their per-frame steps, and a back action can show another of them in the same
// frame; the first screen that acts on a press claims it, and every later claim of that frame
// fails, so a screen just shown never acts on the press that showed it. Used by the catalogue
// panel, the showroom overlay and the comparison screen; it never plays sounds or acts itself.
#pragma once

namespace ardeno {

class BackPressGuard {
public:
    // True when the escape key went down this frame and no screen claimed that press yet.
    static bool Claim();
};

}  // namespace ardeno
