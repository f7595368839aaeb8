// The one text layout of the UI: breaks a text into lines (at line feeds and, when it wraps, at
// the last space that keeps a line within the width) on the face's own glyph advances. The layout
// measures a text's height and the renderer draws the lines it gives, so the two always agree.
// Every line is kLineSpacing times the font size tall, its glyphs centred in it. A carriage return
// that ends a line and a byte-order mark that starts the text take no space and draw nothing; a
// character the face lacks takes the face's missing-glyph shape.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/font_face.h"

namespace ardeno {

struct PlacedGlyph {
    int glyph = 0;
    float x = 0;  // the pen position from the line's left edge
};

struct TextLine {
    std::vector<PlacedGlyph> glyphs;
    float width = 0;
};

// The UI's line spacing: a line's height as a multiple of the font size (the font's own glyph
// height, ascent to descent, is one font size).
constexpr float kLineSpacing = 1.25f;

// Lengths are in the units of the width and the font size given.
struct TextLayout {
    std::vector<TextLine> lines;
    float lineHeight = 0;  // from one line's top to the next's
    float baseline = 0;    // from a line's top to its baseline

    float Height() const { return lineHeight * static_cast<float>(lines.size()); }
};

TextLayout LayOutText(const FontFace& face, std::string_view text, float fontSize, bool wrap, float width);

// Decodes UTF-8 into code points; a malformed byte reads as U+FFFD.
std::vector<uint32_t> DecodeUtf8(std::string_view text);

}  // namespace ardeno
