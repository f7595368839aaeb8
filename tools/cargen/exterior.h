// Builds a car's exterior model (body shell, glasshouse, wheels, lights, trim and, for two-tone
// cars, the two roof panels) from its spec, with the fixed part and material names the
// renderer binds to. Used by the generator's main; deterministic, no I/O.
#pragma once

#include "car_specs.h"
#include "model.h"

namespace ardeno::cargen {

// How finely the exterior is built: the showroom's full level of detail, or the lighter one the
// AR view and the comparison draw (the same parts and materials, about a third of the triangles).
enum class Detail { Full, Light };

Model BuildExterior(const CarSpec& spec, Detail detail = Detail::Full);

}  // namespace ardeno::cargen
