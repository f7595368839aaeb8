// The screen base: the app object and the escape flag.
#include "app/UserInterface.h"

#include "platform/input.h"

namespace ardeno {

// Screens derived from this reach the app object through a cached reference, filled at creation
// and fetched again if found empty, and reach the sound service through it.
ARDENO_REGISTER_BEHAVIOUR(UserInterface);

void UserInterface::Describe(TypeBuilder<UserInterface>& t) {
    t.Field("_gameInstance", &UserInterface::_gameInstance);
    t.Field("IsOnEscapeBtn", &UserInterface::IsOnEscapeBtn);
}

GameInstance* UserInterface::GameInstance() {
    if (!_gameInstance) _gameInstance = GameInstance::Instance();
    return _gameInstance.Get();
}

AudioManager* UserInterface::Audio() {
    ::ardeno::GameInstance* game = GameInstance();
    return game ? game->AudioMgr() : nullptr;
}

void UserInterface::OnCreate() {
    _gameInstance = GameInstance::Instance();
}

// An override that does not call this must call SampleEscape itself, or IsOnEscapeBtn keeps its
// old value.
void UserInterface::OnUpdate() {
    SampleEscape();
}

bool UserInterface::SampleEscape() {
    IsOnEscapeBtn = Input::EscapeDown();
    return IsOnEscapeBtn;
}

}  // namespace ardeno
