// TEMPORARY: a stand-in for the platform's byte colour until src/platform/maths.h provides
// ardeno::Color32. Same shape (four bytes r, g, b, a; aggregate; equality), so swapping this
// include for "platform/maths.h" and deleting this file changes nothing else.
// Never add behaviour here that the platform type will not have.
#pragma once

#include <cstdint>

namespace ardeno {

struct Color32 {
    uint8_t r, g, b, a;

    friend constexpr bool operator==(const Color32&, const Color32&) = default;
};

}  // namespace ardeno
