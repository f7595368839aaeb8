// The UI font: DejaVu Sans and DejaVu Sans Bold (content/fonts/) baked once into one alpha atlas
// at a fixed pixel height, and the text layout the UI renderer draws from it (UTF-8, line breaks,
// word wrap, nine alignments). Glyphs missing from the atlas draw as '?'. CPU side only: the
// renderer uploads Pixels() as a one-channel texture.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/maths.h"
#include "platform/ui_graphic.h"
#include "platform/ui_rect.h"

namespace ardeno::gl {

struct GlyphQuad {
    Rect rect;             // in the layout's units, origin bottom-left
    Vector2 uvMin, uvMax;  // atlas coordinates, v from the top row
};

class FontAtlas {
public:
    // Reads and bakes both faces; false with a one-line reason in *error.
    bool Load(const std::filesystem::path& fontsFolder, std::string* error);

    int Width() const { return width_; }
    int Height() const { return height_; }
    const std::vector<uint8_t>& Pixels() const { return pixels_; }

    // Lays out text of the given size (the baked height scaled to fontSize units) inside rect.
    std::vector<GlyphQuad> Layout(std::string_view text, float fontSize, bool bold, TextAlignment alignment,
                                  bool wrap, const Rect& rect) const;
    // Width of one line of text at the size.
    float LineWidth(std::string_view text, float fontSize, bool bold) const;

    static constexpr float kBakedHeight = 48.0f;

private:
    struct Glyph {
        float x0, y0, x1, y1;  // offsets from the pen position in baked pixels, y down
        float u0, v0, u1, v1;
        float advance;
    };
    struct Face {
        std::unordered_map<uint32_t, Glyph> glyphs;
        float ascent = 0, descent = 0, lineGap = 0;  // baked pixels
        const Glyph* Find(uint32_t codepoint) const;
    };
    const Face& FaceOf(bool bold) const { return bold ? bold_ : regular_; }

    int width_ = 0, height_ = 0;
    std::vector<uint8_t> pixels_;
    Face regular_, bold_;
};

// Decodes UTF-8 into code points; a malformed byte reads as U+FFFD.
std::vector<uint32_t> DecodeUtf8(std::string_view text);

}  // namespace ardeno::gl
