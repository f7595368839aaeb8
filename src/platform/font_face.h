// A face of the UI font as the text layout measures it: the glyph of a code point, each glyph's
// advance and the face's vertical metrics, in units of the font size (a size is the height from
// the face's descent to its ascent). The backend's reader makes faces from checked font files;
// the renderer draws the same glyphs, so what is measured is what is drawn.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace ardeno {

struct FontVerticalMetrics {
    float ascent = 0;   // above the baseline
    float descent = 0;  // below the baseline, as a positive distance
};

class FontFace {
public:
    virtual ~FontFace() = default;
    // The glyph of a code point; 0, the font's missing-glyph shape, when the font lacks it.
    virtual int GlyphIndex(uint32_t codepoint) const = 0;
    // How far the pen moves after the glyph.
    virtual float Advance(int glyph) const = 0;
    virtual FontVerticalMetrics Vertical() const = 0;
};

// The backend's reader of a font file: the face, or null with a one-line reason in *error (a
// damaged or cut-short file is refused before any of it is used).
std::unique_ptr<FontFace> ReadFontFace(std::vector<uint8_t> bytes, std::string* error);

}  // namespace ardeno
