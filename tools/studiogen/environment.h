// The studio's light as an environment map for the cars' image-based lighting: the room seen from
// the car (floor, turntable, the curved backdrop, the ceiling, an overhead soft box and four
// upright ones) is traced per direction, then prefiltered offline for each roughness level (GGX,
// importance sampled) and integrated for its diffuse irradiance. Deterministic: same binary, same
// bytes. Used by ardeno-studiogen's --environment mode.
#pragma once

#include <string>

namespace ardeno::studio {

// Writes the environment picture (RGBE PNG, see platform/environment_map.h) with faces of
// faceSize texels; an empty string on success, else the error message.
std::string WriteEnvironment(const std::string& path, int faceSize);

}  // namespace ardeno::studio
