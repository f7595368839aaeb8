// Model uploads and the built-in shapes.
#include "platform/backends/gl/mesh_cache.h"

#include <cmath>

namespace ardeno::gl {

namespace {

// Per vertex: position, normal, texture coordinate, baked occlusion (1: open).
constexpr int kVertexFloats = 9;

// Copies one interleaved vertex list and its index list to the GPU and records their layout in a
// vertex array. The vertex array must be bound first, because it remembers the element buffer
// binding and the attribute pointers made after it; a draw then needs only the vao and indexCount.
GpuPrimitive Upload(const std::vector<float>& vertices, const std::vector<uint32_t>& indices) {
    GpuPrimitive p;
    glGenVertexArrays(1, &p.vao);
    glGenBuffers(1, &p.vbo);
    glGenBuffers(1, &p.ibo);
    glBindVertexArray(p.vao);
    glBindBuffer(GL_ARRAY_BUFFER, p.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(float)), vertices.data(),
                 GL_STATIC_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, p.ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(uint32_t)),
                 indices.data(), GL_STATIC_DRAW);
    // Nine floats make a stride of 36 bytes, with the attributes at byte offsets 0, 12, 24 and 32.
    // The shaders' attribute locations 0 to 3 have to follow this order.
    constexpr GLsizei stride = kVertexFloats * sizeof(float);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(3 * sizeof(float)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(6 * sizeof(float)));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 1, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(8 * sizeof(float)));
    // Unbound here so that a later element buffer binding cannot change this vertex array.
    glBindVertexArray(0);
    p.indexCount = static_cast<GLsizei>(indices.size());
    return p;
}

// Resets the struct to zero names, so releasing it a second time does nothing.
void Release(GpuPrimitive& p) {
    if (p.vao) glDeleteVertexArrays(1, &p.vao);
    if (p.vbo) glDeleteBuffers(1, &p.vbo);
    if (p.ibo) glDeleteBuffers(1, &p.ibo);
    p = {};
}

// The position count decides the vertex count. A shorter or empty attribute list is filled up with
// an upward normal, a zero texture coordinate and full openness.
GpuPrimitive UploadPrimitive(const MeshPrimitive& m) {
    const size_t n = m.positions.size();
    std::vector<float> v;
    v.reserve(n * kVertexFloats);
    for (size_t i = 0; i < n; ++i) {
        const Vector3 p = m.positions[i];
        const Vector3 nn = i < m.normals.size() ? m.normals[i] : Vector3{0, 1, 0};
        const Vector2 uv = i < m.uvs.size() ? m.uvs[i] : Vector2{};
        const float open = i < m.occlusion.size() ? m.occlusion[i] : 1.0f;
        v.insert(v.end(), {p.x, p.y, p.z, nn.x, nn.y, nn.z, uv.x, uv.y, open});
    }
    std::vector<uint32_t> indices;
    indices.reserve(m.indices.size());
    for (uint32_t i : m.indices)
        if (i < n) indices.push_back(i);  // an index past the vertices would read outside the buffer
    // Integer division cuts the count down to whole triangles: 8 indices become 6.
    indices.resize(indices.size() / 3 * 3);
    return Upload(v, indices);
}

}  // namespace

MeshCache::MeshCache() {
    // The floor: a unit square in the xz plane facing up (front faces counter-clockwise seen from above).
    plane_ = Upload({-0.5f, 0, -0.5f, 0, 1, 0, 0, 0, 1, 0.5f,  0, -0.5f, 0, 1, 0, 1, 0, 1,
                     0.5f,  0, 0.5f,  0, 1, 0, 1, 1, 1, -0.5f, 0, 0.5f,  0, 1, 0, 0, 1, 1},
                    {0, 2, 1, 0, 3, 2});
    // The backdrop: a unit sphere, seen from inside.
    constexpr int kRings = 24, kSegments = 48;
    std::vector<float> v;
    std::vector<uint32_t> indices;
    // Both loops include their end value, giving 25 x 49 = 1225 vertices. The last column repeats
    // the first one's positions with u = 1 instead of 0, so the texture does not run backwards
    // across the seam.
    for (int r = 0; r <= kRings; ++r) {
        const float phi = kPi * static_cast<float>(r) / kRings;
        for (int s = 0; s <= kSegments; ++s) {
            const float theta = 2.0f * kPi * static_cast<float>(s) / kSegments;
            const Vector3 p{std::sin(phi) * std::cos(theta), std::cos(phi), std::sin(phi) * std::sin(theta)};
            // The normal is the negated position, pointing at the centre from which the sphere is
            // seen.
            v.insert(v.end(), {p.x, p.y, p.z, -p.x, -p.y, -p.z, static_cast<float>(s) / kSegments,
                               static_cast<float>(r) / kRings, 1.0f});
        }
    }
    for (int r = 0; r < kRings; ++r)
        for (int s = 0; s < kSegments; ++s) {
            // b lies one ring below a: for r = 1, s = 0 they are 49 and 98. The order a, b, a + 1
            // is counter-clockwise seen from inside.
            const uint32_t a = static_cast<uint32_t>(r * (kSegments + 1) + s), b = a + kSegments + 1;
            indices.insert(indices.end(), {a, b, a + 1, a + 1, b, b + 1});
        }
    sphere_ = Upload(v, indices);
}

// Deletes GL objects, so the context must still be current.
MeshCache::~MeshCache() {
    for (auto& [key, entry] : entries_)
        for (auto& node : entry.gpu.nodes)
            for (GpuPrimitive& p : node) Release(p);
    Release(plane_);
    Release(sphere_);
}

// Finds the model by address, or uploads all its nodes. The model must not be null. The reference
// stays good while other models are added, but not past the removal of its own entry by Purge() or
// a later Get().
const GpuModel& MeshCache::Get(const std::shared_ptr<Model>& model) {
    auto it = entries_.find(model.get());
    if (it != entries_.end()) {
        // A new model can be allocated at a freed one's address. The weak pointer then no longer
        // locks to the same model, and the stale copy is released and uploaded anew.
        if (it->second.model.lock() == model) return it->second.gpu;
        for (auto& node : it->second.gpu.nodes)
            for (GpuPrimitive& p : node) Release(p);
        entries_.erase(it);
    }
    Entry entry{model, {}};
    for (size_t i = 0; i < model->Nodes().size(); ++i) {
        const ModelNode& node = model->Nodes()[i];
        std::vector<GpuPrimitive> primitives;
        for (const MeshPrimitive& p : node.primitives) primitives.push_back(UploadPrimitive(p));
        entry.gpu.nodes.push_back(std::move(primitives));
        const Bounds b = model->NodeBounds(i);
        entry.gpu.nodeBounds.push_back(b);
        // A node without valid bounds keeps its place in nodeBounds, so indices match the model's
        // nodes, but does not widen the total.
        if (b.Valid()) {
            entry.gpu.all.Add(b.min);
            entry.gpu.all.Add(b.max);
        }
    }
    return entries_.emplace(model.get(), std::move(entry)).first->second.gpu;
}

// Releases the copies of models that no longer exist. erase() returns the next entry, so the
// iterator is advanced only when nothing was removed.
void MeshCache::Purge() {
    for (auto it = entries_.begin(); it != entries_.end();) {
        if (it->second.model.expired()) {
            for (auto& node : it->second.gpu.nodes)
                for (GpuPrimitive& p : node) Release(p);
            it = entries_.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace ardeno::gl
