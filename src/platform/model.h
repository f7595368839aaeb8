// 3D models: meshes read from glTF binary files (content/models/<name>.glb, resource path
// "models/<name>"), converted to the engine's left-handed, y-up frame (x mirrored, winding
// reversed). A model is a list of named nodes, each with its primitives (triangles and the name
// of the material they were authored with). CPU data only; the renderer uploads on first use. A
// model read from content holds its parsed, checked file and converts its nodes when first asked.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/maths.h"

namespace ardeno {

struct MeshPrimitive {
    std::vector<Vector3> positions;
    std::vector<Vector3> normals;
    std::vector<Vector2> uvs;      // may be empty
    std::vector<float> occlusion;  // baked ambient occlusion per vertex (1 open, 0 hidden); may be empty
    std::vector<uint32_t> indices;
    std::string materialName;
    Color baseColor = Color::White();
    // glTF's metallic-roughness surface, and the clear coat over it (KHR_materials_clearcoat;
    // 0 when the model has none).
    float metallic = 0.0f;
    float roughness = 0.5f;
    float clearcoat = 0.0f;
    float clearcoatRoughness = 0.0f;
};

struct ModelNode {
    std::string name;
    int parent = -1;
    Vector3 translation;
    Quaternion rotation;
    Vector3 scale = Vector3::One();
    std::vector<MeshPrimitive> primitives;
};

struct Bounds {
    Vector3 min{1e30f, 1e30f, 1e30f};
    Vector3 max{-1e30f, -1e30f, -1e30f};
    bool Valid() const { return min.x <= max.x; }
    Vector3 Center() const { return (min + max) * 0.5f; }
    Vector3 Size() const { return max - min; }
    void Add(Vector3 p);
};

class Model {
public:
    Model(std::string name, std::vector<ModelNode> nodes);
    // A model whose nodes come from convert(), called once, on the first look at them.
    Model(std::string name, std::function<std::vector<ModelNode>()> convert);
    const std::string& Name() const { return name_; }
    const std::vector<ModelNode>& Nodes() const;
    const ModelNode* FindNode(std::string_view name) const;
    // The node's transform relative to the model's root.
    Matrix4x4 NodeToModel(int nodeIndex) const;
    // Bounds of one node's triangles (in model space), or of every node when name is empty.
    Bounds BoundsOf(std::string_view nodeName = {}) const;
    // Bounds of the node at nodeIndex alone (in model space), whatever its name.
    Bounds NodeBounds(size_t nodeIndex) const;
    size_t TriangleCount() const;

    mutable uint32_t rendererHandle = 0;  // owned by the renderer backend

private:
    std::string name_;
    mutable std::function<std::vector<ModelNode>()> convert_;
    mutable std::optional<std::vector<ModelNode>> nodes_;
};

// Reads a glTF binary (.glb); nothing with the reason in *error on failure.
std::shared_ptr<Model> ReadGlb(const std::vector<uint8_t>& bytes, const std::string& name,
                               std::string* error);
// The same checks and the same failures, but the vertex data is converted into the engine's frame
// on the first look at the model's nodes. Registered as the reader of Model assets.
std::shared_ptr<Model> ReadGlbOnDemand(const std::vector<uint8_t>& bytes, const std::string& name,
                                       std::string* error);

}  // namespace ardeno
