// ardeno-page-view: writes one camera picture of a catalogue page lying on a photo-like
// background, seen in perspective, for feeding the camera tracker from a script (ar frame).
// Without --page the picture shows the background alone. Deterministic for given options.
// Usage: ardeno-page-view [--page PAGE.png] [--out FILE.png|.jpg] [--size WxH] [--tilt DEG]
//        [--tilt-axis DEG] [--roll DEG] [--height SHARE] [--shift X Y] [--background KIND]
//        [--seed N] [--noise SIGMA] [--hand COVER] [--jpeg QUALITY]
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/frame_source.h"
#include "platform/page_views.h"

using namespace ardeno;

namespace {

// Turns the command line into a picture file in one pass: the options fill a single struct, the
// page image is loaded if one was named, the view is rendered, and the result is saved. Every step
// that can fail stops the run with a message on stderr. The exit code is 2 for a bad command line
// or an unreadable page, 1 when the picture can't be written and 0 on success.
constexpr const char* kUsage =
    "usage: ardeno-page-view [--page PAGE.png] [--out FILE.png|.jpg] [--size WxH] [--tilt DEG]\n"
    "                        [--tilt-axis DEG] [--roll DEG] [--height SHARE] [--shift X Y]\n"
    "                        [--background desk|cloth|clutter|printed] [--seed N] [--noise SIGMA]\n"
    "                        [--hand COVER] [--jpeg QUALITY]\n";

// Values set before parsing are the defaults, so an option left out keeps them; when one is
// repeated, the last wins.
struct Options {
    std::string page;
    std::string out = "view.png";
    PageViewSpec spec;
};

bool ParseNumber(const std::string& text, double* out) {
    char* end = nullptr;
    *out = std::strtod(text.c_str(), &end);
    // The whole text must be a number: "12" passes, while "12px" and an empty string fail. The
    // output is written even on failure, so callers must check the result first.
    return !text.empty() && end == text.c_str() + text.size();
}

bool ParseBackground(const std::string& text, ViewBackground* out) {
    const std::pair<const char*, ViewBackground> kinds[] = {{"desk", ViewBackground::Desk},
                                                            {"cloth", ViewBackground::Cloth},
                                                            {"clutter", ViewBackground::Clutter},
                                                            {"printed", ViewBackground::PrintedPage}};
    for (const auto& [name, kind] : kinds)
        if (text == name) {
            *out = kind;
            return true;
        }
    // An unknown name leaves the output as it was.
    return false;
}

// Both numbers must lie between 16 and 4096. They are stored before the check, so a rejected size
// still overwrites the old one.
bool ParseSize(const std::string& text, int* width, int* height) {
    return std::sscanf(text.c_str(), "%dx%d", width, height) == 2 && *width >= 16 && *height >= 16 &&
           *width <= 4096 && *height <= 4096;
}

// False with a reason on a bad command line.
bool Parse(const std::vector<std::string>& args, Options* o, std::string* error) {
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        const size_t needed = a == "--shift" ? 2 : 1;
        // Checked before any value is read, so the accesses to args[i + 1] and, for --shift,
        // args[i + 2] stay in range. "--shift 4" alone fails here, as 0 + 2 reaches the count of
        // 2.
        if (i + needed >= args.size()) {
            *error = a + " needs a value";
            return false;
        }
        const std::string& v = args[i + 1];
        double number = 0;
        bool ok = true;
        if (a == "--page") {
            o->page = v;
        } else if (a == "--out") {
            o->out = v;
        } else if (a == "--size") {
            ok = ParseSize(v, &o->spec.width, &o->spec.height);
        } else if (a == "--background") {
            ok = ParseBackground(v, &o->spec.background);
        } else if (a == "--shift") {
            ok = ParseNumber(v, &o->spec.shiftX) && ParseNumber(args[i + 2], &o->spec.shiftY);
        } else if (a == "--jpeg") {
            ok = ParseNumber(v, &number) && number >= 1 && number <= 100;
            // Fractions are cut off, so 92.7 becomes 92.
            o->spec.jpegQuality = static_cast<int>(number);
        } else if (a == "--seed") {
            ok = ParseNumber(v, &number) && number >= 0;
            o->spec.seed = static_cast<uint64_t>(number);
        } else {
            // Paired by index with the names below: a new numeric option needs an entry at the
            // same place in both.
            double* targets[] = {&o->spec.tiltDegrees, &o->spec.tiltAxisDegrees, &o->spec.rollDegrees,
                                 &o->spec.heightShare, &o->spec.noiseSigma,      &o->spec.handCover};
            const char* names[] = {"--tilt", "--tilt-axis", "--roll", "--height", "--noise", "--hand"};
            double* target = nullptr;
            for (size_t n = 0; n < std::size(names); ++n)
                if (a == names[n]) target = targets[n];
            if (!target) {
                *error = "unknown option " + a;
                return false;
            }
            ok = ParseNumber(v, target);
        }
        // Options may be half filled by now; main gives up on false and doesn't use them.
        if (!ok) {
            *error = "bad value for " + a;
            return false;
        }
        // Steps over the values, and the loop's own increment steps over the option's name: three
        // places in all for --shift.
        i += needed;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    std::string error;
    if (!Parse(std::vector<std::string>(argv + 1, argv + argc), &options, &error)) {
        std::fprintf(stderr, "ardeno-page-view: %s\n%s", error.c_str(), kUsage);
        return 2;
    }
    OwnedImage page;
    if (!options.page.empty()) {
        page = LoadImageFile(options.page, &error);
        // An empty image is the sign of a failed load, and the loader's message says why.
        if (page.Empty()) {
            std::fprintf(stderr, "ardeno-page-view: %s\n", error.c_str());
            return 2;
        }
    }
    // Without --page the image passed here is still empty, which is how the background alone is
    // asked for.
    const PageView view = RenderPageView(page, options.spec);
    if (!SaveImageFile(options.out, view.image.View())) {
        std::fprintf(stderr, "ardeno-page-view: cannot write %s\n", options.out.c_str());
        return 1;
    }
    return 0;
}
