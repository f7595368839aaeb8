// Mesh renderers: draw one node of a model (or all of it) with a list of shared materials, one per
// primitive. Materials() hands out this renderer's own instances (copies of the shared materials,
// made on first use), which the renderer then draws instead of the shared ones. A lighter model
// (the same nodes and primitives with fewer triangles) is drawn instead for cameras that ask for
// the light level of detail.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/asset_ref.h"
#include "platform/material.h"
#include "platform/model.h"
#include "platform/scene_object.h"

namespace ardeno {

class MeshRenderer : public Behaviour {
    ARDENO_BEHAVIOUR(MeshRenderer, Behaviour)
public:
    AssetRef<Model> model;
    AssetRef<Model> lightModel;  // may be empty: then every camera draws `model`
    std::string node;            // the model node drawn; empty draws every node
    std::vector<AssetRef<Material>> sharedMaterials;
    bool castShadows = true;

    static void Describe(TypeBuilder<MeshRenderer>& t);

    // This renderer's own material instances, one per shared material.
    const std::vector<std::shared_ptr<Material>>& Materials();
    // What the renderer draws for primitive i: the instance if made, else the shared material,
    // else nullptr (the model's own colours).
    const Material* MaterialFor(size_t primitive) const;
    bool HasOwnMaterials() const { return !instances_.empty(); }

private:
    std::vector<std::shared_ptr<Material>> instances_;
};

}  // namespace ardeno
