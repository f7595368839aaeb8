// std::from_chars and std::to_chars where the standard library has them for floating point,
// strtod and printf behind their contracts where it does not.
#include "platform/float_text.h"

#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace ardeno {

namespace {

// Whether the text starts as from_chars's numbers do: an optional '-', then a digit, a point, or
// "inf"/"nan" (strtod alone would also take blanks and '+').
bool StartsLikeDecimal(const char* first, const char* last) {
    const char* p = first;
    if (p != last && *p == '-') ++p;
    if (p == last) return false;
    return std::isdigit(static_cast<unsigned char>(*p)) || *p == '.' || *p == 'i' || *p == 'I' || *p == 'n' ||
           *p == 'N';
}

template <typename T, typename Parse>
std::from_chars_result ViaStrtod(const char* first, const char* last, T& value, Parse parse) {
    if (!StartsLikeDecimal(first, last)) return {first, std::errc::invalid_argument};
    // A hexadecimal part after "0" ("0x1p3") stops the number at the "0", as from_chars does.
    const std::string text(first, last);
    std::string::size_type hex = text.find_first_of("xX");
    const std::string bounded = hex == std::string::npos ? text : text.substr(0, hex);
    errno = 0;
    char* end = nullptr;
    const T parsed = parse(bounded.c_str(), &end);
    const char* stop = first + (end - bounded.c_str());
    if (stop == first) return {first, std::errc::invalid_argument};
    if (errno == ERANGE) return {stop, std::errc::result_out_of_range};
    value = parsed;
    return {stop, std::errc()};
}

std::to_chars_result Copy(char* first, char* last, const std::string& text) {
    if (text.size() > static_cast<size_t>(last - first)) return {last, std::errc::value_too_large};
    std::memcpy(first, text.data(), text.size());
    return {first + text.size(), std::errc()};
}

}  // namespace

std::to_chars_result ToCharsFallback(char* first, char* last, float value) {
    if (std::isnan(value)) return Copy(first, last, std::signbit(value) ? "-nan" : "nan");
    if (std::isinf(value)) return Copy(first, last, value < 0 ? "-inf" : "inf");
    const std::string sign = std::signbit(value) ? "-" : "";
    const float magnitude = std::fabs(value);
    // The fewest significant digits that read back to the same float.
    char scientific[32];
    for (int precision = 0; precision < 9; ++precision) {
        std::snprintf(scientific, sizeof scientific, "%.*e", precision, static_cast<double>(magnitude));
        if (std::strtof(scientific, nullptr) == magnitude) break;
    }
    // "d.ddde±XX": the digits without the point, and the exponent.
    const char* e = std::strchr(scientific, 'e');
    std::string digits;
    for (const char* p = scientific; p != e; ++p)
        if (*p != '.') digits += *p;
    const int exponent = std::atoi(e + 1);
    std::string fixed;
    if (static_cast<int>(digits.size()) <= exponent + 1) {
        // A whole number: fixed form writes its exact digits, not the shortest ones padded.
        char whole[64];
        std::snprintf(whole, sizeof whole, "%.0f", static_cast<double>(magnitude));
        fixed = whole;
    } else if (exponent >= 0) {
        fixed = digits;
        fixed.insert(exponent + 1, ".");
    } else {
        fixed = "0." + std::string(-exponent - 1, '0') + digits;
    }
    // Scientific as printf writes it: "d[.ddd]e±XX", at least two exponent digits.
    char exponentText[16];
    std::snprintf(exponentText, sizeof exponentText, "e%c%02d", exponent < 0 ? '-' : '+', std::abs(exponent));
    std::string shortScientific = digits.substr(0, 1);
    if (digits.size() > 1) shortScientific += "." + digits.substr(1);
    shortScientific += exponentText;
    return Copy(first, last, sign + (fixed.size() <= shortScientific.size() ? fixed : shortScientific));
}

std::from_chars_result FromCharsFallback(const char* first, const char* last, float& value) {
    return ViaStrtod(first, last, value, [](const char* s, char** e) { return std::strtof(s, e); });
}

std::from_chars_result FromCharsFallback(const char* first, const char* last, double& value) {
    return ViaStrtod(first, last, value, [](const char* s, char** e) { return std::strtod(s, e); });
}

#if defined(_LIBCPP_VERSION)
std::from_chars_result FloatFromChars(const char* first, const char* last, float& value) {
    return FromCharsFallback(first, last, value);
}
std::from_chars_result FloatFromChars(const char* first, const char* last, double& value) {
    return FromCharsFallback(first, last, value);
}
std::to_chars_result FloatToChars(char* first, char* last, float value) {
    return ToCharsFallback(first, last, value);
}
#else
std::from_chars_result FloatFromChars(const char* first, const char* last, float& value) {
    return std::from_chars(first, last, value);
}
std::from_chars_result FloatFromChars(const char* first, const char* last, double& value) {
    return std::from_chars(first, last, value);
}
std::to_chars_result FloatToChars(char* first, char* last, float value) {
    return std::to_chars(first, last, value);
}
#endif

}  // namespace ardeno
