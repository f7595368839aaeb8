// The paint colours a car can be offered in: one value per entry of the palette (CarColor).
// Value 0, Empty, means that no colour has been applied yet. Values are persisted in car templates
// by name, so names and numbers never change; new colours get new numbers.
#pragma once

#include <cstdint>

#include "platform/enum_names.h"

namespace ardeno {

// The fixed 32-bit type lets a variable hold a number that has no enumerator, which is why
// CarColor::GetColorStyle has an answer for values outside the palette. The values run from 0 to
// 36 without gaps.
enum class ColorType : int32_t {
    // Also the default of ColorStyle::colorType and the type returned for an unknown value, so
    // Empty alone does not tell "not painted yet" from "not found"; the missing ColorName does.
    Empty = 0,
    JetBlackPearl = 1,
    ChalkWhite = 2,
    IvoryPearl = 3,
    GraphiteMetallic = 4,
    QuartzSilverMetallic = 5,
    SlateGrayPearl = 6,
    CitrineYellowPearl = 7,
    SignalRed = 8,
    GarnetRedPearl = 9,
    EmberOrangePearl = 10,
    // A two-tone paint is a value of its own, not a flag on the plain one. CarUniqueCase compares
    // for exact equality, so 10 and 11 select different roofs.
    EmberOrangePearlTwoTone = 11,
    PlumPurplePearl = 12,
    StarlitBlackPearl = 13,
    FrostWhitePearl = 14,
    TitaniumMetallic = 15,
    HarborPurplePearl = 16,
    // Sage comes before ash here, while CarColor declares ash first; a value must not be used as a
    // position in the palette list.
    SageGreenPearl = 17,
    AshGrayMetallic = 18,
    MauveGrayMetallic = 19,
    AbyssBlue = 20,
    MossGreenMetallic = 21,
    NebulaBlueMetallic = 22,
    MidnightMetallic = 23,
    RacingBlueMetallic = 24,
    CloudWhite = 25,
    BrushedSteelMetallic = 26,
    SunflowerYellow = 27,
    CocoaPurpleMetallic = 28,
    // Numbered far from IvoryPearl (3), so the plain paint cannot be found by subtracting one,
    // although that would work for EmberOrangePearlTwoTone.
    IvoryPearlTwoTone = 29,
    CopperGlowMetallic = 30,
    WineRedMetallic = 31,
    MercurySilverMetallic = 32,
    FlameRedMetallic = 33,
    SnowWhitePearl = 34,
    // Has no plain counterpart in this enum, so code that pairs two-tone and plain paints must
    // allow for a missing partner.
    DuneBeigePearlTwoTone = 35,
    FlameRedMetallicTwoTone = 36,
};

// Counts Empty too: the highest value is 36, and 36 + 1 = 37. A new colour would take the value 37
// and raise this to 38.
inline constexpr int kColorTypeCount = 37;

}  // namespace ardeno

// Holds one pair for each of the 37 enumerators, in value order. A new colour needs its pair here
// as well as its enumerator, since templates store the name. The table stands outside the
// namespace, hence the full qualification.
ARDENO_ENUM_NAMES(
    ardeno::ColorType, {ardeno::ColorType::Empty, "Empty"},
    {ardeno::ColorType::JetBlackPearl, "JetBlackPearl"}, {ardeno::ColorType::ChalkWhite, "ChalkWhite"},
    {ardeno::ColorType::IvoryPearl, "IvoryPearl"}, {ardeno::ColorType::GraphiteMetallic, "GraphiteMetallic"},
    {ardeno::ColorType::QuartzSilverMetallic, "QuartzSilverMetallic"},
    {ardeno::ColorType::SlateGrayPearl, "SlateGrayPearl"},
    {ardeno::ColorType::CitrineYellowPearl, "CitrineYellowPearl"},
    {ardeno::ColorType::SignalRed, "SignalRed"}, {ardeno::ColorType::GarnetRedPearl, "GarnetRedPearl"},
    {ardeno::ColorType::EmberOrangePearl, "EmberOrangePearl"},
    {ardeno::ColorType::EmberOrangePearlTwoTone, "EmberOrangePearlTwoTone"},
    {ardeno::ColorType::PlumPurplePearl, "PlumPurplePearl"},
    {ardeno::ColorType::StarlitBlackPearl, "StarlitBlackPearl"},
    {ardeno::ColorType::FrostWhitePearl, "FrostWhitePearl"},
    {ardeno::ColorType::TitaniumMetallic, "TitaniumMetallic"},
    {ardeno::ColorType::HarborPurplePearl, "HarborPurplePearl"},
    {ardeno::ColorType::SageGreenPearl, "SageGreenPearl"},
    {ardeno::ColorType::AshGrayMetallic, "AshGrayMetallic"},
    {ardeno::ColorType::MauveGrayMetallic, "MauveGrayMetallic"}, {ardeno::ColorType::AbyssBlue, "AbyssBlue"},
    {ardeno::ColorType::MossGreenMetallic, "MossGreenMetallic"},
    {ardeno::ColorType::NebulaBlueMetallic, "NebulaBlueMetallic"},
    {ardeno::ColorType::MidnightMetallic, "MidnightMetallic"},
    {ardeno::ColorType::RacingBlueMetallic, "RacingBlueMetallic"},
    {ardeno::ColorType::CloudWhite, "CloudWhite"},
    {ardeno::ColorType::BrushedSteelMetallic, "BrushedSteelMetallic"},
    {ardeno::ColorType::SunflowerYellow, "SunflowerYellow"},
    {ardeno::ColorType::CocoaPurpleMetallic, "CocoaPurpleMetallic"},
    {ardeno::ColorType::IvoryPearlTwoTone, "IvoryPearlTwoTone"},
    {ardeno::ColorType::CopperGlowMetallic, "CopperGlowMetallic"},
    {ardeno::ColorType::WineRedMetallic, "WineRedMetallic"},
    {ardeno::ColorType::MercurySilverMetallic, "MercurySilverMetallic"},
    {ardeno::ColorType::FlameRedMetallic, "FlameRedMetallic"},
    {ardeno::ColorType::SnowWhitePearl, "SnowWhitePearl"},
    {ardeno::ColorType::DuneBeigePearlTwoTone, "DuneBeigePearlTwoTone"},
    {ardeno::ColorType::FlameRedMetallicTwoTone, "FlameRedMetallicTwoTone"});
