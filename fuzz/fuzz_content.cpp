// Fuzzes the content loader: the input is read as a scene file and as a template file, with the
// committed content as the resource store (so references to real templates and assets resolve).
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/content_loader.h"
#include "platform/log.h"
#include "platform/resources.h"
#include "platform/world.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    ardeno::Log::SetEchoToStderr(false);
    ardeno::Resources::SetContentRoot(ARDENO_SOURCE_DIR "/content");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using ardeno::ContentLoader;
    ardeno::World world;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    for (auto kind : {ContentLoader::FileKind::Scene, ContentLoader::FileKind::Template}) {
        std::vector<ardeno::ContentError> errors;
        if (auto roots = ContentLoader::BuildText(text, "fuzz.json", kind, &errors)) {
            world.ActivateBuilt(*roots);
            world.RunFirstFrameStep();
            world.RunUpdateStep();
            world.DestroySceneObjects();
        }
        world.EndFrame();
    }
    return 0;
}
