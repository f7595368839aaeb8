// Building the page database: errors as values (unreadable or non-image page files, no pages),
// the cache (a page trained once is read back; a changed page or another training is trained
// again), and the two Hamming kernels agreeing.
#include <gtest/gtest.h>

#include <fstream>
#include <random>

#include "platform/backends/recogniser/hamming.h"
#include "platform/backends/recogniser/page_cache.h"
#include "platform/frame_source.h"
#include "recogniser_support.h"

namespace ardeno {
namespace {

namespace fs = std::filesystem;
using testing::PageImages;
using testing::SharedRecogniser;

// Gives each test a folder with an empty pages folder inside and points the cache beside it; the
// cache folder itself is not created here.
class PageDatabaseTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() /
               ("ardeno-pages-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // The name can repeat from one run to the next, so leftovers are removed first; an old
        // cache entry would upset the counts below.
        fs::remove_all(dir_);
        fs::create_directories(dir_ / "pages");
        options_.cacheDir = dir_ / "cache";
    }
    void TearDown() override { fs::remove_all(dir_); }
    // Counts the files ending in .page. With the error code overload a cache folder that does not
    // exist gives an empty range, so the result is 0 and nothing is thrown.
    size_t CacheEntries() const {
        size_t n = 0;
        std::error_code ec;
        for (const auto& e : fs::directory_iterator(options_.cacheDir, ec))
            n += e.path().extension() == ".page";
        return n;
    }
    fs::path dir_;
    PageRecogniserOptions options_;
};

TEST_F(PageDatabaseTest, FaultsAreReportedAsMessagesNamingTheFile) {
    struct Case {
        const char* what;
        std::vector<PageFile> files;
        // Looked for as a part of the load's message, which may hold more text around it.
        std::string expected;
    };
    std::ofstream(dir_ / "pages" / "Notes.png") << "not an image";
    const std::vector<Case> cases{
        {"missing file", {{"Ghost", dir_ / "Ghost.png"}}, (dir_ / "Ghost.png").string() + ": cannot read"},
        {"not an image",
         {{"Notes", dir_ / "pages" / "Notes.png"}},
         (dir_ / "pages" / "Notes.png").string() + ": not a readable page image"},
        {"no pages", {}, "no catalogue pages"},
    };
    for (const Case& c : cases) {
        const PageRecogniserLoad load = PageRecogniser::FromFiles(c.files, options_);
        EXPECT_FALSE(load) << c.what;
        EXPECT_NE(load.error.find(c.expected), std::string::npos) << c.what << ": " << load.error;
    }
    // This folder was never created, which has to be reported differently from a folder without
    // pages.
    const PageRecogniserLoad emptyFolder = PageRecogniser::FromFolder(dir_ / "cache-none", options_);
    EXPECT_FALSE(emptyFolder);
    EXPECT_NE(emptyFolder.error.find("not a folder"), std::string::npos);
    // With its one file gone the folder exists but is empty, and the message is the same as for an
    // empty list of files.
    fs::remove(dir_ / "pages" / "Notes.png");
    const PageRecogniserLoad noPng = PageRecogniser::FromFolder(dir_ / "pages", options_);
    EXPECT_FALSE(noPng);
    EXPECT_NE(noPng.error.find("no catalogue pages"), std::string::npos);
}

TEST_F(PageDatabaseTest, AnUnreadablePageIsSkippedAndTheOthersAreRecognised) {
    // The index 3 must agree with PageImages()[3] below, which is rendered to test the detection.
    // This page must not be Tamo either, as the truncated file written next would replace it.
    const std::string good = SharedRecogniser().PageName(3);
    fs::copy_file(testing::PagesDir() / (good + ".png"), dir_ / "pages" / (good + ".png"));
    std::ifstream whole(testing::PagesDir() / "Tamo.png", std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(whole)), std::istreambuf_iterator<char>());
    // The first 4000 bytes keep the start of a real PNG, so this page fails later in the reading
    // than the text in Notes.png does.
    std::ofstream(dir_ / "pages" / "Tamo.png", std::ios::binary).write(bytes.data(), 4000);  // truncated
    std::ofstream(dir_ / "pages" / "Notes.png") << "not an image";
    std::ofstream(dir_ / "pages" / "Empty.png");

    const PageRecogniserLoad load = PageRecogniser::FromFolder(dir_ / "pages", options_);
    ASSERT_TRUE(load) << load.error;
    ASSERT_EQ(load.recogniser->PageCount(), 1);
    EXPECT_EQ(load.recogniser->PageName(0), good);
    // Compared by position, so the skipped files must be reported in the order of their names.
    const std::vector<std::string> skipped = {"Empty.png: the page file is empty",
                                              "Notes.png: not a readable page image",
                                              "Tamo.png: not a readable page image"};
    ASSERT_EQ(load.skipped.size(), skipped.size());
    for (size_t i = 0; i < skipped.size(); ++i)
        EXPECT_NE(load.skipped[i].find(skipped[i]), std::string::npos) << load.skipped[i];
    // Detection still works with the one page left, and the skipped files do not shift its name.
    const auto found = load.recogniser->Detect(RenderPageView(PageImages()[3], {}).image.View());
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].name, good);
}

TEST_F(PageDatabaseTest, TrainedPagesAreCachedAndAChangedPageIsTrainedAgain) {
    const fs::path page = dir_ / "pages" / "Tamo.png";
    fs::copy_file(testing::PagesDir() / "Tamo.png", page);
    PageRecogniserLoad first = PageRecogniser::FromFolder(dir_ / "pages", options_);
    ASSERT_TRUE(first) << first.error;
    EXPECT_EQ(CacheEntries(), 1u);
    PageRecogniserLoad second = PageRecogniser::FromFolder(dir_ / "pages", options_);
    ASSERT_TRUE(second);
    // Still one entry: the unchanged bytes lead to the same cache file.
    EXPECT_EQ(CacheEntries(), 1u);
    EXPECT_EQ(second.recogniser->Quality(0).keptPoints, first.recogniser->Quality(0).keptPoints);
    EXPECT_EQ(second.recogniser->PageName(0), "Tamo");

    std::string error;
    OwnedImage image = LoadImageFile(page, &error);
    ASSERT_FALSE(image.Empty()) << error;
    // Inverts the first half of the pixel bytes, 40 becoming 215, so the page keeps its size but
    // not its content.
    for (size_t i = 0; i < image.pixels.size() / 2; ++i)
        image.pixels[i] = static_cast<uint8_t>(255 - image.pixels[i]);
    // Saved over the same path, so the content changes while the page's name does not.
    ASSERT_TRUE(SaveImageFile(page, image.View()));
    PageRecogniserLoad changed = PageRecogniser::FromFolder(dir_ / "pages", options_);
    ASSERT_TRUE(changed);
    // The entry of the old content stays in the cache beside the new one.
    EXPECT_EQ(CacheEntries(), 2u);
}

TEST_F(PageDatabaseTest, AnEntryOfAnotherTrainingIsNotUsed) {
    const fs::path page = dir_ / "pages" / "Tamo.png";
    fs::copy_file(testing::PagesDir() / "Tamo.png", page);
    // This load trains the page and writes the entry that is altered below.
    ASSERT_TRUE(PageRecogniser::FromFolder(dir_ / "pages", options_));
    std::ifstream in(page, std::ios::binary);
    const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const uint64_t training = recogniser::TrainingFingerprint();
    // The training is part of the hash: one changed bit in the fingerprint gives another hash for
    // the same page bytes.
    EXPECT_NE(recogniser::PageHash(bytes, training), recogniser::PageHash(bytes, training ^ 1));
    // Without a second argument the hash has to stand for the current training, or the entry just
    // written would not be found.
    const fs::path entry = recogniser::CacheFile(options_.cacheDir, recogniser::PageHash(bytes));
    ASSERT_TRUE(recogniser::ReadCachedPage(entry));

    // The same entry under the current name, but written by another training: read as absent.
    std::fstream file(entry, std::ios::binary | std::ios::in | std::ios::out);
    const uint64_t other = training ^ 1;
    // The training fingerprint is the eight bytes at offset 12 of an entry. Opening for both
    // reading and writing keeps the rest of the file, so nothing but the fingerprint changes.
    file.seekp(12);
    file.write(reinterpret_cast<const char*>(&other), sizeof other);
    // Closed before the check, so that the new bytes have left the stream's buffer when the entry
    // is read.
    file.close();
    EXPECT_FALSE(recogniser::ReadCachedPage(entry));
    const PageRecogniserLoad again = PageRecogniser::FromFolder(dir_ / "pages", options_);
    ASSERT_TRUE(again) << again.error;
    // The entry was unreadable a moment ago, so reading it now shows that the load replaced it
    // under the same name.
    EXPECT_TRUE(recogniser::ReadCachedPage(entry)) << "trained again and written back";
}

TEST_F(PageDatabaseTest, AnUnwritableCacheIsAWarningNotAFailure) {
    fs::copy_file(testing::PagesDir() / "Lunet.png", dir_ / "pages" / "Lunet.png");
    std::ofstream(dir_ / "blocker") << "a file where the cache folder should be";
    // A folder cannot be created below a regular file, so writing the cache fails whatever rights
    // the test runs with.
    options_.cacheDir = dir_ / "blocker" / "cache";
    const PageRecogniserLoad load = PageRecogniser::FromFolder(dir_ / "pages", options_);
    ASSERT_TRUE(load) << load.error;
    // The load succeeds, and the fault is passed on in warning while error is left for loads that
    // fail.
    EXPECT_NE(load.warning.find("cannot write the page cache"), std::string::npos);
}

TEST(HammingKernels, PopcountAndPortableAgree) {
    std::mt19937 random(5);
    std::vector<uint8_t> a(32), b(32);
    for (int trial = 0; trial < 200; ++trial) {
        for (int i = 0; i < 32; ++i)
            a[static_cast<size_t>(i)] = static_cast<uint8_t>(random()),
            b[static_cast<size_t>(i)] = static_cast<uint8_t>(random());
        const int portable = recogniser::HammingDistancePortable(a.data(), b.data());
        EXPECT_EQ(recogniser::HammingDistance(a.data(), b.data()), portable);
        // The popcount kernel is called directly just where HammingUsesPopcount reports it in use;
        // elsewhere the dispatched and portable results are still compared.
        if (recogniser::HammingUsesPopcount()) {
            EXPECT_EQ(recogniser::HammingDistancePopcount(a.data(), b.data()), portable);
        }
    }
    // The largest distance: 32 bytes of 8 differing bits make 256, which a result kept in one byte
    // would turn into 0. Random pairs would hardly ever reach it.
    std::fill(b.begin(), b.end(), 0xFF);
    std::fill(a.begin(), a.end(), 0x00);
    EXPECT_EQ(recogniser::HammingDistancePortable(a.data(), b.data()), 256);
}

}  // namespace
}  // namespace ardeno
