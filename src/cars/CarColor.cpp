// The palette's entries and its lookup. Several entries share the same bytes on purpose (the
// whites, two greys, two yellows), so entries are always told apart by their type, never by their
// colour.
#include "cars/CarColor.h"

namespace ardeno {

// Each palette entry is built by its own small function, this list gathers them, and GetColorStyle
// searches the list by type; painting and the colour buttons get their entries through that
// search. An entry left out of the list cannot be found, even if its function exists. The list is
// built anew on each call, so changing a returned copy does not alter the palette. Each entry
// names a different type, so the order affects only how far a search has to go.
std::vector<ColorStyle> CarColor::ColorStyleList() {
    return {
        Clear(),
        JetBlackPearl(),
        ChalkWhite(),
        IvoryPearl(),
        IvoryPearlTwoTone(),
        GraphiteMetallic(),
        QuartzSilverMetallic(),
        SlateGrayPearl(),
        CitrineYellowPearl(),
        SignalRed(),
        GarnetRedPearl(),
        EmberOrangePearl(),
        EmberOrangePearlTwoTone(),
        PlumPurplePearl(),
        StarlitBlackPearl(),
        FrostWhitePearl(),
        TitaniumMetallic(),
        HarborPurplePearl(),
        AshGrayMetallic(),
        SageGreenPearl(),
        MauveGrayMetallic(),
        AbyssBlue(),
        MossGreenMetallic(),
        NebulaBlueMetallic(),
        MidnightMetallic(),
        RacingBlueMetallic(),
        CloudWhite(),
        BrushedSteelMetallic(),
        SunflowerYellow(),
        CocoaPurpleMetallic(),
        CopperGlowMetallic(),
        WineRedMetallic(),
        MercurySilverMetallic(),
        FlameRedMetallic(),
        SnowWhitePearl(),
        DuneBeigePearlTwoTone(),
        FlameRedMetallicTwoTone(),
    };
}

// Compares types from the front of the list: SignalRed fails against nine entries and matches the
// tenth, giving {194, 0, 0, 76}. Empty matches Clear at once, so it never reaches the fallback.
// The entry is returned by value, as the list lives only as long as the loop.
ColorStyle CarColor::GetColorStyle(ColorType colorType) {
    for (ColorStyle& style : ColorStyleList())
        if (style.colorType == colorType) return style;
    // Reached only by a type that has no entry. The absent name tells this result from Clear,
    // which has the same type.
    return ColorStyle{ColorType::Empty, std::nullopt, Color32{0, 0, 0, 0}};
}

// Its type is Empty, the value BodyPaint tests on activation to decide whether a car still needs
// its first listed colour.
ColorStyle CarColor::Clear() {
    return {ColorType::Empty, "Clear", {255, 255, 255, 0}};
}
// Same bytes as StarlitBlackPearl and as the fallback of GetColorStyle.
ColorStyle CarColor::JetBlackPearl() {
    return {ColorType::JetBlackPearl, "Jet Black Pearl", {0, 0, 0, 0}};
}
// Clear, both Ivory entries, CloudWhite and MercurySilverMetallic hold these same four bytes, each
// in its own copy, so editing one leaves the others as they are.
ColorStyle CarColor::ChalkWhite() {
    return {ColorType::ChalkWhite, "Chalk White", {255, 255, 255, 0}};
}
ColorStyle CarColor::IvoryPearl() {
    return {ColorType::IvoryPearl, "Ivory Pearl", {255, 255, 255, 0}};
}
ColorStyle CarColor::IvoryPearlTwoTone() {
    return {ColorType::IvoryPearlTwoTone, "Ivory Pearl Two Tone", {255, 255, 255, 0}};
}
// Shares its bytes with AshGrayMetallic, so BodyPaint sends the same tint for either and the name
// label is what differs.
ColorStyle CarColor::GraphiteMetallic() {
    return {ColorType::GraphiteMetallic, "Graphite Metallic", {130, 131, 133, 52}};
}
ColorStyle CarColor::QuartzSilverMetallic() {
    return {ColorType::QuartzSilverMetallic, "Quartz Silver Metallic", {191, 190, 185, 75}};
}
ColorStyle CarColor::SlateGrayPearl() {
    return {ColorType::SlateGrayPearl, "Slate Gray Pearl", {165, 166, 169, 0}};
}
// Shares its bytes with SunflowerYellow.
ColorStyle CarColor::CitrineYellowPearl() {
    return {ColorType::CitrineYellowPearl, "Citrine Yellow Pearl", {255, 249, 0, 0}};
}
ColorStyle CarColor::SignalRed() {
    return {ColorType::SignalRed, "Signal Red", {194, 0, 0, 76}};
}
ColorStyle CarColor::GarnetRedPearl() {
    return {ColorType::GarnetRedPearl, "Garnet Red Pearl", {150, 24, 3, 0}};
}
ColorStyle CarColor::EmberOrangePearl() {
    return {ColorType::EmberOrangePearl, "Ember Orange Pearl", {204, 102, 51, 80}};
}
// Not an exact copy of EmberOrangePearl: the third byte is 52 against 51, and the fourth 0 against
// 80.
ColorStyle CarColor::EmberOrangePearlTwoTone() {
    return {ColorType::EmberOrangePearlTwoTone, "Ember Orange Pearl Two Tone", {204, 102, 52, 0}};
}
ColorStyle CarColor::PlumPurplePearl() {
    return {ColorType::PlumPurplePearl, "Plum Purple Pearl", {60, 48, 94, 0}};
}
ColorStyle CarColor::StarlitBlackPearl() {
    return {ColorType::StarlitBlackPearl, "Starlit Black Pearl", {0, 0, 0, 0}};
}
// The first three bytes match ChalkWhite, but the fourth is 100 instead of 0, so this white is not
// one of the identical ones.
ColorStyle CarColor::FrostWhitePearl() {
    return {ColorType::FrostWhitePearl, "Frost White Pearl", {255, 255, 255, 100}};
}
ColorStyle CarColor::TitaniumMetallic() {
    return {ColorType::TitaniumMetallic, "Titanium Metallic", {200, 200, 200, 0}};
}
ColorStyle CarColor::HarborPurplePearl() {
    return {ColorType::HarborPurplePearl, "Harbor Purple Pearl", {51, 51, 102, 0}};
}
ColorStyle CarColor::AshGrayMetallic() {
    return {ColorType::AshGrayMetallic, "Ash Gray Metallic", {130, 131, 133, 52}};
}
ColorStyle CarColor::SageGreenPearl() {
    return {ColorType::SageGreenPearl, "Sage Green Pearl", {81, 100, 74, 0}};
}
// Shares its bytes with CocoaPurpleMetallic, although the two names suggest different colours.
ColorStyle CarColor::MauveGrayMetallic() {
    return {ColorType::MauveGrayMetallic, "Mauve Gray Metallic", {53, 53, 56, 0}};
}
ColorStyle CarColor::AbyssBlue() {
    return {ColorType::AbyssBlue, "Abyss Blue", {16, 1, 82, 0}};
}
ColorStyle CarColor::MossGreenMetallic() {
    return {ColorType::MossGreenMetallic, "Moss Green Metallic", {45, 40, 28, 0}};
}
ColorStyle CarColor::NebulaBlueMetallic() {
    return {ColorType::NebulaBlueMetallic, "Nebula Blue Metallic", {7, 42, 71, 0}};
}
ColorStyle CarColor::MidnightMetallic() {
    return {ColorType::MidnightMetallic, "Midnight Metallic", {4, 38, 100, 0}};
}
ColorStyle CarColor::RacingBlueMetallic() {
    return {ColorType::RacingBlueMetallic, "Racing Blue Metallic", {12, 90, 194, 0}};
}
ColorStyle CarColor::CloudWhite() {
    return {ColorType::CloudWhite, "Cloud White", {255, 255, 255, 0}};
}
ColorStyle CarColor::BrushedSteelMetallic() {
    return {ColorType::BrushedSteelMetallic, "Brushed Steel Metallic", {100, 100, 112, 0}};
}
ColorStyle CarColor::SunflowerYellow() {
    return {ColorType::SunflowerYellow, "Sunflower Yellow", {255, 249, 0, 0}};
}
ColorStyle CarColor::CocoaPurpleMetallic() {
    return {ColorType::CocoaPurpleMetallic, "Cocoa Purple Metallic", {53, 53, 56, 0}};
}
ColorStyle CarColor::CopperGlowMetallic() {
    return {ColorType::CopperGlowMetallic, "Copper Glow Metallic", {219, 118, 18, 0}};
}
ColorStyle CarColor::WineRedMetallic() {
    return {ColorType::WineRedMetallic, "Wine Red Metallic", {209, 42, 42, 0}};
}
ColorStyle CarColor::MercurySilverMetallic() {
    return {ColorType::MercurySilverMetallic, "Mercury Silver Metallic", {255, 255, 255, 0}};
}
ColorStyle CarColor::FlameRedMetallic() {
    return {ColorType::FlameRedMetallic, "Flame Red Metallic", {168, 58, 68, 66}};
}
ColorStyle CarColor::SnowWhitePearl() {
    return {ColorType::SnowWhitePearl, "Snow White Pearl", {245, 242, 233, 96}};
}
ColorStyle CarColor::DuneBeigePearlTwoTone() {
    return {ColorType::DuneBeigePearlTwoTone, "Dune Beige Pearl Two Tone", {137, 127, 106, 54}};
}
// Differs from FlameRedMetallic in all four bytes (175, 42, 64, 69 against 168, 58, 68, 66),
// whereas the two Ivory entries are equal; a two-tone entry therefore cannot be derived from its
// plain one.
ColorStyle CarColor::FlameRedMetallicTwoTone() {
    return {ColorType::FlameRedMetallicTwoTone, "Flame Red Metallic Two Tone", {175, 42, 64, 69}};
}

}  // namespace ardeno
