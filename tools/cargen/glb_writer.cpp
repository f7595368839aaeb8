// GLB encoding: JSON chunk plus one BIN chunk holding positions and normals quantised to
// normalised int16 (KHR_mesh_quantization; each part node's translation and uniform scale map
// the part's box back to metres), the baked occlusion (float, as the attribute "_OCCLUSION") and
// uint16/uint32 indices, four-byte aligned; materials in glTF's metallic-roughness model, car
// paint with KHR_materials_clearcoat; see glb_writer.h.
#include "glb_writer.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>

namespace ardeno::cargen {

namespace {

// Six significant digits, so 0.123456789 becomes 0.123457. That is enough for material factors and
// marker positions; the values that dequantise vertices go through FloatNum.
std::string Num(double v) {
    char buf[32];
    std::snprintf(buf, sizeof(buf), "%.6g", v);
    return buf;
}

// Nine significant digits read back as the very same 32-bit float, so a node's translation and
// scale dequantise its positions exactly as the generator meant.
std::string FloatNum(float v) {
    char buf[32];
    std::snprintf(buf, sizeof(buf), "%.9g", double(v));
    return buf;
}

// Escapes the two printable characters that would end or alter a JSON string. Everything else,
// including UTF-8 bytes, is copied unchanged.
std::string Quote(const std::string& s) {
    std::string out = "\"";
    for (char c : s) {
        if (c == '"' || c == '\\') out += '\\';
        out += c;
    }
    return out + "\"";
}

// Collects the binary chunk together with the JSON for its buffer views and accessors. Each Add
// method aligns the data, appends its bytes, then adds one view and one accessor, and returns the
// accessor's index for use in a primitive. The offsets refer to data, so bytes may only be
// appended, never moved.
class BinBuilder {
public:
    std::vector<uint8_t> data;
    std::string views, accessors;
    int viewCount = 0, accessorCount = 0;

    // Normalised int16 triples, each padded to eight bytes (vertex attributes keep four-byte
    // alignment); `value` maps a vector to [-1, 1]. Bounds, when asked for, are the stored integers.
    int AddShort3(const std::vector<Vec3>& v, const std::function<Vec3(Vec3)>& value, bool withBounds) {
        // Has to come before the offset is taken, or the view would start on the padding left by
        // an earlier block, such as an odd number of 16-bit indices.
        Align();
        size_t offset = data.size();
        int lo[3] = {32767, 32767, 32767}, hi[3] = {-32767, -32767, -32767};
        for (const Vec3& p : v) {
            Vec3 u = value(p);
            // The fourth value is padding: it makes each vertex 8 bytes, matching the stride
            // passed to AddView.
            int16_t q[4] = {Quantise(u.x), Quantise(u.y), Quantise(u.z), 0};
            for (int i = 0; i < 3; ++i) {
                lo[i] = std::min(lo[i], int(q[i]));
                hi[i] = std::max(hi[i], int(q[i]));
            }
            Put(q, sizeof(q));
        }
        int view = AddView(offset, data.size() - offset, 34962, 8);
        std::string acc =
            "{\"bufferView\":" + std::to_string(view) +
            ",\"componentType\":5122,\"normalized\":true,\"count\":" + std::to_string(v.size()) +
            ",\"type\":\"VEC3\"";
        // glTF requires min and max on positions. Without vertices lo and hi would still hold
        // their reversed starting values, so they are left out.
        if (withBounds && !v.empty())
            acc += ",\"min\":[" + std::to_string(lo[0]) + "," + std::to_string(lo[1]) + "," +
                   std::to_string(lo[2]) + "],\"max\":[" + std::to_string(hi[0]) + "," +
                   std::to_string(hi[1]) + "," + std::to_string(hi[2]) + "]";
        return AddAccessor(acc + "}");
    }

    int AddScalars(const std::vector<float>& v) {
        Align();
        size_t offset = data.size();
        Put(v.data(), v.size() * sizeof(float));
        int view = AddView(offset, data.size() - offset, 34962);
        return AddAccessor("{\"bufferView\":" + std::to_string(view) + ",\"componentType\":5126,\"count\":" +
                           std::to_string(v.size()) + ",\"type\":\"SCALAR\"}");
    }

    int AddIndices(const std::vector<uint32_t>& idx, size_t vertexCount) {
        Align();
        size_t offset = data.size();
        // At 65535 vertices the highest index is 65534, so the 16-bit form never contains 65535,
        // which glTF reserves. One more vertex switches the whole list to 32 bits.
        bool small = vertexCount <= 65535;
        for (uint32_t i : idx) {
            if (small) {
                auto s = uint16_t(i);
                Put(&s, 2);
            } else {
                Put(&i, 4);
            }
        }
        int view = AddView(offset, data.size() - offset, 34963);
        return AddAccessor("{\"bufferView\":" + std::to_string(view) +
                           ",\"componentType\":" + (small ? "5123" : "5125") +
                           ",\"count\":" + std::to_string(idx.size()) + ",\"type\":\"SCALAR\"}");
    }

    void Align() {
        while (data.size() % 4) data.push_back(0);
    }

private:
    // Clamping first keeps the result within -32767 to 32767, the same on both sides, so -1, 0 and
    // 1 are stored exactly. For example 0.5 gives 16383.5, which rounds to 16384 and reads back as
    // about 0.500015.
    static int16_t Quantise(double u) { return int16_t(std::lround(std::clamp(u, -1.0, 1.0) * 32767)); }
    void Put(const void* p, size_t n) {
        auto b = static_cast<const uint8_t*>(p);
        data.insert(data.end(), b, b + n);
    }
    // A stride of 0 leaves byteStride out, which means tightly packed data. The count before the
    // increment is the new view's index, and AddAccessor numbers its entries the same way.
    int AddView(size_t offset, size_t length, int target, int stride = 0) {
        if (viewCount) views += ",";
        views += "{\"buffer\":0,\"byteOffset\":" + std::to_string(offset) +
                 ",\"byteLength\":" + std::to_string(length) +
                 (stride ? ",\"byteStride\":" + std::to_string(stride) : "") +
                 ",\"target\":" + std::to_string(target) + "}";
        return viewCount++;
    }
    int AddAccessor(const std::string& json) {
        if (accessorCount) accessors += ",";
        accessors += json;
        return accessorCount++;
    }
};

constexpr const char* kClearcoat = "KHR_materials_clearcoat";

// Optional properties are written only when they differ from glTF's defaults: no emission, opaque,
// no clear coat. An alpha below 1 turns on blending and also makes the material visible from both
// sides.
std::string MaterialJson(const Material& m) {
    std::string s = "{\"name\":" + Quote(m.name) + ",\"pbrMetallicRoughness\":{\"baseColorFactor\":[" +
                    Num(m.base.r) + "," + Num(m.base.g) + "," + Num(m.base.b) + "," + Num(m.alpha) +
                    "],\"metallicFactor\":" + Num(m.metallic) + ",\"roughnessFactor\":" + Num(m.roughness) +
                    "}";
    if (m.emissive.r > 0 || m.emissive.g > 0 || m.emissive.b > 0)
        s += ",\"emissiveFactor\":[" + Num(m.emissive.r) + "," + Num(m.emissive.g) + "," + Num(m.emissive.b) +
             "]";
    if (m.alpha < 1) s += ",\"alphaMode\":\"BLEND\",\"doubleSided\":true";
    if (m.clearcoat > 0)
        s += ",\"extensions\":{\"" + std::string(kClearcoat) + "\":{\"clearcoatFactor\":" + Num(m.clearcoat) +
             ",\"clearcoatRoughnessFactor\":" + Num(m.clearcoatRoughness) + "}}";
    return s + "}";
}

// Writes the lowest byte first, as GLB requires, whatever the host's byte order: 0x46546C67
// becomes 67 6C 54 46, the letters "glTF".
void PutU32(std::vector<uint8_t>& out, uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(uint8_t(v >> (8 * i)));
}

}  // namespace

// Builds the whole file in memory. Parts fill the binary chunk and the JSON lists side by side,
// markers add nodes only, and the JSON is put together last because it needs the final size of the
// binary data. Node 0 is the root, part i is mesh i and node i + 1, and markers follow the parts.
std::vector<uint8_t> EncodeGlb(const Model& model) {
    BinBuilder bin;
    std::string meshes, nodes, materials;
    for (size_t i = 0; i < model.materials.size(); ++i)
        materials += (i ? "," : "") + MaterialJson(model.materials[i]);
    // Primitives name their material, while glTF wants its index; the first match wins. An unknown
    // name gives -1, which is no valid index, so the model must list each material its primitives
    // use.
    auto materialIndex = [&](const std::string& name) {
        for (size_t i = 0; i < model.materials.size(); ++i)
            if (model.materials[i].name == name) return int(i);
        return -1;
    };

    std::string children;
    int nodeIndex = 1;
    for (size_t pi = 0; pi < model.parts.size(); ++pi) {
        const Part& part = model.parts[pi];
        // The part's box, as a centre and one half extent for all three axes (a uniform scale
        // keeps normals as they are); positions are stored relative to it.
        Vec3 lo{1e30, 1e30, 1e30}, hi{-1e30, -1e30, -1e30};
        for (const Primitive& prim : part.primitives)
            for (const Vec3& p : prim.mesh.positions) {
                lo = {std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z)};
                hi = {std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z)};
            }
        // Without any vertex lo stays above hi, and the part gets a centre at the origin.
        bool any = lo.x <= hi.x;
        Vec3 centre = any ? (lo + hi) * 0.5 : Vec3{};
        // Half the longest side, so the other axes use only part of the range. A box of 4.4 x 1.8
        // x 1.4 m gives 2.2: its ends reach 1 along the length but only 0.9 / 2.2 = 0.41 across.
        double extent = any ? std::max({hi.x - lo.x, hi.y - lo.y, hi.z - lo.z}) / 2 : 0;
        // Avoids a division by almost zero in toBox for an empty part or one shrunk to a point.
        if (extent < 1e-6) extent = 1;
        auto toBox = [&](Vec3 p) { return (p - centre) * (1 / extent); };
        auto asIs = [](Vec3 n) { return n; };
        std::string prims;
        for (const Primitive& prim : part.primitives) {
            // All primitives of a part use the same box, because the translation and scale that
            // undo it sit on their common node.
            int pos = bin.AddShort3(prim.mesh.positions, toBox, true);
            int nor = bin.AddShort3(prim.mesh.normals, asIs, false);
            int idx = bin.AddIndices(prim.mesh.indices, prim.mesh.positions.size());
            if (!prims.empty()) prims += ",";
            std::string occlusion;
            // Occlusion is written only with exactly one value per vertex, since glTF requires all
            // attributes of a primitive to have the same count.
            if (prim.mesh.occlusion.size() == prim.mesh.positions.size())
                occlusion = ",\"_OCCLUSION\":" + std::to_string(bin.AddScalars(prim.mesh.occlusion));
            prims += "{\"attributes\":{\"POSITION\":" + std::to_string(pos) +
                     ",\"NORMAL\":" + std::to_string(nor) + occlusion +
                     "},\"indices\":" + std::to_string(idx) +
                     ",\"material\":" + std::to_string(materialIndex(prim.material)) + "}";
        }
        meshes +=
            std::string(pi ? "," : "") + "{\"name\":" + Quote(part.name) + ",\"primitives\":[" + prims + "]}";
        nodes += ",{\"name\":" + Quote(part.name) + ",\"mesh\":" + std::to_string(pi) + ",\"translation\":[" +
                 FloatNum(float(centre.x)) + "," + FloatNum(float(centre.y)) + "," +
                 FloatNum(float(centre.z)) + "],\"scale\":[" + FloatNum(float(extent)) + "," +
                 FloatNum(float(extent)) + "," + FloatNum(float(extent)) + "]}";
        children += (children.empty() ? "" : ",") + std::to_string(nodeIndex++);
    }
    // Markers have no mesh, so they are read back as empty nodes; CheckInterior expects this of
    // "DriverEye".
    for (const Marker& mk : model.markers) {
        nodes += ",{\"name\":" + Quote(mk.name) + ",\"translation\":[" + Num(mk.position.x) + "," +
                 Num(mk.position.y) + "," + Num(mk.position.z) + "]}";
        children += (children.empty() ? "" : ",") + std::to_string(nodeIndex++);
    }
    // A chunk's length must be a multiple of four. This has to happen before the buffer's
    // byteLength is written into the JSON, so that it agrees with the chunk header.
    bin.Align();
    std::string root = "{\"name\":" + Quote(model.rootName) + ",\"children\":[" + children + "]";
    // Inserted as it stands, without quoting, so it must already be a valid JSON value.
    if (!model.extrasJson.empty()) root += ",\"extras\":" + model.extrasJson;
    root += "}";

    // The clear coat extension is declared only if some material uses it. It is listed as used but
    // not as required, so a reader without it can still show the paint; quantised positions are
    // required, as core glTF does not allow them.
    bool coated = false;
    for (const Material& m : model.materials) coated = coated || m.clearcoat > 0;
    std::string json =
        "{\"asset\":{\"version\":\"2.0\",\"generator\":\"ardeno-cargen\"},\"extensionsUsed\":[\"KHR_mesh_"
        "quantization\"" +
        (coated ? ",\"" + std::string(kClearcoat) + "\"" : std::string()) +
        "],\"extensionsRequired\":[\"KHR_mesh_quantization\"],"
        "\"scene\":0,"
        "\"scenes\":[{\"nodes\":[0]}],\"nodes\":[" +
        root + nodes + "],\"meshes\":[" + meshes + "],\"materials\":[" + materials + "],\"accessors\":[" +
        bin.accessors + "],\"bufferViews\":[" + bin.views +
        "],\"buffers\":[{\"byteLength\":" + std::to_string(bin.data.size()) + "}]}";
    while (json.size() % 4) json += ' ';

    std::vector<uint8_t> out;
    // A 12-byte file header plus 8 bytes of length and type before each chunk: 1000 bytes of JSON
    // and 2000 of binary data make 3028. Both chunks are already padded here, so the sum is the
    // real file size.
    uint32_t total = uint32_t(12 + 8 + json.size() + 8 + bin.data.size());
    PutU32(out, 0x46546C67);  // "glTF"
    PutU32(out, 2);
    PutU32(out, total);
    PutU32(out, uint32_t(json.size()));
    PutU32(out, 0x4E4F534A);  // "JSON"
    out.insert(out.end(), json.begin(), json.end());
    PutU32(out, uint32_t(bin.data.size()));
    PutU32(out, 0x004E4942);  // "BIN\0"
    out.insert(out.end(), bin.data.begin(), bin.data.end());
    return out;
}

// Encodes before opening the file, so an exception during encoding leaves an existing file
// untouched. Failures to open or write are returned as a message starting with the path, not
// thrown.
std::string WriteGlb(const Model& model, const std::string& path) {
    std::vector<uint8_t> bytes = EncodeGlb(model);
    std::ofstream f(path, std::ios::binary | std::ios::trunc);
    if (!f) return path + ": cannot open for writing";
    f.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    if (!f) return path + ": write failed";
    return "";
}

}  // namespace ardeno::cargen
