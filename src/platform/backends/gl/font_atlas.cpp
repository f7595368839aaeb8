// Baking glyphs into the atlas (placed by the system's stb_rect_pack, which packs in steps) and
// placing a text layout's glyphs as quads.
#include "platform/backends/gl/font_atlas.h"

#include <algorithm>
#include <cstring>

#include <stb/stb_rect_pack.h>

#include "platform/log.h"

namespace ardeno::gl {

namespace {

// Printable ASCII, Latin-1 and the typographic marks the catalogue's texts use.
const std::pair<uint32_t, uint32_t> kStartSet[] = {{0x20, 0x7E},     {0xA0, 0xFF},     {0x2010, 0x2027},
                                                   {0x20AC, 0x20AC}, {0x2122, 0x2122}, {0x00D7, 0x00D7}};
constexpr int kSide = 1024;
// Blank pixels right of and below each glyph, so that sampling at its edge does not blend in a
// neighbour.
constexpr int kPadding = 1;

}  // namespace

// The context keeps pointers into nodes, so nodes must live as long as it does and must not be
// resized after stbrp_init_target.
struct FontAtlas::Packer {
    stbrp_context context;
    std::vector<stbrp_node> nodes;
};

// Defined here, where Packer is complete, since the owning pointer needs its full type to destroy
// it.
FontAtlas::FontAtlas() = default;
FontAtlas::~FontAtlas() = default;

void FontAtlas::Build(std::shared_ptr<const TrueTypeFace> regular, std::shared_ptr<const TrueTypeFace> bold) {
    faces_[0] = std::move(regular);
    faces_[1] = std::move(bold);
    width_ = height_ = kSide;
    pixels_.assign(static_cast<size_t>(width_) * static_cast<size_t>(height_), 0);
    packer_ = std::make_unique<Packer>();
    // One node per pixel of width lets stb_rect_pack place rectangles at exact widths instead of
    // rounding them up.
    packer_->nodes.resize(static_cast<size_t>(width_));
    stbrp_init_target(&packer_->context, width_, height_, packer_->nodes.data(),
                      static_cast<int>(packer_->nodes.size()));
    for (int f = 0; f < 2; ++f) {
        // Glyph 0 is the font's missing-glyph shape; baking it first makes sure it gets room. Code
        // points that share a glyph, or are listed twice, are baked once.
        Bake(f == 1, 0);
        for (const auto& [first, last] : kStartSet)
            for (uint32_t cp = first; cp <= last; ++cp) Bake(f == 1, faces_[f]->GlyphIndex(cp));
    }
    // Forgets the rows written above: TakeDirtyRows reports only glyphs baked after Build, not the
    // start set.
    dirtyFirst_ = dirtyEnd_ = 0;
}

// Copies a bitmap into free room and fills in its box and texture coordinates. A bitmap without
// width, such as a space, succeeds with an all-zero glyph; false means no room, with *out zeroed
// too.
bool FontAtlas::Place(const TrueTypeFace::Bitmap& bitmap, Glyph* out) {
    *out = {};
    if (bitmap.width == 0) return true;
    stbrp_rect rect{};
    rect.w = bitmap.width + kPadding;
    rect.h = bitmap.height + kPadding;
    if (rect.w > width_ || rect.h > height_ || !stbrp_pack_rects(&packer_->context, &rect, 1) ||
        !rect.was_packed)
        return false;
    for (int row = 0; row < bitmap.height; ++row)
        std::memcpy(&pixels_[static_cast<size_t>(rect.y + row) * static_cast<size_t>(width_) + rect.x],
                    &bitmap.pixels[static_cast<size_t>(row) * static_cast<size_t>(bitmap.width)],
                    static_cast<size_t>(bitmap.width));
    // The range is half open, and equal ends mean nothing is dirty. Rows 10 to 30 followed by 50
    // to 60 become 10 to 60, untouched rows included.
    if (dirtyEnd_ == dirtyFirst_) {
        dirtyFirst_ = rect.y, dirtyEnd_ = rect.y + bitmap.height;
    } else {
        dirtyFirst_ = std::min(dirtyFirst_, rect.y), dirtyEnd_ = std::max(dirtyEnd_, rect.y + bitmap.height);
    }
    // Texture coordinates leave the padding out: a glyph 20 wide at x 512 runs from 512 / 1024 =
    // 0.5 to 532 / 1024.
    const float w = static_cast<float>(width_), h = static_cast<float>(height_);
    *out = {static_cast<float>(bitmap.x0),
            static_cast<float>(bitmap.y0),
            static_cast<float>(bitmap.x0 + bitmap.width),
            static_cast<float>(bitmap.y0 + bitmap.height),
            static_cast<float>(rect.x) / w,
            static_cast<float>(rect.y) / h,
            static_cast<float>(rect.x + bitmap.width) / w,
            static_cast<float>(rect.y + bitmap.height) / h};
    return true;
}

const FontAtlas::Glyph& FontAtlas::Bake(bool bold, int glyph) {
    auto& baked = glyphs_[bold ? 1 : 0];
    if (auto it = baked.find(glyph); it != baked.end()) return it->second;
    Glyph g;
    if (!Place(faces_[bold ? 1 : 0]->Rasterise(glyph, kBakedHeight), &g) && !reportedFull_) {
        reportedFull_ = true;
        Log::Error("the font atlas is full: glyphs that find no room in it draw blank");
    }
    // A glyph that found no room is stored as well, so it stays blank and is not rasterised again
    // on each use.
    return baked[glyph] = g;
}

bool FontAtlas::TakeDirtyRows(int* first, int* end) {
    if (dirtyEnd_ == dirtyFirst_) return false;
    *first = dirtyFirst_, *end = dirtyEnd_;
    // Rows are handed out once, so the caller must upload them now; the next call returns false
    // until another glyph is placed.
    dirtyFirst_ = dirtyEnd_ = 0;
    return true;
}

// May bake glyphs on the way, so dirty rows have to be taken after this call and before the quads
// are drawn.
std::vector<GlyphQuad> FontAtlas::Quads(const TextLayout& layout, float fontSize, bool bold,
                                        TextAlignment alignment, const Rect& rect, float scale) {
    const float s = fontSize / kBakedHeight;
    const float blockHeight = layout.Height();
    // Relies on the alignments being numbered row by row: 5 gives column 2 and row 1, right and
    // middle.
    const int column = static_cast<int>(alignment) % 3;  // left, centre, right
    const int row = static_cast<int>(alignment) / 3;     // upper, middle, lower
    // y grows upwards, so rect.y is the lower edge. For the middle row, a block 40 high in a rect
    // from 0 to 100 gets top (100 + 40) / 2 = 70 and spans 30 to 70.
    float top = row == 0   ? rect.y + rect.height
                : row == 1 ? rect.y + (rect.height + blockHeight) * 0.5f
                           : rect.y + blockHeight;
    std::vector<GlyphQuad> quads;
    for (const TextLine& line : layout.lines) {
        const float baseline = top - layout.baseline;
        const float left = column == 0   ? rect.x
                           : column == 1 ? rect.x + (rect.width - line.width) * 0.5f
                                         : rect.x + rect.width - line.width;
        for (const PlacedGlyph& placed : line.glyphs) {
            const Glyph& g = Bake(bold, placed.glyph);
            // Spaces and glyphs without room give no quad; the others keep their places, since
            // positions come from the layout.
            if (g.x1 <= g.x0 || g.y1 <= g.y0) continue;
            const float x = left + placed.x;
            GlyphQuad q;
            // Glyph boxes measure y downwards from the baseline. With baseline 50, s 0.5, y0 -20
            // and y1 4, the lower edge is 48 and the height 12; scale then multiplies both.
            q.rect = {(x + g.x0 * s) * scale, (baseline - g.y1 * s) * scale, (g.x1 - g.x0) * s * scale,
                      (g.y1 - g.y0) * s * scale};
            // v0 is the bitmap's top row, so uvMin belongs to the quad's upper left corner, while
            // q.rect starts at the lower left.
            q.uvMin = {g.u0, g.v0};
            q.uvMax = {g.u1, g.v1};
            quads.push_back(q);
        }
        top -= layout.lineHeight;
    }
    return quads;
}

}  // namespace ardeno::gl
