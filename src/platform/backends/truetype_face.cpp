// The TrueType face over the system's stb_truetype: checked first, then read for metrics and
// glyph outlines. The glyph's bitmap is sized from its outline's own points, not the box the file
// states, so a wrong box in a file cannot make the rasteriser write outside the bitmap; a glyph
// larger than kMaxGlyphSizes font sizes draws blank rather than taking gigabytes.
//
// stb_truetype is compiled here, private to this file, with its asserts off: the rasteriser's
// asserts check float rounding on steep edges (its writes are range-checked on their own), and
// the system's build aborts on them, which a damaged glyph can reach.
#include "platform/backends/truetype_face.h"

#include <algorithm>
#include <cmath>

#define STBTT_STATIC
#define STBTT_assert(x) ((void)0)
#define STB_TRUETYPE_IMPLEMENTATION
#include <stb/stb_truetype.h>

#include "platform/backends/truetype_check.h"

namespace ardeno {

namespace {

constexpr int kMaxGlyphSizes = 16;

}  // namespace

std::unique_ptr<FontFace> ReadFontFace(std::vector<uint8_t> bytes, std::string* error) {
    return TrueTypeFace::Read(std::move(bytes), error);
}

std::unique_ptr<TrueTypeFace> TrueTypeFace::Read(std::vector<uint8_t> bytes, std::string* error) {
    if (!CheckTrueType(bytes, error)) return nullptr;
    std::unique_ptr<TrueTypeFace> face(new TrueTypeFace());
    face->bytes_ = std::move(bytes);
    face->info_ = std::make_unique<stbtt_fontinfo>();
    if (!stbtt_InitFont(face->info_.get(), face->bytes_.data(), 0)) {
        *error = "not a TrueType font the rasteriser can read";
        return nullptr;
    }
    stbtt_fontinfo& info = *face->info_;
    face->glyphCount_ = info.numGlyphs;
    int ascent = 0, descent = 0, gap = 0;
    stbtt_GetFontVMetrics(&info, &ascent, &descent, &gap);
    face->unitScale_ = 1.0f / static_cast<float>(ascent - descent);
    face->vertical_ = {ascent * face->unitScale_, -descent * face->unitScale_};
    face->advances_.resize(static_cast<size_t>(face->glyphCount_));
    for (int g = 0; g < face->glyphCount_; ++g) {
        int advance = 0, bearing = 0;
        stbtt_GetGlyphHMetrics(&info, g, &advance, &bearing);
        face->advances_[static_cast<size_t>(g)] = advance * face->unitScale_;
    }
    return face;
}

TrueTypeFace::~TrueTypeFace() = default;

int TrueTypeFace::GlyphIndex(uint32_t codepoint) const {
    if (codepoint > 0x10FFFF) return 0;
    const int glyph = stbtt_FindGlyphIndex(info_.get(), static_cast<int>(codepoint));
    return glyph > 0 && glyph < glyphCount_ ? glyph : 0;
}

float TrueTypeFace::Advance(int glyph) const {
    return glyph >= 0 && glyph < glyphCount_ ? advances_[static_cast<size_t>(glyph)] : 0.0f;
}

TrueTypeFace::Bitmap TrueTypeFace::Rasterise(int glyph, float pixelHeight) const {
    Bitmap out;
    if (glyph < 0 || glyph >= glyphCount_) return out;
    stbtt_vertex* vertices = nullptr;
    const int count = stbtt_GetGlyphShape(info_.get(), glyph, &vertices);
    if (count <= 0 || !vertices) {
        stbtt_FreeShape(info_.get(), vertices);
        return out;
    }
    int minX = vertices[0].x, maxX = minX, minY = vertices[0].y, maxY = minY;
    for (int i = 0; i < count; ++i) {
        const stbtt_vertex& v = vertices[i];
        minX = std::min({minX, static_cast<int>(v.x)}), maxX = std::max({maxX, static_cast<int>(v.x)});
        minY = std::min({minY, static_cast<int>(v.y)}), maxY = std::max({maxY, static_cast<int>(v.y)});
        if (v.type == STBTT_vcurve) {
            minX = std::min(minX, static_cast<int>(v.cx)), maxX = std::max(maxX, static_cast<int>(v.cx));
            minY = std::min(minY, static_cast<int>(v.cy)), maxY = std::max(maxY, static_cast<int>(v.cy));
        }
    }
    const float scale = pixelHeight * unitScale_;
    // As the rasteriser's own bitmap box: y flips, so the top row is the highest point.
    out.x0 = static_cast<int>(std::floor(minX * scale));
    out.y0 = static_cast<int>(std::floor(-maxY * scale));
    const int x1 = static_cast<int>(std::ceil(maxX * scale)), y1 = static_cast<int>(std::ceil(-minY * scale));
    out.width = x1 - out.x0;
    out.height = y1 - out.y0;
    const int limit = static_cast<int>(kMaxGlyphSizes * pixelHeight);
    if (out.width > 0 && out.height > 0 && out.width <= limit && out.height <= limit) {
        out.pixels.assign(static_cast<size_t>(out.width) * static_cast<size_t>(out.height), 0);
        stbtt__bitmap target{out.width, out.height, out.width, out.pixels.data()};
        stbtt_Rasterize(&target, 0.35f, vertices, count, scale, scale, 0, 0, out.x0, out.y0, 1, nullptr);
    } else {
        out.width = out.height = 0;
    }
    stbtt_FreeShape(info_.get(), vertices);
    return out;
}

}  // namespace ardeno
