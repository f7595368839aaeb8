// Tests of the JSON reader: accepted documents (comments, escapes, numbers), the line and wording
// of errors on a table of broken documents, and inputs meant to crash or hang a careless parser.
#include "platform/json.h"

#include <gtest/gtest.h>

#include <string>

namespace ardeno {
namespace {

// Checks ParseJson in both directions: accepted text is compared with the tree of JsonValue nodes
// it yields, and refused text with the line number and wording of its error. Tests of accepted
// content go through ParseOk, which records a failure but still returns an empty value, so the
// calling test runs on. Refusals call ParseJson directly, because there the missing value is the
// expected outcome. Most tests loop over a table and print the JSON text on failure. The last ones
// cover nesting depth, error text that must stay on one line, and input cut off at successive
// lengths.
JsonValue ParseOk(std::string_view text) {
    JsonParseResult result = ParseJson(text);
    EXPECT_TRUE(result.value) << text << " -> " << result.error.line << ": " << result.error.message;
    return result.value ? *result.value : JsonValue{};
}

TEST(JsonTest, ReadsDocumentWithCommentsInFileOrderWithLines) {
    const JsonValue doc = ParseOk(R"(// leading comment
{
  "name": "Tamo", /* inline */ "seats": 5,
  // a comment line
  "ratio": -1.5e2,
  "flags": [true, false, null],
  "nested": {
    "deep": [ {"x": 1} ]
  }
} /* trailing */
)");
    ASSERT_TRUE(doc.IsObject());
    EXPECT_EQ(doc.line, 2);
    ASSERT_EQ(doc.members.size(), 5u);
    EXPECT_EQ(doc.members[0].first, "name");
    EXPECT_EQ(doc.members[4].first, "nested");
    EXPECT_EQ(doc.Find("name")->text, "Tamo");
    EXPECT_EQ(doc.Find("name")->line, 3);
    EXPECT_TRUE(doc.Find("seats")->isInteger);
    EXPECT_EQ(doc.Find("seats")->integer, 5);
    // -1.5e2 has a whole value, -150, yet isInteger stays false because the number is written with
    // a fraction and an exponent.
    EXPECT_FALSE(doc.Find("ratio")->isInteger);
    EXPECT_DOUBLE_EQ(doc.Find("ratio")->number, -150.0);
    EXPECT_EQ(doc.Find("ratio")->line, 5);
    const JsonValue& flags = *doc.Find("flags");
    ASSERT_EQ(flags.items.size(), 3u);
    EXPECT_TRUE(flags.items[0].boolean);
    EXPECT_TRUE(flags.items[2].IsNull());
    const JsonValue& deep = *doc.Find("nested")->Find("deep");
    EXPECT_EQ(deep.line, 8);
    EXPECT_EQ(deep.items[0].Find("x")->line, 8);
    // Find gives null both for an absent key and when called on an array, so a lookup needs no
    // type check first.
    EXPECT_EQ(doc.Find("missing"), nullptr);
    EXPECT_EQ(flags.Find("x"), nullptr);
}

TEST(JsonTest, DecodesEveryEscape) {
    struct Case {
        const char* json;
        std::string expected;
    };
    // Expected texts are UTF-8 bytes. The pair d83d, de97 combines to 0x10000 + (0x3D << 10) +
    // 0x297 = 0x1F697, which encodes as F0 9F 9A 97; encoding each half separately would give two
    // invalid 3-byte sequences.
    const Case cases[] = {
        {R"("\"\\\/\b\f\n\r\t")", "\"\\/\b\f\n\r\t"},
        {R"("\u0041\u00e9\u20AC")", "A\xC3\xA9\xE2\x82\xAC"},
        {R"("\ud83d\ude97")", "\xF0\x9F\x9A\x97"},  // surrogate pair -> one 4-byte sequence
        {R"("\u0000")", std::string(1, '\0')},
        {"\"caf\xC3\xA9 \xF0\x9F\x9A\x97\"", "caf\xC3\xA9 \xF0\x9F\x9A\x97"},  // raw UTF-8 kept
        {R"("// not a comment /* either */")", "// not a comment /* either */"},
    };
    for (const Case& c : cases) {
        const JsonValue value = ParseOk(c.json);
        EXPECT_EQ(value.text, c.expected) << c.json;
    }
}

TEST(JsonTest, ReadsNumbers) {
    struct Case {
        const char* json;
        double number;
        bool isInteger;
        int64_t integer;
    };
    // As doubles, 9223372036854775807 and the number after it both round to 2^63, so only
    // isInteger and integer tell those two rows apart. When isInteger is false, integer is
    // expected to stay 0.
    const Case cases[] = {
        {"0", 0, true, 0},
        {"-0", 0, true, 0},
        {"42", 42, true, 42},
        {"9223372036854775807", 9223372036854775807.0, true, INT64_MAX},
        {"9223372036854775808", 9223372036854775808.0, false, 0},  // too big for int64: a double
        {"2.50", 2.5, false, 0},
        {"1E3", 1000, false, 0},
        {"1e-400", 0, false, 0},  // underflow reads as zero
    };
    for (const Case& c : cases) {
        const JsonValue value = ParseOk(c.json);
        EXPECT_TRUE(value.IsNumber()) << c.json;
        EXPECT_DOUBLE_EQ(value.number, c.number) << c.json;
        EXPECT_EQ(value.isInteger, c.isInteger) << c.json;
        EXPECT_EQ(value.integer, c.integer) << c.json;
    }
}

TEST(JsonTest, RefusesBrokenDocumentsWithLineAndReason) {
    struct Case {
        const char* json;
        int line;
        const char* word;
    };
    const Case cases[] = {
        {"", 1, "end of input"},
        {"// only a comment\n", 2, "end of input"},
        {"{\n\"a\": \"open\n}", 2, "unterminated string"},
        {"\"never closed", 1, "unterminated string"},
        {"{\n\"a\" 1}", 2, "expected ':' after object key"},
        {"{\"a\": 1,\n \"a\": 2}", 2, "duplicate key \"a\""},
        {"{\"a\": 1 \"b\": 2}", 1, "expected ',' or '}'"},
        {"[1 2]", 1, "expected ',' or ']'"},
        {"[1,]", 1, "trailing comma"},
        {"{\"a\": 1,}", 1, "trailing comma"},
        {"{a: 1}", 1, "string key"},
        {"[1,\n/* open\n\n", 2, "unterminated comment"},
        {"\n\n@", 3, "unexpected character '@'"},
        {"[1] [2]", 1, "trailing characters after the document"},
        {"{}\n}", 2, "trailing characters"},
        {"01", 1, "invalid number"},
        {"1.", 1, "invalid number"},
        {".5", 1, "unexpected character '.'"},
        {"-", 1, "invalid number"},
        {"1e", 1, "invalid number"},
        {"1e999", 1, "invalid number"},
        {"0x10", 1, "invalid number"},
        {"[NaN]", 1, "unexpected word 'NaN'"},
        {"tru", 1, "unexpected word"},
        {"\"\\x\"", 1, "invalid escape"},
        {"\"\\u12\"", 1, "invalid escape"},
        {"\"\\ud83d\"", 1, "invalid escape"},
        {"\"\\ud83d\\u0041\"", 1, "invalid escape"},
        {"\"\\ude97\"", 1, "invalid escape"},
        {"\"tab\there\"", 1, "control character"},
        {"\"\xC3\"", 1, "invalid UTF-8"},
        {"\"\xC0\xAF\"", 1, "invalid UTF-8"},      // overlong '/'
        {"\"\xED\xA0\x80\"", 1, "invalid UTF-8"},  // encoded surrogate
        {"[\n{\n\"k\": [1, }", 3, "unexpected character '}'"},
    };
    for (const Case& c : cases) {
        const JsonParseResult result = ParseJson(c.json);
        EXPECT_FALSE(result.value) << c.json;
        EXPECT_EQ(result.error.line, c.line) << c.json << " -> " << result.error.message;
        // The table holds only a fragment of each message, so wording around it may change without
        // breaking the test.
        EXPECT_NE(result.error.message.find(c.word), std::string::npos)
            << c.json << " -> " << result.error.message;
        // Holds even for input that contains newlines, so an error always fits on one output line.
        EXPECT_EQ(result.error.message.find('\n'), std::string::npos) << c.json;
    }
}

// Exactly kMaxJsonDepth open arrays are accepted and one more is refused, which pins the limit
// from both sides.
TEST(JsonTest, NestingIsBoundedWithoutCrashing) {
    const std::string deepest = std::string(kMaxJsonDepth, '[') + std::string(kMaxJsonDepth, ']');
    EXPECT_TRUE(ParseJson(deepest).value);

    const std::string tooDeep = std::string(kMaxJsonDepth + 1, '[') + std::string(kMaxJsonDepth + 1, ']');
    const JsonParseResult refused = ParseJson(tooDeep);
    ASSERT_FALSE(refused.value);
    EXPECT_EQ(refused.error.message, "nesting deeper than 200");

    // Far past the limit, mixing objects and arrays, never closed.
    std::string hostile;
    // Each round opens an object and an array, giving 200000 levels in all. A recursive parser
    // without a depth check would be likely to run out of stack here.
    for (int i = 0; i < 100000; ++i) hostile += "{\"k\":[";
    EXPECT_FALSE(ParseJson(hostile).value);
}

TEST(JsonTest, DuplicateKeyMessageStaysOnOneLine) {
    // In the raw string \n is a JSON escape, so the decoded key holds a real newline. The message
    // must show it as '?', or the error would break across two lines.
    const JsonParseResult result = ParseJson(R"({"a\nb": 1, "a\nb": 2})");
    ASSERT_FALSE(result.value);
    EXPECT_EQ(result.error.message, "duplicate key \"a?b\"");
}

// Cuts fall inside the byte order mark, numbers, escapes, a surrogate pair and a comment, and each
// must give a refusal with a non-empty message.
TEST(JsonTest, EveryPrefixOfADocumentFailsCleanly) {
    const std::string doc =
        "\xEF\xBB\xBF{ \"a\": [1, -2.5e+3, \"x\\u00e9\\ud83d\\ude97\"], /* c */ \"b\": {\"c\": null} } // "
        "end";
    ASSERT_TRUE(ParseJson(doc).value);
    // The 7 is the length of the tail " // end" after the closing brace. The longest prefix tried
    // stops just before that brace; a longer one would be a complete document and parse. Changing
    // the tail means changing this number.
    for (size_t length = 0; length + 7 < doc.size(); ++length) {
        // The view is a window on the full text with no terminator at its end, so the parser has
        // to stop at the view's length and not read on into the remaining bytes.
        const JsonParseResult result = ParseJson(std::string_view(doc).substr(0, length));
        EXPECT_FALSE(result.value) << length;
        EXPECT_FALSE(result.error.message.empty()) << length;
    }
}

}  // namespace
}  // namespace ardeno
