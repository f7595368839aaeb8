// The renderer drawing offscreen (EGL, no display): the tap particles' ring, a rect mask's
// clipping, a canvas group's alpha and a text label, checked on the pixels of small frames.
#include <gtest/gtest.h>

#include "platform/backends/gl/offscreen_context.h"
#include "platform/backends/gl/renderer.h"
#include "platform/particles.h"
#include "platform/resources.h"
#include "platform/screen.h"
#include "platform/ui_graphic.h"
#include "platform/ui_mask.h"
#include "platform/ui_rect.h"
#include "platform/world.h"

namespace ardeno {
namespace {

// Draws small canvases offscreen and checks the resulting pixels. SetUp makes the GL context, then
// the renderer, then a canvas whose units equal the pixels of a 200 by 100 frame, so a test reads
// back the same coordinates at which it placed an element. The tests build their elements with
// Element, call Render to fill frame_ and read it through At, which sees whatever the last Render
// left. Without a context the tests are skipped.
class RendererTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        context_ = gl::OffscreenContext::Create(&error);
        if (!context_) GTEST_SKIP() << "no offscreen OpenGL: " << error;
        Resources::SetContentRoot(std::filesystem::path(ARDENO_SOURCE_DIR) / "content");
        renderer_ = gl::Renderer::Create(&error);
        ASSERT_TRUE(renderer_) << error;
        Screen::SetSize(200, 100);
        canvas_ = world_.CreateObject("Canvas");
        canvas_->AddBehaviour<RectTransform>();
        canvas_->AddBehaviour<Canvas>()->referenceResolution = {200, 100};  // one unit, one pixel
    }
    // This runs even when SetUp skipped the test. The screen size is shared by the whole process,
    // so it must not stay at 200 by 100 for later tests.
    void TearDown() override { Screen::SetSize(1280, 720); }

    // Both anchors sit in the parent's bottom-left corner, so the centre is measured from there
    // and sizeDelta is the whole size. For a nested element the parent is the enclosing element,
    // not the canvas.
    SceneObject* Element(const std::string& name, Transform* parent, Vector2 centre, Vector2 size) {
        SceneObject* o = world_.CreateObject(name, parent);
        auto* rt = o->AddBehaviour<RectTransform>();
        rt->anchorMin = rt->anchorMax = {0, 0};
        rt->anchoredPosition = centre;
        rt->sizeDelta = size;
        return o;
    }
    // The pixel at x, y from the bottom-left corner.
    const uint8_t* At(int x, int y) const {
        // The frame's rows run from the top, so y is flipped: At(100, 50) reads row 49, pixel 49 *
        // 200 + 100 = 9900, byte 39600. Valid input is x 0 to 199 and y 0 to 99.
        return &frame_.rgba[static_cast<size_t>((99 - y) * 200 + x) * 4];
    }
    void Render() { ASSERT_TRUE(renderer_->RenderToImage(world_, 200, 100, &frame_)); }

    World world_;
    // Declared before renderer_ and so destroyed after it: the renderer goes while its context
    // still exists.
    std::unique_ptr<gl::OffscreenContext> context_;
    std::unique_ptr<gl::Renderer> renderer_;
    SceneObject* canvas_ = nullptr;
    ImageData frame_;
};

TEST_F(RendererTest, ParticleRingIsHollowAndFadesAsItAges) {
    SceneObject* tap = Element("Tap", &canvas_->GetTransform(), {100, 50}, {0, 0});
    auto* emitter = tap->AddBehaviour<ParticleEmitter>();
    // A constant size of 40 keeps the ring's radius at 20, so x = 119 lies just inside its outer
    // edge in both frames.
    emitter->startSize = emitter->endSize = 40;
    emitter->startColor = {1, 1, 1, 1};
    emitter->endColor = {1, 1, 1, 0};
    emitter->Emit(1);
    Render();
    EXPECT_GT(At(100 + 19, 50)[0], 150);  // on the ring
    EXPECT_LT(At(100, 50)[0], 20);        // its hollow centre
    // At three quarters of its life, alpha going evenly from 1 to 0 is 0.25, about 64 of 255,
    // which lies between the two limits below.
    emitter->AdvanceFrame(0, emitter->lifetime * 0.75f);
    Render();
    EXPECT_LT(At(100 + 19, 50)[0], 110);
    EXPECT_GT(At(100 + 19, 50)[0], 20);
}

TEST_F(RendererTest, MaskClipsChildrenAndGroupAlphaFadesThem) {
    SceneObject* viewport = Element("Viewport", &canvas_->GetTransform(), {50, 50}, {40, 40});
    viewport->AddBehaviour<RectMask>();
    // The viewport covers x 30 to 70. This child is centred in it at canvas x 50 but is 200 wide,
    // so without the mask it would also paint x = 90.
    SceneObject* content = Element("Content", &viewport->GetTransform(), {20, 20}, {200, 20});
    content->AddBehaviour<Image>()->color = {0, 1, 0, 1};
    SceneObject* faded = Element("Faded", &canvas_->GetTransform(), {150, 80}, {20, 20});
    faded->AddBehaviour<CanvasGroup>()->alpha = 0.5f;
    faded->AddBehaviour<Image>()->color = {1, 1, 1, 1};
    Render();
    EXPECT_EQ(At(50, 50)[1], 255);  // inside the viewport
    EXPECT_EQ(At(90, 50)[1], 0);    // the same row, past the viewport's right edge
    EXPECT_NEAR(At(150, 80)[0], 128, 3);
}

TEST_F(RendererTest, TextDrawsGlyphsInsideItsRectangle) {
    SceneObject* label = Element("Label", &canvas_->GetTransform(), {100, 50}, {180, 60});
    auto* text = label->AddBehaviour<Text>();
    text->text = "Ardeno";
    text->fontSize = 40;
    Render();
    int lit = 0, outside = 0;
    // The label is 60 high around y = 50, so rows 20 to 79 are its own and a bright pixel in
    // another row counts as outside.
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 200; ++x)
            if (At(x, y)[0] > 128) (y >= 20 && y < 80 ? lit : outside)++;
    EXPECT_GT(lit, 300);
    EXPECT_EQ(outside, 0);
}

}  // namespace
}  // namespace ardeno
