// Analytic car shape from the spec: stations, profiles and cross-sections; see car_shape.h.
#include "car_shape.h"

#include <algorithm>

namespace ardeno::cargen {

// Works inwards from both ends, with z = 0 at mid-length. Orla, 4.43 m long with a front overhang
// of 1.0248, gets zFront 2.215 and axles at 1.1902 and -1.4098. Later stations use earlier ones,
// so the order matters. The spec is kept by reference and must outlive the shape.
CarShape::CarShape(const CarSpec& s) : spec(s) {
    zFront = s.length / 2;
    zRear = -s.length / 2;
    zFrontAxle = zFront - s.frontOverhang;
    zRearAxle = zFrontAxle - s.wheelbase;
    archRadius = s.wheelRadius + 0.045;
    zCowl = zFront - s.bonnetLength;
    zRoofFront = zCowl - s.windscreenRun;
    double tailInset = s.deckLength > 0 ? s.deckLength : (s.style == BodyStyle::Hatchback ? 0.1 : 0.09);
    zRearGlassBase = zRear + tailInset;
    zRoofRear = zRearGlassBase + s.rearWindowRun;
    double frontDoor = s.doors >= 4 ? 0.4 * s.wheelbase : 0.5 * s.wheelbase;
    zDoorFront = zFrontAxle - archRadius - 0.05;
    zBPillar = zDoorFront - frontDoor;
    // With fewer than four doors the rear door ends where it begins, at the B-pillar, so it has no
    // length.
    zRearDoorEnd = s.doors >= 4 ? zRearAxle + archRadius * 0.25 : zBPillar;
    roofTop = s.height - (s.roofRails ? 0.05 : 0.0) - (s.twoTone ? 0.007 : 0.0);
    shoulderInset = s.style == BodyStyle::Sports ? 0.13 : 0.1;
    // The second limit lets the rounding reach back no further than 0.4 arch radii ahead of the
    // front axle; the rear corner is limited likewise.
    cornerFrontRadius = std::min(0.55, s.frontOverhang - archRadius * 0.4);
    cornerRearRadius = std::min(0.45, (zRearAxle - zRear) - archRadius * 0.4);
}

// Each corner is a quarter ellipse in plan, and the narrower of the two wins. Tamo is 0.5475 wide
// at the nose (0.8675 less 0.32), about 0.825 at 0.275 m behind it and full from 0.55 m. Clamping
// the root keeps z just past an end valid, which ShellNormalAt needs.
double CarShape::HalfWidth(double z) const {
    double half = spec.width / 2;
    auto corner = [](double e, double radius, double inset, double full) {
        if (e >= radius) return full;
        double u = (radius - e) / radius;
        return full - inset + inset * std::sqrt(std::max(0.0, 1 - u * u));
    };
    double w = corner(zFront - z, cornerFrontRadius, spec.cornerFront, half);
    w = std::min(w, corner(z - zRear, cornerRearRadius, spec.cornerRear, half));
    return w;
}

double CarShape::BeltY(double z) const {
    double u = Clamp01((zCowl - z) / (zCowl - zRear));
    return spec.beltHeight + spec.beltRise * u;
}

double CarShape::EndRoundDrop(double z) const {
    double e = std::min(zFront - z, z - zRear);
    if (e >= kEndRound) return 0;
    double u = kEndRound - std::max(0.0, e);
    return kEndRound - std::sqrt(std::max(0.0, kEndRound * kEndRound - u * u));
}

// The bonnet leaves the belt line level and steepens towards the nose: halfway along, only about
// 22% of the fall is done (0.5 to the power 2.2). Both branches give BeltY at the cowl, so they
// join without a step.
double CarShape::ShellTop(double z) const {
    if (z >= zCowl) {
        double u = (z - zCowl) / (zFront - zCowl);
        double yc = BeltY(zCowl);
        return yc - (yc - spec.noseHeight) * std::pow(u, 2.2) - EndRoundDrop(z);
    }
    double y = BeltY(z);
    double tail = 0.18;
    // tailHeight is an amount taken off the belt line over the last 0.18 m, not a height above the
    // ground.
    if (z < zRear + tail) y -= spec.tailHeight * Smooth((zRear + tail - z) / tail);
    return y - EndRoundDrop(z);
}

double CarShape::ShellBottom(double z) const {
    double y = spec.clearance;
    double frontStart = zFrontAxle + archRadius * 0.7, rearStart = zRearAxle - archRadius * 0.7;
    if (z > frontStart) y += 0.1 * Smooth((z - frontStart) / (zFront - frontStart));
    if (z < rearStart) y += 0.09 * Smooth((rearStart - z) / (rearStart - zRear));
    return y;
}

// A circle round the wheel's centre, 0.045 larger than the wheel. For a 0.295 wheel it peaks at
// 0.635. The -1 loses every max() against ShellBottom, so callers need no special case.
double CarShape::ArchCurve(double z) const {
    for (double za : {zFrontAxle, zRearAxle}) {
        double dz = z - za;
        if (std::fabs(dz) <= archRadius)
            return spec.wheelRadius + std::sqrt(archRadius * archRadius - dz * dz);
    }
    return -1;
}

// Returns the same number of points at every z, so neighbouring sections match up. Away from the
// arches ya equals yb and the wheel well's inner wall shrinks to nothing; over a wheel it rises to
// the arch edge.
std::vector<Vec3> CarShape::ShellSection(double z, double archY) const {
    double w = HalfWidth(z), yb = ShellBottom(z), yt = ShellTop(z);
    double ya = std::max(yb, archY);
    double h = yt - yb;
    double wi = w - spec.tyreWidth - 0.07;
    double top = yt - 0.004;
    // Each height is held above the point before it and below the shell's top, and the top wins.
    // With yb 0.155 and yt 0.955 the flank is at 0.555, but an arch at 0.635 pushes it to 0.705.
    // ShellTAtY relies on this rising order.
    auto up = [&](double y, double floor) { return std::min(std::max(y, floor), top); };
    std::vector<Vec3> p(kShellPointCount);
    p[kFloorCentre] = {0, yb, z};
    p[kWellInnerBottom] = {wi, yb, z};
    p[kWellInnerTop] = {wi, std::min(ya, top), z};
    p[kSillEdge] = {w - 0.035, std::min(ya, top), z};
    p[kSillRound] = {w, up(ya + 0.045, ya), z};
    // Close over the arch's edge, so low cars keep room for the flank under the shoulder.
    p[kBumperLine] = {w, up(std::max(ya + 0.05, yb + 0.17), p[kSillRound].y), z};
    p[kFlank] = {w, up(yb + 0.5 * h, p[kBumperLine].y + 0.02), z};
    p[kUpperFlank] = {w - 0.012, up(yt - 0.17 * h, p[kFlank].y + 0.02), z};
    p[kShoulder] = {w - 0.045, up(yt - 0.03, p[kUpperFlank].y + 0.01), z};
    p[kBelt] = {w - shoulderInset, yt, z};
    p[kTopCentre] = {0, yt + 0.015, z};
    return p;
}

std::vector<Vec3> CarShape::ShellSectionAt(double z) const {
    return ShellSection(z, std::max(ShellBottom(z), ArchCurve(z)));
}

SectionCurve CarShape::ShellCurve(double z, double archY) const {
    SectionCurve c{ShellSection(z, archY), std::vector<bool>(kShellPointCount, false), {-1, 0, 0}};
    for (int p : {kWellInnerBottom, kWellInnerTop, kSillEdge, kSillRound}) c.corner[p] = true;
    return c;
}

// One entry for each gap between neighbouring profile points, so adding a ShellPoint needs another
// entry here.
const std::vector<int>& CarShape::ShellSteps() {
    static const std::vector<int> steps = {1, 1, 1, 1, 2, 4, 4, 7, 6, 6};
    return steps;
}

const std::vector<int>& CarShape::GlassSteps() {
    static const std::vector<int> steps = {1, 6, 8, 6};
    return steps;
}

Vec3 CarShape::ShellPointAt(double z, double t) const {
    return ShellCurve(z, std::max(ShellBottom(z), ArchCurve(z))).At(t);
}

// Crossing the upward step with the forward one, in that order, makes the normal point outwards on
// the x >= 0 half.
Vec3 CarShape::ShellNormalAt(double z, double t) const {
    const double e = 0.004, et = 0.02;
    Vec3 dz = ShellPointAt(z + e, t) - ShellPointAt(z - e, t);
    Vec3 dt = ShellPointAt(z, t + et) - ShellPointAt(z, t - et);
    return Normalize(Cross(dt, dz), {1, 0, 0});
}

// Walks up from the sill and interpolates within the first segment whose top reaches y. Between a
// flank at 0.555 and an upper flank at 0.819, y = 0.687 gives 6.5. Heights below the sill give
// kSillRound, those above the belt kBelt; the span test covers points squeezed together under the
// top.
double CarShape::ShellTAtY(double z, double y) const {
    auto p = ShellSectionAt(z);
    for (int i = kSillRound; i < kBelt; ++i) {
        if (y <= p[i + 1].y) {
            double span = p[i + 1].y - p[i].y;
            return i + (span > 1e-9 ? Clamp01((y - p[i].y) / span) : 0.0);
        }
    }
    return kBelt;
}

double CarShape::SectionXAtY(double z, double y) const {
    double t = ShellTAtY(z, y);
    return ShellPointAt(z, t).x;
}

// Two parabolas meet level at the peak, 30% back from the roof's front edge. The front one falls
// 0.015, the rear one roofDrop. The 0.01 floors prevent division by zero on a very short roof.
double CarShape::RoofY(double z) const {
    double zPeak = zRoofFront - 0.3 * (zRoofFront - zRoofRear);
    if (z >= zPeak) {
        double u = (z - zPeak) / std::max(0.01, zRoofFront - zPeak);
        return roofTop - 0.015 * u * u;
    }
    double u = (zPeak - z) / std::max(0.01, zPeak - zRoofRear);
    return roofTop - spec.roofDrop * u * u;
}

double CarShape::GlassTop(double z) const {
    // Bulges above the straight line but keeps both ends: with k = 0.3 the halfway point is at
    // 0.575 of the rise instead of 0.5.
    auto bow = [](double y0, double y1, double u, double k) {
        return y0 + (y1 - y0) * (u * (1 + k) - k * u * u);
    };
    if (z >= zRoofFront) {
        double u = Clamp01((zCowl - z) / (zCowl - zRoofFront));
        return bow(ShellTop(zCowl), RoofY(zRoofFront), u, 0.3);
    }
    if (z <= zRoofRear) {
        double u = Clamp01((z - zRearGlassBase) / (zRoofRear - zRearGlassBase));
        return bow(ShellTop(zRearGlassBase), RoofY(zRoofRear), u, 0.45);
    }
    return RoofY(z);
}

std::vector<Vec3> CarShape::GlassSection(double z) const {
    double wb = HalfWidth(z) - shoulderInset;
    double yg = ShellTop(z) - 0.002;
    double yTop = std::max(GlassTop(z), yg);
    double h = yTop - yg;
    // Heights grow with the glass's height and level off smoothly (no kink where the glasshouse
    // rises out of the shell at the windscreen's and rear window's base).
    auto level = [](double cap, double x) { return cap * x / (x + cap); };
    // level() starts at zero and never reaches its cap, so glass 0.5 m high gets a seal strip of
    // about 0.024 and glass of no height gets none.
    double ySeal = yg + level(0.03, 0.25 * h);
    double yRail = std::max(ySeal, yTop - level(0.05, 0.35 * h));
    // The side glass leans in less amidships than at its ends, so it curves along the car as well
    // as across it.
    double along = Clamp01((z - zRearGlassBase) / (zCowl - zRearGlassBase));
    double lean = spec.tumblehome * (1 - 0.3 * std::sin(M_PI * along));
    double xRail = wb - lean * (yRail - yg);
    // The 0.6 share keeps the roof edge from crossing the centre line where the rail lies close to
    // it.
    double railWidth = std::min(0.065, 0.6 * xRail);
    std::vector<Vec3> p(kGhPointCount);
    p[kGhBase] = {wb, yg, z};
    p[kGhSeal] = {wb - 0.004, ySeal, z};
    p[kGhRail] = {xRail, yRail, z};
    p[kGhRoofEdge] = {xRail - railWidth, std::max(yRail, yTop - level(0.012, 0.25 * h)), z};
    p[kGhTop] = {0, yTop, z};
    return p;
}

SectionCurve CarShape::GlassCurve(double z) const {
    SectionCurve c{GlassSection(z), std::vector<bool>(kGhPointCount, false), {-1, 0, 0}, true};
    c.corner[kGhSeal] = true;
    return c;
}

// The windscreen pillar and B-pillar are tested first, so they are black in every style; the style
// decides only what lies elsewhere.
SideZone CarShape::SideZoneAt(double z) const {
    if (z > zCowl - 0.3 * (zCowl - zRoofFront)) return SideZone::BlackPillar;
    if (z < zBPillar + 0.015 && z > zBPillar - 0.075) return SideZone::BlackPillar;
    switch (spec.style) {
        case BodyStyle::Suv:
        case BodyStyle::Mpv:
            // Black pillars behind the rear doors and, beside the upright tailgate, a black rear
            // pillar (a floating roof): there the pillar twists from the side into the tailgate.
            if (z < zRearAxle + 0.12 && z > zRearAxle + 0.04) return SideZone::BlackPillar;
            return z < zRearGlassBase + 0.24 ? SideZone::BlackPillar : SideZone::Glass;
        case BodyStyle::Sedan:
            return z < zRoofRear - 0.1 ? SideZone::PaintedPillar : SideZone::Glass;
        case BodyStyle::Hatchback:
            return z < zRearAxle + 0.02 ? SideZone::PaintedPillar : SideZone::Glass;
        case BodyStyle::Sports:
            return z < zRearAxle + 0.2 ? SideZone::PaintedPillar : SideZone::Glass;
    }
    return SideZone::Glass;
}

}  // namespace ardeno::cargen
