// The start dispatch of the showroom scene.
#include "showroom/HeadExterior.h"

#include "showroom/ShowroomCarManager.h"
#include "showroom/ShowroomUIHandler.h"
#include "showroom/UICatalogueHandler.h"

namespace ardeno {

// Turns the app object's start command into calls on the catalogue, the car manager and the
// overlay. It must run after ShowroomUIHandler::OnCreate, which hides the overlay and would
// otherwise undo the opening.
ARDENO_REGISTER_BEHAVIOUR(HeadExterior);

void HeadExterior::Describe(TypeBuilder<HeadExterior>& t) {
    t.Field("showroomUI", &HeadExterior::showroomUI);
    t.Field("CatalogueUI", &HeadExterior::CatalogueUI);
    t.Field("carManager", &HeadExterior::carManager);
}

void HeadExterior::OnFirstFrame() {
    const ::ardeno::GameInstance* game = _gameInstance.Get();
    if (!game) return;
    UICatalogueHandler* catalogue = CatalogueUI.Get();
    ShowroomCarManager* manager = carManager.Get();
    switch (game->exteriorCommand) {
        case ExteriorSceneStartCommand::OpenCatalogue:
            if (catalogue) catalogue->OpenPanel(true);
            break;
        case ExteriorSceneStartCommand::OpenCarExterior:
            // The catalogue closes before the car is placed because InitializeCar reopens it when
            // no car can be spawned; closing it afterwards would hide that fallback.
            if (catalogue) catalogue->OpenPanel(false);
            if (manager) manager->InitializeCar(game->SelectedCar);
            break;
        case ExteriorSceneStartCommand::OpenCatalogueCompare:
            if (catalogue) catalogue->OpenPanel(false);
            if (manager) manager->InitializeCar(game->SelectedCar);
            // Comes after InitializeCar, which has by then selected the car and activated the
            // overlay.
            if (ShowroomUIHandler* ui = showroomUI.Get()) ui->OpenCompare();
            break;
    }
}

}  // namespace ardeno
