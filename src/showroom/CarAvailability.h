// Whether a car may be chosen in the showroom: its persisted unlock flag, or, only when that is
// false, the configuration's full-unlock setting. Shared by the catalogue's and the compare-with
// picker's buttons; it reads and never writes the flags.
#pragma once

#include "persistence/ArdenoCarModel.h"

namespace ardeno {

class GameInstance;

// `game` gives the configuration; without it only the persisted flag counts.
bool IsCarAvailable(ArdenoCarModel model, const GameInstance* game);

}  // namespace ardeno
