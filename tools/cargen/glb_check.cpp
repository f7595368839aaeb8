// GLB validation with the system glTF loader; see glb_check.h.
#include "glb_check.h"

#include <tiny_gltf.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <map>
#include <set>

namespace ardeno::cargen {

namespace {

// Comes to 819200 bytes. Going over it is recorded as an error but does not end the check, so an
// oversized file still gets its geometry verified in the same run.
constexpr size_t kMaxBytes = 800 * 1024;
// Triangles per exterior: the showroom's full level of detail, and the light one of the AR view
// and the comparison.
constexpr size_t kMaxExteriorTriangles = 60000;
constexpr size_t kMaxLightTriangles = 15000;
// Neighbouring smooth-shaded body faces of either level may turn by at most this much.
constexpr double kMaxBodyTurnDegrees = 20.0;

// Three decimals show lengths to the millimetre. snprintf cuts text that does not fit the buffer,
// so even the 1e30 a fresh Bounds starts from cannot overrun it.
std::string Fmt(double v) {
    char buf[32];
    std::snprintf(buf, sizeof(buf), "%.3f", v);
    return buf;
}

struct Bounds {
    // Starts inside out, with lo above hi, so the first point sets both sides: adding x = 0.4
    // gives min(1e30, 0.4) = 0.4 and max(-1e30, 0.4) = 0.4.
    double lo[3] = {1e30, 1e30, 1e30}, hi[3] = {-1e30, -1e30, -1e30};
    void Add(const std::array<double, 3>& p) {
        for (int i = 0; i < 3; ++i) {
            lo[i] = std::min(lo[i], p[i]);
            hi[i] = std::max(hi[i], p[i]);
        }
    }
    void Add(const Bounds& b) {
        Add(std::array<double, 3>{b.lo[0], b.lo[1], b.lo[2]});
        Add(std::array<double, 3>{b.hi[0], b.hi[1], b.hi[2]});
    }
};

// A part node's dequantisation: car coordinates = offset + scale * stored position.
struct Transform {
    // The defaults are the identity, which applies when a part node has no translation or no
    // scale.
    double offset[3] = {0, 0, 0};
    double scale = 1;
};

// Loads one GLB and checks it part by part, writing errors and measurements into the caller's
// report. Load must succeed before anything but Fail is used, because it sets the root and the
// name index. CheckPart then turns each part into a set of material names and a box in metres,
// leaving it to CheckExterior and CheckInterior to compare these with the spec. The triangle count
// and the largest smooth turn build up in the report across parts.
class Checker {
public:
    Checker(const std::string& path, CheckReport& report) : path_(path), report_(report) {}

    // Errors are collected, not thrown, so a check can carry on after one and list several
    // problems in a single run.
    void Fail(const std::string& message) { report_.errors.push_back(path_ + ": " + message); }

    // Returns false only when the later checks would have nothing sound to work on. True does not
    // mean error-free: an oversized file, a loader warning or a duplicate name is recorded and
    // loading continues.
    bool Load() {
        std::error_code ec;
        // The error_code overload turns a missing or unreadable file into a reported error instead
        // of an exception.
        report_.bytes = std::filesystem::file_size(path_, ec);
        if (ec) {
            Fail("cannot read file size: " + ec.message());
            return false;
        }
        if (report_.bytes > kMaxBytes)
            Fail("file is " + std::to_string(report_.bytes) + " bytes, above the " +
                 std::to_string(kMaxBytes) + " limit");
        tinygltf::TinyGLTF loader;
        std::string err, warn;
        if (!loader.LoadBinaryFromFile(&model_, &err, &warn, path_)) {
            Fail("glTF load failed: " + err);
            return false;
        }
        // A warning counts as an error, so a file passes only if the loader accepts it without
        // remarks.
        if (!warn.empty()) Fail("glTF loader warning: " + warn);
        if (model_.scenes.empty() || model_.scenes[0].nodes.size() != 1) {
            Fail("expected one scene with one root node");
            return false;
        }
        root_ = &model_.nodes[model_.scenes[0].nodes[0]];
        // Only direct children of the root are indexed. Parts and markers are therefore expected
        // right below it, and a deeper node would not be found by name.
        for (int child : root_->children) {
            if (child < 0 || child >= int(model_.nodes.size())) {
                Fail("root child index out of range");
                return false;
            }
            const tinygltf::Node& n = model_.nodes[child];
            if (byName_.count(n.name)) Fail("duplicate node '" + n.name + "'");
            // With a duplicate name the later node replaces the earlier one, so the part checks
            // that follow look at the last.
            byName_[n.name] = &n;
        }
        return true;
    }

    const tinygltf::Node& Root() const { return *root_; }
    const tinygltf::Node* Node(const std::string& name) const {
        auto it = byName_.find(name);
        return it == byName_.end() ? nullptr : it->second;
    }

    // Compares both ways, so a renamed node gives two errors: its old name is missing and its new
    // one is unexpected.
    void ExpectOnlyNodes(const std::set<std::string>& names) {
        for (const std::string& n : names)
            if (!byName_.count(n)) Fail("missing node '" + n + "'");
        for (auto& [n, _] : byName_)
            if (!names.count(n)) Fail("unexpected node '" + n + "'");
    }

    // Verifies a part node's primitives; returns the set of material names used.
    std::set<std::string> CheckPart(const std::string& name, Bounds& bounds) {
        std::set<std::string> materials;
        const tinygltf::Node* node = Node(name);
        // A missing node yields an empty set without a new error, since ExpectOnlyNodes has
        // already reported it. Callers test Node() before judging the set, for the same reason.
        if (!node) return materials;
        if (node->mesh < 0 || node->mesh >= int(model_.meshes.size())) {
            Fail("node '" + name + "' has no mesh");
            return materials;
        }
        // Parts are in car coordinates; the only transform a part node carries maps its quantised
        // positions back to metres (a translation and one scale for all axes).
        Transform t;
        // The scale must be uniform because CheckGeometry takes normals as stored, and unequal
        // axis scales would tilt them against the surface. A scale of (2.2, 2.2, 2.2) passes,
        // while (2.2, 2.2, 1) is reported; checking then continues with the first component.
        if (!node->rotation.empty() || !node->matrix.empty() ||
            (!node->translation.empty() && node->translation.size() != 3) ||
            (!node->scale.empty() && (node->scale.size() != 3 || node->scale[0] != node->scale[1] ||
                                      node->scale[0] != node->scale[2])))
            Fail("node '" + name + "' carries a transform other than a translation and a uniform scale");
        if (node->translation.size() == 3)
            for (int i = 0; i < 3; ++i) t.offset[i] = node->translation[i];
        if (node->scale.size() == 3) t.scale = node->scale[0];
        for (const tinygltf::Primitive& prim : model_.meshes[node->mesh].primitives) {
            // Skips just this primitive, so the node's other primitives still add to the
            // materials, the bounds and the triangle count.
            if (prim.material < 0 || prim.material >= int(model_.materials.size())) {
                Fail("node '" + name + "' primitive without material");
                continue;
            }
            materials.insert(model_.materials[prim.material].name);
            if (prim.mode != TINYGLTF_MODE_TRIANGLES)
                Fail("node '" + name + "' primitive is not a triangle list");
            CheckGeometry(name, prim, t, bounds);
        }
        return materials;
    }

private:
    // Finds an accessor's first element and hands back its count and the byte distance between
    // elements. A view without a byteStride is tightly packed, so the element size serves as the
    // stride. The result points into model_ and is null when the accessor is empty or does not
    // fit.
    const uint8_t* Data(int accessorIndex, size_t elementSize, size_t& count, size_t& stride) {
        const tinygltf::Accessor& a = model_.accessors[accessorIndex];
        const tinygltf::BufferView& v = model_.bufferViews[a.bufferView];
        const tinygltf::Buffer& b = model_.buffers[v.buffer];
        count = a.count;
        stride = v.byteStride ? v.byteStride : elementSize;
        size_t begin = v.byteOffset + a.byteOffset;
        // The last element needs only its own size, not a full stride: three int16 triples at
        // stride 8 take 8 * 2 + 6 = 22 bytes. The range must fit both the buffer and the view.
        // Testing count == 0 first keeps count - 1 from wrapping around.
        if (count == 0 || begin + stride * (count - 1) + elementSize > b.data.size() ||
            a.byteOffset + stride * (count - 1) + elementSize > v.byteLength)
            return nullptr;
        return b.data.data() + begin;
    }

    // Vertex triples of a float or a normalised int16 accessor (the quantised form); false when
    // the accessor has another format or runs outside its buffer.
    bool ReadVec3(int accessorIndex, std::vector<std::array<double, 3>>& out) {
        const tinygltf::Accessor& a = model_.accessors[accessorIndex];
        bool shorts = a.componentType == TINYGLTF_COMPONENT_TYPE_SHORT && a.normalized;
        if (a.type != TINYGLTF_TYPE_VEC3 || !(shorts || a.componentType == TINYGLTF_COMPONENT_TYPE_FLOAT))
            return false;
        size_t count, stride;
        // Three int16 take 6 bytes and three floats 12. Any padding between vertices is covered by
        // the stride, not by the element size.
        const uint8_t* d = Data(accessorIndex, shorts ? 6 : 12, count, stride);
        if (!d) return false;
        out.resize(count);
        for (size_t i = 0; i < count; ++i)
            for (int c = 0; c < 3; ++c) {
                if (shorts) {
                    int16_t q;
                    // memcpy reads the value without requiring the address to be aligned for its
                    // type.
                    std::memcpy(&q, d + i * stride + 2 * c, 2);
                    // The int16 range has one more negative step than positive: -32768 / 32767 is
                    // slightly below -1, so it is raised to -1 as glTF defines for normalised
                    // shorts.
                    out[i][c] = std::max(q / 32767.0, -1.0);
                } else {
                    float f;
                    std::memcpy(&f, d + i * stride + 4 * c, 4);
                    out[i][c] = f;
                }
            }
        return true;
    }

    // Reads one primitive, checks its vertices and then its indices, and returns at the first
    // fault that would make further reading meaningless. Positions are converted to metres on the
    // way, so the bounds and MeasureSmooth both work in car coordinates. Triangles are counted
    // only for a primitive that gets through to the end.
    void CheckGeometry(const std::string& name, const tinygltf::Primitive& prim, const Transform& t,
                       Bounds& bounds) {
        auto pos = prim.attributes.find("POSITION"), nor = prim.attributes.find("NORMAL");
        if (pos == prim.attributes.end() || nor == prim.attributes.end() || prim.indices < 0) {
            Fail("node '" + name + "' primitive lacks POSITION, NORMAL or indices");
            return;
        }
        std::vector<std::array<double, 3>> positions, normals;
        if (!ReadVec3(pos->second, positions) || !ReadVec3(nor->second, normals) ||
            positions.size() != normals.size()) {
            Fail("node '" + name + "' has malformed POSITION/NORMAL accessors");
            return;
        }
        size_t icount, istride;
        const tinygltf::Accessor& ia = model_.accessors[prim.indices];
        // Index size in bytes, with 0 marking an unsupported type, so that Data is not called for
        // it and idx stays null.
        size_t isize = ia.componentType == TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT ? 2
                       : ia.componentType == TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT ? 4
                                                                                  : 0;
        const uint8_t* idx = isize ? Data(prim.indices, isize, icount, istride) : nullptr;
        if (!idx) {
            Fail("node '" + name + "' accessor points outside its buffer or has an odd index type");
            return;
        }
        size_t vcount = positions.size();
        for (size_t i = 0; i < vcount; ++i) {
            auto& v = positions[i];
            const auto& nn = normals[i];
            if (!std::isfinite(v[0]) || !std::isfinite(v[1]) || !std::isfinite(v[2])) {
                Fail("node '" + name + "' has a non-finite position");
                return;
            }
            double len = std::sqrt(nn[0] * nn[0] + nn[1] * nn[1] + nn[2] * nn[2]);
            // Written as a negated "less than" so that a NaN length fails too. Rounding to int16
            // shifts each component by at most 0.5 / 32767, about 0.000015, so quantised normals
            // stay well within the 0.001 tolerance.
            if (!(std::fabs(len - 1) < 1e-3)) {
                Fail("node '" + name + "' has a normal that is not unit length");
                return;
            }
            // Changes positions in place, after the finite test on the stored value. With offset
            // 0.1 and scale 2, a stored 0.5 becomes 1.1 m.
            for (int c = 0; c < 3; ++c) v[c] = t.offset[c] + t.scale * v[c];
            bounds.Add(v);
        }
        // Reported without stopping: the divisions by 3 below drop the leftover indices, so 10
        // indices count as 3 triangles.
        if (icount % 3 != 0) Fail("node '" + name + "' index count is not a multiple of 3");
        std::vector<uint32_t> indices(icount);
        for (size_t i = 0; i < icount; ++i) {
            uint32_t k = 0;
            if (isize == 2) {
                uint16_t s;
                std::memcpy(&s, idx + i * istride, 2);
                k = s;
            } else {
                std::memcpy(&k, idx + i * istride, 4);
            }
            // Must come before MeasureSmooth, which uses the indices to look up positions without
            // testing them again.
            if (k >= vcount) {
                Fail("node '" + name + "' index " + std::to_string(k) + " out of range");
                return;
            }
            indices[i] = k;
        }
        report_.triangles += icount / 3;
        // Only the painted body is held to the smoothness limit. Each of its primitives is
        // measured separately, because their vertex indices are unrelated.
        if (name == "Body") MeasureSmooth(positions, indices);
    }

    // Measures the largest turn between faces sharing an edge by vertex index (they share that
    // edge's normals: the surface is meant to be smooth there). Creases are marked by split
    // vertices and are not looked at; slivers (no usable normal) are skipped.
    void MeasureSmooth(const std::vector<std::array<double, 3>>& positions,
                       const std::vector<uint32_t>& idx) {
        auto at = [&](uint32_t k) { return positions[k]; };
        std::vector<std::array<double, 3>> normals(idx.size() / 3);
        std::vector<bool> usable(normals.size());
        // Lists the faces on each edge, keyed by its two vertex indices in ascending order.
        // Triangles (0, 1, 2) and (2, 1, 3) run along their common edge in opposite directions,
        // yet both file it under (1, 2).
        std::map<std::pair<uint32_t, uint32_t>, std::vector<size_t>> edges;
        for (size_t t = 0; t < normals.size(); ++t) {
            auto a = at(idx[3 * t]), b = at(idx[3 * t + 1]), c = at(idx[3 * t + 2]);
            double u[3] = {b[0] - a[0], b[1] - a[1], b[2] - a[2]},
                   v[3] = {c[0] - a[0], c[1] - a[1], c[2] - a[2]};
            std::array<double, 3> n = {u[1] * v[2] - u[2] * v[1], u[2] * v[0] - u[0] * v[2],
                                       u[0] * v[1] - u[1] * v[0]};
            double len = std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
            // The cross product's length is twice the triangle's area, so this drops faces of up
            // to one square millimetre, whose direction would be mostly rounding noise.
            usable[t] = len > 2e-6;
            if (usable[t]) normals[t] = {n[0] / len, n[1] / len, n[2] / len};
            for (int e = 0; e < 3; ++e) {
                uint32_t i = idx[3 * t + e], j = idx[3 * t + (e + 1) % 3];
                edges[{std::min(i, j), std::max(i, j)}].push_back(t);
            }
        }
        double worst = 0;
        std::array<double, 3> where{};
        // Compares each pair of faces on an edge, so an edge with three faces gives three
        // comparisons and a border edge with one face gives none.
        for (auto& [edge, faces] : edges)
            for (size_t i = 0; i < faces.size(); ++i)
                for (size_t j = i + 1; j < faces.size(); ++j) {
                    if (!usable[faces[i]] || !usable[faces[j]]) continue;
                    const auto &a = normals[faces[i]], &b = normals[faces[j]];
                    // Rounding can push the dot product of two unit vectors just past 1, where
                    // acos returns NaN. A product of 0.94 gives a turn of about 20 degrees.
                    double d = std::clamp(a[0] * b[0] + a[1] * b[1] + a[2] * b[2], -1.0, 1.0);
                    double turn = std::acos(d) * 180 / M_PI;
                    if (turn > worst) worst = turn, where = at(edge.first);
                }
        // Keeps the worst turn over all body primitives. The place reported is the edge's vertex
        // with the lower index, in metres.
        if (worst > report_.maxSmoothTurn) {
            report_.maxSmoothTurn = worst;
            report_.smoothTurnAt = Fmt(where[0]) + ", " + Fmt(where[1]) + ", " + Fmt(where[2]);
        }
    }

    std::string path_;
    // Belongs to the caller and must outlive the checker.
    CheckReport& report_;
    tinygltf::Model model_;
    const tinygltf::Node* root_ = nullptr;
    // Like root_, this points into model_.nodes, so model_ must stay unchanged once Load has run.
    std::map<std::string, const tinygltf::Node*> byName_;
};

// The tolerance itself still passes. A NaN on either side compares false and so counts as not
// near.
bool Near(double actual, double expected, double tolerance) {
    return std::fabs(actual - expected) <= tolerance;
}

}  // namespace

// Checks one exterior file against its spec: names and materials first, then the overall size and
// position, the root extras, and last the triangle budget and smoothness, which rely on totals
// gathered by CheckPart. If loading fails, the report holds only the errors found up to that
// point.
CheckReport CheckExterior(const std::string& path, const CarSpec& spec, Detail detail) {
    CheckReport report;
    Checker c(path, report);
    if (!c.Load()) return report;
    if (c.Root().name != spec.model)
        c.Fail("root node is '" + c.Root().name + "', expected '" + spec.model + "'");
    // Part name to the exact set of materials it must use: a material too few is as much an error
    // as one too many.
    std::map<std::string, std::set<std::string>> expected = {
        {"Body", {"BodyPaint"}}, {"Trim", {"Trim"}},  {"Chrome", {"Chrome"}},
        {"Glass", {"Glass"}},    {"Tyres", {"Tyre"}}, {"Lights", {"LightFront", "LightRear"}},
    };
    if (spec.twoTone) {
        expected["RoofA"] = {"RoofContrast"};
        expected["RoofB"] = {"BodyPaint"};
    }
    std::set<std::string> names;
    for (auto& [n, _] : expected) names.insert(n);
    c.ExpectOnlyNodes(names);
    Bounds all;
    for (auto& [node, mats] : expected) {
        Bounds b;
        std::set<std::string> got = c.CheckPart(node, b);
        if (c.Node(node) && got != mats) c.Fail("node '" + node + "' has unexpected materials");
        all.Add(b);
    }
    // X runs across the car, Y up and Z along its length.
    double length = all.hi[2] - all.lo[2], width = all.hi[0] - all.lo[0], height = all.hi[1] - all.lo[1];
    if (!Near(length, spec.length, 0.015 * spec.length))
        c.Fail("length " + Fmt(length) + " m, expected " + Fmt(spec.length));
    if (!Near(height, spec.height, 0.015 * spec.height))
        c.Fail("height " + Fmt(height) + " m, expected " + Fmt(spec.height));
    // Mirrors stick out past the spec's width, so the range is lopsided: a 1.8 m wide car may
    // measure from 1.764 to 2.052 m.
    if (width < 0.98 * spec.width || width > 1.14 * spec.width)
        c.Fail("width " + Fmt(width) + " m (with mirrors), expected " + Fmt(spec.width) + " to +14%");
    if (!Near(all.lo[1], 0, 0.01))
        c.Fail("lowest point at y = " + Fmt(all.lo[1]) + ", expected on the ground");
    // The sum of both ends is twice the centre's offset, so the car may sit 5 mm off centre across
    // and 15 mm along its length.
    if (!Near(all.lo[0] + all.hi[0], 0, 0.01) || !Near(all.lo[2] + all.hi[2], 0, 0.03))
        c.Fail("car is not centred on the origin");
    const tinygltf::Value& extras = c.Root().extras;
    for (auto [key, value] : {std::pair<const char*, double>{"length", spec.length},
                              {"width", spec.width},
                              {"height", spec.height},
                              {"wheelbase", spec.wheelbase}}) {
        // Has is tested first, so a missing key is reported without its value being looked up.
        if (!extras.Has(key) || !Near(extras.Get(key).GetNumberAsDouble(), value, 1e-3))
            c.Fail(std::string("root extras '") + key + "' missing or wrong");
    }
    if (!extras.Has("style") || extras.Get("style").Get<std::string>() != StyleName(spec.style))
        c.Fail("root extras 'style' missing or wrong");
    size_t budget = detail == Detail::Light ? kMaxLightTriangles : kMaxExteriorTriangles;
    if (report.triangles > budget)
        c.Fail(std::to_string(report.triangles) + " triangles, above the budget of " +
               std::to_string(budget));
    if (report.maxSmoothTurn > kMaxBodyTurnDegrees)
        c.Fail("smooth body faces turn by " + Fmt(report.maxSmoothTurn) + " degrees at " +
               report.smoothTurnAt + ", above " + Fmt(kMaxBodyTurnDegrees));
    return report;
}

// Checks a cabin file by the same steps, but against the car's outer dimensions, since a cabin has
// no published size of its own. Triangles are counted without a budget here, and the smooth turn
// stays 0 because no part is called "Body".
CheckReport CheckInterior(const std::string& path, const CarSpec& spec) {
    CheckReport report;
    Checker c(path, report);
    if (!c.Load()) return report;
    std::string rootName = spec.model + "_Interior";
    if (c.Root().name != rootName)
        c.Fail("root node is '" + c.Root().name + "', expected '" + rootName + "'");
    const std::set<std::string> parts = {"Dashboard",  "SteeringWheel",   "Seats",
                                         "DoorPanels", "Floor",           "Headliner",
                                         "Pillars",    "WindowsInterior", "Console"};
    std::set<std::string> names = parts;
    names.insert("DriverEye");
    c.ExpectOnlyNodes(names);
    const std::set<std::string> allowed = {"InteriorDark", "InteriorLight", "InteriorAccent", "Glass",
                                           "Metal"};
    Bounds all;
    for (const std::string& node : parts) {
        Bounds b;
        std::set<std::string> got = c.CheckPart(node, b);
        // Unlike the exterior, a part may use any mix of the allowed materials; only the windows
        // are tied to a single one.
        for (const std::string& m : got)
            if (!allowed.count(m)) c.Fail("node '" + node + "' uses unexpected material '" + m + "'");
        if (node == "WindowsInterior" && c.Node(node) && got != std::set<std::string>{"Glass"})
            c.Fail("node 'WindowsInterior' must use only 'Glass'");
        all.Add(b);
    }
    // The limits are hard, without tolerance: with a spec width of 1.8 m, X must stay between -0.9
    // and 0.9 m.
    if (all.lo[0] < -spec.width / 2 || all.hi[0] > spec.width / 2 || all.lo[1] < 0 ||
        all.hi[1] > spec.height || all.lo[2] < -spec.length / 2 || all.hi[2] > spec.length / 2)
        c.Fail("cabin extends outside the car's dimensions");
    const tinygltf::Node* eye = c.Node("DriverEye");
    if (eye) {
        if (eye->mesh >= 0) c.Fail("'DriverEye' must be an empty node");
        if (eye->translation.size() != 3) {
            c.Fail("'DriverEye' has no translation");
        } else {
            double x = eye->translation[0], y = eye->translation[1], z = eye->translation[2];
            // The eye must be more than 0.2 m to the +X side and strictly inside the box of all
            // cabin parts, so this has to follow the loop that builds it. The negated form also
            // rejects NaN coordinates.
            if (!(x > 0.2 && x < all.hi[0] && y > all.lo[1] && y < all.hi[1] && z > all.lo[2] &&
                  z < all.hi[2]))
                c.Fail("'DriverEye' is not on the driver's (+X) side inside the cabin");
        }
    }
    return report;
}

}  // namespace ardeno::cargen
