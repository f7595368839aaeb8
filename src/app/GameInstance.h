// The app object: found or created on first use, it survives every scene load. It records the
// current and the previous scene, carries what one scene hands to the next (the chosen car and
// the showroom's start command), holds the configuration and the sound player, lets the screens
// of a scene find one another, and gives feedback for every tap and escape press.
#pragma once

#include <string>

#include "app/ExteriorSceneStartCommand.h"
#include "app/Settings.h"
#include "persistence/ArdenoCarModel.h"
#include "platform/asset_ref.h"
#include "platform/scene_loader.h"
#include "platform/scene_object.h"

namespace ardeno {

class ARUIHandler;
class ShowroomUIHandler;
class ShowroomCarManager;
class UIVFXTap;
class AudioManager;

class GameInstance : public Behaviour {
    ARDENO_BEHAVIOUR(GameInstance, Behaviour)
public:
    std::string PreviousScene;
    std::string CurrentScene;
    ArdenoCarModel SelectedCar = ArdenoCarModel::Tamo;
    ExteriorSceneStartCommand exteriorCommand = ExteriorSceneStartCommand::OpenCatalogue;
    Ref<ARUIHandler> UIAR;
    Ref<ShowroomUIHandler> UIShowroom;
    Ref<ShowroomCarManager> CarManager;
    AssetRef<Settings> _settings;
    Ref<::ardeno::UIVFXTap> UIVFXTap;
    Ref<AudioManager> _audioMgr;

    static void Describe(TypeBuilder<GameInstance>& t);

    // The single app object, created from the template "Managers/GameInstance" when none lives.
    static GameInstance* Instance();
    Settings* GetSettings() const { return _settings.Get(); }
    AudioManager* AudioMgr() const;

    void OnInitialize();
    void OnLevelFinishedLoading(const SceneInfo& scene);

protected:
    void OnCreate() override;
    void OnActivated() override;
    void OnDeactivated() override;
    void OnUpdate() override;

private:
    static inline Ref<GameInstance> _instance;
    int sceneLoadedSubscription_ = 0;
};

// Sets the full-unlock flag of the configuration that the app object's template refers to, as a
// scene author would: every car counts as unlocked in the showroom (--full-unlock, tests, benches).
// Call it before the first scene; nothing happens when the template or its configuration is missing.
void SetFullUnlockInConfiguration();

}  // namespace ardeno
