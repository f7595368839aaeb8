// Builds a car's cabin model (dashboard, wheel, seats, door panels, floor, headliner, pillars,
// inside glass, console) and the DriverEye marker from its spec. The cabin is closed around
// the eye: only the windows look out. Used by the generator's main; deterministic, no I/O.
#pragma once

#include "car_specs.h"
#include "model.h"

namespace ardeno::cargen {

Model BuildInterior(const CarSpec& spec);

}  // namespace ardeno::cargen
