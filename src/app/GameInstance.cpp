// The app object: creation on first use, scene bookkeeping, and tap and escape feedback.
#include "app/GameInstance.h"

#include "app/AudioManager.h"
#include "app/UIVFXTap.h"
#include "platform/input.h"
#include "platform/resources.h"
#include "platform/ui_events.h"
#include "platform/world.h"

namespace ardeno {

// Keeps one app object alive across scene loads, reached through a static reference. Instance()
// and OnCreate() can each fill that reference, whichever runs first, and a later copy destroys
// itself. While active, the object listens for scene loads to update its scene names, and each
// frame it turns raw input into sound and a visual effect.
ARDENO_REGISTER_BEHAVIOUR(GameInstance);

void GameInstance::Describe(TypeBuilder<GameInstance>& t) {
    t.Field("PreviousScene", &GameInstance::PreviousScene);
    t.Field("CurrentScene", &GameInstance::CurrentScene);
    t.Field("SelectedCar", &GameInstance::SelectedCar);
    t.Field("exteriorCommand", &GameInstance::exteriorCommand);
    t.Field("UIAR", &GameInstance::UIAR);
    t.Field("UIShowroom", &GameInstance::UIShowroom);
    t.Field("CarManager", &GameInstance::CarManager);
    t.Field("_settings", &GameInstance::_settings);
    t.Field("UIVFXTap", &GameInstance::UIVFXTap);
    t.Field("_audioMgr", &GameInstance::_audioMgr);
}

GameInstance* GameInstance::Instance() {
    if (GameInstance* live = _instance.Get()) return live;
    World& world = World::Current();
    _instance = world.FindFirst<GameInstance>();
    // With no object in the world, one is made from the template; if that is missing too, the
    // caller gets null.
    if (!_instance) {
        if (SceneObject* prefab = Resources::LoadTemplate("Managers/GameInstance")) {
            SceneObject* copy = world.Instantiate(*prefab, Vector3::Zero(), Quaternion::Identity());
            _instance = copy->GetBehaviour<GameInstance>();
            Resources::ReleaseUnused();
        }
    }
    GameInstance* instance = _instance.Get();
    // An object found by the search may not have run OnCreate() yet, so it is marked here as well.
    if (instance) world.MarkSurvivesLoads(&instance->Object());
    return instance;
}

void SetFullUnlockInConfiguration() {
    SceneObject* prefab = Resources::LoadTemplate("Managers/GameInstance");
    GameInstance* game = prefab ? prefab->GetBehaviour<GameInstance>() : nullptr;
    if (Settings* settings = game ? game->GetSettings() : nullptr) settings->_isFullUnlocked = true;
}

AudioManager* GameInstance::AudioMgr() const {
    return _audioMgr.Get();
}

// If Instance() found this object first, the reference already points here and initialisation
// still runs; a second object leaves before it.
void GameInstance::OnCreate() {
    if (!_instance) {
        _instance = this;
        World::Current().MarkSurvivesLoads(&Object());
    } else if (_instance.Get() != this) {
        World::Current().Destroy(&Object());
        return;
    }
    OnInitialize();
}

void GameInstance::OnInitialize() {
    CurrentScene = SceneLoader::ActiveScene().name;
}

void GameInstance::OnActivated() {
    sceneLoadedSubscription_ =
        SceneLoader::Subscribe([self = Ref<GameInstance>(this)](const SceneInfo& scene) {
            if (GameInstance* g = self.Get()) g->OnLevelFinishedLoading(scene);
        });
}

void GameInstance::OnDeactivated() {
    SceneLoader::Unsubscribe(sceneLoadedSubscription_);
}

void GameInstance::OnLevelFinishedLoading(const SceneInfo&) {
    const std::string& now = SceneLoader::ActiveScene().name;
    // Going from Menu to AR gives previous Menu, current AR; returning to Menu leaves previous as
    // Menu, since it already equals the new scene.
    if (PreviousScene != now) PreviousScene = CurrentScene;
    CurrentScene = now;
}

void GameInstance::OnUpdate() {
    AudioManager* audio = AudioMgr();
    if (Input::EscapeDown()) {
        if (audio) audio->PlaySFXPressBack();
        return;
    }
    if (!Input::PointerDown()) return;
    EventSystem* events = EventSystem::Current();
    // A selected button gets no tap sound here, as handlers such as the menu's play their own; the
    // visual effect below runs either way.
    if (!events || !events->SelectedObject() || !events->SelectedHasButton())
        if (audio) audio->PlaySFXTap();
    if (::ardeno::UIVFXTap* tap = UIVFXTap.Get()) tap->Emit();
}

}  // namespace ardeno
