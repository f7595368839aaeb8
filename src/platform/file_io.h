// Whole-file reads for content: the bytes or the text of a file in one read. Nothing when the file
// cannot be opened or read.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace ardeno {

std::optional<std::vector<uint8_t>> ReadFileBytes(const std::filesystem::path& file);
std::optional<std::string> ReadFileText(const std::filesystem::path& file);

}  // namespace ardeno
