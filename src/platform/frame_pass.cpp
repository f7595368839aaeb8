// The per-frame pass over animators, particle emitters and audio sources.
#include "platform/frame_pass.h"

#include <algorithm>
#include <vector>

namespace ardeno {

namespace {
std::vector<AdvancedEachFrame*>& Members() {
    static std::vector<AdvancedEachFrame*> members;
    return members;
}
}  // namespace

void FramePasses::Join(AdvancedEachFrame* component) {
    auto& m = Members();
    if (std::find(m.begin(), m.end(), component) == m.end()) m.push_back(component);
}

void FramePasses::Leave(AdvancedEachFrame* component) {
    auto& m = Members();
    // Leaving marks the slot; the pass compacts, so leaving during the pass is safe.
    std::replace(m.begin(), m.end(), component, static_cast<AdvancedEachFrame*>(nullptr));
}

void FramePasses::AdvanceAll(float deltaTime, float unscaledDeltaTime) {
    auto& m = Members();
    for (size_t i = 0; i < m.size(); ++i)
        if (m[i]) m[i]->AdvanceFrame(deltaTime, unscaledDeltaTime);
    m.erase(std::remove(m.begin(), m.end(), nullptr), m.end());
}

void FramePasses::Reset() {
    Members().clear();
}

}  // namespace ardeno
