// The two typefaces of the artwork, loaded from the app's own font files (content/fonts) through
// FreeType so that the output does not depend on the fonts installed on the machine. Hinting is
// off: glyph outlines scale smoothly and the same input draws the same pixels.
#pragma once

#include <cairo.h>

#include <filesystem>
#include <memory>
#include <string>

namespace ardeno::uiart {

class Fonts {
public:
    // Nothing, with the reason in *error, when a font file is missing or unreadable.
    static std::unique_ptr<Fonts> Load(const std::filesystem::path& font_dir, std::string* error);
    ~Fonts();
    Fonts(const Fonts&) = delete;
    Fonts& operator=(const Fonts&) = delete;

    // Selects the regular or bold face at `size` pixels on `cr`.
    void UseRegular(cairo_t* cr, double size) const { Use(cr, regular_, size); }
    void UseBold(cairo_t* cr, double size) const { Use(cr, bold_, size); }

private:
    Fonts() = default;
    static void Use(cairo_t* cr, cairo_font_face_t* face, double size);

    void* library_ = nullptr;  // FT_Library, kept opaque so FreeType stays out of this header
    cairo_font_face_t* regular_ = nullptr;
    cairo_font_face_t* bold_ = nullptr;
};

}  // namespace ardeno::uiart
