// Validation of written GLB files: re-reads each file with the glTF loader and verifies the
// naming contract (nodes, materials), index bounds, finite positions, unit normals, file size
// and that the extent matches the car's published dimensions. Used by `ardeno-cargen --check`.
#pragma once

#include <string>
#include <vector>

#include "car_specs.h"

namespace ardeno::cargen {

struct CheckReport {
    std::vector<std::string> errors;  // "file: message"
    size_t bytes = 0;
    size_t triangles = 0;
};

CheckReport CheckExterior(const std::string& path, const CarSpec& spec);
CheckReport CheckInterior(const std::string& path, const CarSpec& spec);

}  // namespace ardeno::cargen
