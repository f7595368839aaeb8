// In-memory scene handed from the builders to the GLB writer and the previewer: named parts
// (one node and one mesh each, one primitive per material), named materials, empty marker
// nodes and the root node's extras. No geometry code and no file format here.
#pragma once

#include <string>
#include <vector>

#include "car_specs.h"
#include "mesh.h"

namespace ardeno::cargen {

struct Material {
    std::string name;
    Colour base;
    double alpha = 1.0;  // < 1 is written as a blended material
    double metallic = 0.0;
    double roughness = 0.5;
    Colour emissive;
    // A clear coat over the surface (written as KHR_materials_clearcoat when > 0): car paint.
    double clearcoat = 0.0;
    double clearcoatRoughness = 0.0;
};

struct Primitive {
    std::string material;
    Mesh mesh;
};

struct Part {
    std::string name;
    std::vector<Primitive> primitives;
};

struct Marker {
    std::string name;
    Vec3 position;
};

struct Model {
    std::string rootName;
    std::string extrasJson;  // JSON object written as the root node's extras
    std::vector<Material> materials;
    std::vector<Part> parts;
    std::vector<Marker> markers;

    const Material* FindMaterial(const std::string& name) const {
        for (const Material& m : materials)
            if (m.name == name) return &m;
        return nullptr;
    }
    size_t TriangleCount() const {
        size_t n = 0;
        for (const Part& p : parts)
            for (const Primitive& prim : p.primitives) n += prim.mesh.TriangleCount();
        return n;
    }
};

}  // namespace ardeno::cargen
