// Models' node transforms and bounds: a node's bounds are its own by index whatever its name, its
// parents' transforms applied; a model's bounds gather its nodes'; a parent cycle ends.
#include <gtest/gtest.h>

#include "platform/model.h"

namespace ardeno {
namespace {

MeshPrimitive UnitTriangle() {
    MeshPrimitive p;
    p.positions = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
    p.indices = {0, 1, 2};
    return p;
}

// An unnamed node translated by (x, 0, 0) under `parent`, holding the unit triangle.
ModelNode Unnamed(float x, int parent) {
    ModelNode n;
    n.parent = parent;
    n.translation = {x, 0, 0};
    n.primitives.push_back(UnitTriangle());
    return n;
}

TEST(ModelTest, NodeBoundsAreTheNodesOwnThroughItsParents) {
    // Three unnamed nodes in a chain, each moved by 10 along x from its parent, and one apart.
    const Model model("m", [] {
        return std::vector<ModelNode>{Unnamed(10, -1), Unnamed(10, 0), Unnamed(10, 1), Unnamed(-5, -1)};
    });
    const struct {
        size_t node;
        float minX, maxX;
    } cases[] = {{0, 10, 11}, {1, 20, 21}, {2, 30, 31}, {3, -5, -4}};
    for (const auto& c : cases) {
        const Bounds b = model.NodeBounds(c.node);
        EXPECT_FLOAT_EQ(b.min.x, c.minX) << c.node;
        EXPECT_FLOAT_EQ(b.max.x, c.maxX) << c.node;
    }
    EXPECT_FALSE(model.NodeBounds(4).Valid());  // past the last node
    const Bounds all = model.BoundsOf();
    EXPECT_FLOAT_EQ(all.min.x, -5);
    EXPECT_FLOAT_EQ(all.max.x, 31);
    EXPECT_EQ(model.TriangleCount(), 4u);
}

TEST(ModelTest, AParentCycleEnds) {
    const Model model("m", std::vector<ModelNode>{Unnamed(1, 1), Unnamed(1, 0)});
    EXPECT_TRUE(model.NodeBounds(0).Valid());
    EXPECT_TRUE(model.BoundsOf().Valid());
}

}  // namespace
}  // namespace ardeno
