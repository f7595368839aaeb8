// The resource store's text resources: "<content root>/<path>.txt", read as stored (bytes kept,
// line ends untouched). A path that is absolute or climbs out with ".." is no resource, so no
// resource path can reach outside the content folder.
#include "platform/resources.h"

#include <fstream>
#include <iterator>
#include <system_error>

namespace ardeno {

namespace {

std::filesystem::path& Root() {
    static std::filesystem::path root = "content";
    return root;
}

bool StaysInsideRoot(const std::filesystem::path& relative) {
    if (relative.empty() || relative.has_root_path()) return false;
    for (const auto& part : relative.lexically_normal())
        if (part == "..") return false;
    return true;
}

}  // namespace

void Resources::SetContentRoot(const std::filesystem::path& root) {
    Root() = root;
}

const std::filesystem::path& Resources::ContentRoot() {
    return Root();
}

std::optional<std::string> Resources::LoadText(std::string_view path) {
    const std::filesystem::path relative = std::string(path) + ".txt";
    if (!StaysInsideRoot(relative)) return std::nullopt;
    const std::filesystem::path file = Root() / relative;
    std::error_code error;
    if (!std::filesystem::is_regular_file(file, error)) return std::nullopt;
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace ardeno
