// The committed specification texts: every car's text parses into enough blocks, carries the core
// headings spelled exactly alike (the comparison screen pairs headings by text), reads in both forms
// and states the car's real dimensions.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <map>
#include <string>

#include "cars/Specification.h"
#include "persistence/ArdenoCarModel.h"
#include "platform/resources.h"

namespace ardeno {
namespace {

// Reads the shipped text of each car model through Specification and checks the resulting blocks.
// The fixture points the content root at the source tree, Read fills the short and the full form
// from one path, and the tests inspect the returned record. Two tests walk the ArdenoCarModel
// names, so a new model is covered at once, while the dimension test walks its own table. These
// headings must each occur exactly once per car, letter for letter.
const char* const kCoreHeadings[] = {
    "Engine", "Power",        "Torque",  "Transmission",     "Drivetrain", "Performance", "Dimensions",
    "Weight", "Fuel Economy", "Seating", "Luggage Capacity", "Suspension", "Brakes",      "Wheels and Tyres",
    "Safety", "Warranty",
};

// Lengths are in millimetres, the unit the texts are expected to print.
struct CarDimensions {
    ArdenoCarModel model;
    int length, width, height, wheelbase;
};

// Columns run length, width, height, wheelbase, so the first row expects "Length: 3895 mm" and
// "Wheelbase: 2525 mm". A model without a row here gets no dimension check.
const CarDimensions kDimensions[] = {
    {ArdenoCarModel::Tamo, 3895, 1735, 1525, 2525},
    {ArdenoCarModel::Lunet, 3790, 1695, 1545, 2500},
    {ArdenoCarModel::Vesko, 4435, 1695, 1705, 2655},
    {ArdenoCarModel::DorviPrestige, 4700, 1845, 1780, 2775},
    {ArdenoCarModel::Kesta, 4180, 1790, 1615, 2580},
    {ArdenoCarModel::RimbaPrestige, 4810, 1845, 1860, 2850},
    {ArdenoCarModel::Orla, 4430, 1730, 1475, 2600},
    {ArdenoCarModel::OrlaHatchback, 4100, 1730, 1480, 2600},
    {ArdenoCarModel::Marlo, 4650, 1800, 1415, 2700},
    {ArdenoCarModel::MarloHatchback, 4350, 1800, 1420, 2700},
    {ArdenoCarModel::MarloR, 4390, 1880, 1405, 2700},
    {ArdenoCarModel::Pavena, 4300, 1790, 1620, 2610},
    {ArdenoCarModel::Galdra, 4860, 1900, 1800, 2820},
};

// The lambda takes unsigned char because std::tolower is undefined for negative char values, which
// bytes of accented letters can be.
std::string Lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

class SpecificationTexts : public ::testing::Test {
protected:
    void SetUp() override {
        // The content root is static and outlives the test, so the old one is saved before it is
        // replaced and put back in TearDown.
        previousRoot_ = Resources::ContentRoot();
        Resources::SetContentRoot(std::filesystem::path(ARDENO_SOURCE_DIR) / "content");
    }
    void TearDown() override { Resources::SetContentRoot(previousRoot_); }

    // A missing text leaves both lists empty instead of failing here; the size check or the search
    // for a block in the tests then reports it.
    static Specification Read(ArdenoCarModel model) {
        Specification spec;
        const std::string path = "Specs/" + std::string(EnumName(model));
        spec.fillTheMiniForm(path);
        spec.fillTheForm(path);
        return spec;
    }

    std::filesystem::path previousRoot_;
};

TEST_F(SpecificationTexts, EveryCarHasTheCoreHeadingsAndBothFormsAgree) {
    for (const auto& [model, name] : EnumNames<ArdenoCarModel>::entries) {
        SCOPED_TRACE(std::string(name));
        const Specification spec = Read(model);
        ASSERT_GE(spec.MiniSpecForm.size(), 8u);
        // Equal sizes are asserted because the loop below uses one index for both lists.
        ASSERT_EQ(spec.SpecForm.size(), spec.MiniSpecForm.size());
        for (const char* heading : kCoreHeadings) {
            const int count = std::count_if(spec.MiniSpecForm.begin(), spec.MiniSpecForm.end(),
                                            [&](const MiniContent& entry) { return entry.Head == heading; });
            EXPECT_EQ(count, 1) << heading;
        }
        for (size_t i = 0; i < spec.MiniSpecForm.size(); ++i) {
            const MiniContent& entry = spec.MiniSpecForm[i];
            EXPECT_FALSE(entry.Value.empty()) << entry.Head;
            // Every value line is a "heading: value" pair, so the full form loses nothing.
            EXPECT_EQ(spec.SpecForm[i].Category, entry.Head);
            // A heading containing a colon would itself become a pair in the full form and make
            // this count one too high, so headings must have none.
            EXPECT_EQ(spec.SpecForm[i].subContentList.size(), entry.Value.size()) << entry.Head;
        }
    }
}

TEST_F(SpecificationTexts, HeadingsThatMeanTheSameAreSpelledAlike) {
    // Declared outside both loops, so spellings are compared across cars and not just within one
    // text.
    std::map<std::string, std::string> spellingByKey;
    for (const auto& [model, name] : EnumNames<ArdenoCarModel>::entries) {
        // The loop may run over a member of the temporary record: binding to a data member keeps
        // the whole Specification alive until the loop ends.
        for (const MiniContent& entry : Read(model).MiniSpecForm) {
            SCOPED_TRACE(std::string(name) + ": " + entry.Head);
            // back() and front() below are undefined on an empty string, so this check has to stop
            // the test.
            ASSERT_FALSE(entry.Head.empty());
            EXPECT_NE(entry.Head.back(), '\r');
            EXPECT_FALSE(std::isspace(static_cast<unsigned char>(entry.Head.back())));
            EXPECT_FALSE(std::isspace(static_cast<unsigned char>(entry.Head.front())));
            std::string key = Lower(entry.Head);
            std::erase_if(key, [](unsigned char c) { return !std::isalnum(c); });
            // emplace keeps the first spelling seen. "Fuel Economy" and "Fuel-economy" both reduce
            // to "fueleconomy", so whichever comes second fails the comparison.
            const auto [it, inserted] = spellingByKey.emplace(key, entry.Head);
            EXPECT_EQ(it->second, entry.Head);
        }
    }
}

TEST_F(SpecificationTexts, DimensionsMatchTheCatalogue) {
    for (const CarDimensions& car : kDimensions) {
        SCOPED_TRACE(std::string(EnumName(car.model)));
        const Specification spec = Read(car.model);
        const auto block = std::find_if(spec.MiniSpecForm.begin(), spec.MiniSpecForm.end(),
                                        [](const MiniContent& entry) { return entry.Head == "Dimensions"; });
        ASSERT_NE(block, spec.MiniSpecForm.end());
        for (const std::string& expected :
             {"Length: " + std::to_string(car.length) + " mm", "Width: " + std::to_string(car.width) + " mm",
              "Height: " + std::to_string(car.height) + " mm",
              "Wheelbase: " + std::to_string(car.wheelbase) + " mm"}) {
            // The whole line must match, including the space and the unit, but the order of lines
            // within the block is free.
            EXPECT_NE(std::find(block->Value.begin(), block->Value.end(), expected), block->Value.end())
                << expected;
        }
    }
}

}  // namespace
}  // namespace ardeno
