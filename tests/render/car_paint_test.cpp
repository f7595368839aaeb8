// Car paint under its clear coat, drawn offscreen: a car's painted body, seen from the front
// three-quarter in the studio light, keeps its paint's colour over nearly all of its pixels (the
// coat's reflections must not wash it out to another hue or to white), and its reflections move
// when the environment turns.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "platform/backends/gl/offscreen_context.h"
#include "platform/backends/gl/renderer.h"
#include "platform/camera.h"
#include "platform/content_loader.h"
#include "platform/material.h"
#include "platform/mesh_renderer.h"
#include "platform/resources.h"
#include "platform/screen.h"
#include "platform/world.h"

namespace ardeno {
namespace {

constexpr int kWidth = 320, kHeight = 200;

// The car's body alone before a pure green background, which no paint pixel can match.
const char* const kScene = R"({"objects": [
  {"name": "Camera", "position": [3.6, 1.6, 4.4],
   "behaviours": [{"type": "Camera", "fieldOfView": 34, "clear": "SolidColor", "backgroundColor": [0, 1, 0, 1]}]},
  {"name": "Car", "children": [
    {"name": "Body", "behaviours": [{"type": "MeshRenderer", "model": "models/Tamo", "node": "Body",
                                     "sharedMaterials": ["Materials/CarPaint"]}]}]}
]})";

struct Hsv {
    float hue, saturation, value;  // degrees, 0..1, 0..1
};

Hsv ToHsv(const uint8_t* p) {
    const float r = p[0] / 255.0f, g = p[1] / 255.0f, b = p[2] / 255.0f;
    const float high = std::max({r, g, b}), low = std::min({r, g, b}), range = high - low;
    float hue = 0;
    if (range > 0) {
        if (high == r)
            hue = 60.0f * std::fmod((g - b) / range + 6.0f, 6.0f);
        else if (high == g)
            hue = 60.0f * ((b - r) / range + 2.0f);
        else
            hue = 60.0f * ((r - g) / range + 4.0f);
    }
    return {hue, high > 0 ? range / high : 0.0f, high};
}

float HueDistance(float a, float b) {
    const float d = std::fabs(a - b);
    return std::min(d, 360.0f - d);
}

class CarPaintTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        context_ = gl::OffscreenContext::Create(&error);
        if (!context_) GTEST_SKIP() << "no offscreen OpenGL: " << error;
        Resources::SetContentRoot(std::filesystem::path(ARDENO_SOURCE_DIR) / "content");
        renderer_ = gl::Renderer::Create(&error);
        ASSERT_TRUE(renderer_) << error;
        Screen::SetSize(kWidth, kHeight);
        std::vector<ContentError> errors;
        auto roots = ContentLoader::BuildText(kScene, "paint.json", ContentLoader::FileKind::Scene, &errors);
        ASSERT_TRUE(roots) << (errors.empty() ? "" : errors[0].Text());
        world_.ActivateBuilt(*roots);
        (*roots)[0]->GetTransform().LookAt({0, 0.6f, 0});
        body_ = world_.FindFirst<MeshRenderer>();
        ASSERT_TRUE(body_);
    }
    void TearDown() override { Screen::SetSize(1280, 720); }

    World world_;
    std::unique_ptr<gl::OffscreenContext> context_;
    std::unique_ptr<gl::Renderer> renderer_;
    MeshRenderer* body_ = nullptr;
};

TEST_F(CarPaintTest, PaintKeepsItsColourUnderTheCoat) {
    struct Case {
        const char* name;
        Color tint;  // rgb the paint, alpha its metallic strength
        // Whether a pixel of the body still reads as the paint.
        bool (*holds)(const Hsv&);
    };
    const Case cases[] = {
        {"solid red",
         {0.76f, 0.0f, 0.0f, 0.3f},
         [](const Hsv& c) { return HueDistance(c.hue, 0) < 20 && c.saturation > 0.6f && c.value > 0.2f; }},
        {"metallic blue",
         {0.05f, 0.35f, 0.76f, 1.0f},
         [](const Hsv& c) { return HueDistance(c.hue, 214) < 25 && c.saturation > 0.45f && c.value > 0.2f; }},
        {"white",
         {1.0f, 1.0f, 1.0f, 0.0f},
         [](const Hsv& c) { return c.saturation < 0.15f && c.value > 0.65f; }},
        {"black", {0.0f, 0.0f, 0.0f, 0.0f}, [](const Hsv& c) { return c.value < 0.3f; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        body_->Materials()[0]->SetColor("_TintColor", c.tint);
        ImageData frame;
        ASSERT_TRUE(renderer_->RenderToImage(world_, kWidth, kHeight, &frame));
        int body = 0, holding = 0;
        for (size_t i = 0; i + 3 < frame.rgba.size(); i += 4) {
            const uint8_t* p = &frame.rgba[i];
            if (p[0] == 0 && p[1] == 255 && p[2] == 0) continue;  // the background
            ++body;
            if (c.holds(ToHsv(p))) ++holding;
        }
        ASSERT_GT(body, kWidth * kHeight / 10) << "the car should fill a good part of the frame";
        // The coat mirrors the studio as glass does: towards grazing angles (the roof seen across,
        // the far edges) its reflection outweighs the paint, as on a real car; the rest holds.
        EXPECT_GE(holding, body * 70 / 100) << holding << " of " << body << " body pixels hold the paint";
    }
}

// The lit side of a red car reads as the paint's red, neither washed out nor darkened.
TEST_F(CarPaintTest, LitRedReadsAsThePaint) {
    body_->Materials()[0]->SetColor("_TintColor", {0.76f, 0.0f, 0.0f, 0.3f});
    ImageData frame;
    ASSERT_TRUE(renderer_->RenderToImage(world_, kWidth, kHeight, &frame));
    std::vector<int> reds, others;
    for (size_t i = 0; i + 3 < frame.rgba.size(); i += 4) {
        const uint8_t* p = &frame.rgba[i];
        if (p[0] == 0 && p[1] == 255 && p[2] == 0) continue;
        reds.push_back(p[0]);
        others.push_back(std::max(p[1], p[2]));
    }
    ASSERT_FALSE(reds.empty());
    // The brighter half of the body is the lit side.
    std::sort(reds.begin(), reds.end());
    std::sort(others.begin(), others.end());
    const int litRed = reds[reds.size() * 3 / 4];
    EXPECT_GT(litRed, 145);
    EXPECT_LT(litRed, 215);
    EXPECT_LT(others[others.size() / 2], 40);
}

// The paint's reflections are of the environment: with the studio turned about the vertical, the
// same car from the same place shows other highlights, for solid and metallic paint alike.
TEST_F(CarPaintTest, TurningTheEnvironmentMovesTheReflections) {
    Camera* camera = world_.FindFirst<Camera>();
    ASSERT_TRUE(camera);
    for (const Color tint : {Color{0.76f, 0.0f, 0.0f, 0.0f}, Color{0.05f, 0.35f, 0.76f, 0.3f}}) {
        SCOPED_TRACE(tint.a > 0 ? "metallic blue" : "solid red");
        body_->Materials()[0]->SetColor("_TintColor", tint);
        ImageData frames[2];
        for (int i = 0; i < 2; ++i) {
            camera->environmentYaw = i * 90.0f;
            ASSERT_TRUE(renderer_->RenderToImage(world_, kWidth, kHeight, &frames[i]));
        }
        int body = 0, changed = 0;
        for (size_t i = 0; i + 3 < frames[0].rgba.size(); i += 4) {
            const uint8_t* a = &frames[0].rgba[i];
            const uint8_t* b = &frames[1].rgba[i];
            if (a[0] == 0 && a[1] == 255 && a[2] == 0) continue;
            ++body;
            if (std::abs(a[0] - b[0]) + std::abs(a[1] - b[1]) + std::abs(a[2] - b[2]) > 16) ++changed;
        }
        ASSERT_GT(body, kWidth * kHeight / 10);
        EXPECT_GT(changed, body / 10) << changed << " of " << body << " body pixels changed";
    }
    camera->environmentYaw = 0;
}

}  // namespace
}  // namespace ardeno
