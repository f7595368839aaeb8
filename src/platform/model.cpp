// Models: nodes converted on first use, node lookup, node transforms and bounds.
#include "platform/model.h"

namespace ardeno {

// Answers questions about a model's nodes: lookup by name, transforms, boxes and triangle counts.
// These queries go through Nodes(), so whichever comes first triggers the conversion and later
// ones share its result. Boxes are built in two steps: NodeBounds() moves a node's vertices into
// model space with NodeToModel(), and BoundsOf() merges the boxes of the chosen nodes.
void Bounds::Add(Vector3 p) {
    min = {std::min(min.x, p.x), std::min(min.y, p.y), std::min(min.z, p.z)};
    max = {std::max(max.x, p.x), std::max(max.y, p.y), std::max(max.z, p.z)};
}

Model::Model(std::string name, std::vector<ModelNode> nodes)
    : name_(std::move(name)), nodes_(std::move(nodes)) {}

Model::Model(std::string name, std::function<std::vector<ModelNode>()> convert)
    : name_(std::move(name)), convert_(std::move(convert)) {}

const std::vector<ModelNode>& Model::Nodes() const {
    // Each constructor fills either nodes_ or convert_, so an unset nodes_ means the conversion is
    // still waiting; one that yields no nodes still counts as done.
    if (!nodes_) {
        nodes_ = convert_();
        convert_ = nullptr;  // lets the parsed file go
    }
    return *nodes_;
}

// With duplicate names the first in list order wins, whereas BoundsOf() merges them all.
const ModelNode* Model::FindNode(std::string_view name) const {
    for (const ModelNode& n : Nodes())
        if (n.name == name) return &n;
    return nullptr;
}

Matrix4x4 Model::NodeToModel(int nodeIndex) const {
    Matrix4x4 m;
    // Parents are bounded by the node count, so a malformed cycle cannot loop forever.
    const std::vector<ModelNode>& nodes = Nodes();
    for (size_t guard = 0;
         nodeIndex >= 0 && nodeIndex < static_cast<int>(nodes.size()) && guard <= nodes.size(); ++guard) {
        const ModelNode& n = nodes[nodeIndex];
        // Parents multiply from the left: for node 2 under root 0 the result is TRS(0) * TRS(2).
        m = Matrix4x4::TRS(n.translation, n.rotation, n.scale) * m;
        nodeIndex = n.parent;
    }
    return m;
}

Bounds Model::BoundsOf(std::string_view nodeName) const {
    Bounds b;
    const std::vector<ModelNode>& nodes = Nodes();
    for (size_t i = 0; i < nodes.size(); ++i) {
        if (!nodeName.empty() && nodes[i].name != nodeName) continue;
        // Nodes without vertices are skipped, since their inverted corners (1e30, then -1e30)
        // would stretch the box across everything.
        if (const Bounds own = NodeBounds(i); own.Valid()) {
            b.Add(own.min);
            b.Add(own.max);
        }
    }
    return b;
}

Bounds Model::NodeBounds(size_t nodeIndex) const {
    Bounds b;
    const std::vector<ModelNode>& nodes = Nodes();
    if (nodeIndex >= nodes.size() || nodes[nodeIndex].primitives.empty()) return b;
    const Matrix4x4 m = NodeToModel(static_cast<int>(nodeIndex));
    for (const MeshPrimitive& p : nodes[nodeIndex].primitives)
        for (const Vector3& v : p.positions) b.Add(m.MultiplyPoint(v));
    return b;
}

size_t Model::TriangleCount() const {
    size_t n = 0;
    for (const ModelNode& node : Nodes())
        for (const MeshPrimitive& p : node.primitives) n += p.indices.size() / 3;
    return n;
}

}  // namespace ardeno
