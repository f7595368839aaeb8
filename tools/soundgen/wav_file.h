// Writes floating-point audio (-1..1) as a 16-bit PCM WAV file. Used by the sound generator only.
// Samples beyond the range are clamped, never wrapped; a failed write is reported, never ignored.
#pragma once

#include <filesystem>
#include <vector>

namespace ardeno::soundgen {

// Interleaved samples when channels > 1. Returns false when the file cannot be written.
bool WriteWav(const std::filesystem::path& path, const std::vector<float>& samples, int sampleRate,
              int channels);

}  // namespace ardeno::soundgen
