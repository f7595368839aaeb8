// Maps resource paths ("Cars/Tamo") to files under the content root, for the resource store and
// the content loader. A resource path is relative, '/'-separated and plain: it must never name a
// file outside the root, whether by "..", an absolute path or a symbolic link leading out.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace ardeno {

// The purely lexical check: non-empty, relative, '/'-separated, no empty, "." or ".." component,
// no backslash, no NUL or other control character.
bool IsSafeResourcePath(std::string_view resourcePath);

// The existing file "<root>/<resourcePath><extension>" with every symbolic link resolved, when
// it lies inside the canonical root. Otherwise nothing, with a one-line reason in *error (when
// error is not null); a path that is safe but names no file gives "no such resource".
std::optional<std::filesystem::path> ResolveContentPath(const std::filesystem::path& root,
                                                        std::string_view resourcePath,
                                                        std::string_view extension, std::string* error);

}  // namespace ardeno
