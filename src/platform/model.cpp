// Models: node lookup, node transforms and bounds.
#include "platform/model.h"

namespace ardeno {

// Resolves a model's node tree into model space. BoundsOf() takes each matching node's matrix from
// NodeToModel(), which climbs the parent links, and feeds the transformed positions to Add().
// Bounds starts inverted, so the first point sets both corners, and with no points Valid() stays
// false.
void Bounds::Add(Vector3 p) {
    min = {std::min(min.x, p.x), std::min(min.y, p.y), std::min(min.z, p.z)};
    max = {std::max(max.x, p.x), std::max(max.y, p.y), std::max(max.z, p.z)};
}

Model::Model(std::string name, std::vector<ModelNode> nodes)
    : name_(std::move(name)), nodes_(std::move(nodes)) {}

const ModelNode* Model::FindNode(std::string_view name) const {
    for (const ModelNode& n : nodes_)
        if (n.name == name) return &n;
    return nullptr;
}

Matrix4x4 Model::NodeToModel(int nodeIndex) const {
    Matrix4x4 m;
    // Parents are bounded by the node count, so a malformed cycle cannot loop forever.
    for (size_t guard = 0;
         nodeIndex >= 0 && nodeIndex < static_cast<int>(nodes_.size()) && guard <= nodes_.size(); ++guard) {
        const ModelNode& n = nodes_[nodeIndex];
        // The parent goes on the left, so the node's own transform applies first: an offset of 1
        // under a parent scaled by 2 ends at 2.
        m = Matrix4x4::TRS(n.translation, n.rotation, n.scale) * m;
        nodeIndex = n.parent;
    }
    return m;
}

Bounds Model::BoundsOf(std::string_view nodeName) const {
    Bounds b;
    for (size_t i = 0; i < nodes_.size(); ++i) {
        // Unlike FindNode(), which stops at the first match, this merges all nodes sharing the
        // name.
        if (!nodeName.empty() && nodes_[i].name != nodeName) continue;
        const Matrix4x4 m = NodeToModel(static_cast<int>(i));
        for (const MeshPrimitive& p : nodes_[i].primitives)
            for (const Vector3& v : p.positions) b.Add(m.MultiplyPoint(v));
    }
    return b;
}

size_t Model::TriangleCount() const {
    size_t n = 0;
    for (const ModelNode& node : nodes_)
        for (const MeshPrimitive& p : node.primitives) n += p.indices.size() / 3;
    return n;
}

}  // namespace ardeno
