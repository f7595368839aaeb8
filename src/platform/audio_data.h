// Decoded sound: interleaved 16-bit samples at the clip's own rate. The resource store decodes
// clips with DecodeWav and the mixer plays AudioData. No third-party type appears here, and a
// decoder never trusts a size read from the file without checking it against the bytes it has.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace ardeno {

struct AudioData {
    int sampleRate = 0;
    int channels = 0;
    std::vector<int16_t> samples;  // interleaved, channels values per frame

    double DurationSeconds() const {
        if (sampleRate <= 0 || channels <= 0) return 0.0;
        return static_cast<double>(samples.size() / static_cast<size_t>(channels)) / sampleRate;
    }
};

// Decodes a RIFF/WAVE file: PCM with 8, 16, 24 or 32 bits or 32-bit IEEE float, any number of
// channels, converted to 16 bits. Nothing, with a one-line reason in *error, on any fault.
std::optional<AudioData> DecodeWav(std::span<const uint8_t> bytes, std::string* error);

}  // namespace ardeno
