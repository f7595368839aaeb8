// The base of every screen handler: it hands the screen the app object and records, each frame,
// whether the escape (back) key went down.
#pragma once

#include "app/GameInstance.h"
#include "platform/scene_object.h"

namespace ardeno {

class UserInterface : public Behaviour {
    ARDENO_BEHAVIOUR(UserInterface, Behaviour)
public:
    Ref<::ardeno::GameInstance> _gameInstance;
    bool IsOnEscapeBtn = false;

    static void Describe(TypeBuilder<UserInterface>& t);

    // The cached app object, fetched on first use when missing.
    ::ardeno::GameInstance* GameInstance();
    // The app's sound service; nothing when there is no app object.
    AudioManager* Audio();

protected:
    void OnCreate() override;
    void OnUpdate() override;
    // Stores whether the escape key went down this frame; returns it.
    bool SampleEscape();
};

}  // namespace ardeno
