// ardeno-studiogen: builds the showroom studio and writes it as one GLB file. Nodes: "Floor" (a
// disc), "Turntable" (a low disc with a rim, on the floor's centre), "Backdrop" (a round wall that
// curves into the floor, so every orbit angle shows the studio) and "Softboxes" (light panels on
// the wall). With --environment it writes the studio's prefiltered light instead (environment.h).
// Usage: ardeno-studiogen OUTPUT.glb | --environment OUTPUT.png. Writes nothing else.
#include <cmath>
#include <cstdio>
#include <string>

#include "environment.h"
#include "glb_writer.h"
#include "model.h"
#include "studio_layout.h"

namespace ardeno::cargen {
namespace {

using namespace ardeno::studio;

constexpr double kPi = 3.14159265358979323846;
constexpr int kSegments = 128;
// The environment's face size: sharp enough for the clear coat's mirror, 0.3 MB in content.
constexpr int kEnvironmentFace = 128;

Part Lathe(const std::string& name, const std::string& material,
           const std::vector<std::pair<double, double>>& profile) {
    Mesh mesh;
    AddLathe(mesh, {0, 0, 0}, {0, 1, 0}, profile, kSegments);
    return {name, {{material, mesh}}};
}

// The backdrop's profile from the top of the wall down through a quarter-circle cove to the
// floor's edge, walked so that the surface faces the centre.
std::vector<std::pair<double, double>> BackdropProfile() {
    std::vector<std::pair<double, double>> profile{{kWallRadius, kWallHeight}};
    const double cove = kWallRadius - kFloorRadius;
    for (int i = 0; i <= 8; ++i) {
        const double a = 0.5 * kPi * i / 8.0;  // 0 at the wall, quarter turn at the floor
        profile.push_back({kFloorRadius + cove * std::cos(a), cove * (1.0 - std::sin(a))});
    }
    return profile;
}

Part Softboxes() {
    Mesh mesh;
    for (int i = 0; i < 4; ++i) {
        const double a = kPi * (0.25 + 0.5 * i);
        const Vec3 out{std::sin(a), 0, std::cos(a)};
        const Vec3 side{std::cos(a), 0, -std::sin(a)};
        AddOrientedBox(mesh, out * (kWallRadius - 0.15) + Vec3{0, 4.5, 0}, side * 1.2, {0, 2.6, 0},
                       out * 0.05);
    }
    return {"Softboxes", {{"Light", mesh}}};
}

Model Studio() {
    Model model;
    model.rootName = "Studio";
    model.materials = {
        {"StudioFloor", {0.82, 0.83, 0.85}, 1.0, 0.0, 0.35, {}},
        {"StudioBackdrop", {0.9, 0.91, 0.93}, 1.0, 0.0, 0.9, {}},
        {"Turntable", {0.16, 0.17, 0.19}, 1.0, 0.2, 0.4, {}},
        {"Light", {0.95, 0.97, 1.0}, 1.0, 0.0, 0.5, {0.6, 0.65, 0.7}},
    };
    model.parts.push_back(Lathe("Floor", "StudioFloor", {{kFloorRadius, 0.0}, {0.0, 0.0}}));
    model.parts.push_back(
        Lathe("Turntable", "Turntable",
              {{kTurntableRadius, 0.0}, {kTurntableRadius, kTurntableHeight}, {0.0, kTurntableHeight}}));
    model.parts.push_back(Lathe("Backdrop", "StudioBackdrop", BackdropProfile()));
    model.parts.push_back(Softboxes());
    return model;
}

}  // namespace
}  // namespace ardeno::cargen

int main(int argc, char** argv) {
    const bool environment = argc == 3 && std::string(argv[1]) == "--environment";
    if (argc != 2 && !environment) {
        std::fprintf(
            stderr, "usage: ardeno-studiogen OUTPUT.glb\n       ardeno-studiogen --environment OUTPUT.png\n");
        return 2;
    }
    const char* output = argv[argc - 1];
    const std::string error = environment
                                  ? ardeno::studio::WriteEnvironment(output, ardeno::cargen::kEnvironmentFace)
                                  : ardeno::cargen::WriteGlb(ardeno::cargen::Studio(), output);
    if (!error.empty()) {
        std::fprintf(stderr, "ardeno-studiogen: %s\n", error.c_str());
        return 1;
    }
    std::printf("wrote %s\n", output);
    return 0;
}
