// A small JSON reader for content files: standard JSON plus // and /* */ comments, with the line
// of every value kept so that the loader can report `file:line: message`. Objects keep their
// members in file order. Never throws and never crashes on any input (nesting is bounded).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace ardeno {

class JsonValue {
public:
    enum class Kind { Null, Bool, Number, String, Array, Object };

    Kind kind = Kind::Null;
    int line = 1;                  // line of the value's first character, counted from 1
    bool boolean = false;          // Kind::Bool
    double number = 0.0;           // Kind::Number
    bool isInteger = false;        // Kind::Number written without fraction or exponent, fits int64
    int64_t integer = 0;           // Kind::Number when isInteger
    std::string text;              // Kind::String (unescaped, UTF-8)
    std::vector<JsonValue> items;  // Kind::Array
    std::vector<std::pair<std::string, JsonValue>> members;  // Kind::Object, in file order

    // Defined in json.cpp: inline implicit ones would instantiate std::pair<std::string, JsonValue>
    // while JsonValue is still being completed, which some compilers (clang) reject.
    JsonValue();
    JsonValue(const JsonValue&);
    JsonValue(JsonValue&&) noexcept;
    JsonValue& operator=(const JsonValue&);
    JsonValue& operator=(JsonValue&&) noexcept;
    ~JsonValue();

    bool IsNull() const { return kind == Kind::Null; }
    bool IsBool() const { return kind == Kind::Bool; }
    bool IsNumber() const { return kind == Kind::Number; }
    bool IsString() const { return kind == Kind::String; }
    bool IsArray() const { return kind == Kind::Array; }
    bool IsObject() const { return kind == Kind::Object; }

    // The first member with that key, or nullptr (also when this is not an object).
    const JsonValue* Find(std::string_view key) const;
    // "null", "boolean", "number", "string", "array", "object": for error messages.
    std::string_view KindName() const;
};

struct JsonError {
    int line = 1;
    std::string message;  // one line, no file name, e.g. "expected ',' or '}' after object member"
};

struct JsonParseResult {
    std::optional<JsonValue> value;  // set on success
    JsonError error;                 // meaningful when value is empty
};

// Parses one JSON document (surrounding white space and comments allowed). Duplicate keys in one
// object and nesting deeper than kMaxJsonDepth are errors; so are trailing characters.
inline constexpr int kMaxJsonDepth = 200;
JsonParseResult ParseJson(std::string_view text);

}  // namespace ardeno
