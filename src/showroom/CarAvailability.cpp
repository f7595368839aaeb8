// The availability rule of a car button.
#include "showroom/CarAvailability.h"

#include "app/GameInstance.h"
#include "persistence/GameDataUtility.h"

namespace ardeno {

// A set persisted flag answers at once, even without a game; a null or false flag falls through to
// the settings, where anything missing means locked.
bool IsCarAvailable(ArdenoCarModel model, const GameInstance* game) {
    GameDataUtility::BooleanData* flag = GameDataUtility::GetCarUnlockedStatus(model);
    if (flag && flag->Value()) return true;
    const Settings* settings = game ? game->GetSettings() : nullptr;
    return settings && settings->IsFullUnlocked();
}

}  // namespace ardeno
