// ardeno-carpictures: renders each car template of the catalogue offscreen with the app's own
// renderer, in the studio look: a three-quarter view per car for the showroom's catalogue
// (content/Sprites/Cars/<Model>.png, the shape of a catalogue card's picture), or with
// --page-renders DIR a side view per car for the printed pages, as DIR/<Model>.png, which the page
// generator places in its picture area (tools/pagegen/regenerate.sh renders into a temporary
// folder this way, so the side views are never kept in the content).
//   ardeno-carpictures [--content DIR] [--page-renders DIR]
#include <cmath>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "cars/TheCar.h"
#include "platform/backends/gl/offscreen_context.h"
#include "platform/backends/gl/renderer.h"
#include "platform/camera.h"
#include "platform/content_loader.h"
#include "platform/image_data.h"
#include "platform/log.h"
#include "platform/model.h"
#include "platform/resources.h"
#include "platform/screen.h"
#include "platform/world.h"

namespace ardeno {
namespace {

const char* kModels[] = {"Tamo",          "Lunet",  "Vesko",         "DorviPrestige", "Kesta",
                         "RimbaPrestige", "Orla",   "OrlaHatchback", "Marlo",         "MarloHatchback",
                         "MarloR",        "Pavena", "Galdra"};

struct View {
    const char* folder;
    int width, height;
    float yawDegrees;  // where the camera stands, around the car (0: in front)
    float heightMetres;
    float fieldOfView;
    float fill;  // share of the picture's width the car's length takes
};

const View kCatalogueView = {"Sprites/Cars", 784, 600, -38.0f, 1.5f, 28.0f, 0.98f};
const View kPageView = {"", 1100, 560, -90.0f, 0.95f, 22.0f, 0.86f};

std::string StudioScene(const std::string& model) {
    return R"({"objects": [
      {"name": "Camera", "behaviours": [{"type": "Camera", "fieldOfView": 30, "clear": "Skybox"}]},
      {"name": "Floor", "scale": [60, 1, 60],
       "behaviours": [{"type": "MeshRenderer", "sharedMaterials": ["Materials/StudioFloor"], "castShadows": false}]},
      {"name": "Backdrop", "scale": [30, 30, 30],
       "behaviours": [{"type": "MeshRenderer", "sharedMaterials": ["Materials/StudioBackdrop"], "castShadows": false}]},
      {"name": "Car", "template": "Cars/)" +
           model + R"("}
    ]})";
}

bool RenderCar(gl::Renderer& renderer, const std::string& model, const View& view,
               const std::filesystem::path& out) {
    World world;
    std::vector<ContentError> errors;
    auto roots =
        ContentLoader::BuildText(StudioScene(model), "studio.json", ContentLoader::FileKind::Scene, &errors);
    if (!roots) {
        for (const auto& e : errors) std::fprintf(stderr, "%s\n", e.Text().c_str());
        return false;
    }
    world.ActivateBuilt(*roots);
    Screen::SetSize(view.width, view.height);
    const Bounds bounds = Resources::Load<Model>("models/" + model)->BoundsOf();
    const Vector3 centre{0, bounds.Size().y * 0.42f, 0};
    Camera* camera = (*roots)[0]->GetBehaviour<Camera>();
    camera->fieldOfView = view.fieldOfView;
    // Distance at which the car's length fills the asked share of the width.
    const float halfWidthAngle =
        std::atan(std::tan(view.fieldOfView * kDeg2Rad * 0.5f) * view.width / view.height);
    const float distance =
        bounds.Size().z * 0.5f / (std::tan(halfWidthAngle) * view.fill) + bounds.Size().x * 0.5f;
    const float yaw = view.yawDegrees * kDeg2Rad;
    Transform& eye = camera->GetTransform();
    eye.localPosition = {std::sin(yaw) * distance, view.heightMetres, std::cos(yaw) * distance};
    eye.LookAt(centre);
    // One frame of steps, so that the roof variants follow the paint.
    world.RunFirstFrameStep();
    world.RunUpdateStep();
    ImageData image;
    if (!renderer.RenderToImage(world, view.width, view.height, &image)) return false;
    std::vector<uint8_t> png;
    if (!EncodePng(image, &png)) return false;
    std::filesystem::create_directories(out.parent_path());
    std::ofstream(out, std::ios::binary).write(reinterpret_cast<const char*>(png.data()), png.size());
    std::printf("%s\n", out.string().c_str());
    return true;
}

int Run(int argc, char** argv) {
    std::filesystem::path content = "content", pageRenders;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--content" && i + 1 < argc) {
            content = argv[++i];
        } else if (a == "--page-renders" && i + 1 < argc) {
            pageRenders = argv[++i];
        } else {
            std::fprintf(stderr, "usage: ardeno-carpictures [--content DIR] [--page-renders DIR]\n");
            return 2;
        }
    }
    Log::SetEchoToStderr(false);
    Resources::SetContentRoot(content);
    std::string error;
    auto context = gl::OffscreenContext::Create(&error);
    if (!context) {
        std::fprintf(stderr, "ardeno-carpictures: %s\n", error.c_str());
        return 1;
    }
    auto renderer = gl::Renderer::Create(&error);
    if (!renderer) {
        std::fprintf(stderr, "ardeno-carpictures: %s\n", error.c_str());
        return 1;
    }
    for (const char* model : kModels) {
        const std::string file = std::string(model) + ".png";
        const bool done = pageRenders.empty() ? RenderCar(*renderer, model, kCatalogueView,
                                                          content / kCatalogueView.folder / file)
                                              : RenderCar(*renderer, model, kPageView, pageRenders / file);
        if (!done) return 1;
    }
    return 0;
}

}  // namespace
}  // namespace ardeno

int main(int argc, char** argv) {
    return ardeno::Run(argc, argv);
}
