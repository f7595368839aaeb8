// A TrueType face for the text layout and the renderer: the file is bounds-checked
// (truetype_check.h) before the system's stb_truetype reads any of it; the face then answers the
// layout's questions (glyph of a code point, advance, vertical metrics) and rasterises glyphs for
// the renderer's atlas.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/font_face.h"

struct stbtt_fontinfo;

namespace ardeno {

class TrueTypeFace final : public FontFace {
public:
    // The face, or null with a one-line reason in *error.
    static std::unique_ptr<TrueTypeFace> Read(std::vector<uint8_t> bytes, std::string* error);
    ~TrueTypeFace() override;

    int GlyphIndex(uint32_t codepoint) const override;
    float Advance(int glyph) const override;
    FontVerticalMetrics Vertical() const override { return vertical_; }
    int GlyphCount() const { return glyphCount_; }

    // A glyph's coverage at a pixel height (the font size in pixels), rows top first; x0, y0 place
    // its top-left pixel from the pen on the baseline, y down. Empty for a glyph without outline.
    struct Bitmap {
        int width = 0, height = 0, x0 = 0, y0 = 0;
        std::vector<uint8_t> pixels;
    };
    Bitmap Rasterise(int glyph, float pixelHeight) const;

private:
    TrueTypeFace() = default;

    std::vector<uint8_t> bytes_;
    std::unique_ptr<stbtt_fontinfo> info_;
    int glyphCount_ = 0;
    float unitScale_ = 0;  // font units to units of the font size
    std::vector<float> advances_;
    FontVerticalMetrics vertical_;
};

}  // namespace ardeno
