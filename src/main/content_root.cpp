// Finds the content folder relative to the executable.
#include "main/content_root.h"

#include <system_error>
#include <vector>

namespace ardeno {

// Resolves the content folder to a canonical path. A folder given by the caller only has to be a
// directory, and a bad one ends the call without a search. A searched candidate counts only if it
// holds scenes/BuildList.json, and the first match wins, so the list's order is its priority.
std::optional<std::filesystem::path> FindContentRoot(const std::optional<std::string>& given,
                                                     std::string* error) {
    std::error_code ec;
    if (given) {
        if (std::filesystem::is_directory(*given, ec)) return std::filesystem::canonical(*given, ec);
        *error = "--content " + *given + ": no such folder";
        return std::nullopt;
    }
    std::vector<std::filesystem::path> candidates;
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    // If the executable's link cannot be read, the candidates relative to it are skipped.
    if (!ec) {
        const std::filesystem::path dir = exe.parent_path();
        candidates = {dir / "../share/ardeno-catalogue/content", dir / "content", dir / "../content",
                      dir / "../../content"};
    }
#ifdef ARDENO_SOURCE_CONTENT
    candidates.emplace_back(ARDENO_SOURCE_CONTENT);
#endif
    for (const auto& c : candidates)
        if (std::filesystem::is_regular_file(c / "scenes/BuildList.json", ec))
            return std::filesystem::canonical(c, ec);
    *error = "cannot find the content folder (give it with --content DIR)";
    return std::nullopt;
}

}  // namespace ardeno
