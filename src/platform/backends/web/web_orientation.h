// The browser's device orientation as the engine's gyroscope: every deviceorientation event that
// carries angles (alpha, beta, gamma, with the screen's orientation angle) sets the attitude
// (AttitudeFromDeviceOrientation), so the gyroscope counts as present from the first such event.
// Where the browser wants a permission first (DeviceOrientationEvent.requestPermission), it is
// asked on the first tap; a refusal is one log line, and the interior is then turned by dragging,
// as where there is no sensor at all.
#pragma once

namespace ardeno::web {

class WebOrientation {
public:
    // Listens to the page's orientation events from now on.
    WebOrientation();
    ~WebOrientation();
    WebOrientation(const WebOrientation&) = delete;
    WebOrientation& operator=(const WebOrientation&) = delete;
};

}  // namespace ardeno::web
