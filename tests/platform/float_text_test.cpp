// Tests of the floating-point text fallbacks (the browser build's) against the standard library's
// from_chars and to_chars: the same value, the same end and the same error on a table of texts,
// and the same shortest text for floats across the whole range of magnitudes.
#include "platform/float_text.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>

namespace ardeno {
namespace {

// Runs both parsers over one text and compares error code, end position and value, in that order.
// T cannot be deduced from the text, so each caller names it.
template <typename T>
void ExpectSameReading(const std::string& text) {
    // Both start at -7, a value no text in the table spells, so a fallback that reports success
    // without storing a result fails the comparison.
    T expected = T(-7), actual = T(-7);
    const auto want = std::from_chars(text.data(), text.data() + text.size(), expected);
    const auto got = FromCharsFallback(text.data(), text.data() + text.size(), actual);
    EXPECT_EQ(got.ec, want.ec) << '"' << text << '"';
    // The end is compared on failure too. For "2.5e+3x" it is 6, but for "1e+" it is 1, since an
    // exponent without digits is not consumed.
    EXPECT_EQ(got.ptr - text.data(), want.ptr - text.data()) << '"' << text << '"';
    if (want.ec == std::errc()) {
        // NaNs may differ in their bits, so being NaN is enough. Other values are compared by
        // bytes because == would accept 0 for -0.
        if (std::isnan(expected))
            EXPECT_TRUE(std::isnan(actual)) << text;
        else
            EXPECT_EQ(std::memcmp(&actual, &expected, sizeof(T)), 0) << '"' << text << "\": " << actual;
    }
}

TEST(FloatTextTest, ReadsAsFromCharsDoes) {
    // Some entries sit on rounding edges: 16777217 is 2^24 + 1, halfway between two floats, and
    // goes to the even 16777216, while double holds it exactly. 3.4028236e38 overflows float but
    // not double.
    const char* texts[] = {"0",
                           "-0",
                           "1",
                           "-1.5",
                           "3.14159",
                           ".5",
                           "5.",
                           "1e10",
                           "1E-3",
                           "1e",
                           "1e+",
                           "2.5e+3x",
                           "12abc",
                           "0x1p3",
                           "-0x10",
                           "inf",
                           "-inf",
                           "infinity",
                           "nan",
                           "-nan",
                           "in",
                           "+1",
                           " 1",
                           "",
                           "-",
                           ".",
                           "e5",
                           "1e400",
                           "-1e400",
                           "340282350000000000000000000000000000000",
                           "3.4028236e38",
                           "1.17549435e-38",
                           "0.1",
                           "16777217",
                           "9007199254740993",
                           "1,5"};
    for (const char* text : texts) {
        ExpectSameReading<float>(text);
        ExpectSameReading<double>(text);
    }
}

void ExpectSameWriting(float value) {
    char want[64], got[64];
    const auto w = std::to_chars(want, want + sizeof want, value);
    const auto g = ToCharsFallback(got, got + sizeof got, value);
    // Stops this call before g.ptr is used as the end of a text; the caller's loop still goes on
    // to its next value.
    ASSERT_EQ(g.ec, std::errc());
    // Neither writer ends its text with a null, so the returned pointers set the lengths.
    EXPECT_EQ(std::string(got, g.ptr), std::string(want, w.ptr))
        << "bits " << std::hex << std::bit_cast<uint32_t>(value);
}

TEST(FloatTextTest, WritesTheShortestTextAsToCharsDoes) {
    // The shorter notation wins: 100 stays "100", while 1e6f becomes "1e+06". The negative values
    // and infinities are tested only here, as the sweep below covers non-negative finite bit
    // patterns.
    const float table[] = {0.0f,
                           -0.0f,
                           1.0f,
                           -1.0f,
                           0.1f,
                           0.5f,
                           100.0f,
                           1e6f,
                           1234567.0f,
                           123456789.0f,
                           1e20f,
                           1e-5f,
                           0.0001f,
                           3.14159265f,
                           1.0f / 3.0f,
                           16777216.0f,
                           std::numeric_limits<float>::max(),
                           std::numeric_limits<float>::min(),
                           std::numeric_limits<float>::denorm_min(),
                           std::numeric_limits<float>::infinity(),
                           -std::numeric_limits<float>::infinity()};
    for (float value : table) ExpectSameWriting(value);
    // Every exponent, with a spread of mantissas.
    for (uint32_t bits = 0; bits < 0x7f800000u; bits += 0x00012345u)
        ExpectSameWriting(std::bit_cast<float>(bits));
}

TEST(FloatTextTest, WritingRefusesTooSmallABuffer) {
    char buffer[3];
    // "3.25" needs four characters and the buffer holds three.
    EXPECT_EQ(ToCharsFallback(buffer, buffer + sizeof buffer, 3.25f).ec, std::errc::value_too_large);
}

}  // namespace
}  // namespace ardeno
