// The five interface sounds of the app, rendered as mono clips. Each recipe is fixed (no random
// seeds from outside), so a render is identical on every run. Used by the generator's main only.
#pragma once

#include "dsp.h"

namespace ardeno::soundgen {

Buffer RenderTap(int sampleRate);          // soft click for a tap anywhere
Buffer RenderPressBack(int sampleRate);    // lower, softer blip for going back
Buffer RenderOpenInfo(int sampleRate);     // airy rising chime for opening the information panel
Buffer RenderCarScanned(int sampleRate);   // bright two-note confirmation for a recognised page
Buffer RenderCarUnlocked(int sampleRate);  // celebratory arpeggio with sparkle for a first scan

}  // namespace ardeno::soundgen
