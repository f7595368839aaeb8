// Tyre, rim, spokes and hub of one wheel; see wheels.h.
#include "wheels.h"

#include <algorithm>

namespace ardeno::cargen {

void AddWheel(const WheelMeshes& out, Vec3 c, double r, double width, double rimRatio, int spokes,
              int segments) {
    const Vec3 axis{1, 0, 0};
    double hw = width / 2;
    double rr = r * rimRatio;
    // Tyre: bead, sidewall bulging out to a rounded shoulder, tread across, and back down the
    // other side; the shoulders follow quarter circles so the sidewall reads round.
    std::vector<std::pair<double, double>> tyre;
    const double shoulder = std::min(0.05, 0.3 * hw), wall = r - shoulder - rr;
    tyre.push_back({rr, -hw + 0.012});
    tyre.push_back({rr + 0.5 * wall, -hw - 0.004});
    for (int k = 0; k <= 4; ++k) {
        double a = M_PI / 2 * k / 4;
        tyre.push_back({r - shoulder + shoulder * std::sin(a), -hw + shoulder * (1 - std::cos(a))});
    }
    for (int k = 0; k <= 4; ++k) {
        double a = M_PI / 2 * k / 4;
        tyre.push_back({r - shoulder * (1 - std::cos(a)), hw - shoulder + shoulder * std::sin(a)});
    }
    tyre.push_back({rr + 0.5 * wall, hw + 0.004});
    tyre.push_back({rr, hw - 0.012});
    AddLathe(*out.tyre, c, axis, tyre, segments, 0.0, true);
    // Rim lip and barrel (chrome), then the recessed dish behind the spokes (dark).
    double face = hw - 0.012;
    double dish = hw - 0.1;
    AddLathe(*out.chrome, c, axis,
             {{rr + 0.004, hw - 0.01}, {rr - 0.006, face}, {rr - 0.022, face}, {rr - 0.022, dish}}, segments);
    AddLathe(*out.dark, c, axis, {{rr - 0.022, dish}, {0.0, dish}}, segments);
    // Brake disc behind the spokes (a ring with its hat) and a caliper gripping it at the rear.
    double disc = face - 0.055;
    AddLathe(*out.chrome, c, axis, {{0.82 * rr, disc - 0.012}, {0.82 * rr, disc}, {0.3 * rr, disc}},
             segments);
    AddOrientedBox(*out.dark, c + Vec3{0, 0.45 * rr, -0.62 * rr} + axis * (disc + 0.006),
                   Vec3{0, 0.09, -0.1} * (rr / 0.22), Vec3{0, 0.045, 0.04} * (rr / 0.22), axis * 0.014);
    // Hub cap.
    AddLathe(*out.chrome, c, axis, {{0.07, dish}, {0.07, face - 0.01}, {0.05, face}, {0.0, face + 0.004}},
             std::max(6, segments / 3));
    // Spokes: blocks from the hub to the lip, in front of the brake disc.
    double spokeHalf = spokes >= 8 ? 0.016 : (spokes <= 4 ? 0.04 : 0.026);
    double inner = 0.06, outerR = rr - 0.02;
    for (int i = 0; i < spokes; ++i) {
        double a = 2 * M_PI * i / spokes + M_PI / 2;
        Vec3 radial{0, std::cos(a), std::sin(a)};
        Vec3 tangent{0, -std::sin(a), std::cos(a)};
        Vec3 mid = c + radial * ((inner + outerR) / 2) + axis * (face - 0.03);
        AddOrientedBox(*out.chrome, mid, radial * ((outerR - inner) / 2), tangent * spokeHalf, axis * 0.022);
    }
}

}  // namespace ardeno::cargen
