// Cabin builder: a closed shell lofted just inside the car's glasshouse (floor, door panels,
// window glass and pillars, headliner), end walls, then dashboard, steering wheel, console and
// seat rows, and the DriverEye marker at the driver's eye (left-hand drive: driver on +X).
#include "interior.h"

#include <algorithm>
#include <cstdio>

#include "car_shape.h"
#include "loft.h"

namespace ardeno::cargen {

namespace {

// Builds the cabin of a car as triangle meshes sorted by node and material. BuildInterior derives
// a CarShape from the spec, lets MakeLayout fix the positions the pieces share, and then has each
// Build function append to one Cabin, whose non-empty meshes become the primitives of the model's
// parts. The shell is lofted through cross-sections from CabinSection, which the door details and
// the parcel shelf query again so that they meet it. Coordinates are in metres with x across, y up
// and z forward. The enum values index the mesh grid and the name tables, so their orders must
// agree.
enum Node {
    kDashboard,
    kSteering,
    kSeats,
    kDoorPanels,
    kFloor,
    kHeadliner,
    kPillars,
    kWindows,
    kConsole,
    kNodeCount
};
// kMatCount stays last, because it sizes the tables and serves as the multiplier of the shell's
// route numbers.
enum Mat { kDark, kLight, kAccent, kGlassMat, kMetal, kMatCount };

// Listed in enum order. CheckInterior looks for these same names, so a rename has to be made there
// too.
const char* kNodeNames[kNodeCount] = {"Dashboard", "SteeringWheel", "Seats",           "DoorPanels", "Floor",
                                      "Headliner", "Pillars",       "WindowsInterior", "Console"};
const char* kMatNames[kMatCount] = {"InteriorDark", "InteriorLight", "InteriorAccent", "Glass", "Metal"};

// One mesh per pair of node and material, 9 * 5 = 45 in all. Combinations left empty are dropped
// when the model is assembled.
struct Cabin {
    Mesh mesh[kNodeCount][kMatCount];
    Mesh& at(Node n, Mat m) { return mesh[n][m]; }
};

// Cabin cross-section point indices (half, floor centre to roof centre).
enum CabinPoint {
    kCFloor,
    kCFloorEdge,
    kCKick,
    kCPanel,
    kCAccentLo,
    kCAccentHi,
    kCSill,
    kCWinBase,
    kCWinTop,
    kCRoofEdge,
    kCRoof,
    kCabinPointCount
};

// Computed once and passed to the builders, so that seats, dashboard, console and eye stay in step
// when one measure changes.
struct Layout {
    double zBack, zFront;  // cabin ends
    double yFloor;
    // Distance from the centre line, positive; the driver sits at +seatX and the passenger at
    // -seatX.
    double seatX;
    // Top of the front row's cushion; later rows are raised from it.
    double cushionY;
    std::vector<double> rowZ;  // seat back bottom z for each row, front row first
    Vec3 eye;
    double zDashFace, yDashTop;
};

// Gives the +X half of the cabin outline at one z, ordered from floor centre to roof centre as in
// CabinPoint. Each call yields the same number of points, which lets the sections be joined into a
// grid.
std::vector<Vec3> CabinSection(const CarShape& s, double z, double yFloor) {
    // The shell reaches 0.1 m ahead of the cowl, so there the glass outline is held at the cowl's
    // while the body width still follows z.
    double zg = std::min(z, s.zCowl);
    auto g = s.GlassSection(zg);
    double xIn = s.HalfWidth(z) - 0.075;
    double belt = g[kGhBase].y;
    double h = g[kGhTop].y - belt;
    // Moves a glass point inwards and down, but never across the centre line, and places it at the
    // section's own z.
    auto in = [&](Vec3 p, double dx, double dy) { return Vec3{std::max(0.0, p.x - dx), p.y - dy, z}; };
    // The ceiling drop shrinks where the glasshouse is low: a height of 0.4 gives the full 0.03, a
    // height of 0.05 only 0.015.
    double dy = std::min(0.03, 0.3 * h);
    std::vector<Vec3> p(kCabinPointCount);
    p[kCFloor] = {0, yFloor, z};
    p[kCFloorEdge] = {xIn - 0.06, yFloor, z};
    p[kCKick] = {xIn, yFloor + 0.07, z};
    double panelTop = belt - 0.02;
    // The door points split the height between kick and sill. With the floor at 0.25 and the belt
    // at 0.95 they lie at 0.625, 0.759 and 0.808.
    p[kCPanel] = {xIn, Lerp(yFloor + 0.07, panelTop, 0.5), z};
    p[kCAccentLo] = {xIn - 0.015, Lerp(yFloor + 0.07, panelTop, 0.72), z};
    p[kCAccentHi] = {xIn - 0.015, Lerp(yFloor + 0.07, panelTop, 0.8), z};
    p[kCSill] = {xIn - 0.01, panelTop, z};
    p[kCWinBase] = in(g[kGhSeal], 0.035, -0.005);
    p[kCWinTop] = in(g[kGhRail], 0.035, dy);
    p[kCRoofEdge] = in(g[kGhRoofEdge], 0.03, dy);
    p[kCRoof] = {0, g[kGhTop].y - dy, z};
    // From the sill up, no point may lie below the one before it, so where the glass runs out a
    // band flattens to no height instead of folding over. The lines must keep this order, since
    // each builds on the height just corrected.
    p[kCWinBase].y = std::max(p[kCWinBase].y, p[kCSill].y);
    p[kCWinTop].y = std::max(p[kCWinTop].y, p[kCWinBase].y);
    p[kCRoofEdge].y = std::max(p[kCRoofEdge].y, p[kCWinTop].y);
    p[kCRoof].y = std::max(p[kCRoof].y, p[kCRoofEdge].y);
    return p;
}

// Works upwards and forwards in dependency order: floor, cushion, rows, eye, then dashboard, which
// is placed relative to the eye.
Layout MakeLayout(const CarShape& s) {
    const CarSpec& c = s.spec;
    Layout l;
    l.zBack = s.zRearGlassBase + 0.03;
    l.zFront = s.zCowl + 0.1;
    l.yFloor = c.clearance + 0.1;
    // For a 1.8 m wide car this is 0.46 * 0.825 + 0.02, about 0.40 m from the centre.
    l.seatX = 0.46 * (c.width / 2 - 0.075) + 0.02;
    double cushion = c.style == BodyStyle::Sports
                         ? 0.22
                         : (c.style == BodyStyle::Suv || c.style == BodyStyle::Mpv ? 0.34 : 0.28);
    l.cushionY = l.yFloor + cushion;
    double front = s.zBPillar - 0.02;
    l.rowZ.push_back(front);
    // Fewer than three rows still gives two entries, and other builders rely on rowZ[1] existing.
    // The lower limits keep the last backrest clear of the rear end: with front at -0.02 and zBack
    // at -1.8, the third row moves from -1.62 to -1.5.
    if (c.seatRows >= 3) {
        l.rowZ.push_back(front - 0.82);
        l.rowZ.push_back(std::max(front - 1.6, l.zBack + 0.3));
    } else {
        l.rowZ.push_back(std::max(front - 0.9, l.zBack + 0.35));
    }
    double roofAtEye = s.GlassTop(front + 0.12) - 0.03;
    // The eye sits 0.72 above the cushion unless the roof is too low. With the cushion at 0.5, a
    // glass top of 1.4 gives 1.22, but one of 1.3 caps it at 1.14.
    l.eye = {l.seatX, std::min(l.cushionY + 0.72, roofAtEye - 0.13), front + 0.1};
    double deep = c.style == BodyStyle::Mpv ? 0.42 : (c.style == BodyStyle::Sports ? 0.2 : 0.28);
    // Taking the smaller z keeps the dashboard face within 0.62 m of the eye, even when the cowl
    // lies far forward.
    l.zDashFace = std::min(s.zCowl - deep, l.eye.z + 0.62);
    l.yDashTop = s.ShellTop(s.zCowl) + (c.style == BodyStyle::Suv ? 0.1 : 0.07);
    return l;
}

// Picks stations along z, lofts the sections between them, closes both ends and mirrors the
// result. Only this builder works on one half; the others write both sides directly.
void BuildShell(const CarShape& s, const Layout& l, Cabin& out) {
    Cabin cab;  // +X half, mirrored into `out` at the end
    double ws = s.zCowl - s.zRoofFront;
    std::vector<double> zs;
    for (double z = l.zBack; z < l.zFront; z += 0.08) zs.push_back(z);
    // Route assigns one material to a whole segment, so extra stations are set at roof, pillar and
    // axle positions to let a change of material fall there rather than up to 8 cm away.
    for (double e : {s.zRoofFront, s.zRoofRear, s.zCowl, s.zCowl - 0.3 * ws, s.zBPillar + 0.015,
                     s.zBPillar - 0.075, s.zRearAxle + 0.12, s.zRearAxle + 0.04, s.zRearGlassBase + 0.24,
                     s.zRoofRear - 0.1, s.zRearAxle + 0.02, s.zRearAxle + 0.2})
        if (e > l.zBack && e < l.zFront) zs.push_back(e);
    zs.push_back(l.zFront);
    std::sort(zs.begin(), zs.end());
    // Stations less than 1 cm after the last kept one are dropped, which avoids sliver segments.
    zs.erase(std::unique(zs.begin(), zs.end(), [](double a, double b) { return b - a < 0.01; }), zs.end());
    // If the dropped one was zFront, the last survivor moves onto it: 1.095 becomes 1.100, and the
    // shell keeps its full length.
    if (zs.back() < l.zFront) zs.back() = l.zFront;

    LoftGrid grid;
    for (double z : zs) grid.rows.push_back(CabinSection(s, z, l.yFloor));
    grid.creasePoint.assign(kCabinPointCount, true);
    std::vector<Mesh*> targets;
    // Route index = node * kMatCount + material.
    for (int n = 0; n < kNodeCount; ++n)
        for (int m = 0; m < kMatCount; ++m) targets.push_back(&cab.mesh[n][m]);
    // Must number the meshes just as the loops above push them. Pillars in light trim, for
    // instance, are 6 * 5 + 1 = 31.
    auto id = [](Node n, Mat m) { return int(n) * kMatCount + int(m); };
    // Chooses the mesh for one loft cell from its segment's midpoint and its band, which is named
    // after the band's lower point.
    auto route = [&](int si, int p) {
        double zMid = (zs[si] + zs[si + 1]) / 2;
        bool roof = s.InRoofPanel(zMid) && zMid < s.zCowl;
        switch (p) {
            case kCFloor:
            case kCFloorEdge:
                return id(kFloor, kDark);
            case kCKick:
            case kCPanel:
                return id(kDoorPanels, kDark);
            case kCAccentLo:
                return id(kDoorPanels, kAccent);
            case kCAccentHi:
                return id(kDoorPanels, kLight);
            case kCSill:
                return id(kDoorPanels, kDark);
            case kCWinBase:
                // Ahead of the cowl there is no side window, so the band there belongs to the
                // dashboard.
                if (zMid >= s.zCowl) return id(kDashboard, kDark);
                return s.SideZoneAt(zMid) == SideZone::Glass ? id(kWindows, kGlassMat) : id(kPillars, kLight);
            case kCWinTop:
                return roof ? id(kHeadliner, kLight) : id(kPillars, kLight);
            default:
                // The topmost band is headliner under the roof panel; in front of and behind it,
                // it is the windscreen or rear glass.
                return roof ? id(kHeadliner, kLight) : id(kWindows, kGlassMat);
        }
    };
    EmitLoft(grid, route, targets, true);
    // Walls at both ends: the firewall in front (behind the dashboard) and the tailgate / boot wall.
    for (bool front : {true, false}) {
        const auto& row = front ? grid.rows.back() : grid.rows.front();
        Mesh& m = front ? cab.at(kDashboard, kDark) : cab.at(kDoorPanels, kDark);
        for (int i = 0; i + 1 < kCabinPointCount; ++i) {
            Vec3 a{0, row[i].y, row[i].z}, b = row[i], c = row[i + 1], d{0, row[i + 1].y, row[i].z};
            // The first two points share the floor height, so their strip would have no area.
            if (i == 0) continue;
            // The two end walls face opposite ways, hence the reversed corner order.
            if (front)
                m.AddFlatQuad(d, c, b, a);
            else
                m.AddFlatQuad(a, b, c, d);
        }
    }
    // Append adds to what `out` already holds, and WithMirror supplies the -X side.
    for (int n = 0; n < kNodeCount; ++n)
        for (int m = 0; m < kMatCount; ++m) out.mesh[n][m].Append(WithMirror(cab.mesh[n][m]));
}

// Prism across x (x0..x1) of a closed (z, y) profile, faces outwards.
void AddPrismX(Mesh& m, const std::vector<std::pair<double, double>>& zy, double x0, double x1) {
    // Twice the signed area of the profile; only its sign is used, so callers may list the points
    // in either direction. The unit square (0,0), (1,0), (1,1), (0,1) gives +2, which is
    // counter-clockwise.
    double area = 0;
    for (size_t i = 0; i < zy.size(); ++i) {
        auto [z0, y0] = zy[i];
        auto [z1, y1] = zy[(i + 1) % zy.size()];
        area += z0 * y1 - z1 * y0;
    }
    // Counter-clockwise in (z, y) means the polygon's outside is to the right of each edge.
    for (size_t i = 0; i < zy.size(); ++i) {
        auto [z0, y0] = zy[i];
        auto [z1, y1] = zy[(i + 1) % zy.size()];
        Vec3 a{x0, y0, z0}, b{x0, y1, z1}, c{x1, y1, z1}, d{x1, y0, z0};
        if (area > 0)
            m.AddFlatQuad(d, c, b, a);
        else
            m.AddFlatQuad(a, b, c, d);
    }
    // The end caps are triangle fans around the mean of the profile points. They cover the outline
    // without overlap when that mean can see each edge, as in any convex profile.
    Vec3 cz{};
    for (auto [z, y] : zy) cz = cz + Vec3{0, y, z};
    cz = cz * (1.0 / zy.size());
    for (size_t i = 0; i < zy.size(); ++i) {
        auto [z0, y0] = zy[i];
        auto [z1, y1] = zy[(i + 1) % zy.size()];
        Vec3 p0{x1, y0, z0}, p1{x1, y1, z1}, c1{x1, cz.y, cz.z};
        Vec3 q0{x0, y0, z0}, q1{x0, y1, z1}, c0{x0, cz.y, cz.z};
        if (area > 0) {
            m.AddFlatTriangle(c1, p1, p0);
            m.AddFlatTriangle(c0, q0, q1);
        } else {
            m.AddFlatTriangle(c1, p0, p1);
            m.AddFlatTriangle(c0, q1, q0);
        }
    }
}

void BuildDashboard(const CarShape& s, const Layout& l, Cabin& cab) {
    const CarSpec& c = s.spec;
    // The shell's panels lie 0.075 inside the body width, so at the face the dashboard ends 5 mm
    // short of them.
    double xIn = s.HalfWidth(l.zDashFace) - 0.08;
    double f = l.zDashFace, top = l.yDashTop;
    double knee = l.yFloor + (c.style == BodyStyle::Sports ? 0.28 : 0.34);
    double windscreenBase = s.ShellTop(s.zCowl) - 0.01;
    // Runs up the firewall, back over the top to the face, then down and forward under the knees.
    std::vector<std::pair<double, double>> profile = {{l.zFront - 0.02, l.yFloor + 0.05},
                                                      {l.zFront - 0.02, windscreenBase - 0.03},
                                                      {s.zCowl - 0.02, windscreenBase},
                                                      {f + 0.08, top},
                                                      {f - 0.02, top - 0.06},
                                                      {f, knee + 0.12},
                                                      {f + 0.14, knee},
                                                      {f + 0.3, l.yFloor + 0.12}};
    AddPrismX(cab.at(kDashboard, kDark), profile, -xIn, xIn);
    // Trim band across the face.
    double bandY = top - 0.1;
    // The band reaches back to f - 0.03, 1 cm beyond the rearmost edge of the profile, so it
    // stands out from the face.
    AddBox(cab.at(kDashboard, kAccent), {-xIn + 0.02, bandY - 0.03, f - 0.03},
           {xIn - 0.02, bandY + 0.015, f + 0.02});
    // Instrument binnacle in front of the driver, with a metal-ringed cluster.
    double bx = l.seatX;
    AddTaperedBlock(cab.at(kDashboard, kDark), bx - 0.2, bx + 0.2, top - 0.02, top + 0.07, f + 0.06, f + 0.3,
                    0.03);
    // Starts 5 mm nearer the driver than the binnacle, whose front is at f + 0.06; otherwise the
    // cluster would vanish inside it.
    AddBox(cab.at(kDashboard, kMetal), {bx - 0.17, top - 0.005, f + 0.055},
           {bx + 0.17, top + 0.05, f + 0.065});
    // Centre screen and air vents.
    double screenW = c.model.find("Prestige") != std::string::npos ? 0.16 : 0.12;
    // The metal frame is 1 cm larger all round, and the dark panel drawn next sits 5 mm nearer the
    // occupants. Widths are halves: 0.16 makes a 32 cm screen.
    AddBox(cab.at(kDashboard, kMetal), {-screenW - 0.01, top + 0.0, f + 0.03},
           {screenW + 0.01, top + 0.14, f + 0.06});
    AddBox(cab.at(kDashboard, kDark), {-screenW, top + 0.01, f + 0.025}, {screenW, top + 0.13, f + 0.035});
    for (double vx : {-0.1, 0.1, -xIn + 0.12, xIn - 0.12})
        AddBox(cab.at(kDashboard, kMetal), {vx - 0.05, bandY - 0.085, f - 0.01},
               {vx + 0.05, bandY - 0.04, f + 0.01});
    // Interior mirror under the windscreen header.
    double zm = s.zRoofFront - 0.06;
    double ym = s.GlassTop(zm) - 0.1;
    AddBox(cab.at(kDashboard, kDark), {-0.12, ym - 0.03, zm - 0.02}, {0.12, ym + 0.03, zm + 0.01});
    AddBox(cab.at(kDashboard, kMetal), {-0.01, ym + 0.03, zm - 0.01}, {0.01, s.GlassTop(zm) - 0.02, zm});
}

// The wheel hangs from the eye point, 0.36 below and 0.42 ahead, so it follows any change to the
// seat or eye.
void BuildSteeringWheel(const Layout& l, const CarSpec& c, Cabin& cab) {
    // Wheel plane faces the driver, tilted back about 24 degrees from vertical.
    double tilt = 24 * M_PI / 180;
    Vec3 axis = Normalize({0, std::sin(tilt), -std::cos(tilt)});
    Vec3 centre{l.eye.x, l.eye.y - 0.36, l.eye.z + 0.42};
    double R = c.style == BodyStyle::Sports ? 0.175 : 0.19, r = 0.016;
    std::vector<std::pair<double, double>> ring;
    // Profile of the rim tube as pairs of radius and offset along the axis. The eleventh point
    // repeats the first to close the circle.
    for (int i = 0; i <= 10; ++i) {
        double a = 2 * M_PI * i / 10;
        ring.push_back({R + r * std::cos(a), r * std::sin(a)});
    }
    AddLathe(cab.at(kSteering, kDark), centre, axis, ring, 28);
    // Builds two directions within the wheel's plane. The cross product comes out pointing down
    // here and is flipped, giving about (0, 0.914, 0.407).
    Vec3 up = Normalize(Cross(axis, {1, 0, 0}));
    if (up.y < 0) up = up * -1.0;
    Vec3 side = Normalize(Cross(up, axis));
    AddOrientedBox(cab.at(kSteering, kDark), centre, side * 0.06, up * 0.05, axis * 0.03);
    AddOrientedBox(cab.at(kSteering, kMetal), centre - axis * 0.031, side * 0.03, up * 0.02, axis * 0.003);
    // Two level spokes and one pointing down. Each box runs from 0.05 to the rim: for R = 0.19 its
    // middle is at 0.12 and its half length 0.07.
    for (double a : {0.0, M_PI, -M_PI / 2}) {
        Vec3 dir = side * std::cos(a) + up * std::sin(a);
        Vec3 mid = centre + dir * ((R + 0.05) / 2);
        AddOrientedBox(cab.at(kSteering, kMetal), mid, dir * ((R - 0.05) / 2), Cross(axis, dir) * 0.018,
                       axis * 0.008);
    }
    if (c.style == BodyStyle::Sports)
        AddOrientedBox(cab.at(kSteering, kAccent), centre + up * R, side * 0.012, up * 0.02, axis * 0.02);
    // Column into the dashboard.
    Vec3 colEnd = centre + axis * 0.3;
    AddOrientedBox(cab.at(kSteering, kDark), (centre + colEnd) * 0.5, side * 0.035, up * 0.035, axis * 0.15);
}

// Serves single seats and whole benches alike, depending on halfW. zBack is the z where the
// cushion ends and the backrest begins.
void AddSeat(Cabin& cab, double x, double zBack, double cushionY, double floorY, double halfW, bool sporty,
             Mat main, bool headrest) {
    Mesh& m = cab.at(kSeats, main);
    double depth = 0.5;
    // Pedestal, cushion, backrest (leaning back), headrest.
    AddBox(m, {x - halfW + 0.05, floorY, zBack + 0.08},
           {x + halfW - 0.05, cushionY - 0.1, zBack + depth - 0.08});
    AddTaperedBlock(m, x - halfW, x + halfW, cushionY - 0.11, cushionY, zBack, zBack + depth, 0.025);
    double lean = 0.16, backH = 0.6;
    Vec3 backCentre{x, cushionY + backH / 2 - 0.04, zBack - lean / 2 + 0.02};
    // Half the backrest as a vector, 0.3 long and leaning back about 15 degrees. Offsets along the
    // back are fractions of it, so backCentre + upAxis is the top edge.
    Vec3 upAxis = Normalize({0, backH, -lean}) * (backH / 2);
    Vec3 thick = Normalize(Cross({1, 0, 0}, upAxis)) * 0.065;
    // After this flip, thick points to the rear, so subtracting it moves towards the occupant.
    if (thick.z > 0) thick = thick * -1.0;
    AddOrientedBox(m, backCentre, {halfW - 0.01, 0, 0}, upAxis, thick * -1.0);
    // The accent panel spans 0.97 to 1.07 half-thicknesses, so it is sunk slightly into the
    // backrest and stands about 4.6 mm proud of it.
    Vec3 insetFace = backCentre - thick * 1.02;
    AddOrientedBox(cab.at(kSeats, kAccent), insetFace + upAxis * 0.05, {halfW * 0.55, 0, 0}, upAxis * 0.75,
                   thick * -0.05);
    // The side bolsters reach 1.8 half-thicknesses forward, about 5 cm beyond the face of the
    // backrest.
    if (sporty)
        for (double sgn : {-1.0, 1.0})
            AddOrientedBox(m, backCentre + Vec3{sgn * (halfW - 0.02), 0, 0} - thick * 1.2, {0.03, 0, 0},
                           upAxis * 0.9, thick * -0.6);
    if (headrest) {
        // Centred at 1.22 with a half height of 0.2, the headrest begins at 1.02, which leaves a 6
        // mm gap above the backrest.
        Vec3 top = backCentre + upAxis * 1.0 + upAxis * 0.22;
        AddOrientedBox(m, top, {std::min(0.13, halfW * 0.6), 0, 0}, upAxis * 0.2, thick * -0.8);
    }
}

void BuildSeats(const CarShape& s, const Layout& l, Cabin& cab) {
    const CarSpec& c = s.spec;
    bool sporty = c.style == BodyStyle::Sports;
    for (size_t row = 0; row < l.rowZ.size(); ++row) {
        double z = l.rowZ[row];
        // Each row sits 3 cm higher than the one in front, so the third is 6 cm above the first.
        double cushion = l.cushionY + (row == 0 ? 0.0 : 0.03 * double(row));
        if (row == 0 ||
            (c.style == BodyStyle::Mpv && row == 1 && c.model.find("Prestige") != std::string::npos)) {
            for (double sgn : {-1.0, 1.0})
                AddSeat(cab, sgn * l.seatX, z, cushion, l.yFloor, 0.25, sporty, kLight, true);
        } else {
            // A bench stays 13 cm clear of the body side and is at most 1.4 m wide; the third row
            // takes 85 percent of that.
            double half = std::min(s.HalfWidth(z) - 0.13, 0.7);
            bool third = row == 2;
            // Built without a headrest, because the loop below adds one per seating place.
            AddSeat(cab, 0, z, cushion, l.yFloor, third ? half * 0.85 : half, false, kLight, false);
            for (double hx : third ? std::vector<double>{-0.3, 0.3} : std::vector<double>{-0.42, 0.0, 0.42}) {
                Vec3 top{hx, cushion + 0.64, z - 0.1};
                AddBox(cab.at(kSeats, kLight), top - Vec3{0.11, 0.0, 0.04}, top + Vec3{0.11, 0.16, 0.04});
            }
        }
    }
    // Parcel shelf / load cover behind the last row (two-row cars).
    if (l.rowZ.size() == 2) {
        // The shelf starts 0.2 behind the foot of the backrest, clear of its 0.16 lean. With two
        // rows MakeLayout keeps that foot at least 0.35 ahead of zBack, so the shelf is never
        // shorter than 0.15.
        double z0 = l.zBack, z1 = l.rowZ.back() - 0.2;
        auto a = CabinSection(s, z0, l.yFloor), b = CabinSection(s, z1, l.yFloor);
        // The lower of the two sills keeps the shelf level and below the windows at both ends.
        double y = std::min(a[kCSill].y, b[kCSill].y) - 0.01;
        Mesh& m = cab.at(kFloor, kDark);
        m.AddFlatQuad({-a[kCSill].x, y, z0}, {-b[kCSill].x, y, z1}, {b[kCSill].x, y, z1},
                      {a[kCSill].x, y, z0});
    }
}

void BuildConsole(const CarShape& s, const Layout& l, Cabin& cab) {
    const CarSpec& c = s.spec;
    double hw = c.style == BodyStyle::Mpv ? 0.1 : 0.13;
    // Spans from just ahead of the front backrests to 0.1 inside the dashboard, so no gap shows
    // between console and dashboard.
    double zRear = l.rowZ[0] + 0.05, zFront = l.zDashFace + 0.1;
    double arm = l.yFloor + (c.style == BodyStyle::Mpv ? 0.28 : 0.38);
    // Centre stack under the dashboard, then the tunnel with the armrest (two convex prisms).
    AddPrismX(cab.at(kConsole, kDark),
              {{zFront - 0.1, l.yFloor},
               {zFront + 0.2, l.yFloor},
               {zFront + 0.2, l.yDashTop - 0.05},
               {zFront - 0.02, l.yDashTop - 0.1},
               {zFront - 0.1, arm + 0.02}},
              -hw, hw);
    AddPrismX(cab.at(kConsole, kDark),
              {{zRear, l.yFloor},
               {zFront - 0.08, l.yFloor},
               {zFront - 0.08, arm - 0.04},
               {zRear + 0.28, arm - 0.04},
               {zRear + 0.28, arm + 0.04},
               {zRear, arm + 0.04}},
              -hw + 0.01, hw - 0.01);
    // Wider than both prisms, so the strip shows 3 mm beyond the stack and 13 mm beyond the tunnel
    // on each side.
    AddBox(cab.at(kConsole, kAccent), {-hw - 0.003, arm - 0.06, zRear + 0.32},
           {hw + 0.003, arm - 0.03, zFront + 0.02});
    AddBox(cab.at(kConsole, kAccent), {-hw + 0.01, arm + 0.04, zRear + 0.01},
           {hw - 0.01, arm + 0.055, zRear + 0.27});
    // Gear selector.
    double gz = zRear + 0.45;
    // The lever stands ahead of the armrest, which ends at zRear + 0.28, and starts at the
    // tunnel's lower top, arm - 0.04.
    AddBox(cab.at(kConsole, kMetal), {-0.012, arm - 0.04, gz - 0.012}, {0.012, arm + 0.08, gz + 0.012});
    AddBox(cab.at(kConsole, kDark), {-0.03, arm + 0.08, gz - 0.035}, {0.03, arm + 0.13, gz + 0.035});
}

void BuildDoorDetails(const CarShape& s, const Layout& l, Cabin& cab) {
    std::vector<double> doors = {l.rowZ[0] + 0.45};
    // rowZ[1] is there for any car, since MakeLayout adds at least two rows.
    if (s.spec.doors >= 4) doors.push_back(l.rowZ[1] + 0.3);
    for (double z : doors) {
        auto sec = CabinSection(s, z, l.yFloor);
        double x = sec[kCAccentLo].x;
        double y = sec[kCAccentLo].y;
        for (double sgn : {-1.0, 1.0}) {
            // Mirroring changes only the sign of the centre; the offsets stay as they are, so the
            // lower x corner remains the smaller one on both sides.
            AddBox(cab.at(kDoorPanels, kMetal), {sgn * x - 0.02, y + 0.02, z - 0.09},
                   {sgn * x + 0.02, y + 0.05, z + 0.02});
            AddBox(cab.at(kDoorPanels, kDark), {sgn * x - 0.05, y - 0.09, z - 0.3},
                   {sgn * x + 0.05, y - 0.03, z + 0.05});
        }
    }
}

// The model name is inserted without escaping and the text is cut at 383 characters, so names must
// be short and free of quotes and backslashes.
std::string Extras(const CarShape& s, const Layout& l) {
    char buf[384];
    std::snprintf(buf, sizeof(buf),
                  "{\"model\":\"%s\",\"style\":\"%s\",\"seatRows\":%d,\"driverSide\":\"left\","
                  "\"driverSideAxis\":\"+X\","
                  "\"eye\":[%.4f,%.4f,%.4f]}",
                  s.spec.model.c_str(), StyleName(s.spec.style), int(l.rowZ.size()), l.eye.x, l.eye.y,
                  l.eye.z);
    return buf;
}

}  // namespace

// The layout has to come first; the builders after it only append to the cabin and do not read
// each other's meshes.
Model BuildInterior(const CarSpec& spec) {
    CarShape shape(spec);
    Layout layout = MakeLayout(shape);
    Cabin cab;
    BuildShell(shape, layout, cab);
    BuildDashboard(shape, layout, cab);
    BuildSteeringWheel(layout, spec, cab);
    BuildSeats(shape, layout, cab);
    BuildConsole(shape, layout, cab);
    BuildDoorDetails(shape, layout, cab);

    Model model;
    model.rootName = spec.model + "_Interior";
    model.extrasJson = Extras(shape, layout);
    // Primitives refer to these by name, so the names must equal those in kMatNames. The glass
    // alpha of 0.2 makes the writer blend it and draw both sides.
    model.materials = {
        {"InteriorDark", spec.interiorDark, 1.0, 0.0, 0.8, {}},
        {"InteriorLight", spec.interiorLight, 1.0, 0.0, 0.7, {}},
        {"InteriorAccent", spec.interiorAccent, 1.0, 0.1, 0.45, {}},
        {"Glass", {0.6, 0.7, 0.75}, 0.2, 0.0, 0.05, {}},
        {"Metal", {0.75, 0.76, 0.78}, 1.0, 1.0, 0.25, {}},
    };
    for (int n = 0; n < kNodeCount; ++n) {
        Part part{kNodeNames[n], {}};
        // Skipping empty meshes keeps accessors with no elements out of the file, which the
        // checker would reject.
        for (int m = 0; m < kMatCount; ++m)
            if (!cab.mesh[n][m].Empty()) part.primitives.push_back({kMatNames[m], cab.mesh[n][m]});
        model.parts.push_back(std::move(part));
    }
    model.markers.push_back({"DriverEye", layout.eye});
    return model;
}

}  // namespace ardeno::cargen
