// End faces with openings, recesses and domed lenses; see panels.h.
#include "panels.h"

#include <algorithm>

namespace ardeno::cargen {

// Builds flat faces, recess walls and domed lenses as quads and triangles appended to the caller's
// meshes. An Opening gives a half width for each height, held at its end values beyond y0 and y1;
// AddEndFace leaves that shape free and AddRecess lines it with walls and a back. Both pass their
// quads through AddFacingQuad, which settles the winding, while AddLens builds its own
// shared-vertex grid.
double Opening::HalfWidthAt(double y) const {
    return Lerp(x0, x1, Clamp01((y - y0) / std::max(1e-9, y1 - y0)));
}

void AddFacingQuad(Mesh& m, Vec3 a, Vec3 b, Vec3 c, Vec3 d, Vec3 towards) {
    // The cross product of the diagonals gives the facing, even when two neighbouring corners
    // coincide, as where an outline meets the centre line.
    if (Dot(Cross(c - a, d - b), towards) >= 0)
        m.AddFlatQuad(a, b, c, d);
    else
        m.AddFlatQuad(d, c, b, a);
}

void AddEndFace(const std::vector<Vec3>& outline, size_t first, const std::function<Mesh&(size_t)>& meshOf,
                const Opening* opening, Vec3 out) {
    for (size_t i = first; i + 1 < outline.size(); ++i) {
        Vec3 lo = outline[i], hi = outline[i + 1];
        // A band that crosses the opening's top or bottom is split there, so the opening's edge
        // runs level.
        std::vector<double> cuts = {0, 1};
        if (opening && hi.y > lo.y)
            for (double y : {opening->y0, opening->y1})
                if (y > lo.y && y < hi.y) cuts.push_back((y - lo.y) / (hi.y - lo.y));
        // A band from y 0.4 to 0.6 with the opening's bottom at 0.45 gets a cut at 0.25, appended
        // after the 1, hence the sort.
        std::sort(cuts.begin(), cuts.end());
        for (size_t k = 0; k + 1 < cuts.size(); ++k) {
            Vec3 p0 = Lerp(lo, hi, cuts[k]), p1 = Lerp(lo, hi, cuts[k + 1]);
            // After the cuts a piece lies wholly inside or outside the opening, so its middle
            // height decides.
            double ym = (p0.y + p1.y) / 2;
            bool open = opening && ym > opening->y0 && ym < opening->y1;
            auto inner = [&](Vec3 p) {
                // Keeps the inner edge 5 mm short of the outline where the opening is wider; the
                // inner max stops the upper limit falling below zero, which std::clamp requires.
                double x =
                    open ? std::clamp(opening->HalfWidthAt(p.y), 0.0, std::max(0.0, p.x - 0.005)) : 0.0;
                return Vec3{x, p.y, p.z};
            };
            AddFacingQuad(meshOf(i), inner(p0), p0, p1, inner(p1), out);
        }
    }
}

void AddRecess(Mesh& walls, Mesh& back, const Opening& o, double z, double depth, Vec3 out) {
    Vec3 in = out * -depth;
    // Only the half from x = 0 outwards, with no wall on the centre line, where the mirrored half
    // joins on.
    Vec3 a{0, o.y0, z}, b{o.x0, o.y0, z}, c{o.x1, o.y1, z}, d{0, o.y1, z};
    AddFacingQuad(walls, a, b, b + in, a + in, {0, 1, 0});
    AddFacingQuad(walls, b, c, c + in, b + in, {-1, 0, 0});
    AddFacingQuad(walls, d, c, c + in, d + in, {0, -1, 0});
    AddFacingQuad(back, a + in, b + in, c + in, d + in, out);
}

void AddLens(Mesh& m, Vec3 p00, Vec3 p10, Vec3 p11, Vec3 p01, Vec3 out, double bulge, int nu, int nv) {
    auto at = [&](double u, double v) {
        Vec3 p = Lerp(Lerp(p00, p10, u), Lerp(p01, p11, u), v);
        return p + out * (bulge * std::sin(M_PI * u) * std::sin(M_PI * v));
    };
    std::vector<std::vector<uint32_t>> ids(nu + 1, std::vector<uint32_t>(nv + 1));
    const double e = 1e-3;
    for (int i = 0; i <= nu; ++i)
        for (int j = 0; j <= nv; ++j) {
            // nu and nv must be at least 1.
            double u = double(i) / nu, v = double(j) / nv;
            Vec3 n = Normalize(Cross(at(u + e, v) - at(u - e, v), at(u, v + e) - at(u, v - e)), out);
            // The corner order decides the sign of the cross product, so normals are turned to the
            // `out` side here and the winding is matched separately below.
            if (Dot(n, out) < 0) n = n * -1.0;
            ids[i][j] = m.AddVertex(at(u, v), n);
        }
    bool ccw = Dot(Cross(p10 - p00, p01 - p00), out) >= 0;
    for (int i = 0; i < nu; ++i)
        for (int j = 0; j < nv; ++j) {
            uint32_t a = ids[i][j], b = ids[i + 1][j], c = ids[i + 1][j + 1], d = ids[i][j + 1];
            if (ccw) {
                m.AddTriangle(a, b, c);
                m.AddTriangle(a, c, d);
            } else {
                m.AddTriangle(a, c, b);
                m.AddTriangle(a, d, c);
            }
        }
}

}  // namespace ardeno::cargen
