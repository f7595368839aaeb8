// Ambient occlusion baked per vertex: how much of the sky above each vertex's surface the model's
// own geometry hides within a short reach (wheel wells, under the body, the cabin's corners).
// Used by the generator's main before writing; stored with each mesh, written as an attribute.
#pragma once

#include "model.h"

namespace ardeno::cargen {

// Fills `occlusion` of every part's meshes (1 open, towards 0 hidden). Glass neither casts nor
// receives. Deterministic: fixed ray directions, no randomness.
void BakeOcclusion(Model& model);

}  // namespace ardeno::cargen
