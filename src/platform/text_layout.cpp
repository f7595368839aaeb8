// Line breaking on the face's advances, and UTF-8 decoding.
#include "platform/text_layout.h"

#include <cstddef>

namespace ardeno {

namespace {

// Turns UTF-8 text into positioned glyphs, line by line. LayOutText decodes the whole text, skips
// a leading mark, cuts the rest at line feeds and passes each piece to BreakParagraph as a range
// of code point indices. BreakParagraph appends at least one line per piece, so an empty piece
// still takes up a line's height.
constexpr uint32_t kByteOrderMark = 0xFEFF;

// Breaks one paragraph (no line feed inside) into lines of at most `width`, at the last space
// before a line overflows (the space itself is dropped); a word longer than the width breaks
// inside.
void BreakParagraph(const FontFace& face, const std::vector<uint32_t>& cps, size_t begin, size_t end,
                    float fontSize, bool wrap, float width, std::vector<TextLine>* lines) {
    std::vector<PlacedGlyph> glyphs;
    std::vector<float> advances;
    for (size_t i = begin; i < end; ++i) {
        const int glyph = face.GlyphIndex(cps[i]);
        glyphs.push_back({glyph, 0});
        advances.push_back(face.Advance(glyph) * fontSize);
    }
    const size_t count = glyphs.size();
    size_t start = 0;
    while (true) {
        TextLine line;
        float x = 0, widthAtSpace = 0;
        size_t i = start, lastSpace = SIZE_MAX, next = count;
        for (; i < count; ++i) {
            // A space that overflows is itself the break.
            if (cps[begin + i] == ' ') {
                lastSpace = i;
                widthAtSpace = x;
            }
            // With advances of 4 and a width of 10, "a b" overflows at b (8 + 4), so the line is
            // "a" with width 4 and the next starts at b. Requiring i > start puts at least one
            // glyph on a line that has no space, or a glyph wider than the width would never be
            // passed.
            if (wrap && x + advances[i] > width && i > start) {
                if (lastSpace != SIZE_MAX) {
                    line.glyphs.assign(glyphs.begin() + static_cast<std::ptrdiff_t>(start),
                                       glyphs.begin() + static_cast<std::ptrdiff_t>(lastSpace));
                    line.width = widthAtSpace;
                    next = lastSpace + 1;
                } else {
                    line.width = x;
                    next = i;
                }
                break;
            }
            glyphs[i].x = x;
            line.glyphs.push_back(glyphs[i]);
            x += advances[i];
        }
        if (i == count) line.width = x;
        lines->push_back(std::move(line));
        if (i == count) return;
        start = next;
    }
}

}  // namespace

TextLayout LayOutText(const FontFace& face, std::string_view text, float fontSize, bool wrap, float width) {
    const FontVerticalMetrics v = face.Vertical();
    TextLayout layout;
    layout.lineHeight = kLineSpacing * fontSize;
    // Half the spare height goes above the glyphs: at font size 20 the line is 25 tall, and with
    // ascent 0.8 and descent 0.2 the baseline is 2.5 + 16 = 18.5.
    layout.baseline = (layout.lineHeight - (v.ascent + v.descent) * fontSize) * 0.5f + v.ascent * fontSize;
    const std::vector<uint32_t> cps = DecodeUtf8(text);
    size_t begin = !cps.empty() && cps[0] == kByteOrderMark ? 1 : 0;
    while (true) {
        size_t end = begin;
        while (end < cps.size() && cps[end] != '\n') ++end;
        const size_t drawn = end > begin && cps[end - 1] == '\r' ? end - 1 : end;
        BreakParagraph(face, cps, begin, drawn, fontSize, wrap, width, &layout.lines);
        // Tested after the piece is laid out, so empty text gives one empty line and "a\n" gives
        // two lines.
        if (end == cps.size()) break;
        begin = end + 1;
    }
    return layout;
}

std::vector<uint32_t> DecodeUtf8(std::string_view text) {
    std::vector<uint32_t> out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size();) {
        const auto c = static_cast<uint8_t>(text[i]);
        size_t extra = 0;
        uint32_t cp = c;
        if (c >= 0x80) {
            if ((c >> 5) == 0x6) {
                extra = 1, cp = c & 0x1F;
            } else if ((c >> 4) == 0xE) {
                extra = 2, cp = c & 0x0F;
            } else if ((c >> 3) == 0x1E) {
                extra = 3, cp = c & 0x07;
            } else {
                // An extra this large fails the bounds test below at any i, which sends the byte
                // to the malformed branch.
                extra = text.size();  // a stray continuation or invalid lead byte
            }
        }
        bool ok = i + extra < text.size();
        for (size_t k = 1; ok && k <= extra; ++k) {
            const auto b = static_cast<uint8_t>(text[i + k]);
            ok = (b & 0xC0) == 0x80;
            // Each continuation byte adds six bits: C3 A9 starts as 3 and becomes 3 * 64 + 41 =
            // 233, U+00E9.
            cp = (cp << 6) | (b & 0x3F);
        }
        if (!ok) {
            out.push_back(0xFFFD);
            // Only one byte is skipped, so decoding resumes at the very next byte and a valid
            // character after a broken sequence is kept.
            ++i;
            continue;
        }
        out.push_back(cp);
        i += extra + 1;
    }
    return out;
}

}  // namespace ardeno
