// Finds the content folder: the one given on the command line, or the first that exists of
// <exe>/../share/ardeno-catalogue/content (installed), <exe>/content, <exe>/../content,
// <exe>/../../content (a build folder inside the source tree), and the source tree's own.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace ardeno {

std::optional<std::filesystem::path> FindContentRoot(const std::optional<std::string>& given,
                                                     std::string* error);

}  // namespace ardeno
