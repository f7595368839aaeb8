// Leaving the main menu of the shipped content: before the scene load blocks, the runtime's
// leaving step sees the menu in its leaving state (the pressed button gone, its loading indicator
// shown), once, within the frame that asked for the load, which keeps its number.
#include "app/MenuUiHandler.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>

#include "persistence/GameDataUtility.h"
#include "platform/input.h"
#include "platform/log.h"
#include "platform/preferences.h"
#include "platform/runtime.h"
#include "platform/scene_loader.h"
#include "platform/screen.h"
#include "platform/world.h"

namespace ardeno {
namespace {

// What the leaving step saw, copied as plain values. The defaults of the two flags are the
// opposite of what the test expects of a leaving menu.
struct LeavingPicture {
    std::string scene;
    bool buttonShown = true;
    bool indicatorShown = false;
    long frame = 0;
};

TEST(MenuLeaving, TheLeavingStateIsShownBeforeTheLoad) {
    struct Case {
        const char* what;
        // Pointers to members let one test body drive either button with the indicator that
        // belongs to it.
        Ref<Button> MenuUiHandler::*button;
        Ref<SceneObject> MenuUiHandler::*indicator;
        const char* next;
    };
    const Case cases[] = {
        {"scan", &MenuUiHandler::BtnScanARScreen, &MenuUiHandler::_arLoadingObj, "AR"},
        {"catalogue", &MenuUiHandler::BtnCatalogueScreen, &MenuUiHandler::_catalogueLoadingObj,
         "UI_MainExteriorRoom"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // These settings are process-wide, so each case sets them again before its own Runtime
        // exists; otherwise the second case would start from what the first left.
        Log::SetEchoToStderr(false);
        Preferences::Install(CreateMemoryPreferences());
        GameDataUtility::ReloadForTests();
        Screen::SetSize(1280, 720);
        InputFeed::Reset();
        Runtime runtime;
        std::vector<LeavingPicture> pictures;
        // Captured by reference and null until the menu is found below, so the leaving step must
        // not run during the start or the first three frames.
        const MenuUiHandler* menu = nullptr;
        runtime.SetLeavingStep([&] {
            // Read inside the step because the active scene is already the next one when the
            // expectations run.
            pictures.push_back({SceneLoader::ActiveScene().name,
                                (menu->*c.button)->Object().ActiveInHierarchy(),
                                (menu->*c.indicator)->ActiveInHierarchy(), runtime.FrameNumber()});
        });
        std::vector<ContentError> errors;
        ASSERT_TRUE(runtime.Start(std::filesystem::path(ARDENO_SOURCE_DIR) / "content", &errors));
        for (int i = 0; i < 3; ++i) runtime.RunFrame(1.0f / 60.0f);
        menu = World::Current().FindFirst<MenuUiHandler>();
        ASSERT_NE(menu, nullptr);
        EXPECT_TRUE(pictures.empty());
        (menu->*c.button)->Click();
        runtime.RunFrame(1.0f / 60.0f);
        ASSERT_EQ(pictures.size(), 1u);
        EXPECT_EQ(pictures[0].scene, "UI_MainMenu");
        EXPECT_FALSE(pictures[0].buttonShown);
        EXPECT_TRUE(pictures[0].indicatorShown);
        // Three frames ran before the click, so the load is asked for in frame 3 + 1 = 4.
        EXPECT_EQ(pictures[0].frame, 4);
        EXPECT_EQ(runtime.FrameNumber(), 4);
        EXPECT_EQ(SceneLoader::ActiveScene().name, c.next);
        // A further frame in the new scene must not add a second picture.
        runtime.RunFrame(1.0f / 60.0f);
        EXPECT_EQ(pictures.size(), 1u);
    }
}

}  // namespace
}  // namespace ardeno
