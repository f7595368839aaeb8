// Whole-file reads: size first, then one read.
#include "platform/file_io.h"

#include <fstream>

namespace ardeno {

namespace {
// Opens the file positioned at its end so that the position gives the size, then fills a buffer of
// that size from the start; both public functions share this template and differ only in the
// container.
template <typename Buffer>
std::optional<Buffer> ReadWhole(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary | std::ios::ate);
    if (!in) return std::nullopt;
    const std::streamsize size = in.tellg();
    if (size < 0) return std::nullopt;
    Buffer buffer(static_cast<size_t>(size), {});
    in.seekg(0);
    // An empty file gives an empty buffer, not a failure.
    if (size > 0 && !in.read(reinterpret_cast<char*>(buffer.data()), size)) return std::nullopt;
    return buffer;
}
}  // namespace

std::optional<std::vector<uint8_t>> ReadFileBytes(const std::filesystem::path& file) {
    return ReadWhole<std::vector<uint8_t>>(file);
}

std::optional<std::string> ReadFileText(const std::filesystem::path& file) {
    return ReadWhole<std::string>(file);
}

}  // namespace ardeno
