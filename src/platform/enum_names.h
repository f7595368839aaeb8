// Names of enumeration values, for the content loader, the automation and dump.
// An enumeration opts in by specialising EnumNames<E> with a constexpr array `entries` of
// {value, "Name"} pairs (ARDENO_ENUM_NAMES does it). Values are read and written by their names.
#pragma once

#include <array>
#include <optional>
#include <string_view>
#include <utility>

namespace ardeno {

template <typename E>
struct EnumNames;  // specialise: static constexpr std::array<std::pair<E, std::string_view>, N> entries

template <typename E>
concept NamedEnum = requires {
    EnumNames<E>::entries;
};

template <NamedEnum E>
constexpr std::string_view EnumName(E value) {
    for (const auto& [v, name] : EnumNames<E>::entries)
        if (v == value) return name;
    return {};
}

template <NamedEnum E>
constexpr std::optional<E> EnumFromName(std::string_view name) {
    for (const auto& [v, n] : EnumNames<E>::entries)
        if (n == name) return v;
    return std::nullopt;
}

}  // namespace ardeno

// Use at namespace scope outside any namespace: ARDENO_ENUM_NAMES(ardeno::Color, {..., "Red"}, ...)
#define ARDENO_ENUM_NAMES(EnumType, ...)                                               \
    template <>                                                                        \
    struct ardeno::EnumNames<EnumType> {                                               \
        static constexpr std::pair<EnumType, std::string_view> list[] = {__VA_ARGS__}; \
        static constexpr auto entries = std::to_array(list);                           \
    }
