// Fuzzes the font reader: the bounds check and, for a file it accepts, what the app then asks of
// the face: the glyphs and advances of a laid-out text and the rasterised bitmap of each glyph.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/backends/truetype_face.h"
#include "platform/text_layout.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string error;
    auto face = ardeno::TrueTypeFace::Read(std::vector<uint8_t>(data, data + size), &error);
    if (!face) {
        if (error.empty()) __builtin_trap();  // every refusal names its reason
        return 0;
    }
    const ardeno::TextLayout layout = ardeno::LayOutText(*face,
                                                         "\xEF\xBB\xBF"
                                                         "Aa oy \xC3\x81\r\n\xE2\x82\xAC \xF0\x9F\x9A\x97",
                                                         32, true, 60);
    for (const ardeno::TextLine& line : layout.lines)
        for (const ardeno::PlacedGlyph& g : line.glyphs) face->Rasterise(g.glyph, 48);
    for (int g = 0; g < std::min(face->GlyphCount(), 64); ++g) face->Rasterise(g, 48);
    return 0;
}
