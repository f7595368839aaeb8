// The app's configuration asset (content/Settings/<name>.json), referenced by the app object.
// Set by its author; the running app only reads it.
#pragma once

#include "platform/reflection.h"

namespace ardeno {

class Settings {
    ARDENO_RECORD(Settings)
public:
    bool _isFullUnlocked = false;

    // When true, every car counts as unlocked in the catalogue and the compare-with picker.
    bool IsFullUnlocked() const { return _isFullUnlocked; }

    static void Describe(TypeBuilder<Settings>& t) { t.Field("_isFullUnlocked", &Settings::_isFullUnlocked); }
};

}  // namespace ardeno
