// The resource store: content addressed by resource path without extension ("Specs/Tamo",
// "Managers/GameInstance"), always inside the content folder. Templates, text resources, sprites,
// clips, meshes and materials are loaded on first use and cached; ReleaseUnused drops what nothing
// references any more.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace ardeno {

class Resources {
public:
    // The content folder every resource path is resolved against.
    static void SetContentRoot(const std::filesystem::path& root);
    static const std::filesystem::path& ContentRoot();

    // The text of "<root>/<path>.txt", or nothing when there is no such resource.
    static std::optional<std::string> LoadText(std::string_view path);
};

}  // namespace ardeno
