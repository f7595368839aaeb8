// ardeno-uiart: draws the app's UI artwork and writes it as PNG files under the content folder
// (Sprites/Icons, Sprites/Backgrounds, Sprites/Brand, Taglines), optionally with contact sheets
// for review. Command-line front end only; the drawing lives in the builders.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "artwork.h"
#include "preview.h"

using namespace ardeno::uiart;

namespace {

// Parses the options, loads the fonts from the content folder, builds four groups of artwork in
// memory and then writes them as PNG files. Nothing is written until the fonts have loaded and
// every group is built. Writing stops at the first reported failure and leaves the files already
// written in place. The exit code is 2 for bad arguments, 1 for a failure and 0 for success.
constexpr const char* kUsage =
    "usage: ardeno-uiart [--content DIR] [--preview DIR]\n"
    "  --content: the content folder to write into and to read fonts/ from (default: content)\n"
    "  --preview: also write contact sheets (icons, taglines) into DIR for review\n";

struct Options {
    std::filesystem::path content = "content";
    // Empty means that no contact sheets are written.
    std::filesystem::path preview;
};

bool Parse(int argc, char** argv, Options& options) {
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        // Both options take a value, so a last argument standing alone is rejected even when it is
        // a known option. If an option is repeated, the last value wins.
        if (i + 1 >= argc) return false;
        if (arg == "--content")
            options.content = argv[++i];
        else if (arg == "--preview")
            options.preview = argv[++i];
        else
            return false;
    }
    return true;
}

bool WritePngFile(const ardeno::ImageData& image, const std::filesystem::path& file) {
    std::vector<uint8_t> bytes;
    if (!ardeno::EncodePng(image, &bytes)) {
        std::fprintf(stderr, "%s: cannot encode the image\n", file.c_str());
        return false;
    }
    std::error_code ec;
    // The error code is not checked here: if the folder is still missing, the open below fails and
    // the stream check reports it.
    std::filesystem::create_directories(file.parent_path(), ec);
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    if (!out) {
        std::fprintf(stderr, "%s: cannot write the file\n", file.c_str());
        return false;
    }
    return true;
}

bool WriteAll(const std::vector<Artwork>& artworks, const std::filesystem::path& content) {
    for (const Artwork& art : artworks) {
        // For example, "Sprites/Icons/Scan" under the default folder becomes
        // content/Sprites/Icons/Scan.png.
        std::filesystem::path file = content / (art.resource + ".png");
        if (!WritePngFile(art.image, file)) return false;
        std::printf("%-40s %4dx%-4d\n", art.resource.c_str(), art.image.width, art.image.height);
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    if (!Parse(argc, argv, options)) {
        std::fputs(kUsage, stderr);
        return 2;
    }
    std::string error;
    auto fonts = Fonts::Load(options.content / "fonts", &error);
    if (!fonts) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }
    std::vector<Artwork> icons = BuildIcons(*fonts);
    std::vector<Artwork> backgrounds = BuildBackgrounds();
    std::vector<Artwork> brand = BuildBrand(*fonts);
    std::vector<Artwork> taglines = BuildTaglines(*fonts);
    bool ok = WriteAll(icons, options.content) && WriteAll(backgrounds, options.content) &&
              WriteAll(brand, options.content) && WriteAll(taglines, options.content);
    if (ok && !options.preview.empty()) {
        // The menu sheet picks its pictures by position: the Menu background, the Wordmark, the
        // Emblem and the Scan icon. Reordering the builders' output or the icon table would change
        // what it shows.
        ok = WritePngFile(IconSheet(icons), options.preview / "icons.png") &&
             WritePngFile(IconZoomSheet(icons), options.preview / "icons_zoom.png") &&
             WritePngFile(BrandSheet(backgrounds[0], brand[0], brand[1], icons[0]),
                          options.preview / "menu.png") &&
             WritePngFile(TaglineSheet(taglines), options.preview / "taglines.png");
    }
    return ok ? 0 : 1;
}
