// The showroom's catalogue panel: a top bar with a back button over a horizontally scrolling row
// of car buttons. A chosen car goes on the turntable (or, in second-car mode, becomes the
// comparison car); back leaves the showroom for the main menu.
#pragma once

#include <vector>

#include "app/UserInterface.h"
#include "persistence/ArdenoCarModel.h"
#include "platform/ui_events.h"
#include "platform/ui_scroll.h"

namespace ardeno {

class ShowroomCarManager;
class ShowroomUIHandler;

// One car button of the catalogue and the model it chooses.
struct CatalogueButtonList {
    ARDENO_RECORD(CatalogueButtonList)
public:
    Ref<Button> CarButton;
    ArdenoCarModel CarModel = ArdenoCarModel::Tamo;
    static void Describe(TypeBuilder<CatalogueButtonList>& t) {
        t.Field("CarButton", &CatalogueButtonList::CarButton);
        t.Field("CarModel", &CatalogueButtonList::CarModel);
    }
};

class UICatalogueHandler : public UserInterface {
    ARDENO_BEHAVIOUR(UICatalogueHandler, UserInterface)
public:
    Ref<ShowroomCarManager> carManager;
    Ref<ShowroomUIHandler> showroomHandler;
    Ref<SceneObject> PanelTop;
    Ref<SceneObject> PanelCatalogue;
    Ref<Button> btnBack;
    Ref<ScrollRect> _scrollrectCatalogue;
    std::vector<CatalogueButtonList> BtnCarList;
    bool OnSelectSecondCar = false;

    static void Describe(TypeBuilder<UICatalogueHandler>& t);

    void OpenPanel(bool IsActive);
    void OpenOnlyCataloguePanel();

protected:
    void OnCreate() override;
    void OnFirstFrame() override;
    void OnUpdate() override;

private:
    void ChooseCar(ArdenoCarModel CarModel);
    void Pressback();
};

}  // namespace ardeno
