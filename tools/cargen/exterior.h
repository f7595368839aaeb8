// Builds a car's exterior model (body shell, glasshouse, wheels, lights, trim and, for two-tone
// cars, the two roof panels) from its spec, with the fixed part and material names the
// renderer binds to. Used by the generator's main; deterministic, no I/O.
#pragma once

#include "car_specs.h"
#include "model.h"

namespace ardeno::cargen {

Model BuildExterior(const CarSpec& spec);

}  // namespace ardeno::cargen
