// The trained-pages file: a recogniser read back from it holds the same pages and finds the same
// pages with the same corners as the one that wrote it, also where only the pages' smeared looks
// find one; a missing, foreign, damaged or cut-short file, or pages trained by another build, are
// refused with a message naming the file.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>

#include "platform/frame_source.h"
#include "recogniser_support.h"

namespace ardeno {
namespace {

namespace fs = std::filesystem;
using testing::SharedRecogniser;

class TrainedPagesTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() /
               ("ardeno-trained-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        ASSERT_TRUE(SharedRecogniser().WriteTrainedPages(file_ = dir_ / "pages.trained"));
        std::ifstream in(file_, std::ios::binary);
        bytes_.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    void TearDown() override { fs::remove_all(dir_); }
    fs::path Write(const std::string& name, const std::string& bytes) const {
        std::ofstream(dir_ / name, std::ios::binary) << bytes;
        return dir_ / name;
    }
    fs::path dir_, file_;
    std::string bytes_;
};

TEST_F(TrainedPagesTest, ReadBackItFindsTheSamePagesWithTheSameCorners) {
    PageRecogniserLoad load = PageRecogniser::FromTrainedPages(file_);
    ASSERT_TRUE(load) << load.error;
    PageRecogniser& original = SharedRecogniser();
    PageRecogniser& read = *load.recogniser;
    ASSERT_EQ(read.PageCount(), original.PageCount());
    for (int p = 0; p < read.PageCount(); ++p) {
        EXPECT_EQ(read.PageName(p), original.PageName(p));
        EXPECT_EQ(read.Quality(p).keptPoints, original.Quality(p).keptPoints);
        EXPECT_DOUBLE_EQ(read.Quality(p).distinctness, original.Quality(p).distinctness);
    }
    const fs::path pictures = fs::path(ARDENO_SOURCE_DIR) / "tests" / "fixtures" / "ar";
    for (const char* picture : {"kesta_page.jpg", "tamo_page.jpg", "no_page.jpg"}) {
        std::string error;
        const OwnedImage image = LoadImageFile(pictures / picture, &error);
        ASSERT_FALSE(image.Empty()) << error;
        const std::vector<PageSighting> expected = original.Detect(image.View());
        const std::vector<PageSighting> found = read.Detect(image.View());
        ASSERT_EQ(found.size(), expected.size()) << picture;
        for (size_t i = 0; i < found.size(); ++i) {
            EXPECT_EQ(found[i].name, expected[i].name) << picture;
            EXPECT_LT(testing::MaxCornerError(found[i].corners, expected[i].corners), 1e-3) << picture;
        }
    }
    // A view that only the pages' smeared looks find: the looks are in the file too.
    PageViewSpec spec;
    spec.width = 1280, spec.height = 720, spec.tiltDegrees = 20, spec.heightShare = 0.7, spec.seed = 3;
    PageView smeared = RenderPageView(testing::PageImages()[4], spec);
    testing::ShakeCamera(smeared.image, 51, 40);
    const std::vector<PageSighting> expected = original.Detect(smeared.image.View());
    const std::vector<PageSighting> found = read.Detect(smeared.image.View());
    ASSERT_EQ(expected.size(), 1u);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].name, expected[0].name);
    EXPECT_LT(testing::MaxCornerError(found[0].corners, expected[0].corners), 1e-3);
}

TEST_F(TrainedPagesTest, AnUnusableFileIsRefusedWithAMessageNamingIt) {
    // The first page's record: magic (8), count (4), name length (4), name, record length (4), then
    // the record's magic (8) and layout version (4) before its training fingerprint.
    uint32_t nameLength = 0;
    std::memcpy(&nameLength, bytes_.data() + 12, 4);
    const size_t record = 16 + nameLength + 4;
    std::string otherTraining = bytes_;
    otherTraining[record + 12] ^= 0x5a;
    // An appearance of 65536 x 65537 cells, whose count wraps to 65536 in 32-bit arithmetic.
    std::string oversized = bytes_;
    const int32_t wide = 65536, tall = 65537;
    std::memcpy(&oversized[record + 28], &wide, 4);
    std::memcpy(&oversized[record + 32], &tall, 4);
    // The first smeared look's width, after the page's content (five sizes, points, descriptors,
    // appearance, quality) and the looks' count: a look of another size than its page is refused.
    int32_t points = 0, appW = 0, appH = 0;
    std::memcpy(&points, bytes_.data() + record + 28, 4);
    std::memcpy(&appW, bytes_.data() + record + 32, 4);
    std::memcpy(&appH, bytes_.data() + record + 36, 4);
    const size_t look = record + 20 + 20 + size_t(points) * 40 + size_t(appW) * appH * 4 + 20 + 4;
    std::string otherLookSize = bytes_;
    int32_t lookWidth = 0;
    std::memcpy(&lookWidth, &otherLookSize[look], 4);
    ++lookWidth;
    std::memcpy(&otherLookSize[look], &lookWidth, 4);
    std::string noPages = bytes_.substr(0, 8) + std::string(4, '\0');
    struct Case {
        const char* what;
        fs::path file;
        std::string expected;
    };
    const std::vector<Case> cases{
        {"missing", dir_ / "absent.trained", "cannot read the trained pages"},
        {"foreign", Write("foreign.trained", "\x89PNG\r\n\x1a\n not trained pages"),
         "not a trained-pages file"},
        {"no pages", Write("empty.trained", noPages), "no usable page count"},
        {"cut short", Write("short.trained", bytes_.substr(0, bytes_.size() / 2)), "ends inside page"},
        {"another training", Write("other.trained", otherTraining), "trained by another build"},
        {"oversized appearance", Write("oversized.trained", oversized), "is damaged"},
        {"smeared look of another size", Write("look.trained", otherLookSize), "is damaged"},
        {"trailing bytes", Write("long.trained", bytes_ + "extra"), "unexpected bytes"},
    };
    for (const Case& c : cases) {
        const PageRecogniserLoad load = PageRecogniser::FromTrainedPages(c.file);
        EXPECT_FALSE(load) << c.what;
        EXPECT_EQ(load.error.rfind(c.file.string() + ": ", 0), 0u) << c.what << ": " << load.error;
        EXPECT_NE(load.error.find(c.expected), std::string::npos) << c.what << ": " << load.error;
    }
}

TEST_F(TrainedPagesTest, AnUnwritableFileIsReportedAndLeavesNothing) {
    EXPECT_FALSE(SharedRecogniser().WriteTrainedPages(file_ / "inside-a-file.trained"));
    EXPECT_FALSE(SharedRecogniser().WriteTrainedPages(dir_));
    EXPECT_EQ(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()), 1);
}

}  // namespace
}  // namespace ardeno
