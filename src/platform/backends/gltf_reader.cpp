// Reads glTF binary models with Debian's tinygltf and converts them to the engine's frame:
// glTF is right-handed (+y up, +z forward), the engine left-handed, so x is mirrored; the mirror
// alone turns the file's counter-clockwise front faces into the engine's clockwise ones, so the
// index order is kept as it is. The container's declared lengths are checked against the file
// before anything is parsed, every accessor against its buffer, a model never reads another file
// (a buffer or image named by URI is refused), and embedded images are not decoded. Materials give
// each primitive its metallic-roughness surface and clear coat. Vertex attributes may be quantised
// (KHR_mesh_quantization: integers, normalised or not, that the node's transform maps back). A
// model read on demand is parsed and checked whole at once, and converted when first used.
#include <tiny_gltf.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <optional>

#include "platform/model.h"

namespace ardeno {

namespace {

uint32_t LittleEndian(const uint8_t* p) {
    return uint32_t{p[0]} | uint32_t{p[1]} << 8 | uint32_t{p[2]} << 16 | uint32_t{p[3]} << 24;
}

// The binary container: a 12-byte header (magic, version 2, total length), then chunks of a
// length, a type and the data, the first one JSON. Nothing when sound, else the reason.
std::optional<std::string> ContainerFault(const std::vector<uint8_t>& bytes) {
    if (bytes.size() < 20 || std::memcmp(bytes.data(), "glTF", 4) != 0) return "not a glTF binary";
    if (LittleEndian(&bytes[4]) != 2) return "not a glTF 2 binary";
    const uint32_t length = LittleEndian(&bytes[8]);
    if (length > bytes.size())
        return "truncated model: the header declares " + std::to_string(length) + " bytes, the file holds " +
               std::to_string(bytes.size());
    if (length < 20) return "truncated model: the header declares no room for the JSON chunk";
    for (size_t at = 12; at < length;) {
        if (length - at < 8) return "truncated model: a chunk header runs past the declared length";
        const uint32_t size = LittleEndian(&bytes[at]);
        if (at == 12 && std::memcmp(&bytes[at + 4], "JSON", 4) != 0) return "the first chunk is not JSON";
        if (size > length - at - 8) return "truncated model: a chunk runs past the declared length";
        at += 8 + size;
    }
    return std::nullopt;
}

// Whether [offset, offset + length) lies within [0, limit), for sizes read from the file.
bool Fits(size_t offset, size_t length, size_t limit) {
    return offset <= limit && length <= limit - offset;
}

// No file is read besides the .glb: every other file "exists" so that the read is asked for and
// refused with the reason.
bool AnyFileExists(const std::string&, void*) {
    return true;
}
std::string SamePath(const std::string& path, void*) {
    return path;
}
bool ReadNoFile(std::vector<unsigned char>*, std::string* err, const std::string& path, void*) {
    if (err) *err += "a model refers to the file \"" + path + "\"; only self-contained .glb files are read\n";
    return false;
}
bool WriteNoFile(std::string*, const std::string&, const std::vector<unsigned char>&, void*) {
    return false;
}

// One component as a float: floats as stored; integers (the quantised forms of
// KHR_mesh_quantization) as their value, or mapped to [0, 1] / [-1, 1] when normalised.
float Component(const uint8_t* at, int type, bool normalized) {
    switch (type) {
        case TINYGLTF_COMPONENT_TYPE_FLOAT: {
            float f;
            std::memcpy(&f, at, 4);
            return f;
        }
        case TINYGLTF_COMPONENT_TYPE_BYTE: {
            const auto v = static_cast<int8_t>(*at);
            return normalized ? std::max(v / 127.0f, -1.0f) : v;
        }
        case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE:
            return normalized ? *at / 255.0f : *at;
        case TINYGLTF_COMPONENT_TYPE_SHORT: {
            int16_t v;
            std::memcpy(&v, at, 2);
            return normalized ? std::max(v / 32767.0f, -1.0f) : v;
        }
        default: {
            uint16_t v;
            std::memcpy(&v, at, 2);
            return normalized ? v / 65535.0f : v;
        }
    }
}

// An attribute of N components per vertex, float or quantised (8- or 16-bit integers): its vertex
// count once its accessor fits its buffer, and its values in *out unless out is null (a check).
template <typename T, int N>
std::optional<size_t> ReadFloats(const tinygltf::Model& m, int accessorIndex, std::vector<T>* out,
                                 std::string* error) {
    if (accessorIndex < 0 || accessorIndex >= static_cast<int>(m.accessors.size()))
        return *error = "bad accessor", std::nullopt;
    const tinygltf::Accessor& a = m.accessors[accessorIndex];
    const int type = a.componentType;
    const bool known = type == TINYGLTF_COMPONENT_TYPE_FLOAT || type == TINYGLTF_COMPONENT_TYPE_BYTE ||
                       type == TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE ||
                       type == TINYGLTF_COMPONENT_TYPE_SHORT ||
                       type == TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT;
    if (!known || tinygltf::GetNumComponentsInType(a.type) != N)
        return *error = "unsupported vertex attribute format", std::nullopt;
    if (a.bufferView < 0 || a.bufferView >= static_cast<int>(m.bufferViews.size()))
        return *error = "bad buffer view", std::nullopt;
    const tinygltf::BufferView& view = m.bufferViews[a.bufferView];
    if (view.buffer < 0 || view.buffer >= static_cast<int>(m.buffers.size()))
        return *error = "bad buffer", std::nullopt;
    const auto& data = m.buffers[view.buffer].data;
    const size_t size = static_cast<size_t>(tinygltf::GetComponentSizeInBytes(type));
    const size_t element = size * N;
    const size_t stride = view.byteStride ? view.byteStride : element;
    if (!Fits(view.byteOffset, view.byteLength, data.size()))
        return *error = "buffer view runs past its buffer", std::nullopt;
    // byteOffset + stride * (count - 1) + element <= byteLength, without a sum that could wrap.
    if (a.count > 0 && (a.byteOffset > view.byteLength || view.byteLength - a.byteOffset < element ||
                        (view.byteLength - a.byteOffset - element) / stride < a.count - 1))
        return *error = "accessor runs past its buffer", std::nullopt;
    if (!out) return a.count;
    const size_t start = view.byteOffset + a.byteOffset;
    out->resize(a.count);
    for (size_t i = 0; i < a.count; ++i) {
        float values[N];
        for (int c = 0; c < N; ++c)
            values[c] = Component(data.data() + start + stride * i + size * c, type, a.normalized);
        std::memcpy(&(*out)[i], values, sizeof(values));
    }
    return a.count;
}

// The largest of count little-endian indices of type T (a loop the compiler can vectorise).
template <typename T>
uint32_t Largest(const uint8_t* at, size_t count) {
    T largest = 0;
    for (size_t i = 0; i < count; ++i) {
        T v;
        std::memcpy(&v, at + sizeof(T) * i, sizeof(T));
        largest = v > largest ? v : largest;
    }
    return largest;
}

// The triangle list's indices, each below vertexCount: their count, and the indices in *out unless
// out is null (a check). No accessor: the vertices in order.
std::optional<size_t> ReadIndices(const tinygltf::Model& m, int accessorIndex, size_t vertexCount,
                                  std::vector<uint32_t>* out, std::string* error) {
    if (accessorIndex < 0) {
        if (out) {
            out->resize(vertexCount);
            for (size_t i = 0; i < vertexCount; ++i) (*out)[i] = static_cast<uint32_t>(i);
        }
        return vertexCount;
    }
    if (accessorIndex >= static_cast<int>(m.accessors.size()))
        return *error = "bad index accessor", std::nullopt;
    const tinygltf::Accessor& a = m.accessors[accessorIndex];
    if (a.bufferView < 0 || a.bufferView >= static_cast<int>(m.bufferViews.size()))
        return *error = "bad buffer view", std::nullopt;
    const tinygltf::BufferView& view = m.bufferViews[a.bufferView];
    if (view.buffer < 0 || view.buffer >= static_cast<int>(m.buffers.size()))
        return *error = "bad buffer", std::nullopt;
    const auto& data = m.buffers[view.buffer].data;
    const size_t size = tinygltf::GetComponentSizeInBytes(a.componentType);
    if (size != 1 && size != 2 && size != 4) return *error = "unsupported index format", std::nullopt;
    if (!Fits(view.byteOffset, view.byteLength, data.size()) || a.byteOffset > view.byteLength ||
        a.count > (view.byteLength - a.byteOffset) / size)
        return *error = "indices run past their buffer view", std::nullopt;
    const uint8_t* at = data.data() + view.byteOffset + a.byteOffset;
    const uint32_t largest = size == 1   ? Largest<uint8_t>(at, a.count)
                             : size == 2 ? Largest<uint16_t>(at, a.count)
                                         : Largest<uint32_t>(at, a.count);
    if (a.count > 0 && largest >= vertexCount) return *error = "index out of range", std::nullopt;
    if (!out) return a.count;
    out->resize(a.count);
    for (size_t i = 0; i < a.count; ++i) {
        uint32_t v = 0;
        std::memcpy(&v, at + size * i, size);
        (*out)[i] = v;
    }
    return a.count;
}

// The engine takes no picture from a model (its materials come from content): an embedded image
// is left undecoded, so that a model cannot make the image library allocate whatever size its
// header claims.
bool LeaveImageUndecoded(tinygltf::Image*, int, std::string*, std::string*, int, int, const unsigned char*,
                         int, void*) {
    return true;
}

// A factor of an extension's object: its number clamped to 0..1, or the fallback when absent.
float Factor(const tinygltf::Value& object, const char* name, float fallback) {
    if (!object.IsObject() || !object.Has(name)) return fallback;
    const tinygltf::Value& v = object.Get(name);
    if (!v.IsNumber()) return fallback;
    const double f = v.GetNumberAsDouble();
    return std::isfinite(f) ? std::clamp(static_cast<float>(f), 0.0f, 1.0f) : fallback;
}

void ReadClearcoat(const tinygltf::Material& mat, MeshPrimitive* prim) {
    const auto coat = mat.extensions.find("KHR_materials_clearcoat");
    if (coat == mat.extensions.end()) return;
    prim->clearcoat = Factor(coat->second, "clearcoatFactor", 0.0f);
    prim->clearcoatRoughness = Factor(coat->second, "clearcoatRoughnessFactor", 0.0f);
}

// One triangle primitive: checked, and read into *out unless out is null (a check).
bool ReadPrimitive(const tinygltf::Model& gltf, const tinygltf::Primitive& p, MeshPrimitive* out,
                   std::string* error) {
    auto pos = p.attributes.find("POSITION");
    if (pos == p.attributes.end()) return *error = "a primitive without positions", false;
    const auto positions = ReadFloats<Vector3, 3>(gltf, pos->second, out ? &out->positions : nullptr, error);
    if (!positions) return false;
    if (auto nrm = p.attributes.find("NORMAL"); nrm != p.attributes.end()) {
        const auto normals = ReadFloats<Vector3, 3>(gltf, nrm->second, out ? &out->normals : nullptr, error);
        if (!normals) return false;
        if (*normals != 0 && *normals != *positions) return *error = "normals do not match positions", false;
    }
    if (auto uv = p.attributes.find("TEXCOORD_0"); uv != p.attributes.end())
        if (!ReadFloats<Vector2, 2>(gltf, uv->second, out ? &out->uvs : nullptr, error)) return false;
    if (auto ao = p.attributes.find("_OCCLUSION"); ao != p.attributes.end()) {
        const auto occlusion = ReadFloats<float, 1>(gltf, ao->second, out ? &out->occlusion : nullptr, error);
        if (!occlusion) return false;
        if (*occlusion != 0 && *occlusion != *positions)
            return *error = "occlusion does not match positions", false;
    }
    const auto indices = ReadIndices(gltf, p.indices, *positions, out ? &out->indices : nullptr, error);
    if (!indices) return false;
    if (*indices % 3 != 0) return *error = "a triangle list of odd length", false;
    if (!out) return true;
    for (float& o : out->occlusion) o = std::isfinite(o) ? std::clamp(o, 0.0f, 1.0f) : 1.0f;
    for (Vector3& v : out->positions) v.x = -v.x;
    for (Vector3& v : out->normals) v.x = -v.x;
    if (p.material >= 0 && p.material < static_cast<int>(gltf.materials.size())) {
        const tinygltf::Material& mat = gltf.materials[p.material];
        out->materialName = mat.name;
        const auto& c = mat.pbrMetallicRoughness.baseColorFactor;
        if (c.size() == 4)
            out->baseColor = {static_cast<float>(c[0]), static_cast<float>(c[1]), static_cast<float>(c[2]),
                              static_cast<float>(c[3])};
        out->metallic = static_cast<float>(mat.pbrMetallicRoughness.metallicFactor);
        out->roughness = static_cast<float>(mat.pbrMetallicRoughness.roughnessFactor);
        ReadClearcoat(mat, out);
    }
    return true;
}

// The triangle primitives of the nodes' meshes, the ones the engine reads.
template <typename Visit>
bool ForEachPrimitive(const tinygltf::Model& gltf, Visit visit) {
    for (size_t i = 0; i < gltf.nodes.size(); ++i) {
        const int mesh = gltf.nodes[i].mesh;
        if (mesh < 0 || mesh >= static_cast<int>(gltf.meshes.size())) continue;
        for (const tinygltf::Primitive& p : gltf.meshes[mesh].primitives)
            if ((p.mode == TINYGLTF_MODE_TRIANGLES || p.mode == -1) && !visit(i, p)) return false;
    }
    return true;
}

// The file parsed and every primitive checked, its vertex data not yet converted.
std::shared_ptr<const tinygltf::Model> Parse(const std::vector<uint8_t>& bytes, std::string* error) {
    if (auto fault = ContainerFault(bytes)) return *error = *fault, nullptr;
    tinygltf::TinyGLTF loader;
    loader.SetFsCallbacks({AnyFileExists, SamePath, ReadNoFile, WriteNoFile, nullptr});
    loader.SetImageLoader(&LeaveImageUndecoded, nullptr);
    auto gltf = std::make_shared<tinygltf::Model>();
    std::string warning;
    if (!loader.LoadBinaryFromMemory(gltf.get(), error, &warning, bytes.data(),
                                     static_cast<unsigned>(bytes.size()))) {
        // The library's reasons end in newlines, some hold several: one line for the log.
        while (!error->empty() && error->back() == '\n') error->pop_back();
        std::replace(error->begin(), error->end(), '\n', ';');
        if (error->empty()) *error = "not a glTF binary";
        return nullptr;
    }
    if (!ForEachPrimitive(*gltf, [&](size_t, const tinygltf::Primitive& p) {
            return ReadPrimitive(*gltf, p, nullptr, error);
        }))
        return nullptr;
    return gltf;
}

// The nodes of a parsed and checked file, in the engine's frame.
std::vector<ModelNode> Convert(const tinygltf::Model& gltf) {
    std::vector<ModelNode> nodes(gltf.nodes.size());
    for (size_t i = 0; i < gltf.nodes.size(); ++i) {
        const tinygltf::Node& src = gltf.nodes[i];
        ModelNode& n = nodes[i];
        n.name = src.name;
        if (src.translation.size() == 3)
            n.translation = {-static_cast<float>(src.translation[0]), static_cast<float>(src.translation[1]),
                             static_cast<float>(src.translation[2])};
        if (src.rotation.size() == 4)
            n.rotation = {static_cast<float>(src.rotation[0]), -static_cast<float>(src.rotation[1]),
                          -static_cast<float>(src.rotation[2]), static_cast<float>(src.rotation[3])};
        if (src.scale.size() == 3)
            n.scale = {static_cast<float>(src.scale[0]), static_cast<float>(src.scale[1]),
                       static_cast<float>(src.scale[2])};
        for (int child : src.children)
            if (child >= 0 && child < static_cast<int>(nodes.size()))
                nodes[child].parent = static_cast<int>(i);
    }
    std::string unused;  // the primitives were checked by Parse
    ForEachPrimitive(gltf, [&](size_t node, const tinygltf::Primitive& p) {
        MeshPrimitive prim;
        ReadPrimitive(gltf, p, &prim, &unused);
        nodes[node].primitives.push_back(std::move(prim));
        return true;
    });
    return nodes;
}

}  // namespace

std::shared_ptr<Model> ReadGlb(const std::vector<uint8_t>& bytes, const std::string& name,
                               std::string* error) {
    auto gltf = Parse(bytes, error);
    return gltf ? std::make_shared<Model>(name, Convert(*gltf)) : nullptr;
}

std::shared_ptr<Model> ReadGlbOnDemand(const std::vector<uint8_t>& bytes, const std::string& name,
                                       std::string* error) {
    auto gltf = Parse(bytes, error);
    if (!gltf) return nullptr;
    return std::make_shared<Model>(name, [gltf] { return Convert(*gltf); });
}

}  // namespace ardeno
