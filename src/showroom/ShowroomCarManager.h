// The showroom's car manager, on the turntable object: looks a car model up in the table of car
// templates, places a copy at the turntable's spawn point and hands it to the showroom screen,
// places a second car for a comparison, and turns the turntable while nothing else moves the
// view. It owns the cars it places; it never writes the scene author's fields.
#pragma once

#include <vector>

#include "app/GameInstance.h"
#include "cars/TheCar.h"
#include "persistence/ArdenoCarModel.h"
#include "platform/scene_object.h"

namespace ardeno {

class ShowroomUIHandler;
class UICompare;

// The table of car templates, set by the scene author. A template is found by the model in its
// own TheCar, not by the field it sits in.
struct Showroom {
    ARDENO_RECORD(Showroom)
public:
    Ref<TheCar> ArdenoTamoRS;
    Ref<TheCar> ArdenoLunet;
    Ref<TheCar> ArdenoDorviPrestige;
    Ref<TheCar> ArdenoKesta;
    Ref<TheCar> ArdenoRimbaPrestige;
    Ref<TheCar> ArdenoOrla;
    Ref<TheCar> ArdenoOrlaHatchback;
    Ref<TheCar> ArdenoMarlo;
    Ref<TheCar> ArdenoMarloR;
    Ref<TheCar> ArdenoPavena;
    Ref<TheCar> ArdenoGaldra;

    static void Describe(TypeBuilder<Showroom>& t);

    // The eleven fields in declaration order, empty ones included; a new list on every call.
    std::vector<Ref<TheCar>> ArdenoCarList() const;
    // The first live template of that model in list order, or nullptr.
    TheCar* ChooseCar(ArdenoCarModel carModel) const;
};

class ShowroomCarManager : public Behaviour {
    ARDENO_BEHAVIOUR(ShowroomCarManager, Behaviour)
public:
    Ref<GameInstance> _gameInstance;
    Ref<TheCar> ChoosenCar;
    Ref<TheCar> SecondCar;
    Showroom showroom;
    Ref<ShowroomUIHandler> ShowroomUI;
    Ref<UICompare> CompareUI;
    Ref<SceneObject> SpawnPos;
    Ref<SceneObject> SpawnPos2;
    float RotationSpeed = 20.0f;

    static void Describe(TypeBuilder<ShowroomCarManager>& t);

    // Replaces the car on the turntable and shows the showroom screen for it.
    void InitializeCar(ArdenoCarModel carModel);
    // Places or replaces the comparison car and opens the comparison screen.
    void InitializeSecondCar(ArdenoCarModel carModel);

protected:
    void OnCreate() override;
    void OnUpdate() override;

private:
    // A copy of the model's template under the spawn point, or nullptr (with one error line).
    TheCar* Spawn(ArdenoCarModel carModel, const Ref<SceneObject>& spawnPoint);
};

}  // namespace ardeno
