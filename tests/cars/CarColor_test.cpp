// The paint palette: every type finds its own row (even where rows share bytes), the list order,
// the record for an unknown type and the opaque swatch colour.
#include "cars/CarColor.h"

#include <gtest/gtest.h>

#include <set>

namespace ardeno {
namespace {

// Looks paints up by ColorType and compares the returned ColorStyle with hand-written rows, counts
// and names. Two routes lead into the palette: GetColorStyle for one type and ColorStyleList for
// the whole list. Each test calls these static functions afresh and shares no changeable state
// with the others, so the tests can run in any order. PaletteRow holds the expected type, display
// name and bytes for the paints that are easiest to mix up.
struct PaletteRow {
    ColorType type;
    const char* name;
    Color32 color;
};

// Rows whose bytes another row shares, plus the two oranges that differ in one byte.
const PaletteRow kLookalikes[] = {
    {ColorType::Empty, "Clear", {255, 255, 255, 0}},
    {ColorType::ChalkWhite, "Chalk White", {255, 255, 255, 0}},
    {ColorType::IvoryPearl, "Ivory Pearl", {255, 255, 255, 0}},
    {ColorType::IvoryPearlTwoTone, "Ivory Pearl Two Tone", {255, 255, 255, 0}},
    {ColorType::CloudWhite, "Cloud White", {255, 255, 255, 0}},
    {ColorType::MercurySilverMetallic, "Mercury Silver Metallic", {255, 255, 255, 0}},
    {ColorType::GraphiteMetallic, "Graphite Metallic", {130, 131, 133, 52}},
    {ColorType::AshGrayMetallic, "Ash Gray Metallic", {130, 131, 133, 52}},
    {ColorType::MauveGrayMetallic, "Mauve Gray Metallic", {53, 53, 56, 0}},
    {ColorType::CocoaPurpleMetallic, "Cocoa Purple Metallic", {53, 53, 56, 0}},
    {ColorType::CitrineYellowPearl, "Citrine Yellow Pearl", {255, 249, 0, 0}},
    {ColorType::SunflowerYellow, "Sunflower Yellow", {255, 249, 0, 0}},
    {ColorType::EmberOrangePearl, "Ember Orange Pearl", {204, 102, 51, 80}},
    {ColorType::EmberOrangePearlTwoTone, "Ember Orange Pearl Two Tone", {204, 102, 52, 0}},
    {ColorType::FlameRedMetallicTwoTone, "Flame Red Metallic Two Tone", {175, 42, 64, 69}},
};

// A lookup that matched on bytes would fail here: six rows hold 255, 255, 255, 0, so Chalk White
// would come back as whichever of them was found first. Type and name are therefore compared as
// well as the colour.
TEST(CarColor, LookupFindsTheRowOfItsOwnTypeEvenWhenBytesAreShared) {
    for (const PaletteRow& row : kLookalikes) {
        const ColorStyle style = CarColor::GetColorStyle(row.type);
        SCOPED_TRACE(row.name);
        EXPECT_EQ(style.colorType, row.type);
        EXPECT_EQ(style.ColorName, std::optional<std::string>(row.name));
        EXPECT_EQ(style.color, row.color);
    }
}

TEST(CarColor, EveryValueFindsAnEntryOfThatValueAndNamesAreUnique) {
    std::set<std::string> names;
    // An unknown value falls back to Empty, so comparing the returned type with the value also
    // catches a value that has no row of its own.
    for (int value = 0; value < kColorTypeCount; ++value) {
        const ColorStyle style = CarColor::GetColorStyle(static_cast<ColorType>(value));
        EXPECT_EQ(static_cast<int>(style.colorType), value);
        ASSERT_TRUE(style.ColorName.has_value()) << value;
        // The insert reports false for a name already in the set, which exposes two types sharing
        // one display name.
        EXPECT_TRUE(names.insert(*style.ColorName).second) << *style.ColorName;
        EXPECT_FALSE(EnumName(style.colorType).empty()) << value;
    }
}

TEST(CarColor, ListKeepsPaletteOrderNotValueOrder) {
    const std::vector<ColorStyle> list = CarColor::ColorStyleList();
    // The size must hold before the fixed indexes up to 36 are read. Position and value differ:
    // IvoryPearlTwoTone sits at index 4 but has the value 29, so an index must not be cast to a
    // ColorType.
    ASSERT_EQ(list.size(), 37u);
    EXPECT_EQ(list[0].colorType, ColorType::Empty);
    EXPECT_EQ(list[4].colorType, ColorType::IvoryPearlTwoTone);
    EXPECT_EQ(list[5].colorType, ColorType::GraphiteMetallic);
    EXPECT_EQ(list[18].colorType, ColorType::AshGrayMetallic);
    EXPECT_EQ(list[19].colorType, ColorType::SageGreenPearl);
    EXPECT_EQ(list[36].colorType, ColorType::FlameRedMetallicTwoTone);
}

TEST(CarColor, EachListIsFreshSoCallersCannotAlterThePalette) {
    std::vector<ColorStyle> first = CarColor::ColorStyleList();
    // Entry 1 has to be the Jet Black Pearl row looked up below, otherwise the edit would touch
    // another paint and prove nothing.
    first[1].ColorName = "Changed";
    first[1].color = Color32{1, 2, 3, 4};
    const ColorStyle again = CarColor::GetColorStyle(ColorType::JetBlackPearl);
    EXPECT_EQ(again.ColorName, std::optional<std::string>("Jet Black Pearl"));
    EXPECT_EQ(again.color, (Color32{0, 0, 0, 0}));
}

// The fallback reports the type Empty just as the real entry does, so a caller tells them apart by
// the missing name.
TEST(CarColor, UnknownTypeGivesEmptyWithNoNameAndTransparentBlack) {
    for (const int value : {37, -1, 1000}) {
        const ColorStyle style = CarColor::GetColorStyle(static_cast<ColorType>(value));
        EXPECT_EQ(style.colorType, ColorType::Empty) << value;
        EXPECT_FALSE(style.ColorName.has_value()) << value;
        EXPECT_EQ(style.color, (Color32{0, 0, 0, 0})) << value;
    }
    // The real Empty entry has a name; only the fallback has none.
    EXPECT_EQ(CarColor::GetColorStyle(ColorType::Empty).ColorName, std::optional<std::string>("Clear"));
}

TEST(CarColor, SwatchColourIsThePaintMadeOpaque) {
    EXPECT_EQ(CarColor::GetColorStyle(ColorType::EmberOrangePearl).UIcolor(), (Color32{204, 102, 51, 255}));
    EXPECT_EQ(CarColor::GetColorStyle(ColorType::Empty).UIcolor(), (Color32{255, 255, 255, 255}));
    // The stored alpha stays 80 although the swatch shows 255.
    EXPECT_EQ(CarColor::GetColorStyle(ColorType::EmberOrangePearl).color.a, 80);
}

TEST(CarColor, TypeNamesRoundTrip) {
    EXPECT_EQ(EnumName(ColorType::DuneBeigePearlTwoTone), "DuneBeigePearlTwoTone");
    EXPECT_EQ(EnumFromName<ColorType>("IvoryPearlTwoTone"), ColorType::IvoryPearlTwoTone);
    EXPECT_EQ(static_cast<int>(*EnumFromName<ColorType>("IvoryPearlTwoTone")), 29);
    // Enum names are identifiers, not display names: the paint called Clear is ColorType::Empty.
    EXPECT_EQ(EnumFromName<ColorType>("Clear"), std::nullopt);
}

}  // namespace
}  // namespace ardeno
