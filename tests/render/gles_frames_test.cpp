// The renderer on an OpenGL ES 3.0 context (EGL, no display): every program builds with the
// "300 es" version line, and the main menu and a showroom car draw without a GL error and with
// the same pixels as on the desktop OpenGL 3.3 core context.
#include <gtest/gtest.h>

#include <cstdlib>

#include "app/GameInstance.h"
#include "persistence/GameDataUtility.h"
#include "platform/automation_driver.h"
#include "platform/backends/gl/offscreen_context.h"
#include "platform/backends/gl/renderer.h"
#include "platform/preferences.h"
#include "platform/runtime.h"
#include "platform/screen.h"

namespace ardeno {
namespace {

constexpr int kWidth = 640, kHeight = 360;

// Draws the world once on a fresh context of the given kind, with a fresh renderer.
ImageData Draw(World& world, gl::ContextKind kind) {
    ImageData frame;
    std::string error;
    auto context = gl::OffscreenContext::Create(&error, kind);
    if (!context) {
        ADD_FAILURE() << "no offscreen context: " << error;
        return frame;
    }
    auto renderer = gl::Renderer::Create(&error);
    if (!renderer) {
        ADD_FAILURE() << error;
        return frame;
    }
    EXPECT_TRUE(renderer->RenderToImage(world, kWidth, kHeight, &frame)) << "a GL error while drawing";
    return frame;
}

// The share of pixels of a whose colour differs by more than a few steps from b's pixel (b's
// first pixel when the frame is compared with itself: how much the frame shows).
double DifferingShare(const ImageData& a, const ImageData& b, bool firstPixelOnly = false) {
    size_t differing = 0;
    for (size_t i = 0; i + 3 < a.rgba.size(); i += 4)
        for (size_t c = 0; c < 3; ++c)
            if (std::abs(a.rgba[i + c] - b.rgba[(firstPixelOnly ? 0 : i) + c]) > 4) {
                ++differing;
                break;
            }
    return static_cast<double>(differing) / static_cast<double>(a.rgba.size() / 4);
}

TEST(GlesFrames, MenuAndShowroomCarMatchTheDesktopFrames) {
    std::string error;
    if (!gl::OffscreenContext::Create(&error, gl::ContextKind::Es3))
        GTEST_SKIP() << "no offscreen OpenGL ES 3.0: " << error;
    Preferences::Install(CreateMemoryPreferences());
    GameDataUtility::ReloadForTests();
    Screen::SetSize(kWidth, kHeight);
    Runtime runtime;
    runtime.SetStartHook(SetFullUnlockInConfiguration);
    TraceRecorder trace(runtime, nullptr);
    std::vector<ContentError> errors;
    ASSERT_TRUE(runtime.Start(std::filesystem::path(ARDENO_SOURCE_DIR) / "content", &errors));
    AutomationDriver driver(runtime, 1.0f / 60, trace);
    const struct {
        const char* screen;
        const char* script;
    } screens[] = {
        {"menu", "frames 2\ntap MenuUiHandler._btnCloseInfo\nseconds 0.5\n"},
        {"showroom car",
         "tap MenuUiHandler.BtnCatalogueScreen\nframes 3\ntap UIButtonCarOnCatalogue(_carModel=Tamo)\n"
         "seconds 1\nexpect scene UI_MainExteriorRoom\n"},
    };
    for (const auto& s : screens) {
        SCOPED_TRACE(s.screen);
        auto commands = ParseScript(s.script, AutomationDriver::ExtraValidators(), nullptr);
        ASSERT_TRUE(commands);
        ASSERT_EQ(driver.Run(*commands), 0);
        const ImageData desktop = Draw(runtime.GetWorld(), gl::ContextKind::Desktop);
        const ImageData es = Draw(runtime.GetWorld(), gl::ContextKind::Es3);
        ASSERT_EQ(es.width, kWidth);
        ASSERT_EQ(desktop.rgba.size(), es.rgba.size());
        EXPECT_GT(DifferingShare(desktop, desktop, true), 0.2) << "the frame is nearly blank";
        EXPECT_LT(DifferingShare(desktop, es), 0.001);
    }
    Screen::SetSize(1280, 720);
}

}  // namespace
}  // namespace ardeno
