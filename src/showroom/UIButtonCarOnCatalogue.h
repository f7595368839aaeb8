// A car button of the showroom catalogue: each time the catalogue shows it, it takes the look of
// a selectable or of a locked car and is pressable only when the car is available.
#pragma once

#include "app/GameInstance.h"
#include "persistence/ArdenoCarModel.h"
#include "platform/ui_events.h"

namespace ardeno {

class UIButtonCarOnCatalogue : public Behaviour {
    ARDENO_BEHAVIOUR(UIButtonCarOnCatalogue, Behaviour)
public:
    Ref<GameInstance> _gameInstance;
    ArdenoCarModel _carModel = ArdenoCarModel::Tamo;
    Ref<Button> _btnSelect;
    Ref<SceneObject> _panelButtonActive;
    Ref<SceneObject> _panelButtonInactive;

    static void Describe(TypeBuilder<UIButtonCarOnCatalogue>& t);

protected:
    void OnCreate() override;
    void OnActivated() override;
};

}  // namespace ardeno
