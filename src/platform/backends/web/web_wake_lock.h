// The screen kept awake while the app asks for it (while the AR tracker runs: a person holding a
// phone over a printed page touches nothing for a while): the browser's screen wake lock, asked
// for when wanted and released when not; the browser drops it when the page is hidden, so it is
// asked for again when the page shows. A browser without the API, or one that refuses (low
// battery, no permission), leaves the screen as it is, silently. The page shows the lock's state
// in the document's data-wake-lock attribute ("held", "released", "unavailable" or "refused").
#pragma once

namespace ardeno::web {

class ScreenWakeLock {
public:
    ScreenWakeLock() = default;
    ~ScreenWakeLock();
    ScreenWakeLock(const ScreenWakeLock&) = delete;
    ScreenWakeLock& operator=(const ScreenWakeLock&) = delete;

    // Called every frame with whether the screen should stay awake.
    void Keep(bool awake);

private:
    bool wanted_ = false;
};

}  // namespace ardeno::web
