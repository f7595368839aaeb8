// Lofted-surface triangulation with crease-aware smooth normals; see loft.h.
#include "loft.h"

#include <algorithm>

namespace ardeno::cargen {

namespace {

// Samples section outlines and turns grids of points into shaded triangles. Dense walks the
// segments of a SectionCurve and calls At for each piece, while EmitLoft works on a finished grid
// in three passes. It numbers the blocks between creases, stores a QuadInfo for each quad, then
// emits triangles whose corner normals sum the stored normals around them. The second pass must
// finish before the third, since a corner reads quads on either side of it.
struct QuadInfo {
    Vec3 normal;  // area-weighted
    int rowBlock = 0;
    int pointBlock = 0;
};

}  // namespace

// Evaluates one cubic Hermite segment. Out-of-range t is clamped to the ends; no points give the
// zero vector and a single point is returned as it is.
Vec3 SectionCurve::At(double t) const {
    int n = int(points.size());
    if (n < 2) return n ? points[0] : Vec3{};
    t = std::clamp(t, 0.0, double(n - 1));
    // The cap keeps i + 1 valid at the far end: with 4 points, t = 3 gives i = 2 and u = 1, which
    // evaluates to the last point.
    int i = std::min(int(t), n - 2);
    double u = t - i;
    Vec3 a = points[i], b = points[i + 1];
    double len = Length(b - a);
    if (len < 1e-9) return a;
    auto isCorner = [&](int k) { return k < int(corner.size()) && corner[k]; };
    auto tangent = [&](int k) {
        // lastTangent outranks the end and corner rules. Only its direction counts, because it is
        // normalised here and scaled by the segment length below.
        if (k == n - 1 && Length(lastTangent) > 0) return Normalize(lastTangent);
        // The chord of the segment being evaluated is used, so the two segments meeting at a
        // corner get different tangents there and the outline turns sharply.
        if (k == 0 || k == n - 1 || isCorner(k)) return Normalize(b - a);
        if (bisect)
            return Normalize(Normalize(points[k + 1] - points[k]) + Normalize(points[k] - points[k - 1]),
                             Normalize(b - a));
        return Normalize(points[k + 1] - points[k - 1], Normalize(b - a));
    };
    Vec3 ta = tangent(i) * len, tb = tangent(i + 1) * len;
    double u2 = u * u, u3 = u2 * u;
    // Hermite weights: at u = 0.5 they are 0.5 for a and b, 0.125 for ta and -0.125 for tb.
    return a * (2 * u3 - 3 * u2 + 1) + ta * (u3 - 2 * u2 + u) + b * (-2 * u3 + 3 * u2) + tb * (u3 - u2);
}

std::vector<Vec3> SectionCurve::Dense(const std::vector<int>& steps, std::vector<int>* segmentOf,
                                      std::vector<int>* firstOf) const {
    std::vector<Vec3> out;
    if (segmentOf) segmentOf->clear();
    if (firstOf) firstOf->clear();
    for (int i = 0; i + 1 < int(points.size()); ++i) {
        if (firstOf) firstOf->push_back(int(out.size()));
        // Segments beyond the end of steps, or with a count below 1, stay in one piece.
        int n = std::max(1, i < int(steps.size()) ? steps[i] : 1);
        for (int k = 0; k < n; ++k) {
            out.push_back(At(i + double(k) / n));
            if (segmentOf) segmentOf->push_back(i);
        }
    }
    // The final point gets an entry too: 3 points with steps {2, 3} give firstOf {0, 2, 5}, 5
    // segmentOf entries and 6 output points.
    if (firstOf) firstOf->push_back(int(out.size()));
    if (!points.empty()) out.push_back(points.back());
    return out;
}

void EmitLoft(const LoftGrid& grid, const std::function<int(int, int)>& route, std::vector<Mesh*> targets,
              bool flip) {
    int ns = int(grid.rows.size());
    if (ns < 2) return;
    int np = int(grid.rows[0].size());
    auto P = [&](int s, int p) { return grid.rows[s][p]; };
    auto crease = [](const std::vector<bool>& v, int i) { return i < int(v.size()) && v[i]; };

    // Block numbers rise at each interior crease: 5 rows with a crease at row 2 give rowBlock {0,
    // 0, 1, 1}.
    std::vector<int> rowBlock(ns - 1), pointBlock(np - 1);
    for (int s = 0, b = 0; s < ns - 1; ++s) {
        if (s > 0 && crease(grid.creaseRow, s)) ++b;
        rowBlock[s] = b;
    }
    for (int p = 0, b = 0; p < np - 1; ++p) {
        if (p > 0 && crease(grid.creasePoint, p)) ++b;
        pointBlock[p] = b;
    }
    std::vector<QuadInfo> quads((ns - 1) * (np - 1));
    auto quad = [&](int s, int p) -> QuadInfo& { return quads[s * (np - 1) + p]; };
    for (int s = 0; s < ns - 1; ++s)
        for (int p = 0; p < np - 1; ++p) {
            // Half the cross product of the diagonals is as long as a flat quad's area, so larger
            // quads weigh more in the corner sums.
            Vec3 n = Cross(P(s + 1, p + 1) - P(s, p), P(s, p + 1) - P(s + 1, p)) * 0.5;
            // cross(dPoint, dStation) for a quad: diagonals (s,p)->(s+1,p+1) and (s+1,p)->(s,p+1).
            n = n * -1.0;
            if (flip) n = n * -1.0;
            quad(s, p) = {n, rowBlock[s], pointBlock[p]};
        }

    // Normal at grid vertex (s, p) as seen from quad (qs, qp): sum over neighbours in its block.
    auto cornerNormal = [&](int s, int p, int qs, int qp) {
        const QuadInfo& self = quad(qs, qp);
        Vec3 sum{};
        for (int ds = -1; ds <= 0; ++ds)
            for (int dp = -1; dp <= 0; ++dp) {
                int a = s + ds, b = p + dp;
                // Border vertices have fewer than four surrounding quads.
                if (a < 0 || b < 0 || a >= ns - 1 || b >= np - 1) continue;
                const QuadInfo& q = quad(a, b);
                if (q.rowBlock == self.rowBlock && q.pointBlock == self.pointBlock) sum = sum + q.normal;
            }
        Vec3 pos = P(s, p);
        if (grid.seamAtZeroX && std::fabs(pos.x) < 1e-9) sum.x = 0;
        return Normalize(sum, Normalize(self.normal));
    };

    for (int s = 0; s < ns - 1; ++s)
        for (int p = 0; p < np - 1; ++p) {
            int target = route(s, p);
            if (target < 0 || target >= int(targets.size()) || !targets[target]) continue;
            Mesh& m = *targets[target];
            // Corners are added again for each quad; AddVertex welds those with equal normals,
            // while differing normals across a crease keep them apart.
            uint32_t v00 = m.AddVertex(P(s, p), cornerNormal(s, p, s, p));
            uint32_t v10 = m.AddVertex(P(s + 1, p), cornerNormal(s + 1, p, s, p));
            uint32_t v01 = m.AddVertex(P(s, p + 1), cornerNormal(s, p + 1, s, p));
            uint32_t v11 = m.AddVertex(P(s + 1, p + 1), cornerNormal(s + 1, p + 1, s, p));
            // Split along the shorter diagonal: where the profile points shift between stations
            // (a sheared quad) the other split would fold the quad's two halves apart.
            bool alongMain = Length(P(s + 1, p + 1) - P(s, p)) < Length(P(s, p + 1) - P(s + 1, p));
            if (alongMain) {
                if (!flip) {
                    m.AddTriangle(v00, v01, v11);
                    m.AddTriangle(v00, v11, v10);
                } else {
                    m.AddTriangle(v00, v11, v01);
                    m.AddTriangle(v00, v10, v11);
                }
            } else if (!flip) {
                m.AddTriangle(v00, v01, v10);
                m.AddTriangle(v10, v01, v11);
            } else {
                m.AddTriangle(v00, v10, v01);
                m.AddTriangle(v10, v11, v01);
            }
        }
}

}  // namespace ardeno::cargen
