// The interior screen: it shows the cabin of the car that the showroom handed over (the last
// matching entry of its list wins) and leads back to the scene that came before, or to the main
// menu. It activates one cabin and never deactivates any; it never moves the camera.
#pragma once

#include <vector>

#include "app/UserInterface.h"
#include "persistence/ArdenoCarModel.h"
#include "platform/ui_events.h"

namespace ardeno {

class UIInteriorHandler : public UserInterface {
    ARDENO_BEHAVIOUR(UIInteriorHandler, UserInterface)
public:
    // One cabin of the scene and the car model it belongs to.
    struct CarInterior {
        ARDENO_RECORD(CarInterior)
    public:
        Ref<SceneObject> Interior;
        ArdenoCarModel CarModel = ArdenoCarModel::Tamo;
        static void Describe(TypeBuilder<CarInterior>& t) {
            t.Field("Interior", &CarInterior::Interior);
            t.Field("CarModel", &CarInterior::CarModel);
        }
    };

    Ref<Button> btnBack;
    std::vector<CarInterior> CarsInteriorList;

    static void Describe(TypeBuilder<UIInteriorHandler>& t);

    // The cabin of the last entry for the model; nullptr when no entry matches.
    SceneObject* GetSelectedCarInterior(ArdenoCarModel carModel) const;

protected:
    void OnCreate() override;
    void OnUpdate() override;

private:
    void Pressback();
};

}  // namespace ardeno
