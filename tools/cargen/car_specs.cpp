// Parameter table of the thirteen cars. Dimensions are the published ones; the shape knobs start
// from body-style defaults and are tuned per model so each car reads as itself.
#include "car_specs.h"

namespace ardeno::cargen {

// The names are string literals, so callers must not free them. A value outside the enum falls
// back to "hatchback".
const char* StyleName(BodyStyle style) {
    switch (style) {
        case BodyStyle::Hatchback:
            return "hatchback";
        case BodyStyle::Sedan:
            return "sedan";
        case BodyStyle::Suv:
            return "suv";
        case BodyStyle::Mpv:
            return "mpv";
        case BodyStyle::Sports:
            return "sports";
    }
    return "hatchback";
}

namespace {

const Colour kDarkCabin{0.2, 0.2, 0.21};
const Colour kGreyCabin{0.52, 0.52, 0.53};

// Body-style defaults from the published dimensions; millimetres in, metres out.
CarSpec Base(const char* model, BodyStyle style, double lengthMm, double widthMm, double heightMm,
             double wheelbaseMm) {
    // Only the shared fields and those named in the style's case are set here; the rest keep what
    // CarSpec gives them. MakeCars then overrides single fields.
    CarSpec c;
    c.model = model;
    c.style = style;
    c.length = lengthMm / 1000;
    c.width = widthMm / 1000;
    c.height = heightMm / 1000;
    c.wheelbase = wheelbaseMm / 1000;
    double overhangs = c.length - c.wheelbase;
    // The front gets 56% of the length outside the wheelbase and the rear what is left. Tamo has
    // 1.37 m to share: 0.7672 in front and 0.6028 behind.
    c.frontOverhang = overhangs * 0.56;
    c.interiorDark = kDarkCabin;
    c.interiorLight = kGreyCabin;
    c.interiorAccent = {0.35, 0.35, 0.37};
    switch (style) {
        case BodyStyle::Hatchback:
            // Bonnet and belt scale with the car, while the window runs are plain metres. Changing
            // a car's length therefore moves its cowl but leaves its windscreen's run alone.
            c.bonnetLength = 0.25 * c.length;
            c.windscreenRun = 0.86;
            c.rearWindowRun = 0.4;
            c.beltHeight = 0.645 * c.height;
            c.tailHeight = 0.03;
            c.noseHeight = 0.68;
            c.roofDrop = 0.07;
            c.wheelRadius = 0.305;
            c.tyreWidth = 0.195;
            c.clearance = 0.14;
            c.spoiler = true;
            break;
        case BodyStyle::Sedan:
            c.bonnetLength = 0.25 * c.length;
            c.windscreenRun = 0.9;
            c.rearWindowRun = 0.62;
            // Being positive, this replaces CarShape's small fixed tail inset, so the rear window
            // starts half a metre ahead of the rear end.
            c.deckLength = 0.5;
            c.beltHeight = 0.65 * c.height;
            c.noseHeight = 0.66;
            c.tailHeight = 0.05;
            c.roofDrop = 0.08;
            c.wheelRadius = 0.315;
            c.tyreWidth = 0.205;
            c.clearance = 0.13;
            c.grille = 1;
            break;
        case BodyStyle::Suv:
            c.bonnetLength = 0.255 * c.length;
            c.windscreenRun = 0.76;
            c.rearWindowRun = 0.24;
            c.beltHeight = 0.62 * c.height;
            // Must stay below the belt line, or the bonnet would climb towards the nose. Pavena's
            // belt is at about 1.004, above even its raised nose of 0.88.
            c.noseHeight = 0.84;
            c.roofDrop = 0.05;
            c.tumblehome = 0.22;
            c.wheelRadius = 0.355;
            c.tyreWidth = 0.225;
            c.clearance = 0.195;
            c.cornerFront = 0.24;
            c.cornerRear = 0.16;
            // Also lowers the roof: CarShape takes 0.05 off the height to leave room for the
            // rails.
            c.roofRails = true;
            c.archCladding = true;
            c.spoiler = true;
            c.grille = 2;
            c.spokes = 6;
            break;
        case BodyStyle::Mpv:
            // The short bonnet puts the windscreen's base ahead of the front wheels: on Vesko the
            // cowl is at about 1.397 and the front axle at 1.221.
            c.bonnetLength = 0.185 * c.length;
            c.windscreenRun = 1.0;
            c.rearWindowRun = 0.13;
            c.beltHeight = 0.575 * c.height;
            c.beltRise = 0.015;
            c.noseHeight = 0.76;
            c.roofDrop = 0.02;
            c.tumblehome = 0.2;
            c.wheelRadius = 0.325;
            c.tyreWidth = 0.205;
            c.clearance = 0.155;
            c.cornerRear = 0.14;
            c.seatRows = 3;
            c.spoiler = true;
            break;
        case BodyStyle::Sports:
            c.bonnetLength = 0.275 * c.length;
            c.windscreenRun = 0.95;
            c.rearWindowRun = 0.62;
            c.beltHeight = 0.665 * c.height;
            c.beltRise = 0.05;
            c.noseHeight = 0.58;
            c.roofDrop = 0.09;
            // Metres of inward lean for each metre of height at the glasshouse's ends, and 70% of
            // that amidships. A rail 0.3 m above the belt moves in by 0.102 or about 0.071.
            c.tumblehome = 0.34;
            c.wheelRadius = 0.34;
            c.tyreWidth = 0.245;
            c.clearance = 0.11;
            c.cornerFront = 0.3;
            // CarShape then gives the front door half the wheelbase instead of 0.4 of it, 1.35 m
            // on MarloR, and no rear door.
            c.doors = 2;
            c.grille = 3;
            c.spoiler = true;
            c.twinExhaust = true;
            break;
    }
    return c;
}

// Builds each car from its style's defaults, then overrides what sets it apart. push_back stores a
// copy, so an override must come before it to count. The order here is the order callers of
// AllCars see.
std::vector<CarSpec> MakeCars() {
    std::vector<CarSpec> cars;

    CarSpec tamo = Base("Tamo", BodyStyle::Hatchback, 3895, 1735, 1525, 2525);
    tamo.twoTone = true;
    tamo.paint = {0.93, 0.58, 0.08};
    tamo.roofContrast = {0.05, 0.05, 0.06};
    tamo.wheelRadius = 0.295;
    tamo.spokes = 4;
    tamo.cornerFront = 0.32;
    // Long runs at both ends leave a short roof: it starts at z = -0.026 and ends at -1.098,
    // little more than a metre.
    tamo.windscreenRun = 1.0;
    tamo.rearWindowRun = 0.75;
    tamo.roofDrop = 0.14;
    tamo.noseHeight = 0.64;
    tamo.beltRise = 0.06;
    tamo.clearance = 0.155;
    tamo.interiorAccent = {0.9, 0.52, 0.1};
    cars.push_back(tamo);

    CarSpec lunet = Base("Lunet", BodyStyle::Hatchback, 3790, 1695, 1545, 2500);
    lunet.twoTone = true;
    lunet.paint = {0.38, 0.74, 0.68};
    lunet.roofContrast = {0.93, 0.93, 0.91};
    lunet.wheelRadius = 0.29;
    lunet.spokes = 8;
    lunet.cornerFront = 0.36;
    lunet.cornerRear = 0.26;
    lunet.roofDrop = 0.02;
    lunet.tumblehome = 0.22;
    // Scaled from the length Base has already converted to metres, so it must follow that call.
    // With the short window runs below, the roof is about 2.01 m long, nearly twice Tamo's.
    lunet.bonnetLength = 0.2 * lunet.length;
    lunet.windscreenRun = 0.72;
    lunet.rearWindowRun = 0.2;
    lunet.noseHeight = 0.78;
    // Lowers the belt from about 0.997 to 0.927, which makes the side windows some 7 cm taller.
    lunet.beltHeight = 0.6 * lunet.height;
    lunet.interiorLight = {0.78, 0.78, 0.76};
    lunet.interiorAccent = {0.3, 0.7, 0.65};
    cars.push_back(lunet);

    CarSpec vesko = Base("Vesko", BodyStyle::Mpv, 4435, 1695, 1705, 2655);
    vesko.paint = {0.55, 0.63, 0.74};
    vesko.clearance = 0.14;
    vesko.spokes = 5;
    vesko.interiorLight = {0.66, 0.67, 0.7};
    vesko.interiorAccent = {0.2, 0.35, 0.65};
    cars.push_back(vesko);

    CarSpec dorvi = Base("DorviPrestige", BodyStyle::Suv, 4700, 1845, 1780, 2775);
    dorvi.paint = {0.05, 0.09, 0.2};
    dorvi.wheelRadius = 0.37;
    dorvi.spokes = 6;
    dorvi.seatRows = 3;
    // Switches off a default of the SUV style; roof rails and spoiler stay on.
    dorvi.archCladding = false;
    dorvi.windscreenRun = 0.92;
    dorvi.rearWindowRun = 0.6;
    dorvi.roofDrop = 0.14;
    dorvi.noseHeight = 0.8;
    dorvi.bonnetLength = 0.24 * dorvi.length;
    dorvi.interiorDark = {0.24, 0.16, 0.1};
    dorvi.interiorLight = {0.84, 0.76, 0.62};
    dorvi.interiorAccent = {0.46, 0.28, 0.13};
    cars.push_back(dorvi);

    CarSpec kesta = Base("Kesta", BodyStyle::Suv, 4180, 1790, 1615, 2580);
    kesta.twoTone = true;
    kesta.paint = {0.76, 0.34, 0.14};
    kesta.roofContrast = {0.04, 0.04, 0.05};
    kesta.wheelRadius = 0.34;
    kesta.spokes = 5;
    kesta.grille = 0;
    kesta.rearWindowRun = 0.7;
    // The roof peaks at 1.558, after rails and second colour are taken off, and falls to 1.398
    // where the long rear window begins.
    kesta.roofDrop = 0.16;
    kesta.windscreenRun = 0.9;
    kesta.noseHeight = 0.78;
    kesta.interiorAccent = {0.8, 0.4, 0.16};
    cars.push_back(kesta);

    CarSpec rimba = Base("RimbaPrestige", BodyStyle::Mpv, 4810, 1845, 1860, 2850);
    rimba.paint = {0.9, 0.9, 0.88};
    rimba.paintMetallic = 0.3;
    rimba.wheelRadius = 0.345;
    rimba.spokes = 10;
    rimba.grille = 2;
    rimba.noseHeight = 0.86;
    rimba.bonnetLength = 0.17 * rimba.length;
    // Starts at a cowl near z = 1.587, about 0.28 ahead of the front axle, and ends at 0.437.
    rimba.windscreenRun = 1.15;
    rimba.interiorDark = {0.26, 0.18, 0.11};
    rimba.interiorLight = {0.86, 0.79, 0.66};
    rimba.interiorAccent = {0.48, 0.3, 0.14};
    cars.push_back(rimba);

    CarSpec orla = Base("Orla", BodyStyle::Sedan, 4430, 1730, 1475, 2600);
    orla.paint = {0.72, 0.73, 0.75};
    orla.spokes = 5;
    orla.roofDrop = 0.06;
    orla.rearWindowRun = 0.55;
    // Sets the rear window's base at -1.515 and, with the 0.55 run, the roof's end at -0.965.
    // SideZoneAt paints the pillar from 0.1 behind that, at -1.065.
    orla.deckLength = 0.7;
    orla.clearance = 0.15;
    orla.windscreenRun = 0.85;
    orla.tailHeight = 0.02;
    orla.interiorAccent = {0.55, 0.56, 0.58};
    cars.push_back(orla);

    CarSpec orlaHatch = Base("OrlaHatchback", BodyStyle::Hatchback, 4100, 1730, 1480, 2600);
    orlaHatch.paint = {0.1, 0.3, 0.66};
    orlaHatch.spokes = 5;
    orlaHatch.grille = 1;
    orlaHatch.windscreenRun = 0.8;
    orlaHatch.noseHeight = 0.7;
    // Nearly upright: the roof runs on to z = -1.8, only 0.25 short of the rear end.
    orlaHatch.rearWindowRun = 0.15;
    orlaHatch.roofDrop = 0.04;
    orlaHatch.clearance = 0.145;
    orlaHatch.interiorAccent = {0.2, 0.38, 0.7};
    cars.push_back(orlaHatch);

    CarSpec marlo = Base("Marlo", BodyStyle::Sedan, 4650, 1800, 1415, 2700);
    marlo.paint = {0.17, 0.18, 0.2};
    marlo.wheelRadius = 0.33;
    marlo.tyreWidth = 0.225;
    marlo.spokes = 6;
    marlo.twinExhaust = true;
    marlo.rearWindowRun = 0.7;
    marlo.deckLength = 0.75;
    // Well under the belt at about 0.92, so the bonnet falls some 0.34 along its length.
    marlo.noseHeight = 0.58;
    marlo.clearance = 0.12;
    marlo.roofDrop = 0.1;
    marlo.windscreenRun = 1.0;
    marlo.interiorAccent = {0.62, 0.63, 0.66};
    cars.push_back(marlo);

    CarSpec marloHatch = Base("MarloHatchback", BodyStyle::Hatchback, 4350, 1800, 1420, 2700);
    marloHatch.paint = {0.92, 0.93, 0.94};
    marloHatch.paintMetallic = 0.3;
    marloHatch.wheelRadius = 0.33;
    marloHatch.tyreWidth = 0.225;
    marloHatch.spokes = 10;
    marloHatch.grille = 1;
    marloHatch.noseHeight = 0.62;
    marloHatch.windscreenRun = 1.05;
    // Zero cancels the dip at the tail, so the belt line runs straight back until the rounded end
    // edge.
    marloHatch.tailHeight = 0.0;
    marloHatch.roofDrop = 0.05;
    marloHatch.rearWindowRun = 0.35;
    marloHatch.clearance = 0.11;
    marloHatch.interiorAccent = {0.15, 0.35, 0.75};
    cars.push_back(marloHatch);

    CarSpec marloR = Base("MarloR", BodyStyle::Sports, 4390, 1880, 1405, 2700);
    marloR.paint = {0.78, 0.04, 0.04};
    marloR.spokes = 5;
    marloR.beltRise = 0.08;
    marloR.clearance = 0.1;
    marloR.noseHeight = 0.5;
    // The roof falls from 1.405 to 1.125 at its rear edge, where the shell's top is at about
    // 0.989. Only some 0.136 of glass is left there, so a larger drop or belt rise soon uses it
    // up.
    marloR.roofDrop = 0.28;
    marloR.rearWindowRun = 0.9;
    marloR.tailHeight = 0.06;
    marloR.windscreenRun = 1.25;
    marloR.interiorLight = {0.28, 0.28, 0.3};
    marloR.interiorAccent = {0.82, 0.05, 0.05};
    cars.push_back(marloR);

    CarSpec pavena = Base("Pavena", BodyStyle::Suv, 4300, 1790, 1620, 2610);
    pavena.paint = {0.2, 0.38, 0.3};
    pavena.wheelRadius = 0.345;
    pavena.spokes = 6;
    pavena.grille = 0;
    pavena.rearWindowRun = 0.12;
    // With the 0.12 rear window run this gives a boxy back: the roof drops just from 1.57 to 1.555
    // and the glass below it is almost vertical.
    pavena.roofDrop = 0.015;
    pavena.windscreenRun = 0.68;
    pavena.noseHeight = 0.88;
    pavena.interiorAccent = {0.35, 0.55, 0.4};
    cars.push_back(pavena);

    CarSpec galdra = Base("Galdra", BodyStyle::Suv, 4860, 1900, 1800, 2820);
    galdra.paint = {0.34, 0.3, 0.26};
    galdra.wheelRadius = 0.375;
    galdra.tyreWidth = 0.235;
    galdra.spokes = 6;
    galdra.seatRows = 3;
    galdra.cornerFront = 0.2;
    galdra.bonnetLength = 0.28 * galdra.length;
    galdra.windscreenRun = 0.6;
    // Close under the belt at 1.116, so the long bonnet stays nearly flat, falling only 0.116
    // before the rounded front edge.
    galdra.noseHeight = 1.0;
    galdra.rearWindowRun = 0.12;
    galdra.roofDrop = 0.015;
    galdra.clearance = 0.22;
    galdra.interiorLight = {0.56, 0.42, 0.3};
    galdra.interiorAccent = {0.3, 0.3, 0.32};
    cars.push_back(galdra);

    return cars;
}

}  // namespace

// Built on the first call and kept until the program ends, so references into it stay valid. That
// suits CarShape, which holds its spec by reference.
const std::vector<CarSpec>& AllCars() {
    static const std::vector<CarSpec> cars = MakeCars();
    return cars;
}

// The whole name must match, including case: "Orla" does not find OrlaHatchback. The pointer
// refers to the shared table, so callers must not delete it, and they must check for null when the
// name is unknown.
const CarSpec* FindCar(const std::string& model) {
    for (const CarSpec& c : AllCars())
        if (c.model == model) return &c;
    return nullptr;
}

}  // namespace ardeno::cargen
