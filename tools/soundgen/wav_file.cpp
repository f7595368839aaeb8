// 16-bit PCM WAV writer: RIFF header, "fmt " chunk, "data" chunk, all little-endian.
#include "wav_file.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>

namespace ardeno::soundgen {

namespace {

// Writes float samples as a 16-bit PCM WAV file, header first. Sizes are computed from the sample
// count beforehand, so the file is written straight through without seeking back. PutLE emits the
// low byte first by shifting, which makes the result independent of the machine's byte order.
void PutLE(std::ofstream& out, uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out.put(static_cast<char>((value >> (8 * i)) & 0xFF));
}

}  // namespace

bool WriteWav(const std::filesystem::path& path, const std::vector<float>& samples, int sampleRate,
              int channels) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out) return false;
    const uint32_t dataBytes = static_cast<uint32_t>(samples.size() * 2);
    const uint32_t blockAlign = static_cast<uint32_t>(channels * 2);
    out.write("RIFF", 4);
    // Counts what follows this field: 4 for WAVE, 24 for the fmt chunk and 8 for the data header,
    // plus the samples.
    PutLE(out, 36 + dataBytes, 4);
    out.write("WAVEfmt ", 8);
    PutLE(out, 16, 4);  // fmt chunk size
    PutLE(out, 1, 2);   // PCM
    PutLE(out, static_cast<uint32_t>(channels), 2);
    PutLE(out, static_cast<uint32_t>(sampleRate), 4);
    PutLE(out, static_cast<uint32_t>(sampleRate) * blockAlign, 4);
    PutLE(out, blockAlign, 2);
    PutLE(out, 16, 2);  // bits per sample
    out.write("data", 4);
    PutLE(out, dataBytes, 4);
    for (const float sample : samples) {
        const float clamped = std::clamp(sample, -1.0f, 1.0f);
        // Clamping first keeps the result within int16_t: 1 becomes 32767 and -1 becomes -32767.
        const auto value = static_cast<int16_t>(std::lround(clamped * 32767.0f));
        PutLE(out, static_cast<uint16_t>(value), 2);
    }
    return static_cast<bool>(out);
}

}  // namespace ardeno::soundgen
