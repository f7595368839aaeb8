// FreeType-backed cairo font faces for the artwork (see fonts.h).
#include "fonts.h"

#include <cairo-ft.h>
#include <ft2build.h>
#include FT_FREETYPE_H

namespace ardeno::uiart {

namespace {

// Opens two font files through FreeType, wraps each in a cairo font face and selects one of them
// on a context with fixed rendering options. Load fills the object step by step, so when a step
// fails the destructor releases just what was opened so far.
const cairo_user_data_key_t kFaceKey{};

void DoneFace(void* face) {
    FT_Done_Face(static_cast<FT_Face>(face));
}

cairo_font_face_t* OpenFace(FT_Library library, const std::filesystem::path& file, std::string* error) {
    FT_Face face = nullptr;
    if (FT_New_Face(library, file.c_str(), 0, &face) != 0) {
        *error = file.string() + ": cannot read the font file";
        return nullptr;
    }
    cairo_font_face_t* cairo_face = cairo_ft_font_face_create_for_ft_face(face, FT_LOAD_NO_HINTING);
    // Hands the FreeType face to the cairo face, which runs DoneFace when its last reference goes.
    // The address of kFaceKey identifies the entry.
    if (cairo_font_face_set_user_data(cairo_face, &kFaceKey, face, DoneFace) != CAIRO_STATUS_SUCCESS) {
        // Nothing was attached, so DoneFace will not run and the FreeType face is closed by hand,
        // after the cairo face that uses it.
        cairo_font_face_destroy(cairo_face);
        FT_Done_Face(face);
        *error = file.string() + ": cannot attach the font to cairo";
        return nullptr;
    }
    return cairo_face;
}

}  // namespace

std::unique_ptr<Fonts> Fonts::Load(const std::filesystem::path& font_dir, std::string* error) {
    std::unique_ptr<Fonts> fonts(new Fonts());
    FT_Library library = nullptr;
    if (FT_Init_FreeType(&library) != 0) {
        *error = "cannot start FreeType";
        return nullptr;
    }
    // Stored before any face is opened, so that the early returns below still shut the library
    // down.
    fonts->library_ = library;
    fonts->regular_ = OpenFace(library, font_dir / "DejaVuSans.ttf", error);
    if (!fonts->regular_) return nullptr;
    fonts->bold_ = OpenFace(library, font_dir / "DejaVuSans-Bold.ttf", error);
    if (!fonts->bold_) return nullptr;
    return fonts;
}

Fonts::~Fonts() {
    if (regular_) cairo_font_face_destroy(regular_);
    if (bold_) cairo_font_face_destroy(bold_);
    // Cairo caches scaled fonts that still hold the FreeType faces; drop the caches first so that
    // every face is released before its library.
    cairo_debug_reset_static_data();
    if (library_) FT_Done_FreeType(static_cast<FT_Library>(library_));
}

void Fonts::Use(cairo_t* cr, cairo_font_face_t* face, double size) {
    cairo_set_font_face(cr, face);
    cairo_set_font_size(cr, size);
    cairo_font_options_t* options = cairo_font_options_create();
    cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
    // Advances stay fractional instead of being rounded to whole pixels, so text widths scale with
    // the font size.
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
    cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
    cairo_set_font_options(cr, options);
    cairo_font_options_destroy(options);
}

}  // namespace ardeno::uiart
