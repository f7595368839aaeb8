// The browser's screen wake lock, held while the app wants the screen awake.
#include "platform/backends/web/web_wake_lock.h"

#include <emscripten.h>

namespace ardeno::web {

namespace {

// clang-format off
// Module.ardenoWakeLock: whether it is wanted, the lock while held, and whether a request is under
// way or was refused (a refusal is not asked again until the lock is wanted anew).
EM_JS(void, ardeno_web_wake_lock, (int wanted), {
    const state = Module.ardenoWakeLock || (Module.ardenoWakeLock = {lock: null, asking: false, refused: false});
    const show = function(text) { document.documentElement.dataset.wakeLock = text; };
    state.wanted = !!wanted;
    if (!navigator.wakeLock) {
        show("unavailable");
        return;
    }
    if (!wanted) {
        state.refused = false;
        if (state.lock) state.lock.release().catch(function() {});
        state.lock = null;
        if (!state.asking) show("released");
        return;
    }
    if (state.lock || state.asking || state.refused || document.visibilityState !== "visible") return;
    state.asking = true;
    navigator.wakeLock.request("screen").then(function(lock) {
        state.asking = false;
        lock.addEventListener("release", function() {
            if (state.lock === lock) state.lock = null;
            show("released");
        });
        if (state.wanted) {
            state.lock = lock;
            show("held");
        } else {
            lock.release().catch(function() {});
        }
    }, function() {
        state.asking = false;
        state.refused = true;
        show("refused");
    });
});
// clang-format on

}  // namespace

ScreenWakeLock::~ScreenWakeLock() {
    Keep(false);
}

void ScreenWakeLock::Keep(bool awake) {
    // Asked every frame while wanted: a lock the browser dropped (the page was hidden) comes back.
    if (!awake && !wanted_) return;
    wanted_ = awake;
    ardeno_web_wake_lock(awake ? 1 : 0);
}

}  // namespace ardeno::web
