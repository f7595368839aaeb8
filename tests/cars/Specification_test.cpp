// The specification text format: how texts cut into blocks and lines (a table of texts read in
// both forms), and the resource-driven fills with their log line and missing-resource behaviour.
#include "cars/Specification.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/log.h"
#include "platform/resources.h"

namespace ardeno {
namespace {

// Feeds small texts to the static readers ReadMiniForm and ReadForm, then runs the same formats
// through fillTheMiniForm and fillTheForm on a real file. The table tests need no files or
// fixture. The resource tests write one sample under a temporary content root and capture the log,
// which shows that the short fill logs its path and the full fill does not. Each fill writes its
// own list and leaves the other alone.
struct MiniCase {
    const char* name;
    std::string text;
    std::vector<MiniContent> expected;
};

// A tilde ends a block, and lines shorter than two characters are dropped. The first line left is
// the heading and the rest are values. A block with no line left ends the reading, so
// "Engine\nPetrol\n~~Seats\nSeven" yields just Engine. A carriage return counts as a character:
// "5" is dropped but "5\r" stays. The euro sign takes three bytes yet is one character, so it is
// dropped too.
const std::vector<MiniCase>& MiniCases() {
    static const std::vector<MiniCase> cases = {
        {"TildeLineSeparatesBlocks",
         "Engine\nFour cylinders\nPetrol\n~\nSeats\nSeven",
         {{"Engine", {"Four cylinders", "Petrol"}}, {"Seats", {"Seven"}}}},
        {"LeadingTildeYieldsNothing", "~Engine\nPetrol\n~Seats\nSeven", {}},
        {"TrailingTildeWithoutLineFeed", "Engine\nPetrol\n~", {{"Engine", {"Petrol"}}}},
        {"TrailingTildeWithLineFeed", "Engine\nPetrol\n~\n", {{"Engine", {"Petrol"}}}},
        {"DoubleTildeStopsButKeepsEarlierBlocks", "Engine\nPetrol\n~~Seats\nSeven", {{"Engine", {"Petrol"}}}},
        {"BlockOfOnlyShortLinesStops", "Engine\nPetrol\n~\n5\n\nx\n~Seats\nSeven", {{"Engine", {"Petrol"}}}},
        {"OneCharacterLinesAreDropped", "Seats\n5\nSeven\n", {{"Seats", {"Seven"}}}},
        {"CarriageReturnCountsAndStays",
         "Seats\r\n5\r\n~\r\nDoors\r\n",
         {{"Seats\r", {"5\r"}}, {"Doors\r", {}}}},
        {"OneCharacterIsCountedInCharactersNotBytes",
         "Mark\n\xE2\x82\xAC\n\xC3\xA9t\xC3\xA9",
         {{"Mark", {"\xC3\xA9t\xC3\xA9"}}}},
        {"SingleLineBlockHasNoValues", "Warranty\n~Seats\nSeven", {{"Warranty", {}}, {"Seats", {"Seven"}}}},
        {"SpacesAreKept", "  Engine \n Petrol", {{"  Engine ", {" Petrol"}}}},
        {"ColonsStayInShortForm", "Power\nPeak: 90 kW: 6000 rpm", {{"Power", {"Peak: 90 kW: 6000 rpm"}}}},
        {"EmptyText", "", {}},
    };
    return cases;
}

TEST(Specification, ShortFormReadsEveryTextOfTheTable) {
    for (const MiniCase& c : MiniCases()) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Specification::ReadMiniForm(c.text), c.expected);
    }
}

struct FullCase {
    const char* name;
    std::string text;
    std::vector<MainContent> expected;
};

// A pair takes its head up to the first colon and its value up to the second, so "Power: 90 kW:
// peak" gives "Power" and " 90 kW", leading space included. Lines without a colon add no pair, and
// the heading line is treated like the others, which is why "Engine: petrol" is both category and
// pair.
TEST(Specification, FullFormReadsEveryTextOfTheTable) {
    const std::vector<FullCase> cases = {
        {"LinesWithoutColonGiveNoPairs",
         "Engine\nFour cylinders\n~\nSeats\nSeven",
         {{"Engine", {}}, {"Seats", {}}}},
        {"ValueIsCutAtItsSecondColon",
         "Engine\nPower: 90 kW: peak\nTorque:170 Nm",
         {{"Engine", {{"Power", " 90 kW"}, {"Torque", "170 Nm"}}}}},
        {"CategoryLineIsAPairToo",
         "Engine: petrol\nCc:1198",
         {{"Engine: petrol", {{"Engine", " petrol"}, {"Cc", "1198"}}}}},
        {"EmptyHeadOrValueStillPairs", "Block\n:x\nKey:", {{"Block", {{"", "x"}, {"Key", ""}}}}},
        {"CarriageReturnStaysOnTheValue", "Block\r\nKey: v\r\n", {{"Block\r", {{"Key", " v\r"}}}}},
        {"LeadingTildeYieldsNothing", "~Block\nKey: v", {}},
        {"EmptyText", "", {}},
    };
    for (const FullCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Specification::ReadForm(c.text), c.expected);
    }
}

// A throw-away content folder holding one specification resource, made the content root while
// the test runs.
class SpecificationResourceTest : public ::testing::Test {
protected:
    void SetUp() override {
        previousRoot_ = Resources::ContentRoot();
        root_ =
            std::filesystem::temp_directory_path() /
            ("ardeno-spec-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        std::filesystem::create_directories(root_ / "Specs");
        // The stream is a temporary that closes at the end of this statement, so the text is on
        // disk before anything reads it. Binary mode stops Windows from turning the line ends into
        // "\r\r\n".
        std::ofstream(root_ / "Specs" / "Sample.txt", std::ios::binary)
            << "Engine\r\nType: Petrol\r\n~\r\nSeats\r\nCount: Seven\r\n";
        Resources::SetContentRoot(root_);
    }
    void TearDown() override {
        // The root is switched back before the folder it points to is removed.
        Resources::SetContentRoot(previousRoot_);
        std::filesystem::remove_all(root_);
    }

    std::filesystem::path previousRoot_;
    std::filesystem::path root_;
};

TEST_F(SpecificationResourceTest, ShortFormLogsThePathAndReplacesTheList) {
    Specification spec;
    // The stale entry shows that a fill replaces the list. The second fill further down would
    // leave four blocks instead of two if it appended.
    spec.MiniSpecForm = {{"Stale", {"entry"}}};
    ScopedLogCapture log;
    spec.fillTheMiniForm("Specs/Sample");
    // The capture starts after SetUp, so this one line comes from the fill. The assertion also
    // guards the index below.
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_EQ(log.Lines()[0].level, LogLevel::Info);
    EXPECT_EQ(log.Lines()[0].text, "Specs/Sample");
    const std::vector<MiniContent> expected = {{"Engine\r", {"Type: Petrol\r"}},
                                               {"Seats\r", {"Count: Seven\r"}}};
    EXPECT_EQ(spec.MiniSpecForm, expected);
    EXPECT_TRUE(spec.SpecForm.empty());

    spec.fillTheMiniForm("Specs/Sample");
    EXPECT_EQ(spec.MiniSpecForm, expected);
}

TEST_F(SpecificationResourceTest, FullFormLogsNothingAndReplacesTheList) {
    Specification spec;
    ScopedLogCapture log;
    spec.fillTheForm("Specs/Sample");
    spec.fillTheForm("Specs/Sample");
    EXPECT_TRUE(log.Lines().empty());
    const std::vector<MainContent> expected = {{"Engine\r", {{"Type", " Petrol\r"}}},
                                               {"Seats\r", {{"Count", " Seven\r"}}}};
    EXPECT_EQ(spec.SpecForm, expected);
    EXPECT_TRUE(spec.MiniSpecForm.empty());
}

// A path that gives no resource is no reason to empty a list that already holds data. The paths
// cover an absent name, a folder, a step out of the root, an absolute path and an empty one.
TEST_F(SpecificationResourceTest, MissingResourceLeavesTheRecordUnchanged) {
    Specification spec;
    spec.MiniSpecForm = {{"Kept", {"value"}}};
    spec.SpecForm = {{"Kept", {{"Head", "value"}}}};
    const Specification before = spec;
    ScopedLogCapture log;
    for (const char* path : {"Specs/Missing", "Specs", "../Specs/Sample", "/etc/hostname", ""}) {
        spec.fillTheMiniForm(path);
        spec.fillTheForm(path);
    }
    EXPECT_EQ(spec.MiniSpecForm, before.MiniSpecForm);
    EXPECT_EQ(spec.SpecForm, before.SpecForm);
    // Ten calls leave five lines: the short fill logs its path even when nothing is found, and the
    // full fill stays silent.
    ASSERT_EQ(log.Lines().size(), 5u);
    EXPECT_EQ(log.Lines()[0].text, "Specs/Missing");
    EXPECT_TRUE(log.Contains(LogLevel::Info, "../Specs/Sample"));
}

}  // namespace
}  // namespace ardeno
