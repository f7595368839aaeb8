// The TrueType bounds check: every offset, length and count the rasteriser follows is read here
// first, against the file's size and the table it lies in. Tables are found as the rasteriser
// finds them (the first record of a tag; the last Unicode character map of the list).
#include "platform/backends/truetype_check.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <optional>
#include <vector>

namespace ardeno {

namespace {

// Compared with `>`, so a file of exactly 67108864 bytes still passes.
constexpr size_t kMaxFontBytes = 64u << 20;
// Limits how deep Glyph and Components may call each other: the glyph asked for is at depth 0, a
// component at depth 16 still passes and one at 17 is refused.
constexpr int kMaxComponentDepth = 16;

// A bounds-checked window on the file: reads past its end report false, never touch memory.
struct Window {
    const uint8_t* bytes = nullptr;
    uint64_t size = 0;

    // Written as a subtraction so that no sum can wrap round: offset + length could overflow for
    // large values, while size - offset cannot once offset <= size holds. A length of 0 at the
    // very end passes.
    bool Has(uint64_t offset, uint64_t length) const { return offset <= size && length <= size - offset; }
    // The readers below, and Sub, index straight into the bytes with no check of their own, so a
    // caller must have had a true answer from Has, or a known minimum size, for the same range.
    // Numbers are big-endian: bytes 01 02 give 0x0102.
    uint8_t U8(uint64_t at) const { return bytes[at]; }
    uint16_t U16(uint64_t at) const { return static_cast<uint16_t>(bytes[at] << 8 | bytes[at + 1]); }
    int16_t S16(uint64_t at) const { return static_cast<int16_t>(U16(at)); }
    uint32_t U32(uint64_t at) const { return static_cast<uint32_t>(U16(at)) << 16 | U16(at + 2); }
    Window Sub(uint64_t offset, uint64_t length) const { return {bytes + offset, length}; }
};

// A bounding box with inclusive corners. The flag is needed because 0,0 is a real point: the first
// Add sets both corners to that point instead of stretching the box from the origin.
struct Box {
    bool empty = true;
    int32_t x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    void Add(int32_t x, int32_t y) {
        if (empty) {
            x0 = x1 = x, y0 = y1 = y, empty = false;
            return;
        }
        x0 = std::min(x0, x), x1 = std::max(x1, x), y0 = std::min(y0, y), y1 = std::max(y1, y);
    }
};

// Holds the state of one check. The windows borrow the caller's bytes, so a Checker must not
// outlive them.
class Checker {
public:
    explicit Checker(Window file) : file_(file) {}

    bool Run(std::string* error) {
        // The order matters and the first failure stops the chain. Directory must come first,
        // since Find relies on its checks; Hmtx needs the counts from Hhea and Maxp; Loca needs
        // the offset format from Head and the glyph count; Glyphs needs the offsets Loca stored.
        const bool ok = Directory() && Head() && Maxp() && Hhea() && Hmtx() && Cmap() && Loca() && Glyphs();
        if (!ok) *error = error_;
        return ok;
    }

private:
    // Always returns false, so that a check can record its reason and stop in one return
    // statement.
    bool Fail(std::string message) {
        error_ = std::move(message);
        return false;
    }

    bool Directory() {
        if (file_.size > kMaxFontBytes) return Fail("the font file is larger than 64 MiB");
        if (!file_.Has(0, 12)) return Fail("the font file is cut short: no table directory");
        const uint32_t version = file_.U32(0);
        if (version != 0x00010000 && version != 0x74727565)  // 'true'
            return Fail("not a TrueType font (no TrueType outline signature)");
        tables_ = file_.U16(4);
        // The directory is a 12-byte header and 16 bytes a table: 10 tables need 172 bytes.
        // Records hold the tag at 0, the offset at 8 and the length at 12.
        if (!file_.Has(12, 16ull * tables_))
            return Fail("the font file is cut short: in the table directory");
        for (uint32_t i = 0; i < tables_; ++i) {
            const uint64_t record = 12 + 16ull * i;
            // Every record is checked here, even of tables nobody asks for, which is what lets
            // Find cut its window without checking again.
            if (!file_.Has(file_.U32(record + 8), file_.U32(record + 12)))
                return Fail("the table '" + Tag(record) + "' lies past the end of the file (cut short?)");
        }
        return true;
    }

    // Bytes outside printable ASCII become '?', so a damaged tag cannot put line breaks or control
    // characters into the one-line reason.
    std::string Tag(uint64_t record) const {
        std::string tag(reinterpret_cast<const char*>(file_.bytes + record), 4);
        for (char& c : tag)
            if (c < 0x20 || c > 0x7E) c = '?';
        return tag;
    }

    // The first record of the tag, as the rasteriser takes it: at offset 0 the rasteriser
    // counts the table as missing (and would take defaults, or another outline format).
    std::optional<Window> Find(const char* tag) const {
        for (uint32_t i = 0; i < tables_; ++i) {
            const uint64_t record = 12 + 16ull * i;
            if (std::memcmp(file_.bytes + record, tag, 4) != 0) continue;
            // The search ends here rather than going on to a later record of the same tag.
            if (file_.U32(record + 8) == 0) return std::nullopt;
            return file_.Sub(file_.U32(record + 8), file_.U32(record + 12));
        }
        return std::nullopt;
    }

    // The minimum lets a caller read fixed offsets below it without asking Has: Head asks for 54
    // bytes, so its read of bytes 50 and 51 is covered. With a minimum of 0 the caller must check
    // the size itself.
    bool Require(const char* tag, uint64_t minimum, Window* out) {
        const auto table = Find(tag);
        if (!table) return Fail(std::string("the font has no '") + tag + "' table");
        if (table->size < minimum) return Fail(std::string("the '") + tag + "' table is too short");
        *out = *table;
        return true;
    }

    bool Head() {
        if (!Require("head", 54, &head_)) return false;
        if (head_.U32(12) != 0x5F0F3CF5) return Fail("the 'head' table is damaged (wrong magic number)");
        const uint16_t unitsPerEm = head_.U16(18);
        if (unitsPerEm < 16 || unitsPerEm > 16384)
            return Fail("the 'head' table's units per em are out of range");
        // Set before the range check, which does no harm: any value but 0 and 1 fails on the next
        // line, and Loca then never runs.
        longOffsets_ = head_.U16(50) == 1;
        if (head_.U16(50) > 1) return Fail("the 'head' table's glyph location format is unknown");
        return true;
    }

    bool Maxp() {
        Window maxp;
        if (!Require("maxp", 6, &maxp)) return false;
        // From here on the count is 1 to 65535, and it is the limit for every glyph number used as
        // an index.
        glyphCount_ = maxp.U16(4);
        if (glyphCount_ == 0) return Fail("the font has no glyphs");
        return true;
    }

    bool Hhea() {
        if (!Require("hhea", 36, &hhea_)) return false;
        // TrueTypeFace::Read divides by ascent - descent to get its unit scale, so equal values
        // would divide by zero and swapped ones would turn the scale negative.
        if (hhea_.S16(4) <= hhea_.S16(6)) return Fail("the 'hhea' table's ascent is not above its descent");
        return true;
    }

    bool Hmtx() {
        Window hmtx;
        if (!Require("hmtx", 0, &hmtx)) return false;
        const uint32_t longMetrics = hhea_.U16(34);
        // At least one full metric is needed because glyphs beyond the count take the advance of
        // the last one.
        if (longMetrics == 0 || longMetrics > glyphCount_)
            return Fail("the 'hhea' table's count of horizontal metrics is out of range");
        // Full metrics take 4 bytes (advance and bearing), the remaining glyphs 2 bytes (bearing
        // only). With 100 glyphs and 3 full metrics that is 12 + 194 = 206 bytes. The check above
        // keeps the subtraction from wrapping.
        if (!hmtx.Has(0, 4ull * longMetrics + 2ull * (glyphCount_ - longMetrics)))
            return Fail("the 'hmtx' table is shorter than its glyphs need");
        return true;
    }

    bool Cmap() {
        Window cmap;
        if (!Require("cmap", 4, &cmap)) return false;
        const uint32_t records = cmap.U16(2);
        if (!cmap.Has(4, 8ull * records))
            return Fail("the 'cmap' table is cut short in its encoding records");
        std::optional<uint64_t> chosen;
        // There is no break on a match, so a later Unicode record replaces an earlier one. Only
        // the chosen map is checked.
        for (uint32_t i = 0; i < records; ++i) {
            const uint64_t record = 4 + 8ull * i;
            const uint16_t platform = cmap.U16(record), encoding = cmap.U16(record + 2);
            if (platform == 0 || (platform == 3 && (encoding == 1 || encoding == 10)))
                chosen = cmap.U32(record + 4);
        }
        if (!chosen) return Fail("the font has no Unicode character map");
        const uint64_t at = *chosen;
        if (!cmap.Has(at, 2)) return Fail("the character map lies outside the 'cmap' table");
        // The window runs to the end of 'cmap', not to the length the map states for itself. Glyph
        // numbers found in a map are not checked here; TrueTypeFace::GlyphIndex turns those out of
        // range into 0.
        const Window map = cmap.Sub(at, cmap.size - at);
        switch (map.U16(0)) {
            case 0:
                // The stated length at offset 2 covers the 6-byte header too, so one below 6 is
                // taken as 6. The header test comes first because the second test reads from it.
                return map.Has(0, 6) && map.Has(0, std::max<uint64_t>(map.U16(2), 6))
                           ? true
                           : Fail("the character map (format 0) is cut short");
            case 4:
                return SegmentMap(map);
            case 6:
                return map.Has(0, 10) && map.Has(10, 2ull * map.U16(8))
                           ? true
                           : Fail("the character map (format 6) is cut short");
            case 12:
            case 13:
                // The group count is a full 32-bit number; the 64-bit product keeps 12 bytes a
                // group from wrapping to a small size that would pass.
                return map.Has(0, 16) && map.Has(16, 12ull * map.U32(12))
                           ? true
                           : Fail("the character map (format 12) is cut short");
            default:
                return Fail("the character map's format " + std::to_string(map.U16(0)) + " is not supported");
        }
    }

    // Format 4: the binary search's header must match the segment count, the segments must be in
    // order, and every range read through the glyph index array must lie inside the map.
    bool SegmentMap(const Window& map) {
        if (!map.Has(0, 14)) return Fail("the character map (format 4) is cut short");
        // The file stores twice the segment count, hence the test for an even number.
        const uint32_t doubled = map.U16(6);
        if (doubled == 0 || doubled % 2 != 0)
            return Fail("the character map (format 4) has a bad segment count");
        const uint32_t segments = doubled / 2;
        // 14 bytes of header, 2 of padding and four 2-byte arrays, one entry a segment: ends,
        // starts, deltas and range offsets.
        if (!map.Has(0, 16 + 8ull * segments)) return Fail("the character map (format 4) is cut short");
        uint32_t power = 1;
        while (power * 2 <= segments) power *= 2;
        // For 5 segments the largest power of two is 4, so the header must say search range 8,
        // selector 2 and a remainder of 10 - 8 = 2.
        const uint32_t searchRange = 2 * power;
        const auto selector = static_cast<uint32_t>(std::log2(power));
        if (map.U16(8) != searchRange || map.U16(10) != selector || map.U16(12) != doubled - searchRange)
            return Fail("the character map (format 4) has a bad search header");
        const uint64_t ends = 14, starts = 16 + 2ull * segments, rangeOffsets = 16 + 6ull * segments;
        for (uint32_t i = 0; i < segments; ++i) {
            const uint16_t end = map.U16(ends + 2 * i), start = map.U16(starts + 2 * i);
            if (start > end || (i > 0 && end <= map.U16(ends + 2 * (i - 1))))
                return Fail("the character map (format 4) has segments out of order");
            const uint16_t offset = map.U16(rangeOffsets + 2 * i);
            // A range offset counts from the position of its own word. With 3 segments the offsets
            // begin at 34, so segment 1 has its word at 36; an offset of 4 leads to 40, and codes
            // 65 to 90 need 2 * 25 + 2 = 52 bytes from there. An offset of 0 means the glyph array
            // is not used.
            if (offset != 0 && !map.Has(rangeOffsets + 2 * i + offset, 2ull * (end - start) + 2))
                return Fail("the character map (format 4) points past its end");
        }
        return true;
    }

    bool Loca() {
        Window loca, glyf;
        if (!Require("loca", 0, &loca) || !Require("glyf", 0, &glyf)) return false;
        glyf_ = glyf;
        const uint64_t entry = longOffsets_ ? 4 : 2;
        // One entry more than there are glyphs, because a glyph's length is the next entry minus
        // its own.
        if (!loca.Has(0, entry * (glyphCount_ + 1ull)))
            return Fail("the 'loca' table is shorter than its glyphs need");
        starts_.resize(glyphCount_ + 1);
        for (uint32_t i = 0; i <= glyphCount_; ++i) {
            // Short entries hold half the byte offset, so an entry of 50 means byte 100; both
            // formats are stored as bytes.
            starts_[i] = longOffsets_ ? loca.U32(entry * i) : 2ull * loca.U16(entry * i);
            if (i > 0 && starts_[i] < starts_[i - 1])
                return Fail("the 'loca' table's glyph offsets go backwards");
        }
        // As the offsets never go backwards, testing the last one proves that all of them lie
        // inside 'glyf'.
        if (starts_[glyphCount_] > glyf.size) return Fail("a glyph lies past the end of the 'glyf' table");
        return true;
    }

    bool Glyphs() {
        state_.assign(glyphCount_, State::Unseen);
        boxes_.assign(glyphCount_, Box{});
        for (uint32_t g = 0; g < glyphCount_; ++g)
            if (!Glyph(g, 0)) return false;
        return true;
    }

    // Reading marks a glyph whose components are still being followed, so meeting it again means a
    // cycle. Done spares a glyph shared by many composites from being read again; its box is
    // already in boxes_.
    enum class State { Unseen, Reading, Done };

    bool Glyph(uint32_t g, int depth) {
        if (state_[g] == State::Done) return true;
        if (state_[g] == State::Reading) return Fail("glyph " + std::to_string(g) + " contains itself");
        if (depth > kMaxComponentDepth)
            return Fail("glyph " + std::to_string(g) + " nests components too deep");
        // Two equal offsets mean a glyph without outline, such as a space. Its box stays empty.
        if (starts_[g] == starts_[g + 1]) {
            state_[g] = State::Done;
            return true;
        }
        const Window data = glyf_.Sub(starts_[g], starts_[g + 1] - starts_[g]);
        if (!data.Has(0, 10)) return Fail("glyph " + std::to_string(g) + " is cut short");
        state_[g] = State::Reading;
        const int16_t contours = data.S16(0);
        // A negative contour count marks a composite glyph. The box the file states in bytes 2 to
        // 9 is not used.
        const bool ok = contours >= 0 ? Outline(g, data, contours) : Components(g, data, depth);
        // Set on failure as well, which has no effect, since a failure ends the whole run.
        state_[g] = State::Done;
        return ok;
    }

    bool Outline(uint32_t g, const Window& data, int contours) {
        const std::string name = "glyph " + std::to_string(g);
        if (contours == 0) return true;
        if (!data.Has(10, 2ull * contours + 2)) return Fail(name + " is cut short in its contours");
        std::vector<uint32_t> ends(static_cast<size_t>(contours));
        for (int c = 0; c < contours; ++c) {
            ends[c] = data.U16(10 + 2ull * c);
            if (c > 0 && ends[c] <= ends[c - 1]) return Fail(name + " has contours out of order");
        }
        const uint32_t points = ends.back() + 1;
        // The instructions are skipped by their length, which follows the contour ends: 2 contours
        // and 7 bytes of instructions put the flags at 12 + 4 + 7 = 23. The position may lie past
        // the data; the Has before each read catches that.
        uint64_t at = 12 + 2ull * contours + data.U16(10 + 2ull * contours);
        std::vector<uint8_t> flags(points);
        uint8_t flag = 0, repeat = 0;
        for (uint32_t i = 0; i < points; ++i) {
            if (repeat == 0) {
                if (!data.Has(at, 1)) return Fail(name + " is cut short in its point flags");
                flag = data.U8(at++);
                // Bit 8 says the next byte counts further points with the same flag: a count of 3
                // makes the flag serve 4 points. A count running beyond the last point is dropped.
                if (flag & 8) {
                    if (!data.Has(at, 1)) return Fail(name + " is cut short in its point flags");
                    repeat = data.U8(at++);
                }
            } else {
                --repeat;
            }
            flags[i] = flag;
        }
        // A contour that starts off the curve takes its second point as the start.
        for (int c = 0; c < contours; ++c) {
            const uint32_t first = c == 0 ? 0 : ends[c - 1] + 1;
            // With a single point there is no second one: the look ahead would land on the next
            // contour's point or, in the last contour, past the points.
            if (!(flags[first] & 1) && ends[c] == first)
                return Fail(name + " has a contour of one point off the curve");
        }
        std::vector<int16_t> xs(points), ys(points);
        // All x values come before all y values, so `at` carries on from the first pass into the
        // second.
        for (int axis = 0; axis < 2; ++axis) {
            const uint8_t shortBit = axis == 0 ? 2 : 4, sameBit = axis == 0 ? 16 : 32;
            std::vector<int16_t>& out = axis == 0 ? xs : ys;
            int32_t value = 0;
            for (uint32_t i = 0; i < points; ++i) {
                // With the short bit the delta is one byte and the other bit is its sign; without
                // it, the other bit means the value is unchanged and takes no bytes. For x and a
                // byte of 5, flag 0x12 moves by +5 and flag 0x02 by -5.
                if (flags[i] & shortBit) {
                    if (!data.Has(at, 1)) return Fail(name + " is cut short in its coordinates");
                    const int32_t delta = data.U8(at++);
                    value += (flags[i] & sameBit) ? delta : -delta;
                } else if (!(flags[i] & sameBit)) {
                    if (!data.Has(at, 2)) return Fail(name + " is cut short in its coordinates");
                    value += data.S16(at);
                    at += 2;
                }
                // The running value stays in 32 bits (at most 65536 points, each moving by at most
                // 32768) and only the stored copy is cut to 16 bits.
                out[i] = static_cast<int16_t>(value);
            }
        }
        // Control points off the curve count too, so the box encloses the curves, which stay
        // within their points.
        for (uint32_t i = 0; i < points; ++i) boxes_[g].Add(xs[i], ys[i]);
        return true;
    }

    // Components are placed by offsets (never by matching points), refer to glyphs of the font and
    // land, once transformed as the rasteriser transforms them, inside 16-bit coordinates.
    bool Components(uint32_t g, const Window& data, int depth) {
        const std::string name = "glyph " + std::to_string(g);
        uint64_t at = 10;
        bool more = true;
        while (more) {
            if (!data.Has(at, 4)) return Fail(name + " is cut short in its components");
            const uint16_t flags = data.U16(at), component = data.U16(at + 2);
            at += 4;
            if (!(flags & 2)) return Fail(name + " places a component by matching points");
            // Must come before the call to Glyph, which uses the number as an index without a
            // check.
            if (component >= glyphCount_) return Fail(name + " refers to a glyph the font does not have");
            const uint64_t argBytes = (flags & 1) ? 4 : 2;
            // The first scale bit set wins, in the same order as the reads below; the two must
            // stay in step or `at` would drift. Flags 0x23 take 4 argument bytes and no scale, so
            // a record at 10 is followed by one at 18.
            const uint64_t scaleBytes = (flags & 8) ? 2 : (flags & 0x40) ? 4 : (flags & 0x80) ? 8 : 0;
            if (!data.Has(at, argBytes + scaleBytes)) return Fail(name + " is cut short in its components");
            double m[6] = {1, 0, 0, 1, 0, 0};
            if (flags & 1) {
                m[4] = data.S16(at), m[5] = data.S16(at + 2);
            } else {
                m[4] = static_cast<int8_t>(data.U8(at)), m[5] = static_cast<int8_t>(data.U8(at + 1));
            }
            at += argBytes;
            // Reads `at` at the time of the call, so it may be used only after the arguments are
            // passed and before the scale is. The number has 14 fraction bits: 0x4000 is 1.0 and
            // 0x2000 is 0.5.
            const auto f2dot14 = [&](uint64_t offset) { return data.S16(at + offset) / 16384.0; };
            if (flags & 8) {
                m[0] = m[3] = f2dot14(0);
            } else if (flags & 0x40) {
                m[0] = f2dot14(0), m[3] = f2dot14(2);
            } else if (flags & 0x80) {
                m[0] = f2dot14(0), m[1] = f2dot14(2), m[2] = f2dot14(4), m[3] = f2dot14(6);
            }
            at += scaleBytes;
            // Must run before Place, which needs the component's finished box. The reason recorded
            // deeper down is kept.
            if (!Glyph(component, depth + 1)) return false;
            if (!Place(g, boxes_[component], m))
                return Fail(name + " places a component outside 16-bit coordinates");
            // The loop ends even if this bit is always set, since each turn uses at least 6 bytes
            // of the glyph's data.
            more = flags & 0x20;
        }
        return true;
    }

    // Adds the transformed corners of a component's box to the glyph's box; false when a corner
    // leaves the 16-bit range. The rasteriser scales x by the length of the first column and y by
    // the length of the second, so the same is done here.
    bool Place(uint32_t g, const Box& box, const double m[6]) {
        if (box.empty) return true;
        const double sx = std::sqrt(m[0] * m[0] + m[1] * m[1]), sy = std::sqrt(m[2] * m[2] + m[3] * m[3]);
        // The four corners are enough, because a linear transform and a shift take a box's
        // extremes to its corners.
        for (const int32_t x : {box.x0, box.x1})
            for (const int32_t y : {box.y0, box.y1}) {
                // The length scales the offset as well: with a scale of 0.5, x = 100 and an offset
                // of 40 give 0.5 * (50 + 40) = 45.
                const double px = sx * (m[0] * x + m[2] * y + m[4]), py = sy * (m[1] * x + m[3] * y + m[5]);
                // Tested before the cast, which would be undefined for a value outside the
                // integer's range.
                if (px < -32768 || px > 32767 || py < -32768 || py > 32767) return false;
                boxes_[g].Add(static_cast<int32_t>(px), static_cast<int32_t>(py));
            }
        return true;
    }

    Window file_;
    uint32_t tables_ = 0;
    Window head_, hhea_, glyf_;
    bool longOffsets_ = false;
    uint32_t glyphCount_ = 0;
    // Byte offsets into glyf_, one more than there are glyphs; state_ and boxes_ have one entry a
    // glyph.
    std::vector<uint64_t> starts_;
    std::vector<State> state_;
    std::vector<Box> boxes_;
    std::string error_;
};

}  // namespace

// Each call has its own Checker, so nothing carries over. Empty data fails on the directory test
// before any byte is read. `error` must not be null, as it is written on failure; on success it is
// left as it was.
bool CheckTrueType(std::span<const uint8_t> data, std::string* error) {
    return Checker({data.data(), data.size()}).Run(error);
}

}  // namespace ardeno
