// Oversized images are refused before they are decoded: the declared size is read from the header
// of every kind the frame sources take (checked against files OpenCV itself writes), and a file of
// a few bytes that declares more than the limits is refused with a message naming it, whether it
// is a still image, a video or a catalogue page.
#include <gtest/gtest.h>

#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/backends/recogniser/image_header.h"
#include "platform/frame_source.h"
#include "recogniser_support.h"

namespace ardeno {
namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<uint8_t>;
using recogniser::ReadDeclaredSize;

// Appends the low n bytes of v, highest first, and drops any bits above them: Big(b, 16385, 2)
// pushes 0x40, 0x01. Keep n at 4 or less, as a larger one would shift a 32-bit value by 32 or
// more.
void Big(Bytes& b, uint32_t v, int n) {
    for (int i = n - 1; i >= 0; --i) b.push_back(static_cast<uint8_t>(v >> (8 * i)));
}
// The same bytes in the opposite order, lowest first: Little(b, 54, 4) pushes 54, 0, 0, 0.
void Little(Bytes& b, uint32_t v, int n) {
    for (int i = 0; i < n; ++i) b.push_back(static_cast<uint8_t>(v >> (8 * i)));
}
Bytes Text(const std::string& s) {
    return Bytes(s.begin(), s.end());
}

// The first bytes of a file of each kind that declares width x height; no pixel data follows.
Bytes PngHeader(uint32_t w, uint32_t h) {
    // The signature takes 8 bytes, the chunk length 4 and the chunk name 4, so the width starts at
    // offset 16 and the height at 20.
    Bytes b = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n', 0, 0, 0, 13, 'I', 'H', 'D', 'R'};
    Big(b, w, 4), Big(b, h, 4);
    // Bit depth 8 and colour type 2 (RGB), three zero method bytes, then four zeros in the place
    // of the chunk's CRC.
    b.insert(b.end(), {8, 2, 0, 0, 0, 0, 0, 0, 0});
    return b;
}
Bytes JpegHeader(uint32_t w, uint32_t h) {
    // The first segment's length of 16 counts its own two bytes; a reader steps over the segment
    // by that length to reach the frame header.
    Bytes b = {0xFF, 0xD8, 0xFF, 0xE0, 0, 16, 'J', 'F', 'I', 'F', 0, 1, 1, 0, 0, 1, 0, 1, 0, 0};
    b.insert(b.end(), {0xFF, 0xFF, 0xC2, 0, 17, 8});  // a fill byte, then a progressive frame
    // JPEG stores the height before the width, 16 bits each, so neither may exceed 65535 here.
    Big(b, h, 2), Big(b, w, 2);
    b.insert(b.end(), {3, 1, 0x22, 0, 2, 0x11, 1, 3, 0x11, 1});
    return b;
}
Bytes BmpHeader(uint32_t w, uint32_t h) {
    Bytes b = Text("BM");
    // File size, a reserved field, the offset of the pixels and the size of the info header: 14 +
    // 40 = 54.
    Little(b, 54, 4), Little(b, 0, 4), Little(b, 54, 4), Little(b, 40, 4);
    // A height of 6000 is stored as -6000, yet the tests expect 6000 back, so the reader has to
    // drop the sign.
    Little(b, w, 4), Little(b, static_cast<uint32_t>(-static_cast<int32_t>(h)), 4);  // rows top first
    Little(b, 1, 2), Little(b, 24, 2);
    return b;
}
Bytes PnmHeader(uint32_t w, uint32_t h) {
    // The digits in the comment line are bait: a reader that did not skip it would report 1x2. The
    // two spaces check that a run of blanks counts as one separator.
    return Text("P6\n# a comment 1 2\n" + std::to_string(w) + "  " + std::to_string(h) + "\n255\n");
}
Bytes TiffHeader(uint32_t w, uint32_t h) {
    // MM marks big-endian order. The directory starts at offset 8 and holds three entries of 12
    // bytes: tag, type, count and value.
    Bytes b = Text("MM");
    b.insert(b.end(), {0, 42});
    Big(b, 8, 4), Big(b, 3, 2);
    Big(b, 254, 2), Big(b, 4, 2), Big(b, 1, 4), Big(b, 0, 4);                // another tag first
    Big(b, 256, 2), Big(b, 4, 2), Big(b, 1, 4), Big(b, w, 4);                // width as a long
    // A short sits in the first two bytes of the four-byte value field, hence the zero padding
    // after it. Read as a long, a height of 10 would come out as 655360.
    Big(b, 257, 2), Big(b, 3, 2), Big(b, 1, 4), Big(b, h, 2), Big(b, 0, 2);  // length as a short
    return b;
}
Bytes WebpHeader(uint32_t w, uint32_t h) {
    Bytes b = Text("RIFF");
    Little(b, 100, 4);
    for (const char* s : {"WEBP", "VP8X"}) b.insert(b.end(), s, s + 4);
    // The chunk's 10 bytes are 4 of flags and two 24-bit sides, each stored less one: 30000 is
    // written as 29999. A side of 0 would wrap round.
    Little(b, 10, 4), Little(b, 0, 4), Little(b, w - 1, 3), Little(b, h - 1, 3);
    return b;
}

// One file kind: its extension names the files written for it, and header builds the bytes for a
// declared size.
struct Kind {
    const char* name;
    const char* extension;
    Bytes (*header)(uint32_t, uint32_t);
};
// Both loops over kinds read this table, so a kind added here is tried with a file from
// SaveImageFile and with a handmade header.
const Kind kKinds[] = {{"PNG", ".png", PngHeader},   {"JPEG", ".jpg", JpegHeader},
                       {"BMP", ".bmp", BmpHeader},   {"PNM", ".ppm", PnmHeader},
                       {"TIFF", ".tif", TiffHeader}, {"WebP", ".webp", WebpHeader}};

class ImageHeaderTest : public ::testing::Test {
protected:
    // A folder of this process's own (the cases of this suite run in parallel processes).
    void SetUp() override {
        // mkdtemp replaces the X characters in place and creates the folder, so it needs a
        // writable string, and dir_ is taken from that string afterwards.
        std::string pattern = (fs::temp_directory_path() / "ardeno-image-header-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
    }
    void TearDown() override { fs::remove_all(dir_); }
    // The stream is a temporary, so the file is flushed and closed before the path is returned. A
    // file already there under that name is replaced.
    fs::path Write(const std::string& name, const Bytes& bytes) const {
        std::ofstream(dir_ / name, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        return dir_ / name;
    }
    fs::path dir_;
};

TEST_F(ImageHeaderTest, TheDeclaredSizeOfEveryKindIsReadAsOpenCvWritesIt) {
    // The sides differ, so a reader that swapped width and height would fail.
    OwnedImage image{37, 23, PixelFormat::Bgr8, std::vector<uint8_t>(37 * 23 * 3, 90)};
    for (const Kind& kind : kKinds) {
        const fs::path file = dir_ / (std::string("small") + kind.extension);
        ASSERT_TRUE(SaveImageFile(file, image.View())) << kind.name;
        std::ifstream in(file, std::ios::binary);
        const Bytes bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        const auto size = ReadDeclaredSize(bytes);
        ASSERT_TRUE(size) << kind.name;
        EXPECT_EQ(size->width, 37) << kind.name;
        EXPECT_EQ(size->height, 23) << kind.name;
        std::string error;
        EXPECT_EQ(LoadImageFile(file, &error).width, 37) << kind.name << ": " << error;
        // Cut inside its header (before the height), a file declares nothing.
        const long cut = std::string(kind.name) == "PNM" ? 5 : 12;
        // Twelve bytes end before the PNG width at offset 16 and the BMP width at offset 18.
        EXPECT_FALSE(ReadDeclaredSize(Bytes(bytes.begin(), bytes.begin() + cut))) << kind.name;
    }
}

TEST_F(ImageHeaderTest, AFewBytesDeclaringTooManyPixelsAreRefusedNamingTheFile) {
    struct Size {
        uint32_t width, height;
        bool refused;
    };
    // 16385 breaks the limit on a side by one. 16000x4001 is 64,016,000 pixels with both sides
    // allowed, so the area limit refuses it; 16384x3906 is 63,995,904 and passes.
    const Size sizes[] = {{30000, 30000, true}, {16385, 10, true},   {10, 16385, true},
                          {16000, 4001, true},  {8000, 6000, false}, {16384, 3906, false}};
    for (const Kind& kind : kKinds) {
        for (const Size& s : sizes) {
            const Bytes header = kind.header(s.width, s.height);
            const std::string what = std::string(kind.name) + " declaring " + std::to_string(s.width) + "x" +
                                     std::to_string(s.height);
            const auto size = ReadDeclaredSize(header);
            ASSERT_TRUE(size) << what;
            EXPECT_EQ(size->width, s.width) << what;
            EXPECT_EQ(size->height, s.height) << what;
            const fs::path file = Write(std::string("declared") + kind.extension, header);
            std::string error;
            EXPECT_TRUE(LoadImageFile(file, &error).Empty()) << what;
            // The image is empty either way, so the message is what tells a refusal by size from a
            // failed decode.
            if (s.refused) {
                EXPECT_EQ(error,
                          file.string() + ": declares " + std::to_string(s.width) + "x" +
                              std::to_string(s.height) +
                              " pixels, more than the 16384 a side and 64 megapixels an image may have")
                    << what;
            } else {
                EXPECT_EQ(error, file.string() + ": not a readable image") << what;  // no pixels follow
            }
        }
    }
    std::string error;
    EXPECT_FALSE(FrameSource::Open(Write("huge.jpg", JpegHeader(30000, 30000)), &error));
    EXPECT_NE(error.find("huge.jpg: declares 30000x30000 pixels"), std::string::npos) << error;
    // The content decides, not the name: GIF bytes under a .png extension are refused as an
    // unknown kind.
    EXPECT_FALSE(FrameSource::Open(Write("unknown.png", Text("GIF89a and more bytes here")), &error));
    EXPECT_NE(error.find("unknown.png: not an image of a kind this reads"), std::string::npos) << error;
}

// A small video whose container claims frames of 12000x9000: refused when it is opened.
TEST_F(ImageHeaderTest, AVideoDeclaringFramesOfTooManyPixelsIsRefused) {
    const fs::path file = dir_ / "small.avi";
    std::string error;
    {
        // The writer is destroyed at the end of this block, before the file is read back.
        auto writer = VideoWriter::Create(file, 64, 48, 10.0, 80, &error);
        ASSERT_TRUE(writer) << error;
        const OwnedImage frame{64, 48, PixelFormat::Bgr8, std::vector<uint8_t>(64 * 48 * 3, 128)};
        for (int i = 0; i < 3; ++i) writer->Write(frame.View());
    }
    std::ifstream in(file, std::ios::binary);
    Bytes avi((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Finds the first place where the four-letter id occurs and steps over the id and the
    // four-byte length that follows it.
    auto chunk = [&](const char* id) {
        const auto at = std::search(avi.begin(), avi.end(), id, id + 4);
        EXPECT_NE(at, avi.end()) << id;
        return static_cast<size_t>(at - avi.begin()) + 8;  // the chunk's data
    };
    // Overwrites four bytes in place, lowest first as AVI stores them, so no chunk changes its
    // length or position.
    auto put = [&](size_t at, uint32_t v) {
        for (int i = 0; i < 4; ++i) avi[at + static_cast<size_t>(i)] = static_cast<uint8_t>(v >> (8 * i));
    };
    const size_t mainHeader = chunk("avih"), format = chunk("strf");
    put(mainHeader + 32, 12000), put(mainHeader + 36, 9000);  // the main header's frame size
    put(format + 4, 12000), put(format + 8, 9000);            // the stream's picture header
    // And every frame's picture says so too.
    const uint8_t frameStart[] = {0xFF, 0xC0};
    // After the two marker bytes come a two-byte length and one byte of precision, which puts the
    // height at i + 5 and the width at i + 7, high byte first. 9000 becomes 0x23, 0x28.
    for (auto at = avi.begin(); (at = std::search(at, avi.end(), frameStart, frameStart + 2)) != avi.end();
         ++at) {
        const size_t i = static_cast<size_t>(at - avi.begin());
        if (i + 9 > avi.size()) break;
        avi[i + 5] = 9000 >> 8, avi[i + 6] = 9000 & 0xFF, avi[i + 7] = 12000 >> 8, avi[i + 8] = 12000 & 0xFF;
    }
    const fs::path huge = Write("huge.avi", avi);
    EXPECT_FALSE(FrameSource::Open(huge, &error));
    // Both sides are under 16384; the area, 108 million pixels, is what exceeds the limit.
    EXPECT_EQ(error,
              huge.string() +
                  ": its frames are 12000x9000 pixels, more than the 16384 a side and 64 megapixels an "
                  "image may have");
    // The unpatched video still opens, which ties the refusal above to the patched sizes.
    EXPECT_TRUE(FrameSource::Open(file, &error)) << error;
}

TEST_F(ImageHeaderTest, APageDeclaringTooManyPixelsIsRefusedBeforeTraining) {
    PageRecogniserOptions options;
    options.cacheDir = dir_ / "cache";
    const fs::path page = Write("Huge.png", PngHeader(30000, 30000));
    const PageRecogniserLoad load = PageRecogniser::FromFiles({{"Huge", page}}, options);
    EXPECT_FALSE(load);
    EXPECT_NE(load.error.find(page.string() + ": declares 30000x30000 pixels"), std::string::npos)
        << load.error;
}

}  // namespace
}  // namespace ardeno
