// Floating-point numbers to and from text with std::to_chars's and std::from_chars's contracts:
// reading takes no leading blank or '+' and no hexadecimal, in the C locale, and reports where the
// number ends and when it is out of range; writing gives the shortest text that reads back to the
// same float, fixed or scientific, whichever is shorter (fixed on a tie). The browser build's
// standard library has neither floating-point overload; there the C library's strtod and printf
// serve behind the same contracts (the *Fallback functions, also built on the desktop so that
// tests hold them to the standard library's).
#pragma once

#include <charconv>

namespace ardeno {

std::from_chars_result FloatFromChars(const char* first, const char* last, float& value);
std::from_chars_result FloatFromChars(const char* first, const char* last, double& value);
std::to_chars_result FloatToChars(char* first, char* last, float value);

std::from_chars_result FromCharsFallback(const char* first, const char* last, float& value);
std::from_chars_result FromCharsFallback(const char* first, const char* last, double& value);
std::to_chars_result ToCharsFallback(char* first, char* last, float value);

}  // namespace ardeno
