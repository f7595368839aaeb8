// Mesh renderers and their own material instances.
#include "platform/mesh_renderer.h"

namespace ardeno {

// Registers a renderer's settings by name and picks the material for each primitive, where an own
// instance, once made, hides the shared material at the same index.
ARDENO_REGISTER_BEHAVIOUR(MeshRenderer);

void MeshRenderer::Describe(TypeBuilder<MeshRenderer>& t) {
    t.Field("model", &MeshRenderer::model);
    t.Field("lightModel", &MeshRenderer::lightModel);
    t.Field("node", &MeshRenderer::node);
    t.Field("sharedMaterials", &MeshRenderer::sharedMaterials);
    t.Field("castShadows", &MeshRenderer::castShadows);
}

const std::vector<std::shared_ptr<Material>>& MeshRenderer::Materials() {
    // A changed count rebuilds the whole list, which drops this renderer's hold on the earlier
    // instances and their edits.
    if (instances_.size() != sharedMaterials.size()) {
        instances_.clear();
        // An empty reference still gets a default material, which keeps instance i in step with
        // primitive i.
        for (const AssetRef<Material>& shared : sharedMaterials)
            instances_.push_back(shared ? std::make_shared<Material>(*shared) : std::make_shared<Material>());
    }
    return instances_;
}

const Material* MeshRenderer::MaterialFor(size_t primitive) const {
    if (primitive < instances_.size()) return instances_[primitive].get();
    if (primitive < sharedMaterials.size()) return sharedMaterials[primitive].Get();
    return nullptr;
}

}  // namespace ardeno
