// The bounds check of a TrueType file before the rasteriser reads it: the table directory and
// every table the rasteriser and the text layout use (head, hhea, maxp, hmtx, cmap, loca, glyf),
// each glyph's outline or components, and the composite glyphs' nesting. The rasteriser trusts
// offsets and counts in the file, so a file that passes here is one it reads within its bytes.
#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace ardeno {

// True when the rasteriser may read the font; otherwise false with a one-line reason in *error.
bool CheckTrueType(std::span<const uint8_t> data, std::string* error);

}  // namespace ardeno
