// GPU copies of models: one vertex array per primitive (position, normal, uv; 32-bit indices),
// uploaded on first use and kept while the model asset lives (Purge() drops released ones), and
// the renderer's own shapes for scene objects without a model: a unit floor plane and a unit
// sphere for the backdrop. Node bounds are kept too, for the floor's contact shadows.
#pragma once

#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/backends/gl/gl_api.h"
#include "platform/model.h"

namespace ardeno::gl {

struct GpuPrimitive {
    GLuint vao = 0, vbo = 0, ibo = 0;
    GLsizei indexCount = 0;
};

struct GpuModel {
    std::vector<std::vector<GpuPrimitive>> nodes;  // per model node, per primitive
    std::vector<Bounds> nodeBounds;                // model space
    Bounds all;
};

class MeshCache {
public:
    MeshCache();
    ~MeshCache();
    MeshCache(const MeshCache&) = delete;
    MeshCache& operator=(const MeshCache&) = delete;

    const GpuModel& Get(const std::shared_ptr<Model>& model);
    const GpuPrimitive& Plane() const { return plane_; }
    const GpuPrimitive& Sphere() const { return sphere_; }
    void Purge();

private:
    struct Entry {
        std::weak_ptr<Model> model;
        GpuModel gpu;
    };
    std::unordered_map<const Model*, Entry> entries_;
    GpuPrimitive plane_, sphere_;
};

}  // namespace ardeno::gl
