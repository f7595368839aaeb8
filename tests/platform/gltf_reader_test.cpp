// Tests of the glTF binary reader: a small model read into the engine's frame (with its baked
// occlusion and its material's surface and clear coat), and files whose declared lengths, counts or offsets
// do not fit the bytes at hand, or that name other files, refused with a one-line reason — by the reader
// and, alike, by the check that a model passes when it is read as content (which decodes it on first use).
// Fixtures are built in memory here.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/model.h"

namespace ardeno {
namespace {

using Bytes = std::vector<uint8_t>;

void PutU32(Bytes& out, uint32_t v) {
    for (int shift = 0; shift < 32; shift += 8) out.push_back(static_cast<uint8_t>(v >> shift));
}

struct GlbSpec {
    const char* count = "3";               // of the position accessor
    const char* viewOffset = "0";          // of its buffer view
    const char* bufferExtra = "";          // more members of the buffer ("uri")
    int binLengthExcess = 0;               // added to the BIN chunk's declared length
    int totalLengthExcess = 0;             // added to the header's declared length
    const char* occlusionCount = nullptr;  // adds a baked "_OCCLUSION" accessor of this count
    const char* material = nullptr;        // the triangle's one material, as JSON
};

// One triangle: a node with a mesh whose positions are three floats each, in the BIN chunk.
// With an occlusion count, three more floats (1, 0.25 and an out-of-range -3) follow as "_OCCLUSION".
Bytes MakeGlb(const GlbSpec& spec) {
    const bool occlusion = spec.occlusionCount != nullptr;
    const std::string binLength = occlusion ? "48" : "36";
    std::string json =
        R"({"asset":{"version":"2.0"},"nodes":[{"name":"Tri","mesh":0}],)"
        R"("meshes":[{"primitives":[{"attributes":{"POSITION":0)" +
        std::string(occlusion ? R"(,"_OCCLUSION":1)" : "") + "}" +
        std::string(spec.material ? R"(,"material":0)" : "") + R"(}]}],)" +
        (spec.material ? R"("materials":[)" + std::string(spec.material) + "]," : std::string()) +
        R"("accessors":[{"bufferView":0,"componentType":5126,"type":"VEC3","count":)" +
        std::string(spec.count) + "}" +
        (occlusion ? std::string(R"(,{"bufferView":1,"componentType":5126,"type":"SCALAR","count":)") +
                         spec.occlusionCount + "}"
                   : "") +
        R"(],"bufferViews":[{"buffer":0,"byteOffset":)" + spec.viewOffset + R"(,"byteLength":36})" +
        (occlusion ? R"(,{"buffer":0,"byteOffset":36,"byteLength":12})" : "") +
        R"(],"buffers":[{"byteLength":)" + binLength + spec.bufferExtra + "}]}";
    while (json.size() % 4 != 0) json += ' ';
    std::vector<float> floats = {0, 0, 0, 1, 0, 0, 0, 1, 0};
    if (occlusion) floats.insert(floats.end(), {1.0f, 0.25f, -3.0f});
    const size_t binBytes = floats.size() * sizeof(float);
    Bytes glb = {'g', 'l', 'T', 'F'};
    PutU32(glb, 2);
    PutU32(glb, static_cast<uint32_t>(12 + 8 + json.size() + 8 + binBytes + spec.totalLengthExcess));
    PutU32(glb, static_cast<uint32_t>(json.size()));
    glb.insert(glb.end(), {'J', 'S', 'O', 'N'});
    glb.insert(glb.end(), json.begin(), json.end());
    PutU32(glb, static_cast<uint32_t>(binBytes + spec.binLengthExcess));
    glb.insert(glb.end(), {'B', 'I', 'N', 0});
    const auto* raw = reinterpret_cast<const uint8_t*>(floats.data());
    glb.insert(glb.end(), raw, raw + binBytes);
    return glb;
}

TEST(GltfReaderTest, ReadsATriangleMirroredIntoTheEngineFrame) {
    std::string error;
    const auto model = ReadGlb(MakeGlb({}), "Tri", &error);
    ASSERT_TRUE(model) << error;
    ASSERT_NE(model->FindNode("Tri"), nullptr);
    const MeshPrimitive& primitive = model->FindNode("Tri")->primitives.at(0);
    ASSERT_EQ(primitive.positions.size(), 3u);
    EXPECT_EQ(primitive.positions[1].x, -1.0f);
    EXPECT_EQ(primitive.indices, (std::vector<uint32_t>{0, 1, 2}));
}

// One triangle quantised as KHR_mesh_quantization stores it: normalised int16 positions and
// normals padded to eight bytes each, the node scaling them back to metres.
Bytes MakeQuantisedGlb() {
    std::string json =
        R"({"asset":{"version":"2.0"},"extensionsUsed":["KHR_mesh_quantization"],)"
        R"("extensionsRequired":["KHR_mesh_quantization"],"nodes":[{"name":"Tri","mesh":0,"scale":[2,2,2]}],)"
        R"("meshes":[{"primitives":[{"attributes":{"POSITION":0,"NORMAL":1}}]}],"accessors":[)"
        R"({"bufferView":0,"componentType":5122,"normalized":true,"type":"VEC3","count":3},)"
        R"({"bufferView":1,"componentType":5122,"normalized":true,"type":"VEC3","count":3}],)"
        R"("bufferViews":[{"buffer":0,"byteOffset":0,"byteLength":24,"byteStride":8},)"
        R"({"buffer":0,"byteOffset":24,"byteLength":24,"byteStride":8}],"buffers":[{"byteLength":48}]})";
    while (json.size() % 4 != 0) json += ' ';
    const std::vector<int16_t> shorts = {
        0, 0, 0,     0, 32767, 0, 0,     0, 0, -32768, 0,     0,  // positions
        0, 0, 32767, 0, 0,     0, 32767, 0, 0, 0,      32767, 0};
    Bytes glb = {'g', 'l', 'T', 'F'};
    PutU32(glb, 2);
    PutU32(glb, static_cast<uint32_t>(12 + 8 + json.size() + 8 + 48));
    PutU32(glb, static_cast<uint32_t>(json.size()));
    glb.insert(glb.end(), {'J', 'S', 'O', 'N'});
    glb.insert(glb.end(), json.begin(), json.end());
    PutU32(glb, 48);
    glb.insert(glb.end(), {'B', 'I', 'N', 0});
    const auto* raw = reinterpret_cast<const uint8_t*>(shorts.data());
    glb.insert(glb.end(), raw, raw + 48);
    return glb;
}

// The same triangle drawn through an index list of unsigned shorts, the last index given.
Bytes MakeIndexedGlb(uint16_t lastIndex) {
    std::string json =
        R"({"asset":{"version":"2.0"},"nodes":[{"name":"Tri","mesh":0}],)"
        R"("meshes":[{"primitives":[{"attributes":{"POSITION":0},"indices":1}]}],"accessors":[)"
        R"({"bufferView":0,"componentType":5126,"type":"VEC3","count":3},)"
        R"({"bufferView":1,"componentType":5123,"type":"SCALAR","count":3}],)"
        R"("bufferViews":[{"buffer":0,"byteOffset":0,"byteLength":36},{"buffer":0,"byteOffset":36,"byteLength":6}],)"
        R"("buffers":[{"byteLength":44}]})";
    while (json.size() % 4 != 0) json += ' ';
    const float floats[] = {0, 0, 0, 1, 0, 0, 0, 1, 0};
    const uint16_t indices[] = {0, 1, lastIndex, 0};  // the last one pads the chunk to four bytes
    Bytes glb = {'g', 'l', 'T', 'F'};
    PutU32(glb, 2);
    PutU32(glb, static_cast<uint32_t>(12 + 8 + json.size() + 8 + 44));
    PutU32(glb, static_cast<uint32_t>(json.size()));
    glb.insert(glb.end(), {'J', 'S', 'O', 'N'});
    glb.insert(glb.end(), json.begin(), json.end());
    PutU32(glb, 44);
    glb.insert(glb.end(), {'B', 'I', 'N', 0});
    const auto* f = reinterpret_cast<const uint8_t*>(floats);
    glb.insert(glb.end(), f, f + sizeof floats);
    const auto* i = reinterpret_cast<const uint8_t*>(indices);
    glb.insert(glb.end(), i, i + sizeof indices);
    return glb;
}

TEST(GltfReaderTest, ReadsQuantisedPositionsAndNormals) {
    std::string error;
    const auto model = ReadGlb(MakeQuantisedGlb(), "Tri", &error);
    ASSERT_TRUE(model) << error;
    const MeshPrimitive& primitive = model->FindNode("Tri")->primitives.at(0);
    ASSERT_EQ(primitive.positions.size(), 3u);
    EXPECT_EQ(primitive.positions[1].x, -1.0f);  // full scale, mirrored into the engine frame
    EXPECT_EQ(primitive.positions[2].y, -1.0f);  // -32768 reads as -1, as -32767 does
    EXPECT_EQ(primitive.normals[0].z, 1.0f);
    const Bounds bounds = model->BoundsOf("Tri");
    EXPECT_FLOAT_EQ(bounds.Size().x, 2.0f);  // the node's scale maps the stored box back
}

TEST(GltfReaderTest, ReadsBakedOcclusionClampedToItsRange) {
    std::string error;
    const auto model = ReadGlb(MakeGlb({.occlusionCount = "3"}), "Tri", &error);
    ASSERT_TRUE(model) << error;
    EXPECT_EQ(model->FindNode("Tri")->primitives.at(0).occlusion, (std::vector<float>{1.0f, 0.25f, 0.0f}));
    EXPECT_TRUE(ReadGlb(MakeGlb({}), "Tri", &error)->FindNode("Tri")->primitives.at(0).occlusion.empty());
}

TEST(GltfReaderTest, ReadsTheSurfaceAndItsClearCoat) {
    struct Case {
        const char* name;
        const char* material;
        float metallic, roughness, clearcoat, clearcoatRoughness;
    };
    const Case cases[] = {
        {"no clear coat", R"({"pbrMetallicRoughness":{"metallicFactor":1,"roughnessFactor":0.1}})", 1, 0.1f,
         0, 0},
        {"car paint",
         R"({"pbrMetallicRoughness":{"metallicFactor":0.6,"roughnessFactor":0.38},)"
         R"("extensions":{"KHR_materials_clearcoat":{"clearcoatFactor":1,"clearcoatRoughnessFactor":0.04}}})",
         0.6f, 0.38f, 1, 0.04f},
        {"factors out of range are clamped",
         R"({"extensions":{"KHR_materials_clearcoat":{"clearcoatFactor":7,"clearcoatRoughnessFactor":-2}}})",
         1, 1, 1, 0},
        {"a factor that is no number counts as absent",
         R"({"extensions":{"KHR_materials_clearcoat":{"clearcoatFactor":"thick"}}})", 1, 1, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string error;
        const auto model = ReadGlb(MakeGlb({.material = c.material}), "Tri", &error);
        ASSERT_TRUE(model) << error;
        const MeshPrimitive& p = model->FindNode("Tri")->primitives.at(0);
        EXPECT_FLOAT_EQ(p.metallic, c.metallic);
        EXPECT_FLOAT_EQ(p.roughness, c.roughness);
        EXPECT_FLOAT_EQ(p.clearcoat, c.clearcoat);
        EXPECT_FLOAT_EQ(p.clearcoatRoughness, c.clearcoatRoughness);
    }
}

TEST(GltfReaderTest, RefusesFilesThatDoNotFitTheirDeclaredLengths) {
    const Bytes good = MakeGlb({});
    const auto declaring = [&good](uint8_t length) {
        Bytes bytes = good;
        bytes[8] = length;
        bytes[9] = bytes[10] = bytes[11] = 0;
        return bytes;
    };
    struct Case {
        const char* name;
        Bytes bytes;
        const char* reason;
    };
    const Case cases[] = {
        {"cut short", Bytes(good.begin(), good.begin() + 100), "truncated model"},
        {"header that leaves no room for the JSON chunk", declaring(16), "truncated model"},
        {"header longer than the file", MakeGlb({.totalLengthExcess = 4}), "truncated model"},
        {"BIN chunk longer than the file", MakeGlb({.binLengthExcess = 4}), "runs past the declared length"},
        {"other format", Bytes(40, 'x'), "not a glTF binary"},
        {"accessor count past the buffer", MakeGlb({.count = "4"}), "accessor runs past its buffer"},
        {"accessor count that wraps", MakeGlb({.count = "4611686018427387904"}), "past"},
        {"buffer view past the buffer", MakeGlb({.viewOffset = "8"}), "buffer view runs past its buffer"},
        {"occlusion for fewer vertices", MakeGlb({.occlusionCount = "2"}),
         "occlusion does not match positions"},
        {"buffer in another file", MakeGlb({.bufferExtra = R"(,"uri":"../../outside.bin")"}),
         "self-contained"},
        {"index past the vertices", MakeIndexedGlb(3), "index out of range"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(ReadGlbOnDemand(c.bytes, "Tri", &error)) << c.name;
        EXPECT_NE(error.find(c.reason), std::string::npos) << c.name << ": " << error;
        error.clear();
        EXPECT_FALSE(ReadGlb(c.bytes, "Tri", &error)) << c.name;
        EXPECT_NE(error.find(c.reason), std::string::npos) << c.name << ": " << error;
        EXPECT_EQ(error.find('\n'), std::string::npos) << c.name << ": " << error;
    }
    std::string error;
    for (size_t length = 0; length < good.size(); length += 7) {
        const Bytes cut(good.begin(), good.begin() + static_cast<long>(length));
        EXPECT_FALSE(ReadGlb(cut, "Tri", &error)) << length;
        EXPECT_FALSE(ReadGlbOnDemand(cut, "Tri", &error)) << length;
    }
}

// Read on demand, a model converts its vertex data on the first look at its nodes, once, into what
// the whole read gives.
TEST(GltfReaderTest, AModelReadOnDemandConvertsOnFirstUse) {
    std::string error;
    const auto whole = ReadGlb(MakeQuantisedGlb(), "Tri", &error);
    const auto onDemand = ReadGlbOnDemand(MakeQuantisedGlb(), "Tri", &error);
    ASSERT_TRUE(whole && onDemand) << error;
    const MeshPrimitive& a = whole->FindNode("Tri")->primitives.at(0);
    const MeshPrimitive& b = onDemand->FindNode("Tri")->primitives.at(0);
    ASSERT_EQ(a.positions.size(), b.positions.size());
    for (size_t i = 0; i < a.positions.size(); ++i) {
        EXPECT_EQ(a.positions[i].x, b.positions[i].x);
        EXPECT_EQ(a.normals[i].z, b.normals[i].z);
    }
    EXPECT_EQ(a.indices, b.indices);
    EXPECT_EQ(&onDemand->Nodes(), &onDemand->Nodes());  // converted once, then kept
    const auto indexed = ReadGlbOnDemand(MakeIndexedGlb(2), "Tri", &error);
    ASSERT_TRUE(indexed) << error;
    EXPECT_EQ(indexed->FindNode("Tri")->primitives.at(0).indices, (std::vector<uint32_t>{0, 1, 2}));
}

}  // namespace
}  // namespace ardeno
