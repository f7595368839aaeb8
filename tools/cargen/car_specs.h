// The thirteen catalogue cars as generator parameters: the published dimensions plus the shape
// and colour knobs that make each model look like itself. Used by the exterior and cabin
// builders, the previewer and the checker; plain data, no geometry.
#pragma once

#include <string>
#include <vector>

namespace ardeno::cargen {

enum class BodyStyle { Hatchback, Sedan, Suv, Mpv, Sports };

const char* StyleName(BodyStyle style);

struct Colour {
    double r = 0, g = 0, b = 0;
};

struct CarSpec {
    std::string model;  // enum name, also the file stem
    BodyStyle style = BodyStyle::Hatchback;
    // Published dimensions, metres.
    double length = 0, width = 0, height = 0, wheelbase = 0;
    bool twoTone = false;

    // Shape knobs (metres unless noted).
    double frontOverhang = 0.8;  // front end to front axle
    double bonnetLength = 1.0;   // front end to windscreen base
    double windscreenRun = 0.8;  // horizontal run of the windscreen
    double rearWindowRun = 0.3;  // horizontal run of the rear window / tailgate glass
    double deckLength = 0.0;     // sedan boot deck behind the rear window (0: hatch or estate)
    double beltHeight = 0.9;     // waistline at the windscreen base
    double beltRise = 0.03;      // waistline rise towards the rear (wedge)
    double noseHeight = 0.68;    // top of the front face
    double tailHeight = 0.0;     // drop of the tail below the waist at the very rear
    double roofDrop = 0.04;      // roof fall from its peak to its rear edge
    double tumblehome = 0.28;    // inward lean of the side glass (dx per dy)
    double wheelRadius = 0.31;
    double tyreWidth = 0.2;
    double clearance = 0.15;
    double cornerFront = 0.28;  // plan-view inset of the front corners
    double cornerRear = 0.2;
    int spokes = 5;
    int doors = 4;   // 2 or 4 side doors
    int grille = 0;  // 0 slot, 1 trapezoid, 2 tall premium, 3 wide sports mesh
    bool roofRails = false;
    bool spoiler = false;
    bool archCladding = false;  // black plastic around the wheel arches
    bool twinExhaust = false;

    Colour paint;
    Colour roofContrast;
    double paintMetallic = 0.6;

    // Cabin.
    int seatRows = 2;
    Colour interiorDark, interiorLight, interiorAccent;
};

const std::vector<CarSpec>& AllCars();
const CarSpec* FindCar(const std::string& model);

}  // namespace ardeno::cargen
