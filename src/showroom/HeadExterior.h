// The showroom scene's entry object: on the scene's first frame it reads the start command that
// the loading scene left in the app object and opens the catalogue, a car, or a car with the
// comparison flow. It reads the command and never resets it.
#pragma once

#include "app/UserInterface.h"

namespace ardeno {

class ShowroomUIHandler;
class UICatalogueHandler;
class ShowroomCarManager;

class HeadExterior : public UserInterface {
    ARDENO_BEHAVIOUR(HeadExterior, UserInterface)
public:
    Ref<ShowroomUIHandler> showroomUI;
    Ref<UICatalogueHandler> CatalogueUI;
    Ref<ShowroomCarManager> carManager;

    static void Describe(TypeBuilder<HeadExterior>& t);

protected:
    void OnFirstFrame() override;
};

}  // namespace ardeno
