// The showroom scene as shipped, run by the runtime on the real content: one runtime for a whole
// suite (the app object outlives scene loads, as in the app), with the sounds and log lines of
// every frame collected, and short ways to reach the scene's screens.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "app/GameInstance.h"
#include "persistence/GameDataUtility.h"
#include "platform/input.h"
#include "platform/log.h"
#include "platform/preferences.h"
#include "platform/resources.h"
#include "platform/runtime.h"
#include "platform/screen.h"
#include "platform/trace.h"
#include "platform/world.h"
#include "showroom/CameraFollow.h"
#include "showroom/ShowroomCarManager.h"
#include "showroom/ShowroomUIHandler.h"
#include "showroom/UICatalogueHandler.h"
#include "showroom/UIColorHandler.h"
#include "specs/UICompare.h"
#include "specs/UICompareWith.h"
#include "specs/UISpecification.h"

namespace ardeno {

class ShowroomSuite : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        Log::SetEchoToStderr(false);
        Preferences::Install(CreateMemoryPreferences());
        GameDataUtility::ReloadForTests();
        Screen::SetSize(1280, 720);
        InputFeed::Reset();
        runtime_ = new Runtime();
        Trace::SetSink([](std::string_view event) { events_.emplace_back(event); });
        logSink_ = Log::AddSink([](LogLevel level, std::string_view line) {
            events_.push_back(std::string(level == LogLevel::Info ? "info " : "error ") + std::string(line));
        });
        std::vector<ContentError> errors;
        ASSERT_TRUE(runtime_->Start(std::filesystem::path(ARDENO_SOURCE_DIR) / "content", &errors));
        Frames(2);
    }
    static void TearDownTestSuite() {
        Log::RemoveSink(logSink_);
        Trace::SetSink(nullptr);
        delete runtime_;
        runtime_ = nullptr;
        InputFeed::Reset();
    }

    static void Frames(int n) {
        for (int i = 0; i < n; ++i) runtime_->RunFrame(1.0f / 60.0f);
    }
    static void Seconds(float s) { Frames(static_cast<int>(s * 60.0f + 0.5f)); }
    static void Escape() {
        InputFeed::PressEscape();
        Frames(1);
    }
    static GameInstance& Game() { return *GameInstance::Instance(); }
    static void SetFullUnlock(bool on) { Game().GetSettings()->_isFullUnlocked = on; }

    // Loads the showroom with a start command, from the menu as the app does, and runs its first
    // frames; the collected events start afresh.
    static void OpenShowroom(ExteriorSceneStartCommand command, ArdenoCarModel car = ArdenoCarModel::Kesta) {
        SceneLoader::Load("UI_MainMenu");
        Frames(2);
        Game().exteriorCommand = command;
        Game().SelectedCar = car;
        SceneLoader::Load("UI_MainExteriorRoom");
        Frames(3);
        events_.clear();
    }
    // The showroom opened on a car, with nothing else open.
    static void OpenOnCar(ArdenoCarModel car = ArdenoCarModel::Kesta) {
        OpenShowroom(ExteriorSceneStartCommand::OpenCarExterior, car);
    }

    template <typename T>
    static T& Find() {
        T* found = World::Current().FindFirst<T>(true);
        EXPECT_NE(found, nullptr);
        return *found;
    }
    static ShowroomCarManager& Manager() { return Find<ShowroomCarManager>(); }
    static ShowroomUIHandler& Overlay() { return Find<ShowroomUIHandler>(); }
    static UICatalogueHandler& Catalogue() { return Find<UICatalogueHandler>(); }
    static UIColorHandler& ColorPicker() { return Find<UIColorHandler>(); }
    static UISpecification& Specification() { return Find<UISpecification>(); }
    static UICompareWith& CompareWith() { return Find<UICompareWith>(); }
    static UICompare& Comparison() { return Find<UICompare>(); }
    static CameraFollow& Rig() { return Find<CameraFollow>(); }
    static bool Shown(const Ref<SceneObject>& o) { return o && o->ActiveInHierarchy(); }
    static void Click(const Ref<Button>& b) {
        ASSERT_TRUE(b);
        b->Click();
    }

    static int Count(const std::string& text) {
        return static_cast<int>(std::count_if(events_.begin(), events_.end(), [&](const std::string& e) {
            return e.find(text) != std::string::npos;
        }));
    }
    static int Cars() { return static_cast<int>(World::Current().FindAll<TheCar>().size()); }

    static inline Runtime* runtime_ = nullptr;
    static inline std::vector<std::string> events_;
    static inline int logSink_ = 0;
};

}  // namespace ardeno
