// Validation of written GLB files: re-reads each file with the glTF loader and verifies the
// naming contract (nodes, materials), index bounds, finite positions, unit normals, file size,
// that the extent matches the car's published dimensions and the triangle budget of its level of
// detail; measures how far the painted body turns between smooth-shaded faces (at most 20 degrees
// at the full level; creases, marked by split normals, are not measured). Used by
// `ardeno-cargen --check`.
#pragma once

#include <string>
#include <vector>

#include "car_specs.h"
#include "exterior.h"

namespace ardeno::cargen {

struct CheckReport {
    std::vector<std::string> errors;  // "file: message"
    size_t bytes = 0;
    size_t triangles = 0;
    double maxSmoothTurn = 0;  // degrees, largest turn between smooth-shaded body faces
    std::string smoothTurnAt;  // where ("x, y, z")
};

CheckReport CheckExterior(const std::string& path, const CarSpec& spec, Detail detail);
CheckReport CheckInterior(const std::string& path, const CarSpec& spec);

}  // namespace ardeno::cargen
