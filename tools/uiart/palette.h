// The UI colour palette shared by every piece of artwork (and documented in README.md so that
// screens can match it): one warm amber accent and a ladder of cool greys. Colours are straight
// (not premultiplied) sRGB values in 0..1. Artwork code takes colours from here only.
#pragma once

namespace ardeno::uiart {

struct Color {
    float r = 0, g = 0, b = 0;
};

// Accent: warm amber, used sparingly (lines, highlights, tagline text).
inline constexpr Color kAccent{0.910f, 0.639f, 0.239f};      // #E8A33D
inline constexpr Color kAccentDeep{0.714f, 0.439f, 0.110f};  // #B6701C, glow under the accent
// Greys from darkest to lightest.
inline constexpr Color kInk{0.024f, 0.027f, 0.031f};       // #060708, the deepest black
inline constexpr Color kCarbon{0.071f, 0.078f, 0.090f};    // #121417, screen background
inline constexpr Color kGraphite{0.122f, 0.133f, 0.153f};  // #1F2227, panels
inline constexpr Color kSlate{0.196f, 0.212f, 0.243f};     // #32363E, buttons
inline constexpr Color kSteel{0.408f, 0.431f, 0.475f};     // #686E79, dividers, disabled
inline constexpr Color kMist{0.682f, 0.702f, 0.737f};      // #AEB3BC, secondary text
inline constexpr Color kWhite{1.0f, 1.0f, 1.0f};           // #FFFFFF, primary text and icons

}  // namespace ardeno::uiart
