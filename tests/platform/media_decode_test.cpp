// Tests of WAV, PNG and model decoding: sample formats converted to 16 bits, chunk walking, a PNG
// round trip, the PNG check without decoding, truncated, hostile or oversized files refused, and a
// model's embedded picture left undecoded. Fixtures are built in memory here.
#include <gtest/gtest.h>

#include <stb/stb_image.h>
#include <stb/stb_image_write.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/audio_data.h"
#include "platform/image_data.h"
#include "platform/model.h"

namespace ardeno {
namespace {

using Bytes = std::vector<uint8_t>;

// Only the low 16 bits of v are kept, low byte first, which is the byte order of WAV and GLB
// files: 0x1234 goes out as 34 12. Callers may pass a wider product, whose upper bits are dropped.
void PutU16(Bytes& out, uint32_t v) {
    out.push_back(static_cast<uint8_t>(v));
    out.push_back(static_cast<uint8_t>(v >> 8));
}
// Writes the low half before the high half, so the four bytes are little-endian whatever the
// host's order. PNG needs the opposite order and has PutU32BigEndian.
void PutU32(Bytes& out, uint32_t v) {
    PutU16(out, v & 0xFFFF);
    PutU16(out, v >> 16);
}
// Writes one RIFF chunk. `id` must hold at least four characters. The size field counts the body
// without its padding: a body of 3 bytes declares 3 but takes 4, so a reader that steps by the
// declared size alone would land one byte short of the next chunk.
void PutChunk(Bytes& out, const char* id, const Bytes& body) {
    out.insert(out.end(), id, id + 4);
    PutU32(out, static_cast<uint32_t>(body.size()));
    out.insert(out.end(), body.begin(), body.end());
    if (body.size() % 2 == 1) out.push_back(0);
}

// The defaults describe a sound 16-bit mono PCM file, so a case names just what differs.
// Designated initialisers must follow the order of declaration, so moving a field breaks the cases
// that set it.
struct WavSpec {
    uint16_t tag = 1;
    uint16_t channels = 1;
    uint32_t rate = 22050;
    uint16_t bits = 16;
    Bytes data;
    bool extensible = false;
    bool junkChunkFirst = false;  // an unknown chunk of odd size before "fmt "
};

// Builds the file from a spec without checking it: zero channels or 12-bit samples are written as
// given, which is what the refusal tests rely on.
Bytes MakeWav(const WavSpec& spec) {
    Bytes fmt;
    PutU16(fmt, spec.extensible ? 0xFFFE : spec.tag);
    PutU16(fmt, spec.channels);
    PutU32(fmt, spec.rate);
    // Bytes per second, then bytes per frame. With the defaults these are 22050 * 1 * 16 / 8 =
    // 44100 and 1 * 16 / 8 = 2.
    PutU32(fmt, spec.rate * spec.channels * spec.bits / 8);
    PutU16(fmt, spec.channels * spec.bits / 8);
    PutU16(fmt, spec.bits);
    // In the extensible form the tag field holds 0xFFFE and the real format moves into the first
    // two bytes of a 16-byte GUID. The 22 is the size of what follows it: 2 for the valid bits, 4
    // for the channel mask, 2 for the tag and 14 for the rest of the GUID.
    if (spec.extensible) {
        PutU16(fmt, 22);
        PutU16(fmt, spec.bits);
        PutU32(fmt, 0);
        PutU16(fmt, spec.tag);
        const uint8_t guidTail[14] = {0x00, 0x00, 0x00, 0x00, 0x10, 0x00, 0x80,
                                      0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71};
        fmt.insert(fmt.end(), guidTail, guidTail + 14);
    }
    Bytes chunks;
    if (spec.junkChunkFirst) PutChunk(chunks, "LIST", {'a', 'b', 'c'});
    PutChunk(chunks, "fmt ", fmt);
    PutChunk(chunks, "data", spec.data);
    Bytes wav = {'R', 'I', 'F', 'F'};
    // The RIFF size leaves out the 8 bytes of "RIFF" and of the size itself but counts "WAVE",
    // hence the 4. With 4 bytes of 16-bit data the chunks take 24 + 12 = 36 bytes, the field holds
    // 40 and the file is 48 bytes long.
    PutU32(wav, static_cast<uint32_t>(chunks.size() + 4));
    wav.insert(wav.end(), {'W', 'A', 'V', 'E'});
    wav.insert(wav.end(), chunks.begin(), chunks.end());
    return wav;
}

// Copies each float's bits into an integer, as reading it through a cast pointer would be
// undefined behaviour, and lets PutU32 fix the byte order.
Bytes FloatBytes(std::initializer_list<float> values) {
    Bytes out;
    for (const float v : values) {
        uint32_t raw;
        std::memcpy(&raw, &v, sizeof raw);
        PutU32(out, raw);
    }
    return out;
}

TEST(WavDecodeTest, ConvertsEverySampleFormatTo16Bits) {
    struct Case {
        const char* name;
        WavSpec spec;
        std::vector<int16_t> expected;
    };
    // The expected values pin the scaling. An 8-bit sample is unsigned around 128, so 255 gives
    // (255 - 128) * 256 = 32512. 24 and 32 bits keep their top 16. A float is multiplied by 32767,
    // so 0.5 gives 16383.5, rounded to 16384, and 2.0 is clamped to 32767. In the last case 5
    // bytes hold one stereo frame of 4, and the odd byte goes.
    const Case cases[] = {
        {"pcm16 mono", {.data = {0x00, 0x00, 0xFF, 0x7F, 0x00, 0x80, 0xD2, 0x04}}, {0, 32767, -32768, 1234}},
        {"pcm8", {.bits = 8, .data = {0, 128, 255}}, {-32768, 0, 32512}},
        {"pcm24",
         {.bits = 24, .data = {0xFF, 0xFF, 0x7F, 0x00, 0x00, 0x80, 0x00, 0x34, 0x12}},
         {32767, -32768, 0x1234}},
        {"pcm32", {.bits = 32, .data = {0, 0, 0xFF, 0x7F, 0, 0, 0, 0x80}}, {32767, -32768}},
        {"float",
         {.tag = 3, .bits = 32, .data = FloatBytes({0.0f, 1.0f, -1.0f, 2.0f, 0.5f})},
         {0, 32767, -32767, 32767, 16384}},
        {"extensible float",
         {.tag = 3, .bits = 32, .data = FloatBytes({-0.5f}), .extensible = true},
         {-16384}},
        {"junk chunk of odd size first", {.data = {0x01, 0x00}, .junkChunkFirst = true}, {1}},
        {"partial last frame dropped", {.channels = 2, .data = {1, 0, 2, 0, 3}}, {1, 2}},
    };
    for (const Case& c : cases) {
        std::string error;
        const auto audio = DecodeWav(MakeWav(c.spec), &error);
        // Ends the test on a failed decode, since the next checks dereference the result.
        ASSERT_TRUE(audio) << c.name << ": " << error;
        EXPECT_EQ(audio->samples, c.expected) << c.name;
        EXPECT_EQ(audio->sampleRate, 22050) << c.name;
    }
}

// Different values left and right would show swapped or merged channels. 44100 frames of two
// samples make 88200 samples, and the duration must divide by the channels as well as the rate to
// come to 1 second, not 2.
TEST(WavDecodeTest, StereoKeepsFramesInterleavedAndTimesThem) {
    Bytes data;
    for (int frame = 0; frame < 44100; ++frame) {
        PutU16(data, 100);
        // The cast keeps the two's complement bits, 0xFF9C, which the decoder reads back as -100.
        PutU16(data, static_cast<uint16_t>(-100));
    }
    std::string error;
    const auto audio = DecodeWav(MakeWav({.channels = 2, .rate = 44100, .data = data}), &error);
    ASSERT_TRUE(audio) << error;
    EXPECT_EQ(audio->channels, 2);
    ASSERT_EQ(audio->samples.size(), 88200u);
    EXPECT_EQ(audio->samples[0], 100);
    EXPECT_EQ(audio->samples[1], -100);
    EXPECT_DOUBLE_EQ(audio->DurationSeconds(), 1.0);
}

TEST(WavDecodeTest, RefusesUnsupportedAndBrokenFiles) {
    // The edits below rely on this file's layout: the RIFF size at 4, "fmt " at 12 with its
    // 16-byte body from 20, "data" at 36, its size at 40 and the samples from 44. A change to
    // MakeWav's default output moves these offsets.
    const Bytes good = MakeWav({.data = {1, 0, 2, 0}});
    Bytes hugeChunk = good;
    hugeChunk[40] = hugeChunk[41] = hugeChunk[42] = hugeChunk[43] = 0xFF;  // data size 4 GiB
    Bytes noData = good;
    // Renaming a chunk keeps its size field right, so a reader can step over it as an unknown
    // chunk and reach the end of the file without having met the one it needs.
    std::memcpy(&noData[36], "junk", 4);
    Bytes noFmt = good;
    std::memcpy(&noFmt[12], "junk", 4);
    Bytes tinyRiff = good;
    // A RIFF size of 2 cannot even hold the 4 bytes of "WAVE" that it has to count.
    tinyRiff[4] = 2;
    tinyRiff[5] = tinyRiff[6] = tinyRiff[7] = 0;
    struct Case {
        const char* name;
        Bytes bytes;
        const char* reason;
    };
    const Case cases[] = {
        {"empty", {}, "not a RIFF/WAVE"},
        {"garbage", Bytes(64, 0xAB), "not a RIFF/WAVE"},
        {"chunk larger than file", hugeChunk, "past the end"},
        {"no data chunk", noData, "no data chunk"},
        {"no fmt chunk", noFmt, "no fmt chunk"},
        {"riff size below header", tinyRiff, "RIFF size"},
        {"12-bit", MakeWav({.bits = 12, .data = {0, 0}}), "sample size"},
        {"64-bit float", MakeWav({.tag = 3, .bits = 64, .data = Bytes(8)}), "sample size"},
        {"ADPCM", MakeWav({.tag = 2, .bits = 4, .data = {0, 0}}), "sample format"},
        {"no channels", MakeWav({.channels = 0, .data = {0, 0}}), "channel"},
        {"absurd channels", MakeWav({.channels = 1000, .data = {0, 0}}), "channel"},
        {"rate zero", MakeWav({.rate = 0, .data = {0, 0}}), "sample rate"},
    };
    // Each refusal must also give its own reason, so a file turned away by some other check does
    // not pass for the one under test.
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(DecodeWav(c.bytes, &error)) << c.name;
        EXPECT_NE(error.find(c.reason), std::string::npos) << c.name << ": " << error;
    }
}

TEST(WavDecodeTest, EveryTruncationIsRefused) {
    // Ten stereo frames of 6 bytes, with a padded unknown chunk in front so that cuts fall inside
    // its padding too. The file has 116 bytes, so 116 shorter lengths are tried. The data size is
    // even on purpose for this loop: after an odd one the last byte would be mere padding, and a
    // cut there would lose no sample.
    const Bytes wav = MakeWav({.channels = 2, .bits = 24, .data = Bytes(60, 0x11), .junkChunkFirst = true});
    ASSERT_TRUE(DecodeWav(wav, nullptr));
    for (size_t length = 0; length < wav.size(); ++length) {
        EXPECT_FALSE(DecodeWav(std::span(wav).first(length), nullptr)) << length;
    }
}

// The channels run at different steps, so swapped channels or shifted pixels show up. The casts
// wrap: pixel 5 has alpha 300 - 256 = 44. Pixel 0 is fully transparent yet has green 255, so a
// codec that drops the colour of transparent pixels would fail the round trip.
ImageData MakeImage(int width, int height) {
    ImageData image{width, height, {}};
    for (int i = 0; i < width * height; ++i) {
        image.rgba.insert(image.rgba.end(), {static_cast<uint8_t>(i * 37), static_cast<uint8_t>(255 - i),
                                             static_cast<uint8_t>(i * 11), static_cast<uint8_t>(i * 60)});
    }
    return image;
}

// The CRC-32 that PNG uses, worked out bit by bit without a table. `0 - (crc & 1)` is all ones
// when the low bit is set and zero otherwise, so the polynomial is mixed in for set bits alone.
uint32_t Crc32(const uint8_t* data, size_t size) {
    uint32_t crc = 0xFFFFFFFF;
    for (size_t i = 0; i < size; ++i) {
        crc ^= data[i];
        for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ (0xEDB88320 & (0 - (crc & 1)));
    }
    return ~crc;
}

// Rewrites the width in the IHDR chunk (which follows the signature) and its checksum.
// The header claims another size (height 0: the height stays); the image data is not changed.
Bytes WithClaimedSize(Bytes png, uint32_t width, uint32_t height = 0) {
    // The signature takes 8 bytes and the chunk's length and type 8 more, so the width starts at
    // 16 and the height at 20, both with the high byte first. A width of 8193 becomes 00 00 20 01.
    // `png` is a copy, so the caller's file keeps its size.
    for (int i = 0; i < 4; ++i) png[16 + i] = static_cast<uint8_t>(width >> (24 - 8 * i));
    for (int i = 0; i < 4 && height; ++i) png[20 + i] = static_cast<uint8_t>(height >> (24 - 8 * i));
    // The checksum covers the 4 type bytes and the 13 data bytes, 17 from offset 12, and is stored
    // right after them at 29. Without this step a reader could refuse the file for its checksum
    // before it looks at the size.
    const uint32_t crc = Crc32(&png[12], 17);
    for (int i = 0; i < 4; ++i) png[29 + i] = static_cast<uint8_t>(crc >> (24 - 8 * i));
    return png;
}

TEST(PngCodecTest, RoundTripKeepsEveryPixel) {
    const ImageData image = MakeImage(5, 3);
    Bytes png;
    ASSERT_TRUE(EncodePng(image, &png));
    std::string error;
    const auto decoded = DecodePng(png, &error);
    ASSERT_TRUE(decoded) << error;
    EXPECT_EQ(decoded->width, 5);
    EXPECT_EQ(decoded->height, 3);
    EXPECT_EQ(decoded->rgba, image.rgba);
}

// Every layout, written with stb's per-row filter choice (all five filters occur), and the content's
// own sprites pass the check and decode to the same pixels as stb's reader gives.
TEST(PngCodecTest, DecodesEveryLayoutAsStbDoes) {
    std::vector<std::pair<std::string, Bytes>> files;
    for (int channels = 1; channels <= 4; ++channels) {
        std::vector<uint8_t> pixels(static_cast<size_t>(37) * 23 * channels);
        // Smooth shading with a ripple: rows where each of the filters comes out best.
        for (size_t i = 0; i < pixels.size(); ++i) {
            // Divides by the channels first to get the pixel's index, then splits that into column
            // and row. With 3 channels, i = 115 is pixel 38, which is x = 1, y = 1, and its second
            // channel.
            const size_t x = i / channels % 37, y = i / channels / 37;
            pixels[i] =
                static_cast<uint8_t>(x * y / 3 + (i % channels) * 40 + ((x * 7 + y * 3) % 5) * (y % 3));
        }
        Bytes png;
        // stb takes a plain function pointer, so the lambda captures nothing and the target vector
        // travels through `context`. It appends, so the output may come in one piece or several.
        const auto append = [](void* context, void* data, int size) {
            auto* out = static_cast<Bytes*>(context);
            out->insert(out->end(), static_cast<uint8_t*>(data), static_cast<uint8_t*>(data) + size);
        };
        ASSERT_TRUE(stbi_write_png_to_func(append, &png, 37, 23, channels, pixels.data(), 37 * channels));
        files.emplace_back(std::to_string(channels) + " channels", png);
    }
    for (const auto& entry : std::filesystem::recursive_directory_iterator(
             std::filesystem::path(ARDENO_SOURCE_DIR) / "content/Sprites"))
        if (entry.path().extension() == ".png") {
            std::ifstream in(entry.path(), std::ios::binary);
            files.emplace_back(entry.path().string(), Bytes(std::istreambuf_iterator<char>(in), {}));
        }
    // Four of the files are the ones generated above, so this demands at least five sprites. A
    // wrong or empty folder fails here and does not quietly shrink the test.
    ASSERT_GT(files.size(), 8u);
    for (const auto& [name, png] : files) {
        int width = 0, height = 0, channels = 0;
        // The final 4 asks for RGBA output whatever the file holds, which is why the copy below
        // counts 4 bytes per pixel and not `channels`.
        stbi_uc* expected =
            stbi_load_from_memory(png.data(), static_cast<int>(png.size()), &width, &height, &channels, 4);
        ASSERT_TRUE(expected) << name;
        // Copied and freed before the checks that can end the test early, so a failure does not
        // leak stb's buffer.
        const Bytes want(expected, expected + static_cast<size_t>(width) * height * 4);
        stbi_image_free(expected);
        std::string error;
        EXPECT_EQ(CheckPng(png, &error), std::make_pair(width, height)) << name << ": " << error;
        const auto decoded = DecodePng(png, &error);
        ASSERT_TRUE(decoded) << name << ": " << error;
        EXPECT_EQ(decoded->width, width) << name;
        EXPECT_EQ(decoded->rgba, want) << name;
    }
}

TEST(PngCodecTest, RefusesGarbageTruncationAndOversize) {
    Bytes png;
    ASSERT_TRUE(EncodePng(MakeImage(16, 16), &png));
    const Bytes jpegStart = {0xFF, 0xD8, 0xFF, 0xE0, 0, 0x10, 'J', 'F', 'I', 'F', 0};
    Bytes signatureOnly(png.begin(), png.begin() + 8);
    Bytes corrupt = png;
    // The signature and IHDR in the first 33 bytes stay as they are, and so does the 12-byte IEND
    // chunk at the end, so the damage lies between a sound start and a sound end.
    for (size_t i = 40; i < corrupt.size() - 12; ++i) corrupt[i] ^= 0x5A;  // scramble the image data
    struct Case {
        const char* name;
        Bytes bytes;
        const char* reason;
    };
    // The two size cases test separate limits. 8193 exceeds the side limit by one, while 8192x8000
    // keeps within it on both sides and fails on its 65,536,000 pixels alone.
    const Case cases[] = {
        {"empty", {}, "not a PNG"},
        {"other format", jpegStart, "not a PNG"},
        {"signature only", signatureOnly, "corrupt PNG"},
        {"half a file", Bytes(png.begin(), png.begin() + static_cast<long>(png.size() / 2)), "corrupt PNG"},
        {"scrambled data", corrupt, "corrupt PNG"},
        {"wider than the limit", WithClaimedSize(png, kMaxImageSide + 1), "larger than 8192x8192"},
        {"more pixels than the limit", WithClaimedSize(png, 8192, 8000),
         "declares 8192x8000 pixels, more than"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(DecodePng(c.bytes, &error)) << c.name;
        EXPECT_NE(error.find(c.reason), std::string::npos) << c.name << ": " << error;
    }
}

using Chunk = std::pair<std::string, Bytes>;

void PutU32BigEndian(Bytes& out, uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<uint8_t>(v >> shift));
}

// The chunks of a sound PNG file, and a file written from chunks with their checksums right.
std::vector<Chunk> ChunksOf(const Bytes& png) {
    std::vector<Chunk> chunks;
    // A chunk takes at least 12 bytes: 4 for the length, 4 for the type and 4 for the checksum.
    // The declared size is not checked against the end of the file, so this may be used on sound
    // files only. The stored checksum is skipped, as PngOf works out a new one.
    for (size_t at = 8; at + 12 <= png.size();) {
        const uint32_t size =
            uint32_t{png[at]} << 24 | uint32_t{png[at + 1]} << 16 | png[at + 2] << 8 | png[at + 3];
        chunks.emplace_back(std::string(png.begin() + at + 4, png.begin() + at + 8),
                            Bytes(png.begin() + at + 8, png.begin() + at + 8 + size));
        at += 12 + size;
    }
    return chunks;
}

// Writes the chunks in the order given and checks nothing about them, so a test can leave out,
// reorder or repeat them and still have matching checksums.
Bytes PngOf(const std::vector<Chunk>& chunks) {
    Bytes png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    for (const auto& [type, data] : chunks) {
        PutU32BigEndian(png, static_cast<uint32_t>(data.size()));
        const size_t start = png.size();
        png.insert(png.end(), type.begin(), type.end());
        png.insert(png.end(), data.begin(), data.end());
        // The length field is not part of the checksum, so `start` is taken after it, and the 4
        // adds the type's letters to the data.
        PutU32BigEndian(png, Crc32(&png[start], data.size() + 4));
    }
    return png;
}

// Checking walks the chunks without inflating: a sound file gives its size, every way of being
// cut short, damaged or inconsistent is refused with its reason.
TEST(PngCodecTest, CheckFindsEveryDamageWithoutDecoding) {
    Bytes png;
    ASSERT_TRUE(EncodePng(MakeImage(16, 9), &png));
    std::string error;
    const auto size = CheckPng(png, &error);
    ASSERT_TRUE(size) << error;
    EXPECT_EQ(*size, std::make_pair(16, 9));
    // Below 8 bytes the signature itself is incomplete, so the file is not known to be a PNG. From
    // 8 on it is one that was cut short, even where the cut falls exactly between two chunks.
    for (size_t length = 0; length < png.size(); ++length) {
        EXPECT_FALSE(CheckPng(std::span(png).first(length), &error)) << length;
        EXPECT_NE(error.find(length < 8 ? "not a PNG" : "truncated PNG"), std::string::npos)
            << length << error;
    }

    const std::vector<Chunk> chunks = ChunksOf(png);  // IHDR, IDAT, IEND
    ASSERT_EQ(chunks.size(), 3u);
    const Chunk& ihdr = chunks[0];
    const Chunk& idat = chunks[1];
    const Chunk& iend = chunks[2];
    // Changes one byte of a copy of IHDR's data: 0 to 3 are the width, 4 to 7 the height, 8 the
    // bit depth, 9 the colour type and 12 the interlace method. A width of 16 is 00 00 00 10, so
    // clearing byte 3 makes it zero. PngOf then renews the checksum, so the value itself has to be
    // what is refused.
    auto header = [&](size_t at, uint8_t value) {
        Chunk changed = ihdr;
        changed.second[at] = value;
        return changed;
    };
    Bytes damaged = png;
    // Flips one bit in the file's bytes and leaves the stored checksum alone, unlike the cases
    // built through PngOf.
    damaged[png.size() / 2] ^= 0x10;
    Bytes notZlib = idat.second;
    // The low four bits of a zlib stream's first byte name its method, and 8 is deflate. 0x79 has
    // 9 there.
    notZlib[0] = 0x79;
    struct Case {
        const char* name;
        Bytes bytes;
        const char* reason;
    };
    // Colour type 3 with 8 bits is a sound header, so the palette case can fail only once the
    // image data arrives. ZZZZ counts as critical because its first letter is a capital.
    const Case cases[] = {
        {"a damaged byte", damaged, "chunk IDAT fails its checksum"},
        {"IHDR not first", PngOf({idat, ihdr, iend}), "IHDR is not the first chunk"},
        {"zero width", PngOf({header(3, 0), idat, iend}), "unsound IHDR"},
        {"RGBA of 4 bits", PngOf({header(8, 4), idat, iend}), "unsound IHDR"},
        {"unknown colour type", PngOf({header(9, 5), idat, iend}), "unsound IHDR"},
        {"unknown interlace", PngOf({header(12, 2), idat, iend}), "unsound IHDR"},
        {"palette image without a palette", PngOf({header(9, 3), idat, iend}), "before its palette"},
        {"unknown critical chunk", PngOf({ihdr, {"ZZZZ", {}}, idat, iend}), "unknown critical chunk ZZZZ"},
        {"no image data", PngOf({ihdr, iend}), "no image data"},
        {"image data that is no zlib stream", PngOf({ihdr, {"IDAT", notZlib}, iend}), "no zlib stream"},
        {"no IEND", PngOf({ihdr, idat}), "truncated PNG"},
    };
    for (const Case& c : cases) {
        EXPECT_FALSE(CheckPng(c.bytes, &error)) << c.name;
        EXPECT_NE(error.find(c.reason), std::string::npos) << c.name << ": " << error;
    }
    // An ancillary chunk the reader does not know, and image data split over chunks, are sound.
    const Bytes split(idat.second.begin(), idat.second.begin() + 1);
    // The first IDAT holds a single byte, so the two-byte zlib header is spread over both chunks
    // and has to be checked across the join. In tEXt the small first letter marks a chunk that a
    // reader may skip.
    const Bytes rest(idat.second.begin() + 1, idat.second.end());
    EXPECT_TRUE(
        CheckPng(PngOf({ihdr, {"tEXt", {'a', 0, 'b'}}, {"IDAT", split}, {"IDAT", rest}, iend}), &error))
        << error;
}

// Three kinds of mismatch: no pixels at all, 63 bytes where 4x4 needs 64, and a side one over the
// limit whose buffer does have the right size, so that the width alone is at fault.
TEST(PngCodecTest, EncodeRefusesInconsistentImages) {
    Bytes out;
    EXPECT_FALSE(EncodePng(ImageData{}, &out));
    ImageData shortBuffer = MakeImage(4, 4);
    shortBuffer.rgba.pop_back();
    EXPECT_FALSE(EncodePng(shortBuffer, &out));
    ImageData tooWide{kMaxImageSide + 1, 1, std::vector<uint8_t>((kMaxImageSide + 1) * 4)};
    EXPECT_FALSE(EncodePng(tooWide, &out));
}

// A model carrying a picture whose header claims 30000x30000 pixels (a few bytes) loads its nodes;
// the picture is never handed to the image library, which would allocate for the size claimed.
TEST(ModelDecodeTest, AnEmbeddedPictureIsNotDecoded) {
    Bytes picture;
    ASSERT_TRUE(EncodePng(MakeImage(4, 4), &picture));
    // Decoded to RGBA, the claimed size would need 900 million pixels of 4 bytes, 3.6 GB. The
    // checksum is renewed, so the header looks sound.
    picture = WithClaimedSize(picture, 30000, 30000);
    const std::string json =
        R"({"asset":{"version":"2.0"},"buffers":[{"byteLength":)" + std::to_string(picture.size()) +
        R"(}],"bufferViews":[{"buffer":0,"byteLength":)" + std::to_string(picture.size()) +
        R"(}],"images":[{"bufferView":0,"mimeType":"image/png"}],"nodes":[{"name":"Body"}],)"
        R"("scenes":[{"nodes":[0]}],"scene":0})";
    // A GLB chunk differs from the RIFF one in PutChunk: the length comes before the type, and it
    // includes the padding, so the body is padded to a multiple of 4 first. JSON is padded with
    // spaces, which its parser ignores, and binary data with zeros.
    auto chunk = [](Bytes body, const char* type, uint8_t pad) {
        while (body.size() % 4) body.push_back(pad);
        Bytes out;
        PutU32(out, static_cast<uint32_t>(body.size()));
        out.insert(out.end(), type, type + 4);
        out.insert(out.end(), body.begin(), body.end());
        return out;
    };
    const Bytes jsonChunk = chunk(Bytes(json.begin(), json.end()), "JSON", ' ');
    const Bytes binChunk = chunk(picture, "BIN\0", 0);
    Bytes glb = {'g', 'l', 'T', 'F'};
    PutU32(glb, 2);
    // The total covers the 12-byte header too: magic, version and this length field.
    PutU32(glb, static_cast<uint32_t>(12 + jsonChunk.size() + binChunk.size()));
    glb.insert(glb.end(), jsonChunk.begin(), jsonChunk.end());
    glb.insert(glb.end(), binChunk.begin(), binChunk.end());
    std::string error;
    const auto model = ReadGlb(glb, "Claimed", &error);
    ASSERT_TRUE(model) << error;
    // The picture is referred to by the JSON but used by no node, so the one node must load
    // whatever becomes of the picture.
    EXPECT_EQ(model->Nodes().size(), 1u);
}

}  // namespace
}  // namespace ardeno
