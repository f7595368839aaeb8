// The built-in paint palette: one ColorStyle record per ColorType, and the lookup by type that
// the paint controller and the colour selectors use. Pure data, no engine dependency; the list is
// built afresh on every call so that no caller can alter the palette another caller sees.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "cars/ColorType.h"
#include "platform/maths.h"
#include "platform/reflection.h"

namespace ardeno {

// One palette entry. A ColorName without a value (std::nullopt) means "no name at all", which is
// what a lookup of an unknown type gives; it is distinct from an empty name.
struct ColorStyle {
    ARDENO_RECORD(ColorStyle)
public:
    ColorType colorType = ColorType::Empty;
    std::optional<std::string> ColorName;
    Color32 color{0, 0, 0, 0};

    // The paint colour made fully opaque, for the swatches of the colour buttons.
    Color32 UIcolor() const { return Color32{color.r, color.g, color.b, 255}; }

    static void Describe(TypeBuilder<ColorStyle>& t) {
        t.Field("colorType", &ColorStyle::colorType);
        t.Field("ColorName", &ColorStyle::ColorName);
        t.Field("color", &ColorStyle::color);
    }
};

class CarColor {
public:
    // All 37 entries in palette order (not value order), newly built on every call.
    static std::vector<ColorStyle> ColorStyleList();

    // The entry of that type; for a value outside the palette, Empty with no name and colour 0, 0, 0, 0.
    static ColorStyle GetColorStyle(ColorType colorType);

    static ColorStyle Clear();
    static ColorStyle JetBlackPearl();
    static ColorStyle ChalkWhite();
    static ColorStyle IvoryPearl();
    static ColorStyle IvoryPearlTwoTone();
    static ColorStyle GraphiteMetallic();
    static ColorStyle QuartzSilverMetallic();
    static ColorStyle SlateGrayPearl();
    static ColorStyle CitrineYellowPearl();
    static ColorStyle SignalRed();
    static ColorStyle GarnetRedPearl();
    static ColorStyle EmberOrangePearl();
    static ColorStyle EmberOrangePearlTwoTone();
    static ColorStyle PlumPurplePearl();
    static ColorStyle StarlitBlackPearl();
    static ColorStyle FrostWhitePearl();
    static ColorStyle TitaniumMetallic();
    static ColorStyle HarborPurplePearl();
    static ColorStyle AshGrayMetallic();
    static ColorStyle SageGreenPearl();
    static ColorStyle MauveGrayMetallic();
    static ColorStyle AbyssBlue();
    static ColorStyle MossGreenMetallic();
    static ColorStyle NebulaBlueMetallic();
    static ColorStyle MidnightMetallic();
    static ColorStyle RacingBlueMetallic();
    static ColorStyle CloudWhite();
    static ColorStyle BrushedSteelMetallic();
    static ColorStyle SunflowerYellow();
    static ColorStyle CocoaPurpleMetallic();
    static ColorStyle CopperGlowMetallic();
    static ColorStyle WineRedMetallic();
    static ColorStyle MercurySilverMetallic();
    static ColorStyle FlameRedMetallic();
    static ColorStyle SnowWhitePearl();
    static ColorStyle DuneBeigePearlTwoTone();
    static ColorStyle FlameRedMetallicTwoTone();
};

}  // namespace ardeno
