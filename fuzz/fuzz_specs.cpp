// Fuzzes the two readings of the specification text format.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "cars/Specification.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    auto mini = ardeno::Specification::ReadMiniForm(text);
    auto full = ardeno::Specification::ReadForm(text);
    return mini.size() + full.size() > size + 1 ? 1 : 0;
}
