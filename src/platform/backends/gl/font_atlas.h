// The UI font's glyph atlas: one alpha texture of glyphs of both faces rasterised at a fixed pixel
// height. The catalogue's characters (ASCII, Latin-1, typographic marks) and each face's
// missing-glyph shape are baked at start; any other glyph a text lays out is baked when first
// drawn. Turns a text layout into quads. CPU side only: the renderer uploads Pixels() as a
// one-channel texture, and again the rows DirtyRows() names after a glyph was added.
#pragma once

#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/backends/truetype_face.h"
#include "platform/maths.h"
#include "platform/text_layout.h"
#include "platform/ui_graphic.h"
#include "platform/ui_rect.h"

namespace ardeno::gl {

struct GlyphQuad {
    Rect rect;             // in the layout's units, origin bottom-left
    Vector2 uvMin, uvMax;  // atlas coordinates, v from the top row
};

class FontAtlas {
public:
    FontAtlas();
    ~FontAtlas();
    FontAtlas(const FontAtlas&) = delete;
    FontAtlas& operator=(const FontAtlas&) = delete;

    // Bakes the start set of both faces (kept by the atlas). A glyph that finds no room draws
    // blank, with one log line.
    void Build(std::shared_ptr<const TrueTypeFace> regular, std::shared_ptr<const TrueTypeFace> bold);
    // The face whose glyphs the atlas bakes: texts are laid out on it.
    const FontFace& Face(bool bold) const { return *faces_[bold ? 1 : 0]; }

    int Width() const { return width_; }
    int Height() const { return height_; }
    const std::vector<uint8_t>& Pixels() const { return pixels_; }
    // The band of rows changed since the last call ([first, end), empty when none).
    bool TakeDirtyRows(int* first, int* end);

    // The quads of a laid-out text of the given size placed in rect with the alignment, scaled
    // by `scale` (layout units to pixels).
    std::vector<GlyphQuad> Quads(const TextLayout& layout, float fontSize, bool bold, TextAlignment alignment,
                                 const Rect& rect, float scale);

    static constexpr float kBakedHeight = 48.0f;

private:
    struct Glyph {
        float x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // offsets from the pen position in baked pixels, y down
        float u0 = 0, v0 = 0, u1 = 0, v1 = 0;
    };
    struct Packer;

    const Glyph& Bake(bool bold, int glyph);
    bool Place(const TrueTypeFace::Bitmap& bitmap, Glyph* out);

    std::shared_ptr<const TrueTypeFace> faces_[2];
    std::unordered_map<int, Glyph> glyphs_[2];
    int width_ = 0, height_ = 0;
    std::vector<uint8_t> pixels_;
    std::unique_ptr<Packer> packer_;
    int dirtyFirst_ = 0, dirtyEnd_ = 0;
    bool reportedFull_ = false;
};

}  // namespace ardeno::gl
