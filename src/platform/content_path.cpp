// Resource path checks and resolution against the content root. The lexical check refuses
// anything that could climb out of the root or be read differently by the file system; the
// resolution then follows symbolic links and compares the result with the canonical root.
#include "platform/content_path.h"

#include <algorithm>
#include <system_error>

namespace ardeno {

namespace {

// Why a resource path is refused, or nullptr when it passes the lexical check.
const char* LexicalProblem(std::string_view path) {
    if (path.empty()) return "resource path is empty";
    if (path.front() == '/') return "resource path is absolute";
    for (const char c : path) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7F) return "resource path contains a control character";
        if (c == '\\') return "resource path contains a backslash";
    }
    size_t start = 0;
    while (start <= path.size()) {
        const size_t slash = std::min(path.find('/', start), path.size());
        const std::string_view component = path.substr(start, slash - start);
        if (component.empty()) return "resource path contains an empty component";
        if (component == ".") return "resource path contains a '.' component";
        if (component == "..") return "resource path contains a '..' component";
        start = slash + 1;
    }
    return nullptr;
}

// Extensions come from code, but are checked all the same: empty, or a dot and plain characters.
bool IsPlainExtension(std::string_view extension) {
    if (extension.empty()) return true;
    if (extension.front() != '.' || extension.size() < 2) return false;
    return std::none_of(extension.begin(), extension.end(), [](char c) {
        const auto byte = static_cast<unsigned char>(c);
        return c == '/' || c == '\\' || byte < 0x20 || byte == 0x7F;
    });
}

bool IsInside(const std::filesystem::path& root, const std::filesystem::path& candidate) {
    // Both are canonical, so a component-wise prefix test is exact ("/a/bc" is not inside "/a/b").
    const auto [rootIt, candidateIt] =
        std::mismatch(root.begin(), root.end(), candidate.begin(), candidate.end());
    return rootIt == root.end() && candidateIt != candidate.end();
}

std::nullopt_t Refuse(std::string* error, const char* reason) {
    if (error) *error = reason;
    return std::nullopt;
}

}  // namespace

bool IsSafeResourcePath(std::string_view resourcePath) {
    return LexicalProblem(resourcePath) == nullptr;
}

std::optional<std::filesystem::path> ResolveContentPath(const std::filesystem::path& root,
                                                        std::string_view resourcePath,
                                                        std::string_view extension, std::string* error) {
    if (const char* problem = LexicalProblem(resourcePath)) return Refuse(error, problem);
    if (!IsPlainExtension(extension)) return Refuse(error, "resource extension is not a plain '.ext'");

    std::error_code ec;
    const std::filesystem::path canonicalRoot = std::filesystem::canonical(root, ec);
    if (ec || !std::filesystem::is_directory(canonicalRoot, ec))
        return Refuse(error, "content root is not a folder");

    std::string relative(resourcePath);
    relative.append(extension);
    const std::filesystem::path resolved = std::filesystem::canonical(canonicalRoot / relative, ec);
    if (ec) return Refuse(error, "no such resource");
    if (!IsInside(canonicalRoot, resolved)) return Refuse(error, "resource lies outside the content root");
    if (!std::filesystem::is_regular_file(resolved, ec)) return Refuse(error, "no such resource");
    return resolved;
}

}  // namespace ardeno
