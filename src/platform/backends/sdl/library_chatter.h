// What third-party libraries print on standard error while SDL opens a device (the audio
// library's card probing, the display protocol's environment checks) is caught here and turned
// into one information line of ours, so the terminal stays calm and the trace still has it.
// Used around SDL's device and window calls only; never around code that writes our own lines.
#pragma once

#include <functional>
#include <string_view>

namespace ardeno::sdl {

// Runs `call` with standard error sent to a temporary file; whatever it wrote becomes one line
// "LIBRARIES printed N lines on opening WHAT: FIRST LINE" in the platform log (information).
void QuietenLibraryOutput(std::string_view what, const std::function<void()>& call);

}  // namespace ardeno::sdl
