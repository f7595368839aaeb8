// The command line of ardeno-catalogue.
#include "main/command_line.h"

#include <charconv>
#include <cmath>

#include "platform/float_text.h"

namespace ardeno {

// Turns the argument list into an Options value, starting from the defaults and overwriting a
// field for each option met. Arguments are read left to right in one pass, and the first bad one
// ends the parse with a message in *error. A repeated option replaces the earlier value, so the
// last one wins. Asking for help or the version only sets a flag, and the arguments after it are
// still checked.
std::string UsageText() {
    return "usage: ardeno-catalogue [--headless] [--script FILE|-] [--trace FILE|-] [--prefs PATH|:memory:]\n"
           "                        [--content DIR] [--full-unlock] [--step SECONDS] [--size WxH]\n"
           "                        [--camera DEVICE|FILE|DIR] [--verbose] [--version] [--help]\n"
           "\n"
           "  --headless       run without a window (with --script, the run ends when the script ends)\n"
           "  --script FILE    run the automation commands of FILE ('-' for standard input)\n"
           "  --trace FILE     write the event trace to FILE ('-' for standard output)\n"
           "  --prefs PATH     the preferences store (':memory:' for a throw-away one)\n"
           "  --content DIR    the content folder\n"
           "  --full-unlock    every car counts as unlocked in the showroom\n"
           "  --step SECONDS   the fixed frame step of a headless run (default 1/60)\n"
           "  --size WxH       the window size (default 1280x720)\n"
           "  --camera SOURCE  a camera number, a video file or a folder of images for the AR scan\n"
           "  --verbose        print information lines too, not only warnings and errors\n"
           "  --version        print the version and exit\n"
           "  --help           print this text and exit\n";
}

namespace {
bool ParseSize(const std::string& s, int* w, int* h) {
    // Splits at the first lower-case x, so "800x600" gives 800 and 600, while "800X600" is
    // refused.
    const size_t x = s.find('x');
    if (x == std::string::npos) return false;
    auto [p1, e1] = std::from_chars(s.data(), s.data() + x, *w);
    auto [p2, e2] = std::from_chars(s.data() + x + 1, s.data() + s.size(), *h);
    // Each number must fill its whole part: "800x600x2" fails because the second parse stops at
    // the next x. By then *w and *h may already be overwritten, which does no harm as the caller
    // drops the Options on failure.
    return e1 == std::errc() && e2 == std::errc() && p1 == s.data() + x && p2 == s.data() + s.size() &&
           *w >= 64 && *h >= 64 && *w <= 16384 && *h <= 16384;
}
}  // namespace

std::optional<Options> ParseCommandLine(const std::vector<std::string>& args, std::string* error) {
    Options o;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        auto value = [&](const char* name) -> std::optional<std::string> {
            if (i + 1 >= args.size()) {
                *error = std::string(name) + " needs a value";
                return std::nullopt;
            }
            // Moving i on makes the loop skip the value. The next argument is taken whatever it
            // looks like, so "--script --verbose" names a script "--verbose" and leaves verbose
            // off.
            return args[++i];
        };
        if (a == "--headless") {
            o.headless = true;
        } else if (a == "--full-unlock") {
            o.fullUnlock = true;
        } else if (a == "--verbose") {
            o.verbose = true;
        } else if (a == "--version") {
            o.version = true;
        } else if (a == "--help" || a == "-h") {
            o.help = true;
        } else if (a == "--script" || a == "--trace" || a == "--prefs" || a == "--content" ||
                   a == "--camera" || a == "--step" || a == "--size") {
            auto v = value(a.c_str());
            if (!v) return std::nullopt;
            // The reference a still names the option itself although i has moved on to its value,
            // so these comparisons hold.
            if (a == "--script") o.script = *v;
            if (a == "--trace") o.trace = *v;
            if (a == "--prefs") o.prefs = *v;
            if (a == "--content") o.content = *v;
            if (a == "--camera") o.camera = *v;
            if (a == "--step") {
                float step = 0;
                auto [p, e] = FloatFromChars(v->data(), v->data() + v->size(), step);
                // The finite check is needed for NaN, which would pass both range comparisons.
                if (e != std::errc() || p != v->data() + v->size() || !std::isfinite(step) || step <= 0 ||
                    step > 1) {
                    *error = "--step takes a number of seconds greater than 0 and at most 1";
                    return std::nullopt;
                }
                o.step = step;
            }
            if (a == "--size" && !ParseSize(*v, &o.width, &o.height)) {
                *error = "--size takes WIDTHxHEIGHT, each from 64 to 16384";
                return std::nullopt;
            }
        } else {
            *error = "unknown option \"" + a + "\"";
            return std::nullopt;
        }
    }
    return o;
}

}  // namespace ardeno
