// Tyre, rim, spokes and hub of one wheel; see wheels.h.
#include "wheels.h"

namespace ardeno::cargen {

void AddWheel(const WheelMeshes& out, Vec3 c, double r, double width, double rimRatio, int spokes) {
    const Vec3 axis{1, 0, 0};
    const int segments = 20;
    double hw = width / 2;
    double rr = r * rimRatio;
    // Tyre: inner sidewall up, tread across, outer sidewall down, bead tucked in.
    AddLathe(
        *out.tyre, c, axis,
        {{rr, -hw + 0.01}, {r - 0.03, -hw}, {r, -hw + 0.04}, {r, hw - 0.04}, {r - 0.03, hw}, {rr, hw - 0.01}},
        segments);
    // Rim lip and barrel (chrome), then the recessed dish behind the spokes (dark).
    double face = hw - 0.012;
    double dish = hw - 0.07;
    AddLathe(*out.chrome, c, axis,
             {{rr + 0.004, hw - 0.01}, {rr - 0.006, face}, {rr - 0.022, face}, {rr - 0.022, dish}}, segments);
    AddLathe(*out.dark, c, axis, {{rr - 0.022, dish}, {0.0, dish}}, segments);
    // Hub cap.
    AddLathe(*out.chrome, c, axis, {{0.07, dish}, {0.07, face - 0.01}, {0.05, face}, {0.0, face + 0.004}},
             12);
    // Spokes: blocks from the hub to the lip, sloping outwards towards the hub.
    double spokeHalf = spokes >= 8 ? 0.016 : (spokes <= 4 ? 0.04 : 0.026);
    double inner = 0.06, outerR = rr - 0.02;
    for (int i = 0; i < spokes; ++i) {
        double a = 2 * M_PI * i / spokes + M_PI / 2;
        Vec3 radial{0, std::cos(a), std::sin(a)};
        Vec3 tangent{0, -std::sin(a), std::cos(a)};
        Vec3 mid = c + radial * ((inner + outerR) / 2) + axis * ((face + dish) / 2 - 0.004);
        AddOrientedBox(*out.chrome, mid, radial * ((outerR - inner) / 2), tangent * spokeHalf,
                       axis * ((face - dish) / 2 - 0.006));
    }
}

}  // namespace ardeno::cargen
