// A car button of the compare-with picker: each time the picker shows it, it takes one of three
// looks (selectable; the turntable car, marked selected; locked) and is pressable only when
// selectable. A press places the second car and hides the showroom overlay.
#pragma once

#include "app/GameInstance.h"
#include "persistence/ArdenoCarModel.h"
#include "platform/ui_events.h"

namespace ardeno {

class UIButtonCompareWith : public Behaviour {
    ARDENO_BEHAVIOUR(UIButtonCompareWith, Behaviour)
public:
    Ref<GameInstance> _gameInstance;
    ArdenoCarModel _carModel = ArdenoCarModel::Tamo;
    Ref<Button> _btnSelect;
    Ref<SceneObject> _panelButtonActive;
    Ref<SceneObject> _panelButtonInactive;
    Ref<SceneObject> _panelButtonIsSelected;
    Ref<SceneObject> _panelButtonIsLocked;

    static void Describe(TypeBuilder<UIButtonCompareWith>& t);

    void Refresh();

protected:
    void OnCreate() override;
    void OnActivated() override;

private:
    void OnPressClick();
};

}  // namespace ardeno
