// The browser's frame loop. The app's code runs as on the desktop, frame after frame; between two
// frames it hands control back to the browser until the next animation frame (the program is
// built so that its call stack is saved and restored around that wait), so the page stays live
// and shows each frame. The real-time loop feeds the page's input and the time that really passed
// (at most kMaxStep after a stall or a hidden tab) until the app asks to quit.
#pragma once

#include <functional>

#include "platform/backends/web/web_canvas.h"
#include "platform/backends/web/web_input.h"
#include "platform/runtime.h"

namespace ardeno::web {

inline constexpr float kMaxStep = 0.1f;

// Returns at the browser's next animation frame, the page having run its events meanwhile.
void WaitForNextFrame();
// Returns once the page's ardenoResume() has been called (a call made before counts too).
void WaitForResume();
// Returns once the page's window.ardenoBeforeFrame(), when a test driver has set one, has
// settled: a driver that sends real input events there gives each frame of a scripted run
// exactly the events it means for it.
void WaitForDriver();

// eachFrame runs after each frame's steps, before it is drawn (the page's sound follows the
// sources there).
void RunWebLoop(Runtime& runtime, WebCanvas& canvas, WebInput& input, const std::function<void()>& eachFrame);

}  // namespace ardeno::web
