// RIFF/WAVE decoding for the resource store's clips, by hand: walks the chunks, reads "fmt " and
// "data", and converts every sample to 16 bits. Every size read from the file is checked against
// the bytes at hand before it is used, so a truncated or hostile file is refused, never over-read.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/audio_data.h"

namespace ardeno {

namespace {

constexpr uint16_t kFormatPcm = 1;
constexpr uint16_t kFormatFloat = 3;
constexpr uint16_t kFormatExtensible = 0xFFFE;
constexpr int kMaxChannels = 64;
constexpr uint32_t kMaxSampleRate = 1'000'000;

uint16_t ReadU16(const uint8_t* p) {
    return static_cast<uint16_t>(p[0] | (p[1] << 8));
}
uint32_t ReadU32(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
           (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
}

struct Format {
    uint16_t tag = 0;
    int channels = 0;
    uint32_t sampleRate = 0;
    int bitsPerSample = 0;
};

std::nullopt_t Refuse(std::string* error, const char* reason) {
    if (error) *error = reason;
    return std::nullopt;
}

// Reads the "fmt " chunk body; nullptr on success, else the reason.
const char* ReadFormat(std::span<const uint8_t> body, Format& format) {
    if (body.size() < 16) return "fmt chunk too short";
    format.tag = ReadU16(&body[0]);
    format.channels = ReadU16(&body[2]);
    format.sampleRate = ReadU32(&body[4]);
    format.bitsPerSample = ReadU16(&body[14]);
    if (format.tag == kFormatExtensible) {
        // The real format is the first two bytes of the sub-format identifier.
        if (body.size() < 40) return "extensible fmt chunk too short";
        format.tag = ReadU16(&body[24]);
    }
    if (format.channels < 1 || format.channels > kMaxChannels) return "unsupported channel count";
    if (format.sampleRate < 1 || format.sampleRate > kMaxSampleRate) return "unsupported sample rate";
    if (format.tag == kFormatPcm) {
        const int bits = format.bitsPerSample;
        if (bits != 8 && bits != 16 && bits != 24 && bits != 32) return "unsupported PCM sample size";
    } else if (format.tag == kFormatFloat) {
        if (format.bitsPerSample != 32) return "unsupported float sample size";
    } else {
        return "unsupported sample format (only PCM and IEEE float)";
    }
    return nullptr;
}

int16_t FromFloat(float value) {
    if (!(value == value)) return 0;  // NaN
    const float clamped = std::clamp(value, -1.0f, 1.0f);
    return static_cast<int16_t>(std::lround(clamped * 32767.0f));
}

int16_t ConvertSample(const uint8_t* p, const Format& format) {
    if (format.tag == kFormatFloat) {
        float value;
        const uint32_t raw = ReadU32(p);
        std::memcpy(&value, &raw, sizeof value);
        return FromFloat(value);
    }
    switch (format.bitsPerSample) {
        case 8:
            return static_cast<int16_t>((p[0] - 128) * 256);
        case 16:
            return static_cast<int16_t>(ReadU16(p));
        case 24:
            return static_cast<int16_t>(p[1] | (p[2] << 8));
        default:
            return static_cast<int16_t>(ReadU16(p + 2));
    }
}

}  // namespace

std::optional<AudioData> DecodeWav(std::span<const uint8_t> bytes, std::string* error) {
    if (bytes.size() < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0 ||
        std::memcmp(bytes.data() + 8, "WAVE", 4) != 0) {
        return Refuse(error, "not a RIFF/WAVE file");
    }
    // The RIFF size bounds the chunk walk, so trailing bytes after the form are ignored. Writers
    // that stream often leave it wrong or too large; the chunk sizes are checked on their own.
    const uint64_t riffEnd = uint64_t{8} + ReadU32(bytes.data() + 4);
    if (riffEnd < 12) return Refuse(error, "malformed RIFF size");
    const std::span<const uint8_t> form =
        bytes.first(static_cast<size_t>(std::min<uint64_t>(riffEnd, bytes.size())));

    std::optional<Format> format;
    std::optional<std::span<const uint8_t>> data;
    size_t pos = 12;
    while (form.size() - pos >= 8 && !(format && data)) {
        const uint8_t* header = form.data() + pos;
        const uint32_t size = ReadU32(header + 4);
        pos += 8;
        if (size > form.size() - pos) return Refuse(error, "chunk runs past the end of the file");
        const std::span<const uint8_t> body = form.subspan(pos, size);
        if (std::memcmp(header, "fmt ", 4) == 0 && !format) {
            Format parsed;
            if (const char* problem = ReadFormat(body, parsed)) return Refuse(error, problem);
            format = parsed;
        } else if (std::memcmp(header, "data", 4) == 0 && !data) {
            data = body;
        }
        // Chunks are padded to an even length; the pad byte may be missing after the last one.
        pos += size;
        if (size % 2 == 1 && pos < form.size()) ++pos;
    }
    if (!format) return Refuse(error, "no fmt chunk");
    if (!data) return Refuse(error, "no data chunk");

    const size_t bytesPerSample = static_cast<size_t>(format->bitsPerSample / 8);
    const size_t frameBytes = bytesPerSample * static_cast<size_t>(format->channels);
    const size_t frames = data->size() / frameBytes;  // a partial last frame is dropped

    AudioData audio;
    audio.sampleRate = static_cast<int>(format->sampleRate);
    audio.channels = format->channels;
    audio.samples.resize(frames * static_cast<size_t>(format->channels));
    const uint8_t* p = data->data();
    for (int16_t& sample : audio.samples) {
        sample = ConvertSample(p, *format);
        p += bytesPerSample;
    }
    return audio;
}

}  // namespace ardeno
