// Baking of the UI font with the system's stb_truetype and the text layout.
#include "platform/backends/gl/font_atlas.h"

#include <fstream>
#include <iterator>

#include <stb/stb_rect_pack.h>
#include <stb/stb_truetype.h>

namespace ardeno::gl {

namespace {

// Printable ASCII, Latin-1 and the typographic marks the catalogue's texts use.
const std::vector<std::pair<uint32_t, uint32_t>> kRanges = {
    {0x20, 0x7E}, {0xA0, 0xFF}, {0x2010, 0x2027}, {0x20AC, 0x20AC}, {0x2122, 0x2122}, {0x00D7, 0x00D7}};

// Nothing when the file cannot be opened. An empty file gives an empty vector, which Load refuses
// as well.
std::optional<std::vector<uint8_t>> ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace

// Never fails: bytes that do not form a sequence become U+FFFD. The euro sign, E2 82 AC, starts
// with cp 2 and two extra bytes, grows to 0x82 and ends as 0x20AC.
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
                // Makes the length test below fail for certain, so this byte takes the same path
                // as a cut-off sequence.
                extra = text.size();  // a stray continuation or invalid lead byte
            }
        }
        bool ok = i + extra < text.size();
        for (size_t k = 1; ok && k <= extra; ++k) {
            const auto b = static_cast<uint8_t>(text[i + k]);
            ok = (b & 0xC0) == 0x80;
            cp = (cp << 6) | (b & 0x3F);
        }
        if (!ok) {
            out.push_back(0xFFFD);
            // Only the lead byte is skipped, so a good character right after a broken sequence is
            // kept. A text ending in E2 82 gives two replacement marks.
            ++i;
            continue;
        }
        out.push_back(cp);
        i += extra + 1;
    }
    return out;
}

const FontAtlas::Glyph* FontAtlas::Face::Find(uint32_t codepoint) const {
    auto it = glyphs.find(codepoint);
    if (it != glyphs.end()) return &it->second;
    // Stands in for characters outside the baked ranges, U+FFFD among them. The result is null
    // only if '?' is absent too, as before Load.
    it = glyphs.find('?');
    return it != glyphs.end() ? &it->second : nullptr;
}

bool FontAtlas::Load(const std::filesystem::path& fontsFolder, std::string* error) {
    const std::filesystem::path files[2] = {fontsFolder / "DejaVuSans.ttf",
                                            fontsFolder / "DejaVuSans-Bold.ttf"};
    // Both files stay in memory until packing is done, since stb_truetype reads the glyph outlines
    // from these bytes and keeps no copy.
    std::vector<uint8_t> data[2];
    for (int f = 0; f < 2; ++f) {
        auto bytes = ReadFile(files[f]);
        if (!bytes || bytes->empty()) {
            *error = "cannot read the font " + files[f].string();
            return false;
        }
        data[f] = std::move(*bytes);
    }
    width_ = 1024;
    height_ = 1024;
    pixels_.assign(static_cast<size_t>(width_) * height_, 0);
    stbtt_pack_context pack;
    // One pixel of padding between glyphs keeps a filtered texture lookup from picking up the
    // neighbour. Once this succeeds, each way out must call stbtt_PackEnd to free the packer's
    // memory.
    if (!stbtt_PackBegin(&pack, pixels_.data(), width_, height_, 0, 1, nullptr)) {
        *error = "cannot start the font atlas";
        return false;
    }
    for (int f = 0; f < 2; ++f) {
        stbtt_fontinfo info;
        if (!stbtt_InitFont(&info, data[f].data(), stbtt_GetFontOffsetForIndex(data[f].data(), 0))) {
            stbtt_PackEnd(&pack);
            *error = "the font " + files[f].string() + " is not a TrueType font";
            return false;
        }
        Face& face = f == 0 ? regular_ : bold_;
        // Scales so that ascent minus descent is kBakedHeight pixels. The descent is negative,
        // which is why Layout subtracts it.
        const float scale = stbtt_ScaleForPixelHeight(&info, kBakedHeight);
        int ascent = 0, descent = 0, gap = 0;
        stbtt_GetFontVMetrics(&info, &ascent, &descent, &gap);
        face.ascent = ascent * scale;
        face.descent = descent * scale;
        face.lineGap = gap * scale;
        for (const auto& [first, last] : kRanges) {
            // Both ends of a range are included: 0x20 to 0x7E makes 95 characters.
            const int count = static_cast<int>(last - first + 1);
            std::vector<stbtt_packedchar> chars(static_cast<size_t>(count));
            if (!stbtt_PackFontRange(&pack, data[f].data(), 0, kBakedHeight, static_cast<int>(first), count,
                                     chars.data())) {
                stbtt_PackEnd(&pack);
                *error = "the font atlas is too small for " + files[f].filename().string();
                return false;
            }
            for (int k = 0; k < count; ++k) {
                const stbtt_packedchar& pc = chars[static_cast<size_t>(k)];
                // Offsets are in pixels at the baked height, from the pen position on the
                // baseline, with y growing downwards. Atlas positions become fractions of its
                // size, so pixel 512 of 1024 is 0.5.
                face.glyphs[first + static_cast<uint32_t>(k)] = {pc.xoff,
                                                                 pc.yoff,
                                                                 pc.xoff2,
                                                                 pc.yoff2,
                                                                 pc.x0 / static_cast<float>(width_),
                                                                 pc.y0 / static_cast<float>(height_),
                                                                 pc.x1 / static_cast<float>(width_),
                                                                 pc.y1 / static_cast<float>(height_),
                                                                 pc.xadvance};
            }
        }
    }
    stbtt_PackEnd(&pack);
    return true;
}

// Measures one line without breaking it. A '\n' has no glyph of its own and would count as wide as
// '?', so split the text first.
float FontAtlas::LineWidth(std::string_view text, float fontSize, bool bold) const {
    const Face& face = FaceOf(bold);
    // Glyphs are baked at one size only; other sizes scale their measures by this factor, so 0.5
    // means half the baked height.
    const float s = fontSize / kBakedHeight;
    float w = 0;
    for (uint32_t cp : DecodeUtf8(text))
        if (const Glyph* g = face.Find(cp)) w += g->advance * s;
    return w;
}

std::vector<GlyphQuad> FontAtlas::Layout(std::string_view text, float fontSize, bool bold,
                                         TextAlignment alignment, bool wrap, const Rect& rect) const {
    const Face& face = FaceOf(bold);
    const float s = fontSize / kBakedHeight;
    const std::vector<uint32_t> cps = DecodeUtf8(text);
    auto advance = [&](uint32_t cp) {
        const Glyph* g = face.Find(cp);
        return g ? g->advance * s : 0.0f;
    };

    // Break into lines: at '\n', and with wrap at the last space before the line overflows.
    struct Line {
        size_t begin, end;
        float width;
    };
    std::vector<Line> lines;
    size_t start = 0;
    // The <= lets a pass run at the very end of the text, so an empty text gives one empty line
    // and a final '\n' adds an empty line after it.
    while (start <= cps.size()) {
        float width = 0;
        size_t i = start, lastSpace = SIZE_MAX;
        float widthAtSpace = 0;
        bool broke = false;
        for (; i < cps.size() && cps[i] != '\n'; ++i) {
            const float a = advance(cps[i]);
            // i > start lets each line take at least one character, however narrow the rectangle;
            // without it start would stay put and the loop never end.
            if (wrap && width + a > rect.width && i > start) {
                // With characters 10 wide and a rectangle of 50, "abc defg" overflows at 'e'. The
                // line ends at the space with width 30, and the next starts at 'd', so the space
                // itself is dropped. A word with no space before it is cut where it overflows.
                if (lastSpace != SIZE_MAX) {
                    lines.push_back({start, lastSpace, widthAtSpace});
                    start = lastSpace + 1;
                } else {
                    lines.push_back({start, i, width});
                    start = i;
                }
                broke = true;
                break;
            }
            if (cps[i] == ' ') {
                lastSpace = i;
                // The width before the space is added, so centred and right-aligned lines are not
                // shifted by a blank at their end.
                widthAtSpace = width;
            }
            width += a;
        }
        if (broke) continue;
        lines.push_back({start, i, width});
        start = i + 1;
        if (i >= cps.size()) break;
    }

    const float lineHeight = (face.ascent - face.descent + face.lineGap) * s;
    // The gap belongs between lines, so the one after the last line is taken off; otherwise middle
    // and lower text would sit too high.
    const float blockHeight = lineHeight * static_cast<float>(lines.size()) - face.lineGap * s;
    // The alignment's number counts along the rows: 5 gives column 2 and row 1, which is right and
    // middle.
    const int column = static_cast<int>(alignment) % 3;  // left, centre, right
    const int row = static_cast<int>(alignment) / 3;     // upper, middle, lower
    // Here y grows upwards and top is the upper edge of the text block. For the middle row, a
    // height of 100 and a block of 40 give rect.y + 70, leaving 30 above and below. A block taller
    // than the rectangle runs over its edges, as nothing is clipped.
    float top = row == 0   ? rect.y + rect.height
                : row == 1 ? rect.y + (rect.height + blockHeight) * 0.5f
                           : rect.y + blockHeight;

    std::vector<GlyphQuad> quads;
    quads.reserve(cps.size());
    for (const Line& line : lines) {
        const float baseline = top - face.ascent * s;
        float x = column == 0   ? rect.x
                  : column == 1 ? rect.x + (rect.width - line.width) * 0.5f
                                : rect.x + rect.width - line.width;
        for (size_t i = line.begin; i < line.end; ++i) {
            const Glyph* g = face.Find(cps[i]);
            if (!g) continue;
            // Glyphs without area, such as the space, get no quad but still move the pen.
            if (g->x1 > g->x0 && g->y1 > g->y0) {
                GlyphQuad q;
                // Glyph offsets grow downwards and the layout upwards, so y1, the lower edge,
                // gives the rectangle's y. With the baseline at 100, s 0.5, y0 -30 and y1 5, the
                // quad runs from 97.5 up to 115. uvMin belongs to its upper left corner, since
                // atlas rows run from the top down.
                q.rect = {x + g->x0 * s, baseline - g->y1 * s, (g->x1 - g->x0) * s, (g->y1 - g->y0) * s};
                q.uvMin = {g->u0, g->v0};
                q.uvMax = {g->u1, g->v1};
                quads.push_back(q);
            }
            x += g->advance * s;
        }
        top -= lineHeight;
    }
    return quads;
}

}  // namespace ardeno::gl
