// The page's deviceorientation listener and the permission request, and the attitude they feed.
#include "platform/backends/web/web_orientation.h"

#include <emscripten.h>

#include "platform/device_orientation.h"
#include "platform/input.h"
#include "platform/log.h"

namespace ardeno::web {

namespace {

// An event without angles (a browser with no sensor may send one) says nothing; the screen's
// angle comes from the Screen Orientation interface, or the older window.orientation.
EM_JS(void, ardeno_web_listen_orientation, (), {
    Module.ardenoOrientationListener = function(e) {
        if (e.alpha == null || e.beta == null || e.gamma == null) return;
        const angle = screen.orientation ? screen.orientation.angle : (window.orientation || 0);
        Module["_ardeno_web_orientation"](e.alpha, e.beta, e.gamma, angle);
    };
    window.addEventListener("deviceorientation", Module.ardenoOrientationListener);
    if (typeof DeviceOrientationEvent == "undefined" ||
        typeof DeviceOrientationEvent.requestPermission != "function")
        return;
    // The request counts only in answer to a person's gesture: the first tap anywhere.
    Module.ardenoAskOrientation = function() {
        window.removeEventListener("touchend", Module.ardenoAskOrientation, true);
        window.removeEventListener("click", Module.ardenoAskOrientation, true);
        DeviceOrientationEvent.requestPermission()
            .then(function(answer) {
                if (answer != "granted") Module["_ardeno_web_orientation_refused"]();
            })
            .catch(function() { Module["_ardeno_web_orientation_refused"](); });
    };
    window.addEventListener("touchend", Module.ardenoAskOrientation, true);
    window.addEventListener("click", Module.ardenoAskOrientation, true);
});

EM_JS(void, ardeno_web_stop_orientation, (), {
    if (Module.ardenoOrientationListener)
        window.removeEventListener("deviceorientation", Module.ardenoOrientationListener);
    if (Module.ardenoAskOrientation) {
        window.removeEventListener("touchend", Module.ardenoAskOrientation, true);
        window.removeEventListener("click", Module.ardenoAskOrientation, true);
    }
    Module.ardenoOrientationListener = null;
    Module.ardenoAskOrientation = null;
});

bool listening = false;

}  // namespace

WebOrientation::WebOrientation() {
    listening = true;
    ardeno_web_listen_orientation();
}

WebOrientation::~WebOrientation() {
    ardeno_web_stop_orientation();
    listening = false;
}

}  // namespace ardeno::web

// Called by the page's listener with the event's angles, in degrees.
extern "C" EMSCRIPTEN_KEEPALIVE void ardeno_web_orientation(double alpha, double beta, double gamma,
                                                            double angle) {
    if (!ardeno::web::listening) return;
    ardeno::InputFeed::SetGyro(
        true, ardeno::AttitudeFromDeviceOrientation(static_cast<float>(alpha), static_cast<float>(beta),
                                                    static_cast<float>(gamma), static_cast<float>(angle)));
}

extern "C" EMSCRIPTEN_KEEPALIVE void ardeno_web_orientation_refused() {
    if (!ardeno::web::listening) return;
    ardeno::Log::Info("the browser gives no device orientation to this page; the interior turns by dragging");
}
