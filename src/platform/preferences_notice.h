// The notice that the preferences store cannot save: a panel that the scene author places (with
// its wording) and this behaviour shows, once a run, for `showSeconds` of real time from the frame
// in which the installed store is first found unwritable. Reads the store's state; never writes it.
#pragma once

#include "platform/scene_object.h"

namespace ardeno {

class PreferencesNotice : public Behaviour {
    ARDENO_BEHAVIOUR(PreferencesNotice, Behaviour)
public:
    Ref<SceneObject> panel;
    float showSeconds = 6.0f;

    static void Describe(TypeBuilder<PreferencesNotice>& t);

protected:
    void OnUpdate() override;

private:
    bool shown_ = false;
    float remaining_ = 0.0f;
};

}  // namespace ardeno
