// The faces' store: reading the two font files once per content folder.
#include "platform/fonts.h"

#include <memory>

#include "platform/file_io.h"

namespace ardeno {

namespace {

struct Loaded {
    // The folder both faces came from. The three fields are set in one assignment at the end of a
    // successful Load, so regular and bold are either both there or both null.
    std::filesystem::path root;
    std::shared_ptr<const FontFace> regular, bold;
};

Loaded& Store() {
    static Loaded loaded;
    return loaded;
}

}  // namespace

bool Fonts::Load(const std::filesystem::path& contentRoot, std::vector<ContentError>* errors) {
    Loaded& store = Store();
    if (store.regular && store.root == contentRoot) return true;
    // The old faces go before the new ones are read, so a failed load leaves Face returning null
    // and not the font of the earlier folder.
    Reset();
    std::unique_ptr<FontFace> faces[2];
    const char* names[2] = {"fonts/DejaVuSans.ttf", "fonts/DejaVuSans-Bold.ttf"};
    bool ok = true;
    // A bad file does not end the loop: with both files damaged, one call reports two errors.
    for (int f = 0; f < 2; ++f) {
        const std::filesystem::path file = contentRoot / names[f];
        const std::string shown = ContentLoader::ShownName(file);
        std::string error;
        auto bytes = ReadFileBytes(file);
        if (!bytes || bytes->empty())
            error = "cannot read the font";
        else
            faces[f] = ReadFontFace(std::move(*bytes), &error);
        if (!faces[f]) {
            errors->push_back({shown, 0, error});
            ok = false;
        }
    }
    if (!ok) return false;
    store = {contentRoot, std::move(faces[0]), std::move(faces[1])};
    return true;
}

std::shared_ptr<const FontFace> Fonts::Face(bool bold) {
    return bold ? Store().bold : Store().regular;
}

void Fonts::Reset() {
    Store() = {};
}

}  // namespace ardeno
