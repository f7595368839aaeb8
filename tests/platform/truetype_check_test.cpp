// The font file check against damaged copies of the UI font: each fault the rasteriser would
// read past (or loop on) is refused with its reason; the real faces, and a face whose glyphs are
// all blank, pass. A face that passes reads its glyphs within the file.
#include "platform/backends/truetype_check.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>

#include "platform/backends/truetype_face.h"
#include "platform/file_io.h"

namespace ardeno {
namespace {

// Damages copies of a real font, by length or by a few fields, and expects CheckTrueType to refuse
// them with a matching reason. The big-endian readers and writers (U16, U32, Put16, Put32) sit at
// the bottom; Table, Record and GlyphAt use them to turn a table tag or glyph number into a file
// offset, and the damage functions write at those offsets. These helpers index without bounds
// checks, so they need a whole font to work on. The later tests go the other way: fonts that pass
// are read through TrueTypeFace and their glyphs rasterised.
const std::filesystem::path kFonts = std::filesystem::path(ARDENO_SOURCE_DIR) / "content/fonts";

using Font = std::vector<uint8_t>;

// The bytes are widened to uint32_t before the shift, because a byte of 0x80 or more shifted left
// by 24 as a plain int would reach the sign bit.
uint32_t U32(const Font& f, size_t at) {
    return uint32_t{f[at]} << 24 | uint32_t{f[at + 1]} << 16 | uint32_t{f[at + 2]} << 8 | f[at + 3];
}
uint16_t U16(const Font& f, size_t at) {
    return static_cast<uint16_t>(f[at] << 8 | f[at + 1]);
}
void Put16(Font& f, size_t at, uint16_t v) {
    f[at] = static_cast<uint8_t>(v >> 8), f[at + 1] = static_cast<uint8_t>(v);
}
void Put32(Font& f, size_t at, uint32_t v) {
    // The high half goes first, to match U32: 0x00FFFFFF is written as 0x00FF at the offset and
    // 0xFFFF two bytes on.
    Put16(f, at, static_cast<uint16_t>(v >> 16)), Put16(f, at + 2, static_cast<uint16_t>(v));
}
// The offset of a table and its length.
std::pair<size_t, size_t> Table(const Font& f, const char* tag) {
    // The table count is at byte 4 and the 16-byte records start at byte 12. In a record the tag
    // comes first, the table's offset is at +8 and its length at +12, so the second record's
    // offset field is at 12 + 16 + 8 = 36.
    for (size_t i = 0; i < U16(f, 4); ++i)
        if (std::memcmp(&f[12 + 16 * i], tag, 4) == 0)
            return {U32(f, 12 + 16 * i + 8), U32(f, 12 + 16 * i + 12)};
    // ADD_FAILURE marks the test as failed but does not leave the function, so the caller goes on
    // with offset 0.
    ADD_FAILURE() << "no table " << tag;
    return {0, 0};
}
// Gives the offset of the directory record itself, not of the table it points to, so that a case
// can rename a table or move it. An absent tag gives 0, which no record can have since they start
// at byte 12.
size_t Record(const Font& f, const char* tag) {
    for (size_t i = 0; i < U16(f, 4); ++i)
        if (std::memcmp(&f[12 + 16 * i], tag, 4) == 0) return 12 + 16 * i;
    return 0;
}
// The offset in the file of a glyph's data (the UI font's glyph locations are 32-bit).
size_t GlyphAt(const Font& f, int glyph) {
    // Locations count from the start of 'glyf', so that table's own offset is added. With 4 bytes
    // an entry, glyph 10's location is 40 bytes into 'loca', the entry that the backwards case
    // sets to 0.
    return Table(f, "glyf").first + U32(f, Table(f, "loca").first + 4 * static_cast<size_t>(glyph));
}
// The first composite glyph of the font.
int FirstComposite(const Font& f) {
    // A glyph's data opens with a signed contour count, and a negative one marks a composite;
    // without the cast it would read as a large positive number. The loop has no upper bound, so
    // the font must contain a composite. It starts at 1 to pass over the missing-glyph shape.
    for (int g = 1;; ++g)
        if (static_cast<int16_t>(U16(f, GlyphAt(f, g))) < 0) return g;
}
// The first glyph whose outline has more than one contour.
int GlyphWithContours(const Font& f) {
    // Two contours are the least that the out-of-order case can use: with one, the first end point
    // is also the last and there is no order to break.
    for (int g = 1;; ++g)
        if (static_cast<int16_t>(U16(f, GlyphAt(f, g))) > 1) return g;
}

Font Read(const std::filesystem::path& file) {
    auto bytes = ReadFileBytes(file);
    // An unreadable file fails the test here, yet the function still returns an empty font.
    EXPECT_TRUE(bytes) << file;
    return bytes.value_or(Font{});
}

TEST(TrueTypeCheck, RefusesDamagedFontsWithTheirReason) {
    const Font original = Read(kFonts / "DejaVuSans.ttf");
    // The reason is only a fragment of the expected message, so the rest of its wording may
    // change. Some faults are made from the font's own values: the line height case copies the
    // descent over the ascent, which leaves a difference of 0.
    const struct {
        const char* fault;
        std::function<void(Font&)> damage;
        const char* reason;
    } cases[] = {
        {"cut in half", [](Font& f) { f.resize(f.size() / 2); }, "past the end of the file"},
        {"cut to its first bytes", [](Font& f) { f.resize(8); }, "no table directory"},
        {"empty", [](Font& f) { f.clear(); }, "no table directory"},
        {"another format's signature", [](Font& f) { std::memcpy(f.data(), "OTTO", 4); },
         "not a TrueType font"},
        {"a table directory longer than the file", [](Font& f) { Put16(f, 4, 0xFFFF); }, "table directory"},
        {"a table missing", [](Font& f) { std::memcpy(&f[Record(f, "hmtx")], "xxxx", 4); },
         "no 'hmtx' table"},
        {"a table at the file's start, which the rasteriser counts as missing",
         [](Font& f) { Put32(f, Record(f, "maxp") + 8, 0); }, "no 'maxp' table"},
        {"a damaged header", [](Font& f) { Put32(f, Table(f, "head").first + 12, 0); }, "magic"},
        {"an unknown glyph location format", [](Font& f) { Put16(f, Table(f, "head").first + 50, 7); },
         "location format"},
        {"no metrics", [](Font& f) { Put16(f, Table(f, "hhea").first + 34, 0); }, "horizontal metrics"},
        {"more metrics than glyphs", [](Font& f) { Put16(f, Table(f, "hhea").first + 34, 0xFFFF); },
         "horizontal metrics"},
        {"more glyphs than metrics and locations",
         [](Font& f) { Put16(f, Table(f, "maxp").first + 4, 0xFFFF); }, "shorter than its glyphs need"},
        {"no line height",
         [](Font& f) { Put16(f, Table(f, "hhea").first + 4, U16(f, Table(f, "hhea").first + 6)); }, "ascent"},
        {"glyph locations going backwards", [](Font& f) { Put32(f, Table(f, "loca").first + 40, 0); },
         "backwards"},
        {"a glyph past the glyph table",
         [](Font& f) { Put32(f, Table(f, "loca").first + Table(f, "loca").second - 4, 0x7FFFFFFF); },
         "past the end of the 'glyf'"},
        {"a composite glyph containing itself",
         [](Font& f) {
             const int g = FirstComposite(f);
             // The glyph's header takes 10 bytes and the first component's flags 2, so the
             // component's glyph number is at +12. Writing the composite's own number there makes
             // a loop of one step.
             Put16(f, GlyphAt(f, g) + 12, static_cast<uint16_t>(g));
         },
         "contains itself"},
        {"a component that is no glyph",
         [](Font& f) { Put16(f, GlyphAt(f, FirstComposite(f)) + 12, 0xFFFF); }, "does not have"},
        {"a component placed by matching points",
         [](Font& f) {
             const size_t at = GlyphAt(f, FirstComposite(f)) + 10;
             // Bit 2 of the component's flags says that its arguments are x and y offsets;
             // cleared, the same arguments mean point numbers to be matched. The other flags are
             // kept so that the record's layout stays as it was.
             Put16(f, at, static_cast<uint16_t>(U16(f, at) & ~2u));
         },
         "matching points"},
        {"an outline with more points than data",
         [](Font& f) {
             const size_t at = GlyphAt(f, GlyphWithContours(f));
             const size_t contours = U16(f, at);
             // After the 10-byte header comes one 16-bit end point for each contour. The last one
             // sets the point count: 0xFFFE asks for 65535 points, far more than the glyph's data
             // holds. With two contours it is at +12, while the next case writes the first, at
             // +10.
             Put16(f, at + 10 + 2 * (contours - 1), 0xFFFE);
         },
         "cut short"},
        {"an outline's contours out of order",
         [](Font& f) { Put16(f, GlyphAt(f, GlyphWithContours(f)) + 10, 0xFFFE); }, "out of order"},
        {"a character map past its table",
         [](Font& f) {
             const size_t cmap = Table(f, "cmap").first;
             // The map records are 8 bytes each from +4, with the offset in their last 4 bytes.
             // All of them are changed, so the result does not depend on which map the check
             // picks.
             for (size_t i = 0; i < U16(f, cmap + 2); ++i) Put32(f, cmap + 4 + 8 * i + 4, 0x00FFFFFF);
         },
         "outside the 'cmap' table"},
        {"a character map of a format the rasteriser does not read",
         [](Font& f) {
             const size_t cmap = Table(f, "cmap").first;
             // A map's offset counts from the start of 'cmap', and its first 16 bits are its
             // format.
             for (size_t i = 0; i < U16(f, cmap + 2); ++i) Put16(f, cmap + U32(f, cmap + 4 + 8 * i + 4), 2);
         },
         "format 2 is not supported"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fault);
        // A fresh copy for each case keeps one case's damage out of the next.
        Font font = original;
        c.damage(font);
        std::string error;
        EXPECT_FALSE(CheckTrueType(font, &error));
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
        // Reading the face must refuse the same bytes, not only the check on its own. This comes
        // after the reason is looked up because it is handed the same error string.
        EXPECT_FALSE(TrueTypeFace::Read(font, &error));
    }
}

// The small seed of the font fuzzer maps characters with format 4, whose binary search the
// rasteriser steers by the map's own header.
TEST(TrueTypeCheck, RefusesASegmentMapThatMisleadsTheSearch) {
    const Font original =
        Read(std::filesystem::path(ARDENO_SOURCE_DIR) / "fuzz/corpus/fonts/small-format4.ttf");
    std::string error;
    // The untouched font has to pass first, so that a refusal below can be put down to the one
    // changed field.
    ASSERT_TRUE(CheckTrueType(original, &error)) << error;
    // The first map record's offset field is at 4 + 4 = 8 bytes into 'cmap'.
    const size_t map = Table(original, "cmap").first + U32(original, Table(original, "cmap").first + 8);
    // The field positions below hold for format 4 only.
    ASSERT_EQ(U16(original, map), 4);
    // The map's header is 14 bytes, with twice the segment count at +6. Then come the end codes, 2
    // bytes of padding, the start codes, the deltas and the range offsets. Three arrays thus
    // precede the range offsets: with 4 segments the field holds 8, and the first range offset is
    // at 14 + 2 + 6 * 8 / 2 = 40.
    const struct {
        const char* fault;
        size_t at;
        uint16_t value;
        const char* reason;
    } cases[] = {
        {"a search range past the segments", map + 8, 0x4000, "search header"},
        {"a range shift past the segments", map + 12, 0x4000, "search header"},
        {"segments out of order", map + 14, 0xFFFF, "out of order"},
        {"a glyph index array past the map", map + 14 + 2 + 6 * U16(original, map + 6) / 2, 0x7000,
         "points past its end"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fault);
        Font font = original;
        Put16(font, c.at, c.value);
        EXPECT_FALSE(CheckTrueType(font, &error));
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
    }
}

TEST(TrueTypeCheck, AcceptsTheUiFontAndBlankGlyphs) {
    for (const char* name : {"DejaVuSans.ttf", "DejaVuSans-Bold.ttf"}) {
        SCOPED_TRACE(name);
        Font font = Read(kFonts / name);
        std::string error;
        auto face = TrueTypeFace::Read(font, &error);
        ASSERT_TRUE(face) << error;
        EXPECT_GT(face->Rasterise(face->GlyphIndex('A'), 48).pixels.size(), 0u);
        EXPECT_GT(face->Rasterise(0, 48).pixels.size(), 0u);  // the missing-glyph shape
        // Every glyph location zeroed: each glyph is empty, the metrics stay.
        const auto [loca, length] = Table(font, "loca");
        // With equal neighbours in 'loca' a glyph has length 0, which is not going backwards, so
        // the check still passes.
        std::fill(font.begin() + static_cast<std::ptrdiff_t>(loca),
                  font.begin() + static_cast<std::ptrdiff_t>(loca + length), 0);
        face = TrueTypeFace::Read(font, &error);
        ASSERT_TRUE(face) << error;
        EXPECT_TRUE(face->Rasterise(face->GlyphIndex('A'), 48).pixels.empty());
        // The advance comes from the metrics tables, which the fill leaves alone, so a blank
        // letter still takes up its width.
        EXPECT_GT(face->Advance(face->GlyphIndex('A')), 0.0f);
    }
}

// Fonts the fuzzer found that pass the check with glyphs thousands of pixels across (their
// bitmaps asked for gigabytes, and their steep edges tripped the system rasteriser's rounding
// asserts, which abort): every glyph rasterises, none larger than 16 font sizes.
TEST(TrueTypeCheck, OversizedGlyphsRasteriseBoundedAndBlank) {
    for (const char* name : {"huge-glyph.ttf", "steep-edges.ttf", "tall-glyph.ttf"}) {
        SCOPED_TRACE(name);
        std::string error;
        auto face =
            TrueTypeFace::Read(Read(std::filesystem::path(ARDENO_FIXTURES_DIR) / "fonts" / name), &error);
        // These files must pass the check, since the test is about what happens after it.
        ASSERT_TRUE(face) << error;
        int blank = 0;
        for (int g = 0; g < face->GlyphCount(); ++g) {
            const TrueTypeFace::Bitmap bitmap = face->Rasterise(g, 48);
            // The limit is 16 * 48 = 768 pixels a side at this font size.
            EXPECT_LE(bitmap.width, 16 * 48);
            EXPECT_LE(bitmap.height, 16 * 48);
            blank += bitmap.pixels.empty() ? 1 : 0;
        }
        // At least one glyph in each file must come out with no pixels, so the size limits above
        // cannot be met by drawn glyphs alone.
        EXPECT_GT(blank, 0);
    }
}

}  // namespace
}  // namespace ardeno
