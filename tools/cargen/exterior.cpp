// Exterior builder: lofts the shell and glasshouse from CarShape sections, lays lights, grille
// and door lines onto the surfaces, adds wheels, mirrors and style details, then mirrors the
// +X half to complete the car.
#include "exterior.h"

#include <algorithm>
#include <cstdio>

#include "car_shape.h"
#include "loft.h"
#include "panels.h"
#include "wheels.h"

namespace ardeno::cargen {

namespace {

// The values index HalfCar::mesh and are also what the loft route callbacks return as plain ints,
// so the order here is the order of Targets(). New slots go before kSlotCount, which sizes the
// array, and need a part in BuildExterior to reach the model.
enum Slot { kBody, kTrim, kChrome, kGlass, kTyre, kLightFront, kLightRear, kRoofPanel, kSlotCount };

// Spacing of stations and pieces per level of detail. The light level halves the stations along
// the car, keeps most of the arch's (the flanks over the arches turn fast along the car) and
// takes fewer wheel segments; its section pieces follow the outline's turn (PiecesByTurn), so
// they gather at the shoulder, the glass and the roof's edge and leave the flat bonnet and roof
// in few pieces.
struct Resolution {
    double station;       // spacing of the shell's stations along the car, metres
    double glassStation;  // and of the glasshouse's
    double climbStep;     // height the rear window may climb between two stations
    int cornerStations;   // round each plan-view corner
    int endStations;      // round the edge where the bonnet and tail turn into the end faces
    int archStations;     // round each wheel arch
    int wheelSegments;    // round each wheel
    // Largest turn of a section's outline within one piece, degrees; 0 keeps the designed pieces.
    double pieceTurn;

    static Resolution For(Detail detail) {
        if (detail == Detail::Light) return {0.2, 0.14, 0.1, 8, 4, 22, 16, 20};
        return {0.1, 0.07, 0.05, 16, 8, 30, 40, 0};
    }
};

// Pieces per section segment: for every segment the fewest (at most the designed number) whose
// chords stay within half of `maxTurn` degrees of the outline's direction at both ends of each
// piece at every station, so neighbouring faces across the section turn by at most `maxTurn`
// where the outline is smooth.
std::vector<int> PiecesByTurn(const std::vector<SectionCurve>& curves, const std::vector<int>& most,
                              double maxTurn) {
    if (maxTurn <= 0) return most;
    const double limit = std::cos(maxTurn / 2 * M_PI / 180), e = 1e-4;
    auto angleOk = [&](Vec3 u, Vec3 v) {
        return Length(u) < 1e-9 || Length(v) < 1e-9 || Dot(Normalize(u), Normalize(v)) >= limit;
    };
    auto fits = [&](const SectionCurve& c, int i, int n) {
        for (int k = 0; k < n; ++k) {
            double t0 = i + double(k) / n, t1 = i + double(k + 1) / n;
            Vec3 a = c.At(t0), b = c.At(t1);
            if (!angleOk(b - a, c.At(t0 + e) - a) || !angleOk(b - a, b - c.At(t1 - e))) return false;
        }
        return true;
    };
    std::vector<int> pieces(most.size(), 1);
    for (size_t i = 0; i < most.size(); ++i)
        for (const SectionCurve& c : curves)
            while (i + 1 < c.points.size() && pieces[i] < most[i] && !fits(c, int(i), pieces[i])) ++pieces[i];
    return pieces;
}

struct HalfCar {
    Resolution res;
    Mesh mesh[kSlotCount];
    // Pointers are listed in Slot order so that a routed slot number selects the right mesh. They
    // point into this object, so they must not outlive it.
    std::vector<Mesh*> Targets() {
        std::vector<Mesh*> t;
        for (Mesh& m : mesh) t.push_back(&m);
        return t;
    }
};

// One cross-section of the shell: its position along the car, the height of its lower edge there,
// and whether the loft row is a crease.
struct Station {
    double z;
    double archY;
    bool crease;
    double order = z;  // sort key: separates the two stations sharing an arch edge's z
};

// Sorted z samples every `step` plus the `extra` ones; a regular sample too close to an extra one
// gives way to it, so stations that mark a crease or a zone boundary always stay.
std::vector<double> Samples(double z0, double z1, double step, std::vector<double> extra) {
    const double gap = 0.0015;
    std::vector<double> zs = {z0, z1};
    for (double e : extra)
        if (e > z0 + gap && e < z1 - gap) zs.push_back(e);
    std::sort(zs.begin(), zs.end());
    std::vector<double> fixed = zs;
    for (double z = z0 + step; z < z1 - gap; z += step) {
        auto it = std::lower_bound(fixed.begin(), fixed.end(), z);
        bool clear = (it == fixed.end() || *it - z > gap) && (it == fixed.begin() || z - *(it - 1) > gap);
        if (clear) zs.push_back(z);
    }
    std::sort(zs.begin(), zs.end());
    zs.erase(std::unique(zs.begin(), zs.end(), [&](double a, double b) { return b - a <= 1e-9; }), zs.end());
    return zs;
}

std::vector<Station> ShellStations(const CarShape& s, const Resolution& res) {
    std::vector<double> extra = {s.zCowl, s.zRearGlassBase};
    // The plan view's rounded corners turn the side into the end face: stations evenly spaced in
    // the corner's angle, so each strip turns alike.
    for (int k = 1; k < res.cornerStations; ++k) {
        double c = 1 - std::cos(M_PI / 2 * k / res.cornerStations);
        extra.push_back(s.zFront - s.cornerFrontRadius * c);
        extra.push_back(s.zRear + s.cornerRearRadius * c);
    }
    for (int k = 1; k < res.endStations; ++k) {
        double e = CarShape::kEndRound * (1 - std::cos(M_PI / 2 * k / res.endStations));
        extra.push_back(s.zFront - e);
        extra.push_back(s.zRear + e);
    }
    if (s.spec.archCladding)
        for (double za : {s.zFrontAxle, s.zRearAxle}) {
            extra.push_back(za - s.archRadius - 0.07);
            extra.push_back(za + s.archRadius + 0.07);
        }
    std::vector<double> zs = Samples(s.zRear, s.zFront, res.station, extra);
    std::vector<Station> st;
    auto nearArch = [&](double z) {
        for (double za : {s.zFrontAxle, s.zRearAxle})
            if (std::fabs(z - za) < s.archRadius + 0.015) return true;
        return false;
    };
    for (double z : zs)
        if (!nearArch(z)) st.push_back({z, s.ShellBottom(z), false, z});
    for (double za : {s.zFrontAxle, s.zRearAxle}) {
        double zLo = za - s.archRadius, zHi = za + s.archRadius;
        st.push_back({zLo, s.ShellBottom(zLo), true, zLo});
        st.push_back({zLo, s.spec.wheelRadius, true, zLo + 1e-6});
        const int n = res.archStations;
        for (int k = n - 1; k >= 1; --k) {
            double z = za + s.archRadius * std::cos(M_PI * k / n);
            st.push_back({z, s.ArchCurve(z), false, z});
        }
        st.push_back({zHi, s.spec.wheelRadius, true, zHi - 1e-6});
        st.push_back({zHi, s.ShellBottom(zHi), true, zHi});
    }
    std::sort(st.begin(), st.end(), [](const Station& a, const Station& b) { return a.order < b.order; });
    return st;
}

// True within the arch radius plus margin of either axle, measured along z only; height plays no
// part.
bool InArch(const CarShape& s, double z, double margin) {
    for (double za : {s.zFrontAxle, s.zRearAxle})
        if (std::fabs(z - za) < s.archRadius + margin) return true;
    return false;
}

// The grille's opening in the front face, by grille style.
Opening GrilleOpening(const CarShape& s) {
    double zf = s.zFront, top = s.ShellTop(zf), bottom = s.ShellBottom(zf), half = s.HalfWidth(zf);
    switch (s.spec.grille) {
        case 0:  // slim slot between the headlights
            return {top - 0.125, top - 0.05, 0.42 * half, 0.46 * half};
        case 1:  // trapezoid
            return {bottom + 0.2, top - 0.05, 0.3 * half, 0.4 * half};
        case 2:  // tall premium grille
            return {bottom + 0.16, top - 0.04, 0.4 * half, 0.42 * half};
        default:  // sports: wide lower intake
            return {bottom + 0.03, bottom + 0.21, 0.7 * half, 0.62 * half};
    }
}

// The number plate's recess in the rear face.
Opening PlateOpening(const CarShape& s) {
    double bottom = s.ShellBottom(s.zRear);
    return {bottom + 0.26, bottom + 0.38, 0.26, 0.26};
}

void BuildShell(const CarShape& s, HalfCar& car) {
    std::vector<Station> st = ShellStations(s, car.res);
    std::vector<SectionCurve> curves;
    for (const Station& station : st) curves.push_back(s.ShellCurve(station.z, station.archY));
    const std::vector<int> steps = PiecesByTurn(curves, CarShape::ShellSteps(), car.res.pieceTurn);
    LoftGrid grid;
    std::vector<int> segmentOf, firstOf;
    for (size_t i = 0; i < st.size(); ++i) {
        const Station& station = st[i];
        grid.rows.push_back(curves[i].Dense(steps, &segmentOf, &firstOf));
        grid.creaseRow.push_back(station.crease);
    }
    grid.creasePoint.assign(grid.rows[0].size(), false);
    for (int p : {kWellInnerBottom, kWellInnerTop, kSillEdge, kSillRound})
        grid.creasePoint[firstOf[p]] = true;
    auto route = [&](int si, int dense) {
        int p = segmentOf[dense];
        // The upright faces at an arch's ends line the wheel opening.
        if (st[si].z == st[si + 1].z) return int(kTrim);
        double zMid = (st[si].z + st[si + 1].z) / 2;
        // Bumpers and sides are painted down to the sill's edge; only crossovers wear black
        // cladding along the lower band and round the arches.
        if (p < kSillRound) return int(kTrim);
        if (s.spec.archCladding && p < kBumperLine && zMid > s.zRearAxle - s.archRadius &&
            zMid < s.zFrontAxle + s.archRadius)
            return int(kTrim);
        if (p == kBumperLine && s.spec.archCladding && InArch(s, zMid, 0.07)) return int(kTrim);
        return int(kBody);
    };
    EmitLoft(grid, route, car.Targets());

    // End faces: horizontal bands from the centre line out to the section outline, a black lip
    // under the bumper, open where the grille and the number plate are set in.
    Opening grille = GrilleOpening(s), plate = PlateOpening(s);
    auto meshOf = [&](size_t i) -> Mesh& { return car.mesh[segmentOf[i] < kSillRound ? kTrim : kBody]; };
    AddEndFace(grid.rows.back(), firstOf[kSillEdge], meshOf, &grille, {0, 0, 1});
    AddEndFace(grid.rows.front(), firstOf[kSillEdge], meshOf, &plate, {0, 0, -1});
}

// Surface patch on the shell between z0..z1, profile index t from lo(u) to hi(u) (u = 0 at z0),
// lifted by `lift` along the surface normal and, for a lens, domed by up to `dome` more in the
// middle (shaded by the domed surface).
void ShellPatch(const CarShape& s, Mesh& m, double z0, double z1, const std::function<double(double)>& lo,
                const std::function<double(double)>& hi, int nz, int nt, double lift, double dome = 0) {
    auto at = [&](double u, double v) {
        double z = Lerp(z0, z1, u), t = Lerp(lo(u), hi(u), v);
        return s.ShellPointAt(z, t) +
               s.ShellNormalAt(z, t) * (lift + dome * std::sin(M_PI * u) * std::sin(M_PI * v));
    };
    std::vector<std::vector<uint32_t>> ids(nz + 1, std::vector<uint32_t>(nt + 1));
    for (int i = 0; i <= nz; ++i) {
        double u = double(i) / nz, z = Lerp(z0, z1, u);
        for (int j = 0; j <= nt; ++j) {
            double v = double(j) / nt, t = Lerp(lo(u), hi(u), v);
            Vec3 n = s.ShellNormalAt(z, t);
            if (dome > 0) {
                const double e = 1e-3;
                Vec3 d = Normalize(Cross(at(u, v + e) - at(u, v - e), at(u + e, v) - at(u - e, v)), n);
                n = Dot(d, n) < 0 ? d * -1.0 : d;
            }
            ids[i][j] = m.AddVertex(at(u, v), n);
        }
    }
    // Walking z downwards mirrors the parameter grid; keep the faces outward either way.
    bool flip = z1 < z0;
    for (int i = 0; i < nz; ++i)
        for (int j = 0; j < nt; ++j) {
            uint32_t a = ids[i][j], b = ids[i][j + 1], c = ids[i + 1][j], d = ids[i + 1][j + 1];
            if (flip) {
                m.AddTriangle(a, c, b);
                m.AddTriangle(c, d, b);
            } else {
                m.AddTriangle(a, b, c);
                m.AddTriangle(c, b, d);
            }
        }
}

// Flat convex polygon (x, y outline, counter-clockwise seen from +z) on an end face at z.
void EndFacePolygon(Mesh& m, const std::vector<std::pair<double, double>>& xy, double z, bool facingFront) {
    std::vector<Vec3> p;
    for (auto [x, y] : xy) p.push_back({x, y, z});
    // Callers give rear outlines in the same order as front ones, and the reversal here turns the
    // face backwards.
    if (!facingFront) std::reverse(p.begin(), p.end());
    // Fans out from the first point, which is why the outline must be convex. Four points give two
    // triangles, and fewer than three give none.
    for (size_t i = 1; i + 1 < p.size(); ++i) m.AddFlatTriangle(p[0], p[i], p[i + 1]);
}

// Glass height below which the painted pillars give way to the black seal at their foot.
constexpr double kPillarFoot = 0.12;

void BuildGlasshouse(const CarShape& s, HalfCar& car) {
    double ws = s.zCowl - s.zRoofFront;
    std::vector<double> extra = {
        s.zRoofFront,       s.zRoofRear,        s.zCowl - 0.3 * ws, s.zBPillar + 0.015,
        s.zBPillar - 0.075, s.zRearAxle + 0.12, s.zRearAxle + 0.04, s.zRearGlassBase + 0.24,
        s.zRoofRear - 0.1,  s.zRearAxle + 0.02, s.zRearAxle + 0.2};
    // The rear window climbs steeply: there the stations are spaced by the height they climb.
    for (double z = s.zRearGlassBase; z < s.zRoofRear;) {
        double rise = std::fabs(s.GlassTop(z + 0.01) - s.GlassTop(z)) / 0.01;
        z += std::clamp(car.res.climbStep / std::max(1.0, rise), 0.16 * car.res.climbStep, car.res.climbStep);
        extra.push_back(z);
    }
    std::vector<double> zs = Samples(s.zRearGlassBase, s.zCowl, car.res.glassStation, extra);
    std::vector<SectionCurve> curves;
    for (double z : zs) curves.push_back(s.GlassCurve(z));
    const std::vector<int> steps = PiecesByTurn(curves, CarShape::GlassSteps(), car.res.pieceTurn);
    LoftGrid grid;
    std::vector<int> segmentOf, firstOf;
    for (size_t i = 0; i < zs.size(); ++i) {
        double z = zs[i];
        grid.rows.push_back(curves[i].Dense(steps, &segmentOf, &firstOf));
        grid.creaseRow.push_back(std::fabs(z - s.zRoofFront) < 1e-6 || std::fabs(z - s.zRoofRear) < 1e-6);
    }
    grid.creasePoint.assign(grid.rows[0].size(), false);
    grid.creasePoint[firstOf[kGhSeal]] = true;
    auto route = [&](int si, int dense) {
        int p = segmentOf[dense];
        // Where the glasshouse rises out of the shell at either end, a black seal; it runs up the
        // foot of the pillars while the glass is still low (the section twists there).
        if (si == 0 || si + 2 == int(zs.size())) return int(kTrim);
        auto mid = s.GlassSection((zs[si] + zs[si + 1]) / 2);
        bool foot = mid[kGhTop].y - mid[kGhBase].y < kPillarFoot;
        double zMid = (zs[si] + zs[si + 1]) / 2;
        switch (p) {
            case kGhBase:
                return int(kTrim);
            case kGhSeal:
                switch (s.SideZoneAt(zMid)) {
                    case SideZone::Glass:
                        return int(kGlass);
                    case SideZone::BlackPillar:
                        return int(kTrim);
                    case SideZone::PaintedPillar:
                        return foot ? int(kTrim) : int(kBody);
                }
                return int(kGlass);
            case kGhRail:
                return foot ? int(kTrim) : int(kBody);
            default:
                return s.InRoofPanel(zMid) ? int(kBody) : int(kGlass);
        }
    };
    EmitLoft(grid, route, car.Targets());

    // Dark inner lining so the glass shows a cabin rather than the inside of the shell.
    LoftGrid lining;
    for (double z : zs) {
        auto sec = s.GlassSection(z);
        std::vector<Vec3> row;
        double yFloor = sec[kGhBase].y + 0.022;
        row.push_back({0, yFloor, z});
        row.push_back({sec[kGhBase].x - 0.02, yFloor, z});
        for (int p = kGhSeal; p <= kGhTop; ++p) {
            Vec3 q = sec[p];
            double inset = std::min(0.025, 0.3 * (q.y - sec[kGhBase].y));
            row.push_back({std::max(0.0, q.x - 0.02 - inset), q.y - inset, z});
        }
        row.back().x = 0;
        lining.rows.push_back(row);
    }
    EmitLoft(
        lining, [](int, int) { return int(kTrim); }, car.Targets(), true);
    // Seat-back silhouettes behind the glass: front seats and the rear bench.
    double seatX = 0.5 * (s.HalfWidth(s.zBPillar) - s.shoulderInset);
    for (double zSeat : {s.zBPillar - 0.05, s.zRearAxle + 0.3}) {
        double yb = s.ShellTop(zSeat);
        // As tall as the glass above allows (a sloping rear window comes down over the bench).
        double top = std::min(s.GlassTop(zSeat - 0.1), s.GlassTop(zSeat + 0.1)) - 0.08;
        double half = std::clamp((top - (yb - 0.06)) / 2, 0.05, 0.2);
        AddOrientedBox(car.mesh[kTrim], {seatX, yb - 0.06 + half, zSeat}, {0.2, 0, 0}, {0, half, -0.2 * half},
                       {0, 0.02, 0.06});
    }

    if (s.spec.twoTone) {
        LoftGrid roof;
        for (double z : zs) {
            if (z < s.zRoofRear + 0.01 || z > s.zRoofFront - 0.01) continue;
            std::vector<int> first;
            auto sec = s.GlassCurve(z).Dense(steps, nullptr, &first);
            std::vector<Vec3> row;
            for (size_t p = first[kGhRail]; p < sec.size(); ++p)
                row.push_back(sec[p] + Vec3{0.002, 0.006, 0});
            row.back().x = 0;
            roof.rows.push_back(row);
        }
        EmitLoft(
            roof, [](int, int) { return int(kRoofPanel); }, car.Targets());
    }
}

// A lamp on the end face at z: a dark bezel just proud of the face and a domed lens in it.
void EndFaceLamp(Mesh& bezel, Mesh& lens, Vec3 p00, Vec3 p10, Vec3 p11, Vec3 p01, double z, bool front) {
    Vec3 out{0, 0, front ? 1.0 : -1.0};
    auto on = [&](Vec3 p, double lift) { return Vec3{p.x, p.y, z} + out * lift; };
    Vec3 centre = (p00 + p10 + p11 + p01) * 0.25;
    auto grow = [&](Vec3 p) { return p + Normalize(p - centre) * 0.008; };
    AddFacingQuad(bezel, on(grow(p00), 0.0015), on(grow(p10), 0.0015), on(grow(p11), 0.0015),
                  on(grow(p01), 0.0015), out);
    AddLens(lens, on(p00, 0.003), on(p10, 0.003), on(p11, 0.003), on(p01, 0.003), out, 0.012, 6, 3);
}

void BuildLights(const CarShape& s, HalfCar& car) {
    const CarSpec& c = s.spec;
    Mesh& bezel = car.mesh[kTrim];
    // Headlights wrap from the front face around the corner: a domed lens in a dark bezel.
    double band = c.style == BodyStyle::Sports ? 0.085 : (c.style == BodyStyle::Suv ? 0.13 : 0.11);
    double wrap = c.style == BodyStyle::Mpv ? 0.36 : 0.3;
    auto headLo = [&](double z, double u) { return s.ShellTop(z) - 0.025 - band * (1 - 0.45 * u); };
    auto headHi = [&](double z) { return s.ShellTop(z) - 0.022; };
    double zf = s.zFront;
    auto headZ = [&](double u) { return Lerp(zf, zf - wrap, u); };
    auto headT = [&](double u, double dy) {
        return std::pair{s.ShellTAtY(headZ(u), headLo(headZ(u), u) - dy),
                         s.ShellTAtY(headZ(u), headHi(headZ(u)) + dy)};
    };
    ShellPatch(
        s, bezel, zf, zf - wrap - 0.008, [&](double u) { return headT(u, 0.008).first; },
        [&](double u) { return headT(u, 0.008).second; }, 5, 3, 0.0015);
    ShellPatch(
        s, car.mesh[kLightFront], zf, zf - wrap, [&](double u) { return headT(u, 0).first; },
        [&](double u) { return headT(u, 0).second; }, 8, 4, 0.003, 0.006);
    double yLo = headLo(zf, 0), yHi = headHi(zf);
    double xOutLo = s.SectionXAtY(zf, yLo) - 0.002, xOutHi = s.SectionXAtY(zf, yHi) - 0.002;
    double xIn = 0.5 * s.HalfWidth(zf);
    EndFaceLamp(bezel, car.mesh[kLightFront], {xIn, yLo + 0.02, 0}, {xOutLo, yLo, 0}, {xOutHi, yHi, 0},
                {xIn + 0.04, yHi, 0}, zf, true);

    // Tail lights: across the rear corners, just under the waist (or the boot lid).
    double zr = s.zRear, tailWrap = 0.2;
    double tailBand = c.style == BodyStyle::Suv || c.style == BodyStyle::Mpv ? 0.16 : 0.12;
    auto tailLo = [&](double z) { return s.ShellTop(z) - 0.03 - tailBand; };
    auto tailHi = [&](double z) { return s.ShellTop(z) - 0.03; };
    auto tailT = [&](double u, double dy) {
        double z = zr + tailWrap * u;
        return std::pair{s.ShellTAtY(z, tailLo(z) + 0.05 * u - dy), s.ShellTAtY(z, tailHi(z) + dy)};
    };
    ShellPatch(
        s, bezel, zr, zr + tailWrap + 0.008, [&](double u) { return tailT(u, 0.008).first; },
        [&](double u) { return tailT(u, 0.008).second; }, 4, 3, 0.0015);
    ShellPatch(
        s, car.mesh[kLightRear], zr, zr + tailWrap, [&](double u) { return tailT(u, 0).first; },
        [&](double u) { return tailT(u, 0).second; }, 6, 4, 0.003, 0.006);
    double tLo = tailLo(zr), tHi = tailHi(zr);
    double xTailIn =
        c.style == BodyStyle::Sports || c.style == BodyStyle::Sedan ? 0.08 : 0.45 * s.HalfWidth(zr);
    EndFaceLamp(bezel, car.mesh[kLightRear], {xTailIn, tLo + 0.05, 0},
                {s.SectionXAtY(zr, tLo) - 0.002, tLo, 0}, {s.SectionXAtY(zr, tHi) - 0.002, tHi, 0},
                {xTailIn, tHi, 0}, zr, false);
    if (c.style == BodyStyle::Sports || c.style == BodyStyle::Sedan)
        EndFaceLamp(bezel, car.mesh[kLightRear], {0, tHi - 0.03, 0}, {xTailIn, tHi - 0.03, 0},
                    {xTailIn, tHi, 0}, {0, tHi, 0}, zr, false);
}

void BuildFrontDetails(const CarShape& s, HalfCar& car) {
    const CarSpec& c = s.spec;
    double zf = s.zFront, top = s.ShellTop(zf), bottom = s.ShellBottom(zf);
    double half = s.HalfWidth(zf);
    Mesh& trim = car.mesh[kTrim];
    Mesh& chrome = car.mesh[kChrome];
    // The grille is set into the front face: a dark recess with bars across it behind the face.
    Opening g = GrilleOpening(s);
    AddRecess(trim, trim, g, zf, 0.05, {0, 0, 1});
    double zBars = zf - 0.02, zc = zf + 0.003;
    switch (c.grille) {
        case 0:  // slim slot between the headlights, one bar across
            EndFacePolygon(
                chrome,
                {{0, top - 0.095}, {0.43 * half, top - 0.09}, {0.44 * half, top - 0.08}, {0, top - 0.085}},
                zBars, true);
            break;
        case 1:  // trapezoid under a chrome brow
            for (int i = 1; i < 4; ++i) {
                double y = Lerp(g.y0, g.y1, i / 4.0), x = g.HalfWidthAt(y) - 0.004;
                EndFacePolygon(chrome, {{0, y}, {x, y}, {x, y + 0.01}, {0, y + 0.01}}, zBars, true);
            }
            EndFacePolygon(
                chrome,
                {{0, top - 0.065}, {0.39 * half, top - 0.065}, {0.4 * half, top - 0.05}, {0, top - 0.05}}, zc,
                true);
            break;
        case 2:  // tall premium grille with chrome bars and a chrome surround
            for (int i = 0; i < 4; ++i) {
                double y = Lerp(bottom + 0.2, top - 0.07, i / 3.0);
                EndFacePolygon(chrome, {{0, y}, {0.41 * half, y}, {0.41 * half, y + 0.014}, {0, y + 0.014}},
                               zBars, true);
            }
            EndFacePolygon(chrome,
                           {{0.4 * half, bottom + 0.16},
                            {0.43 * half, bottom + 0.16},
                            {0.45 * half, top - 0.04},
                            {0.42 * half, top - 0.04}},
                           zc, true);
            break;
        default:  // sports: the wide lower intake with a chrome lip, and a thin upper slot
            EndFacePolygon(
                trim,
                {{0, top - 0.09}, {0.36 * half, top - 0.08}, {0.38 * half, top - 0.05}, {0, top - 0.05}}, zc,
                true);
            EndFacePolygon(chrome,
                           {{0, bottom + 0.03},
                            {0.7 * half, bottom + 0.03},
                            {0.69 * half, bottom + 0.045},
                            {0, bottom + 0.045}},
                           zc, true);
            break;
    }
    // Badge.
    double by = c.grille == 1 || c.grille == 2 ? top - 0.12 : top - 0.08;
    std::vector<std::pair<double, double>> badge;
    for (int i = 0; i <= 4; ++i) {
        double a = -M_PI / 2 + M_PI * i / 4;
        badge.push_back({0.035 * std::cos(a), by + 0.03 * std::sin(a)});
    }
    // On the bars of a grille it sits in, else just proud of the face.
    EndFacePolygon(chrome, badge, c.grille == 1 || c.grille == 2 ? zf - 0.014 : zf + 0.006, true);
}

void BuildRearDetails(const CarShape& s, HalfCar& car) {
    const CarSpec& c = s.spec;
    double zr = s.zRear, bottom = s.ShellBottom(zr), top = s.ShellTop(zr);
    // Number plate recess, badge and the tailgate's or boot lid's shut lines.
    AddRecess(car.mesh[kTrim], car.mesh[kTrim], PlateOpening(s), zr, 0.015, {0, 0, -1});
    std::vector<std::pair<double, double>> badge;
    for (int i = 0; i <= 4; ++i) {
        double a = -M_PI / 2 + M_PI * i / 4;
        badge.push_back({0.03 * std::cos(a), top - 0.09 + 0.026 * std::sin(a)});
    }
    EndFacePolygon(car.mesh[kChrome], badge, zr - 0.006, false);
    // Shut lines: across under the tail lights, and up beside them where a tailgate opens.
    double yShut =
        top - 0.03 - (c.style == BodyStyle::Suv || c.style == BodyStyle::Mpv ? 0.16 : 0.12) - 0.025;
    double xShut =
        c.style == BodyStyle::Sports || c.style == BodyStyle::Sedan ? 0.0 : 0.45 * s.HalfWidth(zr) - 0.012;
    double xEnd = xShut > 0 ? xShut : 0.6 * s.HalfWidth(zr);
    EndFacePolygon(car.mesh[kTrim],
                   {{0, yShut - 0.003}, {xEnd, yShut - 0.003}, {xEnd, yShut + 0.003}, {0, yShut + 0.003}},
                   zr - 0.0015, false);
    if (xShut > 0)
        EndFacePolygon(car.mesh[kTrim],
                       {{xShut - 0.003, yShut},
                        {xShut + 0.003, yShut},
                        {xShut + 0.003, top - 0.01},
                        {xShut - 0.003, top - 0.01}},
                       zr - 0.0015, false);
    if (c.twinExhaust) {
        double x = 0.45 * s.HalfWidth(zr);
        AddLathe(car.mesh[kChrome], {x, bottom + 0.06, zr + 0.12}, {0, 0, -1},
                 {{0.04, -0.02}, {0.04, 0.16}, {0.03, 0.16}, {0.03, 0.1}}, 12);
        AddLathe(car.mesh[kTrim], {x, bottom + 0.06, zr + 0.12}, {0, 0, -1}, {{0.03, 0.1}, {0.0, 0.1}}, 12);
    }
}

void BuildSideDetails(const CarShape& s, HalfCar& car) {
    const CarSpec& c = s.spec;
    // Door cut lines from the sill to the waist.
    std::vector<double> lines = {s.zDoorFront, s.zBPillar - 0.03};
    if (c.doors >= 4) lines.push_back(s.zRearDoorEnd);
    for (double zl : lines)
        ShellPatch(
            s, car.mesh[kTrim], zl - 0.003, zl + 0.003, [](double) { return double(kBumperLine) + 0.3; },
            [](double) { return double(kShoulder) + 0.2; }, 1, 5, 0.0015);
    // Bonnet shut lines: along each side just inside the shoulder, and across in front of the
    // windscreen's base where the bonnet meets the scuttle.
    double tBonnet = double(kShoulder) + 0.5, zBonnetFront = s.zFront - 0.12;
    ShellPatch(
        s, car.mesh[kTrim], s.zCowl + 0.04, zBonnetFront, [&](double) { return tBonnet - 0.06; },
        [&](double) { return tBonnet + 0.06; }, 12, 1, 0.0015);
    ShellPatch(
        s, car.mesh[kTrim], s.zCowl + 0.037, s.zCowl + 0.043, [&](double) { return tBonnet; },
        [](double) { return double(kTopCentre); }, 1, 8, 0.0015);
    // Door handles, body coloured, just ahead of each door's rear edge.
    std::vector<double> handles = {s.zBPillar + 0.08};
    if (c.doors >= 4) handles.push_back(s.zRearDoorEnd + 0.08);
    for (double zh : handles) {
        double t = double(kUpperFlank) + 0.3;
        Vec3 p = s.ShellPointAt(zh + 0.07, t), n = s.ShellNormalAt(zh + 0.07, t);
        AddOrientedBox(car.mesh[kBody], p + n * 0.008, n * 0.01, Vec3{0, 0.014, 0}, Vec3{0, 0, 0.07});
    }
    // Mirrors on the front door, just behind the windscreen base.
    double zm = s.zCowl - 0.28 * (s.zCowl - s.zRoofFront) - 0.06;
    double yb = s.ShellTop(zm), wb = s.HalfWidth(zm) - s.shoulderInset;
    AddBox(car.mesh[kTrim], {wb - 0.02, yb, zm - 0.04}, {wb + 0.06, yb + 0.06, zm + 0.05});
    Vec3 centre{wb + 0.11, yb + 0.09, zm};
    AddOrientedBox(car.mesh[kBody], centre, {0.07, 0, 0.012}, {0, 0.05, 0}, {-0.01, 0, 0.05});
    car.mesh[kGlass].AddFlatQuad(centre + Vec3{-0.055, -0.04, -0.055}, centre + Vec3{-0.055, 0.04, -0.055},
                                 centre + Vec3{0.058, 0.04, -0.059}, centre + Vec3{0.058, -0.04, -0.059});
    // Side repeater-free sill highlight for the sporty cars.
    if (c.style == BodyStyle::Sports)
        ShellPatch(
            s, car.mesh[kChrome], s.zRearAxle + s.archRadius + 0.1, s.zFrontAxle - s.archRadius - 0.1,
            [](double) { return double(kSillRound) + 0.55; }, [](double) { return double(kSillRound) + 0.7; },
            2, 1, 0.002);
}

void BuildRoofDetails(const CarShape& s, HalfCar& car) {
    const CarSpec& c = s.spec;
    // The spoiler is a slab 16 mm thick, from 0.06 m ahead of the roof's rear edge to len behind
    // it. It has no face at x = 0 because the mirrored half joins there.
    if (c.spoiler) {
        auto sec = s.GlassSection(s.zRoofRear);
        double len = c.style == BodyStyle::Sports ? 0.14 : 0.07;
        double y = sec[kGhTop].y;
        double half = sec[kGhRail].x - 0.01;
        Mesh& m = car.mesh[c.style == BodyStyle::Sports ? kTrim : kBody];
        Vec3 a0{0, y - 0.012, s.zRoofRear + 0.06}, a1{half, y - 0.02, s.zRoofRear + 0.06};
        Vec3 b0{0, y - 0.03, s.zRoofRear - len}, b1{half, y - 0.035, s.zRoofRear - len};
        Vec3 up{0, 0.016, 0};
        m.AddFlatQuad(a0 + up, a1 + up, b1 + up, b0 + up);  // top
        m.AddFlatQuad(b0, b1, a1, a0);                      // underside
        m.AddFlatQuad(b0 + up, b1 + up, b1, b0);            // trailing edge
        m.AddFlatQuad(a1, b1, b1 + up, a1 + up);            // tip
        if (c.style == BodyStyle::Sports)
            AddOrientedBox(car.mesh[kLightRear],
                           Vec3{0, y - 0.025, s.zRoofRear - len + 0.002} + Vec3{0, 0.011, 0}, {0.12, 0, 0},
                           {0, 0.006, 0}, {0, 0, 0.003});
    }
    if (c.roofRails) {
        // The chrome rails depend on this exact model name, so renaming the car in the specs would
        // turn them to black trim.
        Mesh& rail = car.mesh[c.model == "DorviPrestige" ? kChrome : kTrim];
        // The roof must be longer than 0.22 m, or z1 would no longer lie ahead of z0.
        double z0 = s.zRoofRear + 0.12, z1 = s.zRoofFront - 0.1;
        const int n = 4;
        // Four straight boxes follow the curve of the roof edge, with each end height read from
        // the glass section.
        for (int i = 0; i < n; ++i) {
            double za = Lerp(z0, z1, double(i) / n), zb = Lerp(z0, z1, double(i + 1) / n);
            auto sa = s.GlassSection(za), sb = s.GlassSection(zb);
            Vec3 pa{sa[kGhRoofEdge].x - 0.02, sa[kGhRoofEdge].y + 0.04, za};
            Vec3 pb{sb[kGhRoofEdge].x - 0.02, sb[kGhRoofEdge].y + 0.04, zb};
            Vec3 mid = (pa + pb) * 0.5, d = (pb - pa) * 0.5;
            // d is half the segment, as the box takes half extents. The extra 4 mm at each end
            // overlaps neighbouring boxes, hiding the joints where the rail bends.
            AddOrientedBox(rail, mid, {0.014, 0, 0}, Normalize(Cross(d, {1, 0, 0})) * -0.01,
                           d + Normalize(d) * 0.004);
        }
        // Feet near each end reach from 10 mm below the roof edge up to the rail's centre line, so
        // they join both.
        for (double zf : {z0 + 0.03, z1 - 0.03}) {
            auto sec = s.GlassSection(zf);
            AddBox(rail, {sec[kGhRoofEdge].x - 0.035, sec[kGhRoofEdge].y - 0.01, zf - 0.04},
                   {sec[kGhRoofEdge].x - 0.005, sec[kGhRoofEdge].y + 0.04, zf + 0.04});
        }
    }
}

void BuildWheels(const CarShape& s, HalfCar& car) {
    const CarSpec& c = s.spec;
    double x = c.width / 2 - c.tyreWidth / 2 - 0.022;
    double rimRatio = c.style == BodyStyle::Sports ? 0.74 : (c.style == BodyStyle::Suv ? 0.66 : 0.68);
    for (double z : {s.zFrontAxle, s.zRearAxle})
        AddWheel({&car.mesh[kTyre], &car.mesh[kChrome], &car.mesh[kTrim]}, {x, c.wheelRadius, z},
                 c.wheelRadius, c.tyreWidth, rimRatio, c.spokes, car.res.wheelSegments);
}

// Formats the metadata as one JSON object. The model name goes in unescaped, so it must hold no
// quotes or backslashes, and the whole text must fit in 511 characters, as snprintf cuts off
// anything longer.
std::string Extras(const CarShape& s) {
    const CarSpec& c = s.spec;
    char buf[512];
    std::snprintf(
        buf, sizeof(buf),
        "{\"model\":\"%s\",\"style\":\"%s\",\"length\":%.3f,\"width\":%.3f,\"height\":%.3f,"
        "\"wheelbase\":%.3f,\"twoTone\":%s,\"wheelRadius\":%.3f,\"frontAxleZ\":%.4f,\"rearAxleZ\":%.4f,"
        "\"wheelTrackHalf\":%.4f}",
        c.model.c_str(), StyleName(c.style), c.length, c.width, c.height, c.wheelbase,
        c.twoTone ? "true" : "false", c.wheelRadius, s.zFrontAxle, s.zRearAxle,
        c.width / 2 - c.tyreWidth / 2 - 0.022);
    return buf;
}

}  // namespace

Model BuildExterior(const CarSpec& spec, Detail detail) {
    CarShape shape(spec);
    HalfCar half;
    half.res = Resolution::For(detail);
    BuildShell(shape, half);
    BuildGlasshouse(shape, half);
    BuildLights(shape, half);
    BuildFrontDetails(shape, half);
    BuildRearDetails(shape, half);
    BuildSideDetails(shape, half);
    BuildRoofDetails(shape, half);
    BuildWheels(shape, half);

    Model model;
    model.rootName = spec.model;
    model.extrasJson = Extras(shape);
    model.materials = {
        // Paint: a coloured base under a glossy clear coat; chrome a polished metal; the tyres'
        // rubber and the trim's plastic rough dielectrics; glass smooth.
        {"BodyPaint", spec.paint, 1.0, spec.paintMetallic, 0.38, {}, 0.6, 0.04},
        {"Trim", {0.035, 0.035, 0.04}, 1.0, 0.0, 0.62, {}},
        {"Chrome", {0.9, 0.91, 0.93}, 1.0, 1.0, 0.06, {}},
        {"Glass", {0.06, 0.08, 0.1}, 0.45, 0.0, 0.02, {}},
        {"Tyre", {0.03, 0.03, 0.032}, 1.0, 0.0, 0.86, {}},
        {"LightFront", {0.95, 0.95, 0.92}, 1.0, 0.0, 0.1, {0.35, 0.35, 0.33}},
        {"LightRear", {0.75, 0.04, 0.03}, 1.0, 0.0, 0.2, {0.3, 0.0, 0.0}},
    };
    auto full = [&](Slot slot) { return WithMirror(half.mesh[slot]); };
    model.parts.push_back({"Body", {{"BodyPaint", full(kBody)}}});
    model.parts.push_back({"Trim", {{"Trim", full(kTrim)}}});
    model.parts.push_back({"Chrome", {{"Chrome", full(kChrome)}}});
    model.parts.push_back({"Glass", {{"Glass", full(kGlass)}}});
    model.parts.push_back({"Tyres", {{"Tyre", full(kTyre)}}});
    model.parts.push_back({"Lights", {{"LightFront", full(kLightFront)}, {"LightRear", full(kLightRear)}}});
    if (spec.twoTone) {
        model.materials.push_back({"RoofContrast", spec.roofContrast, 1.0, 0.3, 0.35, {}, 1.0, 0.04});
        Mesh roof = full(kRoofPanel);
        model.parts.push_back({"RoofA", {{"RoofContrast", roof}}});
        model.parts.push_back({"RoofB", {{"BodyPaint", roof}}});
    }
    return model;
}

}  // namespace ardeno::cargen
