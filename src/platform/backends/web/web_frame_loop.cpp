// The real-time loop of the page and the waits that hand control back to the browser.
#include "platform/backends/web/web_frame_loop.h"

#include <emscripten.h>

#include <algorithm>

#include "platform/application.h"
#include "platform/input.h"

namespace ardeno::web {

namespace {

// The first wait follows the first frame drawn: the page hears of it (Module.ardenoFirstFrame).
EM_ASYNC_JS(void, ardeno_web_next_frame, (), {
    if (!Module.ardenoFrameShown && Module.ardenoFirstFrame) Module.ardenoFirstFrame();
    Module.ardenoFrameShown = true;
    await new Promise(function(resolve) { requestAnimationFrame(function() { resolve(); }); });
});

// The page's ardenoResume() counts a resume, or wakes the wait that is pending.
EM_ASYNC_JS(void, ardeno_web_wait_resume, (), {
    if (!window.ardenoResume) {
        Module.ardenoResumes = 0;
        window.ardenoResume = function() {
            const wake = Module.ardenoResumeWake;
            Module.ardenoResumeWake = null;
            if (wake)
                wake();
            else
                Module.ardenoResumes++;
        };
    }
    if (Module.ardenoResumes > 0) {
        Module.ardenoResumes--;
        return;
    }
    await new Promise(function(resolve) { Module.ardenoResumeWake = resolve; });
});

EM_ASYNC_JS(void, ardeno_web_wait_driver, (), {
    if (window.ardenoBeforeFrame) await window.ardenoBeforeFrame();
});

}  // namespace

void WaitForDriver() {
    ardeno_web_wait_driver();
}

void WaitForNextFrame() {
    ardeno_web_next_frame();
}

void WaitForResume() {
    ardeno_web_wait_resume();
}

void RunWebLoop(Runtime& runtime, WebCanvas& canvas, WebInput& input,
                const std::function<void()>& eachFrame) {
    double last = emscripten_get_now();
    runtime.SetRenderStep([&] {
        eachFrame();
        canvas.Present(runtime.GetWorld());
    });
    while (!runtime.QuitRequested()) {
        canvas.UpdateGeometry();
        InputFeed::SetTouches(input.NextFrameTouches());
        if (input.TakeEscape()) InputFeed::PressEscape();
        const double now = emscripten_get_now();
        const float step =
            static_cast<float>(std::clamp((now - last) / 1000.0, 0.0, static_cast<double>(kMaxStep)));
        last = now;
        runtime.RunFrame(step);
        WaitForNextFrame();
    }
    runtime.SetRenderStep(nullptr);
}

}  // namespace ardeno::web
