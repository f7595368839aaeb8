// Contact shadows on the studio floor, drawn offscreen: every car casts one, however many part
// renderers (body, trim, glass, tyres, lights) it is drawn with.
#include <gtest/gtest.h>

#include <string>

#include "platform/backends/gl/offscreen_context.h"
#include "platform/backends/gl/renderer.h"
#include "platform/camera.h"
#include "platform/content_loader.h"
#include "platform/resources.h"
#include "platform/screen.h"
#include "platform/world.h"

namespace ardeno {
namespace {

constexpr int kWidth = 320, kHeight = 240;
constexpr float kCarX = 2.5f;  // the two cars stand at -kCarX and +kCarX

// A car of five part renderers at x.
std::string Car(const std::string& name, float x) {
    std::string parts;
    for (const char* part : {"Body", "Trim", "Glass", "Tyres", "Lights"})
        parts += std::string(parts.empty() ? "" : ",") + R"({"name": ")" + part +
                 R"(", "behaviours": [{"type": "MeshRenderer", "model": "models/Tamo", "node": ")" + part +
                 R"("}]})";
    return R"({"name": ")" + name + R"(", "position": [)" + std::to_string(x) + R"(, 0, 0], "children": [)" +
           parts + "]}";
}

TEST(ContactShadowTest, EveryCarOfManyPartsCastsOne) {
    std::string error;
    auto context = gl::OffscreenContext::Create(&error);
    if (!context) GTEST_SKIP() << "no offscreen OpenGL: " << error;
    Resources::SetContentRoot(std::filesystem::path(ARDENO_SOURCE_DIR) / "content");
    auto renderer = gl::Renderer::Create(&error);
    ASSERT_TRUE(renderer) << error;
    Screen::SetSize(kWidth, kHeight);
    World world;
    const std::string scene = R"({"objects": [
      {"name": "Camera", "position": [0, 40, 0.01],
       "behaviours": [{"type": "Camera", "fieldOfView": 15, "clear": "SolidColor"}]},
      {"name": "Floor", "scale": [60, 1, 60],
       "behaviours": [{"type": "MeshRenderer", "sharedMaterials": ["Materials/StudioFloor"], "castShadows": false}]},
      )" + Car("First", -kCarX) +
                              ",\n" + Car("Second", kCarX) + "]}";
    std::vector<ContentError> errors;
    auto roots = ContentLoader::BuildText(scene, "shadows.json", ContentLoader::FileKind::Scene, &errors);
    ASSERT_TRUE(roots) << (errors.empty() ? "" : errors[0].Text());
    world.ActivateBuilt(*roots);
    Camera* camera = (*roots)[0]->GetBehaviour<Camera>();
    camera->GetTransform().LookAt({0, 0, 0});
    ImageData frame;
    ASSERT_TRUE(renderer->RenderToImage(world, kWidth, kHeight, &frame));
    // The floor's red channel at a floor point (screen y runs up, the frame's rows down).
    const auto floorAt = [&](float x, float z) {
        const Vector3 p = camera->WorldToScreenPoint({x, 0, z});
        const int column = static_cast<int>(p.x), row = kHeight - 1 - static_cast<int>(p.y);
        return static_cast<int>(frame.rgba[static_cast<size_t>(row * kWidth + column) * 4]);
    };
    const int open = floorAt(0, 0);  // between the cars, clear of both shadows
    // Just past a car's flank; seen from high above with a narrow view, so that the car's upper
    // parts (mirrors, handles) do not reach over the floor beside it in the picture.
    const float beside = 1.735f * 0.5f + 0.15f;
    for (float car : {-kCarX, kCarX}) {
        SCOPED_TRACE(car);
        EXPECT_LT(floorAt(car - beside, 0), open - 20);
        EXPECT_LT(floorAt(car + beside, 0), open - 20);
    }
    Screen::SetSize(1280, 720);
}

}  // namespace
}  // namespace ardeno
