// The unwritable-store notice: watches the installed store each frame until it has shown once.
#include "platform/preferences_notice.h"

#include "platform/preferences.h"
#include "platform/time.h"

namespace ardeno {

ARDENO_REGISTER_BEHAVIOUR(PreferencesNotice);

void PreferencesNotice::Describe(TypeBuilder<PreferencesNotice>& t) {
    t.Field("panel", &PreferencesNotice::panel);
    t.Field("showSeconds", &PreferencesNotice::showSeconds);
}

void PreferencesNotice::OnUpdate() {
    SceneObject* shown = panel.Get();
    if (!shown) return;
    if (!shown_) {
        if (!Preferences::Current().Unwritable()) return;
        shown_ = true;
        remaining_ = showSeconds;
        shown->SetActive(true);
        return;
    }
    if (remaining_ <= 0.0f) return;
    remaining_ -= Time::UnscaledDeltaTime();
    if (remaining_ <= 0.0f) shown->SetActive(false);
}

}  // namespace ardeno
