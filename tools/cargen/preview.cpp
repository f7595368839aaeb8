// Software rasteriser for previews: per-vertex lighting, near-plane clipping, 2x supersampling,
// opaque pass then blended glass; see preview.h.
#include "preview.h"

#include <algorithm>
#include <limits>

namespace ardeno::cargen {

namespace {

// Lighting is computed before clipping, so clipping and filling only have to interpolate the
// colour.
struct ViewVertex {
    Vec3 view;  // camera space (looking down -z)
    Vec3 colour;
};

// The axes must be unit length and perpendicular for the dot products to give coordinates. Since
// back points from the target to the eye, anything ahead of the camera has a negative view z.
struct Frame {
    Vec3 right, up, back, eye;
    Vec3 ToView(Vec3 p) const {
        Vec3 d = p - eye;
        return {Dot(d, right), Dot(d, up), Dot(d, back)};
    }
};

// The result may exceed 1 and is clamped only when the final image is toned. Roughness steers the
// gloss: 0.5 gives an exponent of 68, and 1 removes both the highlight and the environment term.
// The normal n is used as given, so it should have unit length.
Vec3 Shade(const Material& m, Vec3 p, Vec3 n, Vec3 eye) {
    Vec3 base{m.base.r, m.base.g, m.base.b};
    Vec3 v = Normalize(eye - p);
    Vec3 key = Normalize({0.5, 0.9, 0.6}), fill = Normalize({-0.7, 0.4, -0.5});
    double diff = std::max(0.0, Dot(n, key)) * 0.75 + std::max(0.0, Dot(n, fill)) * 0.25 + 0.22;
    Vec3 h = Normalize(key + v);
    double shininess = 8 + (1 - m.roughness) * 120;
    double spec =
        std::pow(std::max(0.0, Dot(n, h)), shininess) * (1 - m.roughness) * (0.3 + 0.7 * m.metallic);
    // A crude environment term so metal and paint read as glossy.
    double horizon = 0.5 + 0.5 * n.y;
    double env = (1 - m.roughness) * 0.25 * (m.metallic * 0.8 + 0.2) * horizon;
    double diffScale = 1 - 0.6 * m.metallic;
    Vec3 c = base * (diff * diffScale) + Vec3{1, 1, 1} * spec + base * env + Vec3{0.7, 0.8, 0.9} * env * 0.3;
    c = c + Vec3{m.emissive.r, m.emissive.g, m.emissive.b};
    return c;
}

// Holds the supersampled colour, depth and coverage buffers, all indexed y * width + x. Depth is
// the distance along the viewing axis and starts at infinity, so the first opaque triangle at a
// sample wins over the background.
class Raster {
public:
    Raster(int w, int h, double fovY)
        : w_(w), h_(h), colour_(size_t(w) * h), depth_(size_t(w) * h), covered_(size_t(w) * h, false) {
        std::fill(depth_.begin(), depth_.end(), std::numeric_limits<double>::infinity());
        // Dividing by 360 converts degrees to radians and halves the angle in one step. A 35
        // degree view 1200 samples high gives a focal length of about 1903 samples.
        focal_ = (h / 2.0) / std::tan(fovY * M_PI / 360);
    }
    std::vector<Vec3>& colour() { return colour_; }
    size_t Uncovered() const { return size_t(std::count(covered_.begin(), covered_.end(), false)); }
    const std::vector<double>& depth() const { return depth_; }

    // Cuts the triangle at the near plane before projection, because Fill divides by the distance
    // and would fail at or behind the eye. The cut leaves nothing, a triangle or a quadrilateral.
    void Triangle(ViewVertex a, ViewVertex b, ViewVertex c, double alpha) {
        const double nearZ = 0.02;
        ViewVertex in[3] = {a, b, c};
        std::vector<ViewVertex> poly;
        for (int i = 0; i < 3; ++i) {
            const ViewVertex& p = in[i];
            const ViewVertex& q = in[(i + 1) % 3];
            bool pin = -p.view.z >= nearZ, qin = -q.view.z >= nearZ;
            if (pin) poly.push_back(p);
            if (pin != qin) {
                // The ends lie on different sides of the plane, so the divisor is not zero. From z
                // -0.01 to -0.05, t is 0.25 and the new point lands at -0.02.
                double t = (-nearZ - p.view.z) / (q.view.z - p.view.z);
                poly.push_back({Lerp(p.view, q.view, t), Lerp(p.colour, q.colour, t)});
            }
        }
        for (size_t i = 1; i + 1 < poly.size(); ++i) Fill(poly[0], poly[i], poly[i + 1], alpha);
    }

private:
    void Fill(const ViewVertex& a, const ViewVertex& b, const ViewVertex& c, double alpha) {
        auto project = [&](Vec3 v) {
            double iz = 1.0 / -v.z;
            // Image y grows downwards, hence the minus. The third component keeps the reciprocal
            // distance, which, unlike the distance, varies linearly across the screen.
            return Vec3{w_ / 2.0 + v.x * focal_ * iz, h_ / 2.0 - v.y * focal_ * iz, iz};
        };
        Vec3 pa = project(a.view), pb = project(b.view), pc = project(c.view);
        double area = (pb.x - pa.x) * (pc.y - pa.y) - (pb.y - pa.y) * (pc.x - pa.x);
        // Slivers are dropped before the divisions by area. The area keeps its sign, so the
        // weights inside are positive for either winding and culling is left to the caller.
        if (std::fabs(area) < 1e-12) return;
        int x0 = std::max(0, int(std::floor(std::min({pa.x, pb.x, pc.x}))));
        int x1 = std::min(w_ - 1, int(std::ceil(std::max({pa.x, pb.x, pc.x}))));
        int y0 = std::max(0, int(std::floor(std::min({pa.y, pb.y, pc.y}))));
        int y1 = std::min(h_ - 1, int(std::ceil(std::max({pa.y, pb.y, pc.y}))));
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x) {
                double px = x + 0.5, py = y + 0.5;
                double w0 = ((pb.x - px) * (pc.y - py) - (pb.y - py) * (pc.x - px)) / area;
                double w1 = ((pc.x - px) * (pa.y - py) - (pc.y - py) * (pa.x - px)) / area;
                double w2 = 1 - w0 - w1;
                if (w0 < 0 || w1 < 0 || w2 < 0) continue;
                // Interpolating reciprocals corrects for perspective: halfway between distances 1
                // and 3 the reciprocal is 2/3, so the depth is 1.5 rather than 2. The colours are
                // weighted the same way.
                double iz = w0 * pa.z + w1 * pb.z + w2 * pc.z;
                double depth = 1.0 / iz;
                size_t idx = size_t(y) * w_ + x;
                // Set before the depth test, so it records that some triangle reached the sample,
                // whether or not it is visible.
                covered_[idx] = true;
                if (depth >= depth_[idx]) continue;
                Vec3 col =
                    (a.colour * (w0 * pa.z) + b.colour * (w1 * pb.z) + c.colour * (w2 * pc.z)) * (1.0 / iz);
                if (alpha >= 1) {
                    depth_[idx] = depth;
                    colour_[idx] = col;
                } else {
                    // Glass is tested against the opaque depth but writes none, so a pane does not
                    // hide another drawn later. Panes blend in model order, without sorting.
                    colour_[idx] = Lerp(colour_[idx], col, alpha);
                }
            }
    }

    int w_, h_;
    double focal_;
    std::vector<Vec3> colour_;
    std::vector<double> depth_;
    std::vector<bool> covered_;
};

}  // namespace

// Paints the background, then opaque primitives, then blended ones, and finally averages the
// samples down to the requested size.
Image Render(const Model& model, const Camera& cam, int width, int height, Backdrop backdrop,
             size_t* uncovered) {
    const int ss = 2;
    int w = width * ss, h = height * ss;
    Frame f;
    f.eye = cam.eye;
    f.back = Normalize(cam.eye - cam.target);
    // Looking almost straight up or down, the usual up vector is nearly parallel to back and their
    // cross product would vanish, so another axis takes over.
    Vec3 worldUp = std::fabs(f.back.y) > 0.99 ? Vec3{0, 0, -1} : Vec3{0, 1, 0};
    f.right = Normalize(Cross(worldUp, f.back));
    f.up = Cross(f.back, f.right);
    Raster r(w, h, cam.fovYDegrees);
    // Must match the focal length inside Raster, or the floor and the car would be drawn in
    // different perspectives.
    double focal = (h / 2.0) / std::tan(cam.fovYDegrees * M_PI / 360);

    // Background: studio floor with a soft contact shadow, or flat green to reveal cabin holes.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            Vec3 dir = Normalize(f.right * ((x + 0.5 - w / 2.0) / focal) -
                                 f.up * ((y + 0.5 - h / 2.0) / focal) - f.back);
            Vec3 c;
            if (backdrop == Backdrop::CabinHoleFinder) {
                c = {0.0, 1.0, 0.2};
            } else if (dir.y < -1e-4 && cam.eye.y > 0) {
                // Intersects the ray with the ground plane y = 0: from height 1.5 with dir.y -0.5,
                // t is 3. The threshold above keeps near-horizontal rays out of this division.
                double t = -cam.eye.y / dir.y;
                Vec3 g = cam.eye + dir * t;
                bool check = (int(std::floor(g.x)) + int(std::floor(g.z))) & 1;
                double shade = check ? 0.62 : 0.58;
                // The shadow follows a rectangle longer in z than in x. Its fade starts at d 0.8,
                // which is x 0.8 or z 1.84, and ends at d 1.3.
                double d = std::max(std::fabs(g.x) / 1.0, std::fabs(g.z) / 2.3);
                shade *= 0.55 + 0.45 * Smooth((d - 0.8) / 0.5);
                c = {shade, shade, shade * 1.02};
            } else {
                double s = Clamp01(dir.y * 2);
                c = Lerp(Vec3{0.85, 0.88, 0.92}, Vec3{0.55, 0.68, 0.85}, s);
            }
            r.colour()[size_t(y) * w + x] = c;
        }

    // Blended surfaces wait for the second pass because they mix with the finished opaque colour
    // behind them.
    for (int pass = 0; pass < 2; ++pass)
        for (const Part& part : model.parts)
            for (const Primitive& prim : part.primitives) {
                const Material* mat = model.FindMaterial(prim.material);
                // An unknown material name shows as opaque magenta instead of stopping the
                // preview.
                Material fallback{"?", {1, 0, 1}, 1.0, 0.0, 0.5, {}};
                if (!mat) mat = &fallback;
                bool blended = mat->alpha < 1;
                if (blended != (pass == 1)) continue;
                if (part.name == "RoofB") continue;  // RoofA and RoofB share a shape; show the contrast one
                const Mesh& m = prim.mesh;
                std::vector<ViewVertex> vv(m.positions.size());
                for (size_t i = 0; i < m.positions.size(); ++i)
                    vv[i] = {f.ToView(m.positions[i]), Shade(*mat, m.positions[i], m.normals[i], cam.eye)};
                for (size_t i = 0; i + 2 < m.indices.size(); i += 3) {
                    ViewVertex a = vv[m.indices[i]], b = vv[m.indices[i + 1]], c = vv[m.indices[i + 2]];
                    Vec3 pa = m.positions[m.indices[i]], pb = m.positions[m.indices[i + 1]],
                         pc = m.positions[m.indices[i + 2]];
                    // Facing is decided from the winding in world space, not from the vertex
                    // normals, so a wrong winding shows even where the normals are right.
                    bool facing = Dot(Cross(pb - pa, pc - pa), cam.eye - pa) > 0;
                    if (!facing) {
                        // Outside, back faces are culled as the renderer does (a wrong winding shows
                        // as a hole); inside a cabin, a back face seen from the eye is flagged.
                        if (blended || backdrop == Backdrop::Studio) continue;
                        a.colour = b.colour = c.colour = {1, 0, 1};
                    }
                    // Very clear glass is raised to 0.35 so that it stays visible in the preview.
                    r.Triangle(a, b, c, blended ? std::max(0.35, mat->alpha) : 1.0);
                }
            }

    if (uncovered) *uncovered = r.Uncovered();
    Image img(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            Vec3 sum{};
            for (int dy = 0; dy < ss; ++dy)
                for (int dx = 0; dx < ss; ++dx) sum = sum + r.colour()[size_t(y * ss + dy) * w + x * ss + dx];
            // Averaging comes before clamping and toning, so samples brighter than 1 keep their
            // full weight at edges.
            sum = sum * (1.0 / (ss * ss));
            uint8_t* px = &img.rgb[(size_t(y) * width + x) * 3];
            // The power brightens mid tones: 0.5 becomes 165 out of 255.
            auto tone = [](double v) { return uint8_t(std::lround(255 * std::pow(Clamp01(v), 1 / 1.6))); };
            px[0] = tone(sum.x);
            px[1] = tone(sum.y);
            px[2] = tone(sum.z);
        }
    return img;
}

// Pixels falling outside the sheet are skipped one by one, so a tile may overlap any edge. The
// rest overwrite what was there.
void Blit(Image& sheet, const Image& tile, int x0, int y0) {
    for (int y = 0; y < tile.height; ++y)
        for (int x = 0; x < tile.width; ++x) {
            int sx = x0 + x, sy = y0 + y;
            if (sx < 0 || sy < 0 || sx >= sheet.width || sy >= sheet.height) continue;
            for (int k = 0; k < 3; ++k)
                sheet.rgb[(size_t(sy) * sheet.width + sx) * 3 + k] =
                    tile.rgb[(size_t(y) * tile.width + x) * 3 + k];
        }
}

}  // namespace ardeno::cargen
