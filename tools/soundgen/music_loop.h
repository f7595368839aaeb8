// The background music: a calm eight-bar loop (pads, bass, electric-piano arpeggio and a bell
// melody with echo, in a soft room). The end joins the start without a seam because every tail
// that runs past the loop end is folded back onto its beginning.
#pragma once

#include "dsp.h"

namespace ardeno::soundgen {

inline constexpr double kMusicBeatsPerMinute = 64;
inline constexpr int kMusicBeats = 32;

Buffer RenderMusicLoop(int sampleRate);

}  // namespace ardeno::soundgen
