// The video writer: the JPEG quality asked for reaches the encoder (a higher quality gives a larger
// file of the same frames), and what it writes reads back frame for frame at the size written.
#include <gtest/gtest.h>

#include "platform/frame_source.h"
#include "recogniser_support.h"

namespace ardeno {
namespace {

namespace fs = std::filesystem;

TEST(VideoWriter, TheJpegQualityReachesTheFileAndTheFramesReadBack) {
    const fs::path dir =
        fs::temp_directory_path() /
        ("ardeno-video-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()));
    fs::create_directories(dir);
    constexpr int kFrames = 4;
    uintmax_t sizes[2] = {0, 0};
    const int qualities[2] = {15, 95};
    for (int i = 0; i < 2; ++i) {
        const fs::path file = dir / ("q" + std::to_string(qualities[i]) + ".avi");
        std::string error;
        {
            auto writer = VideoWriter::Create(file, 640, 480, 30.0, qualities[i], &error);
            ASSERT_TRUE(writer) << error;
            for (int f = 0; f < kFrames; ++f) {
                PageViewSpec spec;
                spec.seed = static_cast<uint64_t>(f + 1);
                spec.noiseSigma = 3;
                writer->Write(RenderPageView(testing::PageImages()[0], spec).image.View());
            }
        }
        sizes[i] = fs::file_size(file);
        auto source = FrameSource::Open(file, &error);
        ASSERT_TRUE(source) << error;
        int read = 0;
        while (auto frame = source->Next(&error)) {
            EXPECT_EQ(frame->width, 640);
            EXPECT_EQ(frame->height, 480);
            ++read;
        }
        EXPECT_EQ(read, kFrames) << "quality " << qualities[i];
    }
    EXPECT_GT(sizes[1], sizes[0] + sizes[0] / 2) << "quality 95 should take clearly more bytes than 15";
    fs::remove_all(dir);
}

}  // namespace
}  // namespace ardeno
