// ardeno-soundgen: writes the app's interface sounds and music loop as WAV files into a folder
// (by default content/Audio, relative to the working directory), and prints each clip's length
// and peak. Usage text on a bad command line (status 2); status 1 when a file cannot be written.
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <system_error>

#include "music_loop.h"
#include "sound_effects.h"
#include "wav_file.h"

namespace {

using ardeno::soundgen::Buffer;

constexpr int kSampleRate = 44100;

struct Clip {
    const char* file;
    std::function<Buffer(int)> render;
};

}  // namespace

int main(int argc, char** argv) {
    namespace sg = ardeno::soundgen;
    if (argc > 2 ||
        (argc == 2 && (std::string_view(argv[1]) == "-h" || std::string_view(argv[1]) == "--help"))) {
        std::fprintf(stderr,
                     "usage: ardeno-soundgen [OUTPUT_DIR]\n  writes Tap, PressBack, OpenInfo, "
                     "CarScanned, CarUnlocked and Music .wav (default OUTPUT_DIR: content/Audio)\n");
        return 2;
    }
    const std::filesystem::path folder = argc == 2 ? argv[1] : "content/Audio";
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (error) {
        std::fprintf(stderr, "ardeno-soundgen: cannot create %s: %s\n", folder.c_str(),
                     error.message().c_str());
        return 1;
    }
    const Clip clips[] = {
        {"Tap.wav", sg::RenderTap},
        {"PressBack.wav", sg::RenderPressBack},
        {"OpenInfo.wav", sg::RenderOpenInfo},
        {"CarScanned.wav", sg::RenderCarScanned},
        {"CarUnlocked.wav", sg::RenderCarUnlocked},
        {"Music.wav", sg::RenderMusicLoop},
    };
    for (const Clip& clip : clips) {
        const Buffer samples = clip.render(kSampleRate);
        const std::filesystem::path path = folder / clip.file;
        if (!sg::WriteWav(path, samples, kSampleRate, 1)) {
            std::fprintf(stderr, "ardeno-soundgen: cannot write %s\n", path.c_str());
            return 1;
        }
        std::printf("%-16s %6.2f s  peak %.3f\n", clip.file,
                    static_cast<double>(samples.size()) / kSampleRate,
                    static_cast<double>(sg::PeakOf(samples)));
    }
    return 0;
}
