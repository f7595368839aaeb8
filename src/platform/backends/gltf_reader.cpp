// Reads glTF binary models with Debian's tinygltf and converts them to the engine's frame:
// glTF is right-handed (+y up, +z forward), the engine left-handed, so x is mirrored; the mirror
// alone turns the file's counter-clockwise front faces into the engine's clockwise ones, so the
// index order is kept as it is. Every accessor is checked against its buffer.
#include <tiny_gltf.h>

#include "platform/model.h"

namespace ardeno {

namespace {

// Converts a binary glTF held in memory into a Model made of a flat list of nodes, each with its
// own triangle primitives. ReadGlb parses the bytes, then for each node fills in the transform,
// links the children and reads the mesh through ReadFloats and ReadIndices. Positions are read
// first because their count is the limit for the indices and the expected number of normals. A
// failed read of a primitive abandons the whole model and returns null.
template <typename T, int N>
bool ReadFloats(const tinygltf::Model& m, int accessorIndex, std::vector<T>* out, std::string* error) {
    if (accessorIndex < 0 || accessorIndex >= static_cast<int>(m.accessors.size())) return false;
    const tinygltf::Accessor& a = m.accessors[accessorIndex];
    // Each element is copied as raw bytes, so T must consist of exactly N floats, such as Vector3
    // with N = 3.
    if (a.componentType != TINYGLTF_COMPONENT_TYPE_FLOAT || tinygltf::GetNumComponentsInType(a.type) != N) {
        *error = "unsupported vertex attribute format";
        return false;
    }
    if (a.bufferView < 0 || a.bufferView >= static_cast<int>(m.bufferViews.size()))
        return *error = "bad buffer view", false;
    const tinygltf::BufferView& view = m.bufferViews[a.bufferView];
    if (view.buffer < 0 || view.buffer >= static_cast<int>(m.buffers.size()))
        return *error = "bad buffer", false;
    const auto& data = m.buffers[view.buffer].data;
    // A stride of 0 means the elements are packed with no gap; otherwise attributes may be
    // interleaved in one view.
    const size_t stride = view.byteStride ? view.byteStride : sizeof(float) * N;
    const size_t start = view.byteOffset + a.byteOffset;
    // The last element needs only its own floats, not a full stride: 10 elements of 3 floats at
    // stride 24 take 24 * 9 + 12 = 228 bytes. The range must fit both the buffer and the view. A
    // count of 0 is let through first, since count - 1 would wrap around.
    if (a.count > 0 &&
        (start + stride * (a.count - 1) + sizeof(float) * N > data.size() ||
         start + stride * (a.count - 1) + sizeof(float) * N > view.byteOffset + view.byteLength))
        return *error = "accessor runs past its buffer", false;
    out->resize(a.count);
    for (size_t i = 0; i < a.count; ++i)
        std::memcpy(&(*out)[i], data.data() + start + stride * i, sizeof(float) * N);
    return true;
}

bool ReadIndices(const tinygltf::Model& m, int accessorIndex, size_t vertexCount, std::vector<uint32_t>* out,
                 std::string* error) {
    // A primitive without indices uses its vertices in order, so the list becomes 0, 1, 2 and so
    // on.
    if (accessorIndex < 0) {
        out->resize(vertexCount);
        for (size_t i = 0; i < vertexCount; ++i) (*out)[i] = static_cast<uint32_t>(i);
        return true;
    }
    if (accessorIndex >= static_cast<int>(m.accessors.size())) return *error = "bad index accessor", false;
    const tinygltf::Accessor& a = m.accessors[accessorIndex];
    if (a.bufferView < 0 || a.bufferView >= static_cast<int>(m.bufferViews.size()))
        return *error = "bad buffer view", false;
    const tinygltf::BufferView& view = m.bufferViews[a.bufferView];
    if (view.buffer < 0 || view.buffer >= static_cast<int>(m.buffers.size()))
        return *error = "bad buffer", false;
    const auto& data = m.buffers[view.buffer].data;
    const size_t size = tinygltf::GetComponentSizeInBytes(a.componentType);
    if (size != 1 && size != 2 && size != 4) return *error = "unsupported index format", false;
    const size_t start = view.byteOffset + a.byteOffset;
    if (start + size * a.count > data.size()) return *error = "indices run past their buffer", false;
    out->resize(a.count);
    for (size_t i = 0; i < a.count; ++i) {
        // Starts from zero because an index of 1 or 2 bytes fills only part of v. On a
        // little-endian machine these are the low bytes, so the bytes 5 and 1 read as 5 + 256 =
        // 261.
        uint32_t v = 0;
        std::memcpy(&v, data.data() + start + size * i, size);
        // Checked for each index, so later code can use it to look up a position without going
        // past the array.
        if (v >= vertexCount) return *error = "index out of range", false;
        (*out)[i] = v;
    }
    return true;
}

}  // namespace

// The caller passes a non-null error string that starts out empty, because the tests for an empty
// string decide whether a general message is filled in. Loader warnings are dropped.
std::shared_ptr<Model> ReadGlb(const std::vector<uint8_t>& bytes, const std::string& name,
                               std::string* error) {
    tinygltf::TinyGLTF loader;
    tinygltf::Model gltf;
    std::string warning;
    if (!loader.LoadBinaryFromMemory(&gltf, error, &warning, bytes.data(),
                                     static_cast<unsigned>(bytes.size()))) {
        if (error->empty()) *error = "not a glTF binary";
        return nullptr;
    }
    // Created at full size up front: a child may come before or after its parent in the file, and
    // the reference n must stay valid while other nodes are written.
    std::vector<ModelNode> nodes(gltf.nodes.size());
    for (size_t i = 0; i < gltf.nodes.size(); ++i) {
        const tinygltf::Node& src = gltf.nodes[i];
        ModelNode& n = nodes[i];
        n.name = src.name;
        if (src.translation.size() == 3)
            n.translation = {-static_cast<float>(src.translation[0]), static_cast<float>(src.translation[1]),
                             static_cast<float>(src.translation[2])};
        // Mirroring x keeps the x and w parts of a quaternion and negates y and z. A quarter turn
        // about y, (0, 0.707, 0, 0.707), becomes (0, -0.707, 0, 0.707), so it turns the opposite
        // way, as its mirror image should.
        if (src.rotation.size() == 4)
            n.rotation = {static_cast<float>(src.rotation[0]), -static_cast<float>(src.rotation[1]),
                          -static_cast<float>(src.rotation[2]), static_cast<float>(src.rotation[3])};
        // Scale along the axes is the same after mirroring, so no sign changes.
        if (src.scale.size() == 3)
            n.scale = {static_cast<float>(src.scale[0]), static_cast<float>(src.scale[1]),
                       static_cast<float>(src.scale[2])};
        // The file lists children while the model stores parents, so the link is turned round
        // here. It must happen before the mesh check below, which skips the rest for nodes that
        // only group others.
        for (int child : src.children)
            if (child >= 0 && child < static_cast<int>(nodes.size()))
                nodes[child].parent = static_cast<int>(i);
        if (src.mesh < 0 || src.mesh >= static_cast<int>(gltf.meshes.size())) continue;
        // A mesh used by several nodes is read again for each one, so every node owns its copy of
        // the vertices.
        for (const tinygltf::Primitive& p : gltf.meshes[src.mesh].primitives) {
            // A mode of -1 is treated as triangles; points, lines, strips and fans are skipped
            // without an error.
            if (p.mode != TINYGLTF_MODE_TRIANGLES && p.mode != -1) continue;
            MeshPrimitive prim;
            auto pos = p.attributes.find("POSITION");
            if (pos == p.attributes.end() ||
                !ReadFloats<Vector3, 3>(gltf, pos->second, &prim.positions, error)) {
                // Keeps the more exact message if ReadFloats has set one.
                if (error->empty()) *error = "a primitive without positions";
                return nullptr;
            }
            if (auto nrm = p.attributes.find("NORMAL"); nrm != p.attributes.end())
                if (!ReadFloats<Vector3, 3>(gltf, nrm->second, &prim.normals, error)) return nullptr;
            if (auto uv = p.attributes.find("TEXCOORD_0"); uv != p.attributes.end())
                if (!ReadFloats<Vector2, 2>(gltf, uv->second, &prim.uvs, error)) return nullptr;
            if (!ReadIndices(gltf, p.indices, prim.positions.size(), &prim.indices, error)) return nullptr;
            // Three indices make one triangle, so a count of 7, for example, is refused.
            if (prim.indices.size() % 3 != 0) return *error = "a triangle list of odd length", nullptr;
            if (!prim.normals.empty() && prim.normals.size() != prim.positions.size())
                return *error = "normals do not match positions", nullptr;
            // Normals are mirrored along with the positions, or the lighting would no longer fit
            // the surface.
            for (Vector3& v : prim.positions) v.x = -v.x;
            for (Vector3& v : prim.normals) v.x = -v.x;
            // Without a valid material index the primitive keeps the default values of
            // MeshPrimitive.
            if (p.material >= 0 && p.material < static_cast<int>(gltf.materials.size())) {
                const tinygltf::Material& mat = gltf.materials[p.material];
                prim.materialName = mat.name;
                const auto& c = mat.pbrMetallicRoughness.baseColorFactor;
                if (c.size() == 4)
                    prim.baseColor = {static_cast<float>(c[0]), static_cast<float>(c[1]),
                                      static_cast<float>(c[2]), static_cast<float>(c[3])};
                prim.metallic = static_cast<float>(mat.pbrMetallicRoughness.metallicFactor);
                prim.roughness = static_cast<float>(mat.pbrMetallicRoughness.roughnessFactor);
            }
            n.primitives.push_back(std::move(prim));
        }
    }
    return std::make_shared<Model>(name, std::move(nodes));
}

}  // namespace ardeno
