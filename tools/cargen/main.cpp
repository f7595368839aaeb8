// ardeno-cargen: writes the thirteen cars' exterior and cabin GLB files, renders previews of
// them and checks written files against the naming contract. Command-line front end only; the
// geometry lives in the builders.
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "car_shape.h"
#include "exterior.h"
#include "glb_check.h"
#include "glb_writer.h"
#include "interior.h"
#include "occlusion.h"
#include "preview.h"
#include "silhouette.h"

using namespace ardeno::cargen;

namespace {

// Reads the command line into an Options and runs one of four modes, whose result becomes the exit
// code. Writing builds three models for each selected car, bakes their occlusion and saves them;
// checking looks for files under the same names. Previews and silhouettes build their models
// afresh, so they need no GLB files on disk. Errors go to stderr and results to stdout; bad
// arguments exit with 2, a failed job with 1.
constexpr const char* kUsage =
    "usage: ardeno-cargen [--out DIR] [--model NAME]\n"
    "       ardeno-cargen --check DIR [--model NAME]\n"
    "       ardeno-cargen --preview OUT.png [--model NAME] [--interior]\n"
    "       ardeno-cargen --silhouettes\n"
    "  default:   write <Model>.glb, <Model>_Light.glb (the lighter level of detail) and\n"
    "             <Model>_Interior.glb for every car into DIR (content/models)\n"
    "  --check:   re-read the GLB files in DIR and verify names, materials, geometry, extent,\n"
    "             triangle budgets and how far smooth-shaded body faces turn (printed)\n"
    "  --preview: render a PNG (all cars on one sheet, or several views of one car)\n"
    "  --silhouettes: side-view overlap of every pair of exteriors and of each light level with its\n"
    "             full one; exit 1 when two cars are alike or a light level strays\n";

// File stems after the model's name: the light level of detail and the cabin.
constexpr const char* kLightSuffix = "_Light";
constexpr const char* kInteriorSuffix = "_Interior";

// Settings filled in by Parse. dir is the output folder when writing and the input folder when
// checking; an empty model selects every car.
struct Options {
    std::string mode = "write";
    std::string dir = "content/models";
    std::string png;
    std::string model;
    bool interior = false;
};

// Reads arguments left to right, so later ones override earlier ones: "--check A --out B" checks
// folder B. An unknown option, a missing value or an unknown car name returns false.
bool Parse(int argc, char** argv, Options& o) {
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        // Takes the next argument whatever it looks like and advances i, so the loop does not read
        // the value as an option.
        auto value = [&](std::string& out) {
            if (i + 1 >= argc) return false;
            out = argv[++i];
            return true;
        };
        if (a == "--out") {
            if (!value(o.dir)) return false;
        } else if (a == "--check") {
            o.mode = "check";
            if (!value(o.dir)) return false;
        } else if (a == "--preview") {
            o.mode = "preview";
            if (!value(o.png)) return false;
        } else if (a == "--silhouettes") {
            o.mode = "silhouettes";
        } else if (a == "--model") {
            if (!value(o.model)) return false;
        } else if (a == "--interior") {
            o.interior = true;
        } else {
            return false;
        }
    }
    // Preview dereferences FindCar's result without testing it and relies on this check.
    return o.model.empty() || FindCar(o.model);
}

// Returns pointers into the AllCars list rather than copies, so they are valid only while that
// list stays in place.
std::vector<const CarSpec*> Selected(const Options& o) {
    std::vector<const CarSpec*> cars;
    for (const CarSpec& c : AllCars())
        if (o.model.empty() || c.model == o.model) cars.push_back(&c);
    return cars;
}

// Stops at the first failure; files written before it stay on disk.
int Write(const Options& o) {
    // With an error_code the call reports failure instead of throwing, and a directory that
    // already exists is not an error.
    std::error_code ec;
    std::filesystem::create_directories(o.dir, ec);
    if (ec) {
        std::fprintf(stderr, "%s: cannot create directory: %s\n", o.dir.c_str(), ec.message().c_str());
        return 1;
    }
    for (const CarSpec* c : Selected(o)) {
        Model ext = BuildExterior(*c), light = BuildExterior(*c, Detail::Light), cab = BuildInterior(*c);
        // Baking has to come before WriteGlb, which receives the models as they stand at that
        // point. Each model is baked by itself.
        BakeOcclusion(ext);
        BakeOcclusion(light);
        BakeOcclusion(cab);
        // The pairs hold pointers so that the models are not copied; the later braces take their
        // type from the first pair.
        for (auto [model, suffix] : {std::pair<const Model*, const char*>{&ext, ""},
                                     {&light, kLightSuffix},
                                     {&cab, kInteriorSuffix}}) {
            std::string path = o.dir + "/" + c->model + suffix + ".glb";
            std::string err = WriteGlb(*model, path);
            if (!err.empty()) {
                std::fprintf(stderr, "%s\n", err.c_str());
                return 1;
            }
            std::printf("%-36s %7zu triangles\n", path.c_str(), model->TriangleCount());
        }
    }
    return 0;
}

// Unlike Write, this carries on after errors, so one run lists the problems of all selected files.
int Check(const Options& o) {
    int failures = 0;
    for (const CarSpec* c : Selected(o)) {
        for (const char* suffix : {"", kLightSuffix, kInteriorSuffix}) {
            std::string path = o.dir + "/" + c->model + suffix + ".glb";
            // The suffix is compared by address, not by text, which works because the loop's list
            // holds kInteriorSuffix itself. Of the other two, only the full model's suffix is
            // empty, so its first character picks the detail level.
            CheckReport r = suffix == kInteriorSuffix
                                ? CheckInterior(path, *c)
                                : CheckExterior(path, *c, *suffix ? Detail::Light : Detail::Full);
            for (const std::string& e : r.errors) std::fprintf(stderr, "%s\n", e.c_str());
            failures += int(r.errors.size());
            char turn[96] = "";
            if (!r.smoothTurnAt.empty())
                std::snprintf(turn, sizeof(turn), ", body faces turn <= %.1f deg at %s", r.maxSmoothTurn,
                              r.smoothTurnAt.c_str());
            std::printf("%-36s %7zu bytes %6zu triangles%s %s\n", path.c_str(), r.bytes, r.triangles, turn,
                        r.errors.empty() ? "ok" : "FAILED");
        }
    }
    // The count is reduced to 0 or 1 because POSIX systems keep only the low 8 bits of an exit
    // status: 256 failures would read as success.
    return failures ? 1 : 0;
}

// Every pair of cars must differ in side view: overlap (intersection over union) below this.
constexpr double kMaxSideOverlap = 0.9;
// And each car's light level must keep the full level's outline: overlap at least this.
constexpr double kMinLightOverlap = 0.98;

// Compares each pair once, so 13 cars give 78 comparisons. masks runs parallel to cars, index for
// index. The list must not be empty, since the summaries read cars[wa] and cars[wl] in any case.
int Silhouettes() {
    const std::vector<CarSpec>& cars = AllCars();
    std::vector<SideMask> masks;
    for (const CarSpec& c : cars) masks.push_back(SideSilhouette(BuildExterior(c)));
    int failures = 0;
    double worst = 0;
    size_t wa = 0, wb = 0;
    for (size_t i = 0; i < cars.size(); ++i)
        for (size_t j = i + 1; j < cars.size(); ++j) {
            double o = Overlap(masks[i], masks[j]);
            if (o > worst) worst = o, wa = i, wb = j;
            // The limit itself fails here, whereas a light level at exactly its own limit passes
            // below.
            if (o >= kMaxSideOverlap) {
                std::fprintf(stderr, "%s and %s: side views overlap %.3f (at most %.2f)\n",
                             cars[i].model.c_str(), cars[j].model.c_str(), o, kMaxSideOverlap);
                ++failures;
            }
        }
    std::printf("largest side-view overlap %.3f (%s, %s)\n", worst, cars[wa].model.c_str(),
                cars[wb].model.c_str());
    double least = 1;
    size_t wl = 0;
    for (size_t i = 0; i < cars.size(); ++i) {
        double o = Overlap(masks[i], SideSilhouette(BuildExterior(cars[i], Detail::Light)));
        if (o < least) least = o, wl = i;
        if (o < kMinLightOverlap) {
            std::fprintf(stderr,
                         "%s: the light level's side view overlaps the full one by %.3f (at least %.2f)\n",
                         cars[i].model.c_str(), o, kMinLightOverlap);
            ++failures;
        }
    }
    std::printf("smallest light-to-full side-view overlap %.3f (%s)\n", least, cars[wl].model.c_str());
    return failures ? 1 : 0;
}

// Places the camera 1.8 car lengths from a point 0.62 above the origin, so a car 4.5 long is seen
// from 8.1 away. front chooses the +z or -z side.
Camera ThreeQuarter(const CarSpec& c, bool front) {
    double d = c.length * 1.8;
    Vec3 dir = Normalize({0.78, 0.36, front ? 0.95 : -0.95});
    return {dir * d + Vec3{0, 0.62, 0}, {0, 0.62, 0}, 30};
}

int Preview(const Options& o) {
    Image sheet;
    if (o.model.empty()) {
        const int tw = 480, th = 300, cols = 4;
        auto cars = Selected(o);
        // Rounds up so that a part-filled last row fits: 13 cars in 4 columns need 4 rows.
        int rows = int((cars.size() + cols - 1) / cols);
        sheet = Image(tw * cols, th * rows);
        for (size_t i = 0; i < cars.size(); ++i) {
            Image tile;
            if (o.interior) {
                Model cab = BuildInterior(*cars[i]);
                // The first marker serves as the eye; a cabin without markers is viewed from the
                // origin.
                Vec3 eye = cab.markers.empty() ? Vec3{} : cab.markers[0].position;
                tile = Render(cab, {eye, eye + Vec3{-0.25, -0.12, 1}, 75}, tw, th, Backdrop::CabinHoleFinder);
            } else {
                tile =
                    Render(BuildExterior(*cars[i]), ThreeQuarter(*cars[i], true), tw, th, Backdrop::Studio);
            }
            Blit(sheet, tile, int(i % cols) * tw, int(i / cols) * th);
        }
    } else {
        const CarSpec& c = *FindCar(o.model);
        if (o.interior) {
            Model cab = BuildInterior(c);
            Vec3 eye = cab.markers.empty() ? Vec3{} : cab.markers[0].position;
            // Top row: a continuous 360-degree strip (driver's left, ahead, right, behind); bottom row:
            // up, down, and a wider look ahead.
            const int tw = 400, th = 400;
            sheet = Image(tw * 4, th * 2);
            // The first four directions are 90 degrees apart and drawn 90 degrees wide, so their
            // square tiles join edge to edge. The small z keeps the up and down views from being
            // exactly vertical.
            Vec3 dirs[7] = {{1, 0, 0},     {0, 0, 1},      {-1, 0, 0},   {0, 0, -1},
                            {0, 1, 0.001}, {0, -1, 0.001}, {0, -0.15, 1}};
            size_t holes = 0;
            // These six views are the faces of a cube around the eye, so together they cover every
            // direction. The seventh would count the same holes again and is drawn separately.
            for (int i = 0; i < 6; ++i) {
                size_t open = 0;
                Blit(sheet, Render(cab, {eye, eye + dirs[i], 90}, tw, th, Backdrop::CabinHoleFinder, &open),
                     (i % 4) * tw, (i / 4) * th);
                holes += open;
            }
            std::printf("%s cabin: %zu uncovered samples seen from the eye\n", c.model.c_str(), holes);
            // Holes are only reported; the sheet is still written and the exit code does not
            // change.
            if (holes)
                std::fprintf(stderr, "%s: the cabin has holes visible from DriverEye\n", c.model.c_str());
            // The wide view is two tiles across and fills the columns that the up and down tiles
            // leave free.
            Blit(sheet, Render(cab, {eye, eye + dirs[6], 110}, tw * 2, th, Backdrop::CabinHoleFinder), 2 * tw,
                 th);
        } else {
            Model ext = BuildExterior(c);
            const int tw = 640, th = 400;
            sheet = Image(tw * 2, th * 2);
            Blit(sheet, Render(ext, ThreeQuarter(c, true), tw, th, Backdrop::Studio), 0, 0);
            Blit(sheet, Render(ext, ThreeQuarter(c, false), tw, th, Backdrop::Studio), tw, 0);
            // Side view from +x, followed by the front view from +z. The distance grows with the
            // car's length, so long and short cars fill a similar share of the tile.
            Blit(sheet, Render(ext, {{c.length * 1.9, 0.7, 0}, {0, 0.7, 0}, 30}, tw, th, Backdrop::Studio), 0,
                 th);
            Blit(sheet, Render(ext, {{0.0, 0.9, c.length * 1.9}, {0, 0.75, 0}, 30}, tw, th, Backdrop::Studio),
                 tw, th);
        }
    }
    std::string err = WritePng(sheet, o.png);
    if (!err.empty()) {
        std::fprintf(stderr, "%s\n", err.c_str());
        return 1;
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    Options o;
    if (!Parse(argc, argv, o)) {
        std::fputs(kUsage, stderr);
        return 2;
    }
    // Parse sets no other mode strings, so what falls through is the default, write.
    if (o.mode == "check") return Check(o);
    if (o.mode == "preview") return Preview(o);
    if (o.mode == "silhouettes") return Silhouettes();
    return Write(o);
}
