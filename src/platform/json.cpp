// The JSON reader behind content files: a single-pass recursive-descent parser over the text.
// Used by the content loader and the resource store. Every input is either a value or a one-line
// error with its line; the parser never reads past the end, never recurses deeper than
// kMaxJsonDepth and touches each byte a bounded number of times (linear time).
#include "platform/json.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <unordered_set>

#include "platform/float_text.h"

namespace ardeno {

JsonValue::JsonValue() = default;
JsonValue::JsonValue(const JsonValue&) = default;
JsonValue::JsonValue(JsonValue&&) noexcept = default;
JsonValue& JsonValue::operator=(const JsonValue&) = default;
JsonValue& JsonValue::operator=(JsonValue&&) noexcept = default;
JsonValue::~JsonValue() = default;

// Scans the members in document order and stops at the first match. A value that is not an object
// gives null just as a missing key does. The pointer leads into this value's own members, so it
// must not outlive them.
const JsonValue* JsonValue::Find(std::string_view key) const {
    if (kind != Kind::Object) return nullptr;
    for (const auto& [name, value] : members) {
        if (name == key) return &value;
    }
    return nullptr;
}

std::string_view JsonValue::KindName() const {
    switch (kind) {
        case Kind::Null:
            return "null";
        case Kind::Bool:
            return "boolean";
        case Kind::Number:
            return "number";
        case Kind::String:
            return "string";
        case Kind::Array:
            return "array";
        case Kind::Object:
            return "object";
    }
    // Reached only if kind holds something other than the enumerators above.
    return "null";
}

namespace {

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}
// The bytes that make up a bare word. ParseNumber uses the same test to refuse a number that runs
// straight into letters, such as 12px.
bool IsWordChar(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || IsDigit(c) || c == '_';
}

// Quotes one byte for an error message: printable ASCII as 'x', anything else as its hex code.
std::string DescribeByte(char c) {
    // Without the unsigned step a byte such as 0xE9 could be negative, and would then print as
    // 0xFFFFFFE9.
    const auto byte = static_cast<unsigned char>(c);
    if (byte >= 0x20 && byte < 0x7F) return std::string("'") + c + "'";
    char hex[8];
    std::snprintf(hex, sizeof hex, "0x%02X", byte);
    return hex;
}

// A key as shown in a message: control characters become '?' so the message stays one line, and
// very long keys are cut.
std::string Printable(std::string_view text) {
    // Counted in bytes: a key of 70 bytes shows its first 64 and three dots.
    constexpr size_t kShown = 64;
    std::string shown(text.substr(0, kShown));
    for (char& c : shown) {
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = '?';
    }
    if (text.size() > kShown) shown += "...";
    return shown;
}

// Appends a code point as UTF-8 (the caller guarantees a valid scalar value).
void AppendUtf8(std::string& out, uint32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        // Sixteen bits split 4 + 6 + 6: U+20AC gives 0xE2 0x82 0xAC.
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        // Twenty-one bits split 3 + 6 + 6 + 6: U+1F600 gives 0xF0 0x9F 0x98 0x80.
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

// Length of the well-formed UTF-8 sequence starting at s[0] (a byte >= 0x80), or 0 when it is
// malformed: overlong forms, surrogates and code points above U+10FFFF are refused.
size_t Utf8SequenceLength(std::string_view s) {
    const auto b0 = static_cast<unsigned char>(s[0]);
    size_t length = 0;
    unsigned char lo = 0x80, hi = 0xBF;  // allowed range of the second byte
    // 0xC0 and 0xC1 are left out because they could only begin overlong forms of ASCII; they end
    // in the final branch with the stray continuation bytes.
    if (b0 >= 0xC2 && b0 <= 0xDF) {
        length = 2;
    } else if (b0 >= 0xE0 && b0 <= 0xEF) {
        length = 3;
        // After 0xE0 a second byte below 0xA0 would spell a code point under U+0800, which fits in
        // two bytes. After 0xED one above 0x9F would spell a surrogate.
        if (b0 == 0xE0) lo = 0xA0;
        if (b0 == 0xED) hi = 0x9F;
    } else if (b0 >= 0xF0 && b0 <= 0xF4) {
        length = 4;
        // After 0xF0 a second byte below 0x90 would spell a code point under U+10000, which fits
        // in three bytes. After 0xF4 one above 0x8F would pass U+10FFFF.
        if (b0 == 0xF0) lo = 0x90;
        if (b0 == 0xF4) hi = 0x8F;
    } else {
        return 0;
    }
    // Must come before the reads below: a sequence cut off by the end of the text counts as
    // malformed.
    if (s.size() < length) return 0;
    const auto b1 = static_cast<unsigned char>(s[1]);
    if (b1 < lo || b1 > hi) return 0;
    for (size_t i = 2; i < length; ++i) {
        const auto b = static_cast<unsigned char>(s[i]);
        if (b < 0x80 || b > 0xBF) return 0;
    }
    return length;
}

// Holds the state of one parse: a position that only moves forward, the line it is on and the
// error. Each parsing step returns false once it has stored an error, and its caller returns false
// at once, so the first fault is the one reported. The text is viewed, not copied, and has to stay
// alive until Run returns.
class Parser {
public:
    explicit Parser(std::string_view text) : text_(text) {}

    JsonParseResult Run() {
        JsonParseResult result;
        if (text_.substr(0, 3) == "\xEF\xBB\xBF") pos_ = 3;  // a byte-order mark some editors write
        JsonValue value;
        // The chain stops at the first step that fails, with error_ already filled. The value
        // starts at depth 0, outside any container.
        if (SkipSpace() && ParseValue(value, 0) && SkipSpace()) {
            if (pos_ < text_.size()) {
                Fail("trailing characters after the document");
            } else {
                result.value = std::move(value);
                return result;
            }
        }
        result.error = std::move(error_);
        return result;
    }

private:
    bool AtEnd() const { return pos_ >= text_.size(); }
    // Does no bounds check, so a caller must have ruled out AtEnd first.
    char Peek() const { return text_[pos_]; }

    // Returns false so that a caller can write "return Fail(...)". The line is the one the parser
    // has reached; FailAt serves faults that belong to an earlier line.
    bool Fail(std::string message) { return FailAt(line_, std::move(message)); }
    bool FailAt(int line, std::string message) {
        error_.line = line;
        error_.message = std::move(message);
        return false;
    }

    // Skips white space and comments; fails only on an unterminated block comment.
    bool SkipSpace() {
        while (!AtEnd()) {
            const char c = Peek();
            // A line comment stops in front of its newline, so the newline is counted here too. A
            // carriage return is plain space, which makes CRLF count as one line.
            if (c == '\n') {
                ++line_;
                ++pos_;
            } else if (c == ' ' || c == '\t' || c == '\r') {
                ++pos_;
            } else if (c == '/' && pos_ + 1 < text_.size() && text_[pos_ + 1] == '/') {
                while (!AtEnd() && Peek() != '\n') ++pos_;
            } else if (c == '/' && pos_ + 1 < text_.size() && text_[pos_ + 1] == '*') {
                if (!SkipBlockComment()) return false;
            } else {
                // A '/' that opens no comment also ends up here, and the caller then reports it as
                // an unexpected character.
                break;
            }
        }
        return true;
    }

    bool SkipBlockComment() {
        // Kept because the fault shows only at the end of the text, while the useful line is the
        // one where the comment opened.
        const int startLine = line_;
        pos_ += 2;
        while (!AtEnd()) {
            if (Peek() == '*' && pos_ + 1 < text_.size() && text_[pos_ + 1] == '/') {
                pos_ += 2;
                return true;
            }
            if (Peek() == '\n') ++line_;
            ++pos_;
        }
        return FailAt(startLine, "unterminated comment");
    }

    // Picks the reader from the first byte alone and leaves pos_ just after the value. depth is
    // the number of containers already open around it. "+1" and ".5" match no reader and are
    // refused as unexpected characters.
    bool ParseValue(JsonValue& out, int depth) {
        if (AtEnd()) return Fail("unexpected end of input, expected a value");
        // Taken before anything is consumed, so an object or array that spans lines carries the
        // line of its opening bracket.
        out.line = line_;
        const char c = Peek();
        switch (c) {
            case '{':
                return ParseObject(out, depth + 1);
            case '[':
                return ParseArray(out, depth + 1);
            case '"':
                out.kind = JsonValue::Kind::String;
                return ParseString(out.text);
            default:
                break;
        }
        if (c == '-' || IsDigit(c)) return ParseNumber(out);
        if (IsWordChar(c)) return ParseWord(out);
        return Fail("unexpected character " + DescribeByte(c));
    }

    // Runs before the bracket is consumed and before any recursion, which is what bounds the stack
    // use. The outermost container has depth 1, so exactly kMaxJsonDepth nested levels pass.
    bool EnterContainer(int depth) {
        if (depth > kMaxJsonDepth) return Fail("nesting deeper than " + std::to_string(kMaxJsonDepth));
        return true;
    }

    bool ParseObject(JsonValue& out, int depth) {
        if (!EnterContainer(depth)) return false;
        out.kind = JsonValue::Kind::Object;
        ++pos_;
        std::unordered_set<std::string> keys;
        if (!SkipSpace()) return false;
        // The empty object has to be settled here: inside the loop a '}' in the place of a key
        // means that a comma came before it.
        if (!AtEnd() && Peek() == '}') {
            ++pos_;
            return true;
        }
        while (true) {
            if (AtEnd()) return Fail("unterminated object, expected a string key");
            if (Peek() == '}') return Fail("trailing comma before '}'");
            if (Peek() != '"') return Fail("expected a string key in object, found " + DescribeByte(Peek()));
            const int keyLine = line_;
            std::string key;
            if (!ParseString(key)) return false;
            // insert copies the key, which leaves the original free to be moved into the members
            // below.
            if (!keys.insert(key).second) return FailAt(keyLine, "duplicate key \"" + Printable(key) + "\"");
            if (!SkipSpace()) return false;
            if (AtEnd() || Peek() != ':') return Fail("expected ':' after object key");
            ++pos_;
            if (!SkipSpace()) return false;
            JsonValue value;
            // Passes on its own depth unchanged; ParseValue adds one if the member is itself a
            // container.
            if (!ParseValue(value, depth)) return false;
            out.members.emplace_back(std::move(key), std::move(value));
            if (!SkipSpace()) return false;
            if (AtEnd()) return Fail("unterminated object, expected ',' or '}'");
            if (Peek() == '}') {
                ++pos_;
                return true;
            }
            if (Peek() != ',') return Fail("expected ',' or '}' after object member");
            ++pos_;
            // Restores what the top of the loop relies on: space and comments are behind pos_, and
            // the next byte should open a key.
            if (!SkipSpace()) return false;
        }
    }

    bool ParseArray(JsonValue& out, int depth) {
        if (!EnterContainer(depth)) return false;
        out.kind = JsonValue::Kind::Array;
        ++pos_;
        if (!SkipSpace()) return false;
        // As with objects, only an empty array may close here; a ']' at the top of the loop
        // follows a comma.
        if (!AtEnd() && Peek() == ']') {
            ++pos_;
            return true;
        }
        while (true) {
            if (AtEnd()) return Fail("unterminated array, expected a value");
            if (Peek() == ']') return Fail("trailing comma before ']'");
            JsonValue item;
            if (!ParseValue(item, depth)) return false;
            out.items.push_back(std::move(item));
            if (!SkipSpace()) return false;
            if (AtEnd()) return Fail("unterminated array, expected ',' or ']'");
            if (Peek() == ']') {
                ++pos_;
                return true;
            }
            if (Peek() != ',') return Fail("expected ',' or ']' after array item");
            ++pos_;
            if (!SkipSpace()) return false;
        }
    }

    // Reads four hex digits at pos_; false when they are not all there.
    bool ReadHex4(uint32_t& value) {
        // pos_ never exceeds the size, so the subtraction cannot wrap around.
        if (text_.size() - pos_ < 4) return false;
        value = 0;
        for (int i = 0; i < 4; ++i) {
            const char h = text_[pos_ + i];
            uint32_t digit;
            if (IsDigit(h)) {
                digit = h - '0';
            } else if (h >= 'a' && h <= 'f') {
                digit = h - 'a' + 10;
            } else if (h >= 'A' && h <= 'F') {
                digit = h - 'A' + 10;
            } else {
                return false;
            }
            // "00e9" goes 0, 0, 14, 14 * 16 + 9 = 233.
            value = value * 16 + digit;
        }
        // Moves only after all four digits proved good.
        pos_ += 4;
        return true;
    }

    // After "\u": one escaped code point, joining a surrogate pair into one.
    bool ParseUnicodeEscape(std::string& out) {
        uint32_t cp;
        if (!ReadHex4(cp)) return Fail("invalid escape: \\u needs four hex digits");
        // A low surrogate is valid only as the second half of a pair, which the block below
        // consumes, so one met first stands alone.
        if (cp >= 0xDC00 && cp <= 0xDFFF) return Fail("invalid escape: unpaired low surrogate");
        if (cp >= 0xD800 && cp <= 0xDBFF) {
            uint32_t low;
            // substr shortens at the end of the text, so a string cut off here fails the
            // comparison and nothing is read past the end.
            if (text_.substr(pos_, 2) != "\\u") return Fail("invalid escape: unpaired high surrogate");
            pos_ += 2;
            if (!ReadHex4(low)) return Fail("invalid escape: \\u needs four hex digits");
            if (low < 0xDC00 || low > 0xDFFF) return Fail("invalid escape: unpaired high surrogate");
            cp = 0x10000 + ((cp - 0xD800) << 10) + (low - 0xDC00);
        }
        AppendUtf8(out, cp);
        return true;
    }

    bool ParseEscape(std::string& out) {
        if (AtEnd()) return Fail("unterminated string");
        const char e = Peek();
        ++pos_;
        switch (e) {
            case '"':
                out += '"';
                return true;
            case '\\':
                out += '\\';
                return true;
            case '/':
                out += '/';
                return true;
            case 'b':
                out += '\b';
                return true;
            case 'f':
                out += '\f';
                return true;
            case 'n':
                out += '\n';
                return true;
            case 'r':
                out += '\r';
                return true;
            case 't':
                out += '\t';
                return true;
            case 'u':
                return ParseUnicodeEscape(out);
            default:
                return Fail("invalid escape \\" + DescribeByte(e));
        }
    }

    // At the opening quote; leaves pos_ after the closing one.
    bool ParseString(std::string& out) {
        ++pos_;
        while (true) {
            // Plain ASCII is copied as whole runs. Each turn then deals with the one byte that
            // ended the run: the closing quote, an escape, a control character or a UTF-8
            // sequence.
            const size_t runStart = pos_;
            while (!AtEnd()) {
                const auto c = static_cast<unsigned char>(Peek());
                if (c == '"' || c == '\\' || c < 0x20 || c >= 0x80) break;
                ++pos_;
            }
            out.append(text_.substr(runStart, pos_ - runStart));
            if (AtEnd()) return Fail("unterminated string");
            const auto c = static_cast<unsigned char>(Peek());
            if (c == '"') {
                ++pos_;
                return true;
            }
            if (c == '\\') {
                ++pos_;
                if (!ParseEscape(out)) return false;
            } else if (c == '\n') {
                // A raw line break most likely means a forgotten closing quote, so it gets that
                // message and not the one for control characters.
                return Fail("unterminated string");
            } else if (c < 0x20) {
                return Fail("control character " + DescribeByte(static_cast<char>(c)) + " in string");
            } else {
                // The byte is 0x80 or above here, as the function requires. A result other than 0
                // is at least 2, so the loop always moves on.
                const size_t length = Utf8SequenceLength(text_.substr(pos_));
                if (length == 0) return Fail("invalid UTF-8 in string");
                out.append(text_.substr(pos_, length));
                pos_ += length;
            }
        }
    }

    // Reads the whole word before comparing, so "nullx" is one unexpected word and not null with
    // something after it. The comparison is exact: "True" is refused.
    bool ParseWord(JsonValue& out) {
        const size_t start = pos_;
        while (!AtEnd() && IsWordChar(Peek())) ++pos_;
        const std::string_view word = text_.substr(start, pos_ - start);
        if (word == "true" || word == "false") {
            out.kind = JsonValue::Kind::Bool;
            out.boolean = word == "true";
            return true;
        }
        if (word == "null") {
            out.kind = JsonValue::Kind::Null;
            return true;
        }
        constexpr size_t kShown = 24;
        return Fail("unexpected word '" + std::string(word.substr(0, kShown)) +
                    (word.size() > kShown ? "...'" : "'"));
    }

    // Returns how many digits it passed; callers treat 0 as a missing digit.
    size_t SkipDigits() {
        const size_t start = pos_;
        while (!AtEnd() && IsDigit(Peek())) ++pos_;
        return pos_ - start;
    }

    // -?(0|[1-9][0-9]*)(\.[0-9]+)?([eE][+-]?[0-9]+)?, then converted without regard to locale.
    bool ParseNumber(JsonValue& out) {
        // The grammar is checked by hand first because the conversion below is laxer: it would
        // take "1." or "007". By the time it runs, the literal spans exactly start to pos_.
        const size_t start = pos_;
        if (Peek() == '-') ++pos_;
        const size_t intStart = pos_;
        const size_t intDigits = SkipDigits();
        if (intDigits == 0) return Fail("invalid number: expected a digit");
        // A single zero passes, also as "-0" or "0.5"; "01" and "-012" do not.
        if (intDigits > 1 && text_[intStart] == '0') return Fail("invalid number: leading zero");
        bool integral = true;
        if (!AtEnd() && Peek() == '.') {
            ++pos_;
            integral = false;
            if (SkipDigits() == 0) return Fail("invalid number: expected a digit after '.'");
        }
        if (!AtEnd() && (Peek() == 'e' || Peek() == 'E')) {
            ++pos_;
            integral = false;
            if (!AtEnd() && (Peek() == '+' || Peek() == '-')) ++pos_;
            if (SkipDigits() == 0) return Fail("invalid number: expected a digit in the exponent");
        }
        // Without this "12px" or "1.2.3" would end as a number here and be reported later as a
        // missing comma or trailing text.
        if (!AtEnd() && (IsWordChar(Peek()) || Peek() == '.')) {
            return Fail("invalid number: unexpected " + DescribeByte(Peek()));
        }
        const char* first = text_.data() + start;
        const char* last = text_.data() + pos_;
        out.kind = JsonValue::Kind::Number;
        if (integral) {
            // Tried only for a literal with neither point nor exponent, so "1.0" and "1e3" never
            // reach it. A whole number too large for the integer field is no error: the integer is
            // set to 0, isInteger to false, and the double below carries the value.
            const auto [end, ec] = std::from_chars(first, last, out.integer);
            out.isInteger = ec == std::errc() && end == last;
            if (!out.isInteger) out.integer = 0;
        }
        // Done for whole numbers as well, so number is filled whichever form the literal had.
        const auto [end, ec] = FloatFromChars(first, last, out.number);
        // The same code stands for too large and too small. Too large is an error, too small
        // becomes a zero that keeps its sign: 1e400 is refused and -1e-400 reads as -0.0. The zero
        // is assigned because the conversion leaves the value alone when out of range.
        if (ec == std::errc::result_out_of_range) {
            if (!Underflows(text_.substr(start, pos_ - start))) return Fail("invalid number: out of range");
            out.number = text_[start] == '-' ? -0.0 : 0.0;
        } else if (ec != std::errc() || end != last) {
            return Fail("invalid number");
        }
        return true;
    }

    // Whether a well-formed number literal that does not fit a double is too small rather than too
    // large: the decimal exponent of its first significant digit is negative.
    static bool Underflows(std::string_view literal) {
        int64_t exponent = 0;
        const size_t e = literal.find_first_of("eE");
        if (e != std::string_view::npos) {
            size_t i = e + 1;
            // The literal has passed the grammar, so at least one digit follows the 'e' and its
            // sign, and the indexing stays inside.
            const bool negative = literal[i] == '-';
            if (literal[i] == '+' || literal[i] == '-') ++i;
            for (; i < literal.size(); ++i) {
                // The cap keeps an exponent of any length from overflowing, and still lies far
                // beyond what a double can hold.
                exponent = std::min<int64_t>(exponent * 10 + (literal[i] - '0'), int64_t{1} << 40);
            }
            if (negative) exponent = -exponent;
        }
        // With no exponent e is npos, and this is the whole literal.
        const std::string_view mantissa = literal.substr(0, e);
        const size_t firstNonZero = mantissa.find_first_of("123456789");
        // A mantissa of zeros alone is zero whatever its exponent, never too large.
        if (firstNonZero == std::string_view::npos) return true;
        // Without a point, the end of the mantissa serves as its place.
        const size_t point = std::min(mantissa.find('.'), mantissa.size());
        // The power of ten of the first significant digit. "123" has it at 0 and the point at 3,
        // giving 2; "0.001" has it at 4 and the point at 1, giving -3. With e-400 the second comes
        // to -403, too small.
        const int64_t digitsBefore = firstNonZero < point ? static_cast<int64_t>(point - firstNonZero - 1)
                                                          : -static_cast<int64_t>(firstNonZero - point);
        return exponent + digitsBefore < 0;
    }

    std::string_view text_;
    // Next byte to read; at most text_.size(), which means the end.
    size_t pos_ = 0;
    // Counted from 1, and only while skipping space and comments. That is enough, since a raw
    // newline inside a string is refused.
    int line_ = 1;
    JsonError error_;
};

}  // namespace

// Each call has a parser of its own, so calls share no state. Strings are copied out of the text,
// which therefore needs to live only for the call.
JsonParseResult ParseJson(std::string_view text) {
    return Parser(text).Run();
}

}  // namespace ardeno
