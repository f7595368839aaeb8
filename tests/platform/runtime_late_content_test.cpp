// Content that arrives after start-up, on the shipped content without its models: the menu starts
// without them, the first load of another scene waits for them and the run's trace is the one of a
// run that had them from the start; a failed arrival keeps the menu usable (not left in its
// leaving state) and is tried again at the next tap; a fault in
// what arrived ends the run with the file named.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "app/MenuUiHandler.h"
#include "persistence/GameDataUtility.h"
#include "platform/automation_driver.h"
#include "platform/input.h"
#include "platform/log.h"
#include "platform/preferences.h"
#include "platform/runtime.h"
#include "platform/scene_loader.h"
#include "platform/screen.h"
#include "platform/world.h"
#include "preferences_files_support.h"

namespace ardeno {
namespace {

namespace fs = std::filesystem;

// The shipped content as the page has it at start: every folder but the models, which wait aside.
class LateContent : public ::testing::Test {
protected:
    void SetUp() override {
        const fs::path shipped = fs::path(ARDENO_SOURCE_DIR) / "content";
        fs::create_directories(content());
        fs::create_directories(late());
        for (const auto& entry : fs::directory_iterator(shipped)) {
            const std::string name = entry.path().filename().string();
            if (name == "pages" || name == "video" || name == "renders") continue;
            fs::copy(entry.path(), (name == "models" ? late() : content()) / name,
                     fs::copy_options::recursive);
        }
    }
    fs::path content() const { return dir_.path() / "content"; }
    fs::path late() const { return dir_.path() / "late"; }
    // Moves the waiting models into the content folder.
    void Arrive() const { fs::rename(late() / "models", content() / "models"); }

    struct Run {
        std::vector<std::string> trace;
        std::string scene;
        bool quit = false;
        std::vector<ContentError> lateErrors;
        bool menuAsBeforeTheTap = false;  // just before the second tap
    };
    // Starts on `root`, taps the menu's catalogue button after three frames (a second time
    // after six more when `tapAgain`), and runs until frame 20.
    Run Catalogue(const fs::path& root, std::function<bool(std::string*)> arrive, bool tapAgain = false) {
        Run run;
        Log::SetEchoToStderr(false);
        Preferences::Install(CreateMemoryPreferences());
        GameDataUtility::ReloadForTests();
        Screen::SetSize(1280, 720);
        InputFeed::Reset();
        Runtime runtime;
        char* text = nullptr;
        size_t size = 0;
        std::FILE* out = open_memstream(&text, &size);
        auto trace = std::make_unique<TraceRecorder>(runtime, out);
        if (arrive) runtime.SetLateContent(std::move(arrive));
        std::vector<ContentError> errors;
        EXPECT_TRUE(runtime.Start(root, &errors)) << (errors.empty() ? "" : errors[0].Text());
        while (runtime.FrameNumber() < 20 && !runtime.QuitRequested()) {
            const long f = runtime.FrameNumber();
            const MenuUiHandler* menu = World::Current().FindFirst<MenuUiHandler>();
            if (tapAgain && f == 9)
                run.menuAsBeforeTheTap = menu->BtnCatalogueScreen->Object().ActiveInHierarchy() &&
                                         menu->BtnScanARScreen->Object().ActiveInHierarchy() &&
                                         !menu->_catalogueLoadingObj->ActiveInHierarchy() &&
                                         !menu->_arLoadingObj->ActiveInHierarchy();
            if (f == 3 || (tapAgain && f == 9)) menu->BtnCatalogueScreen->Click();
            runtime.RunFrame(1.0f / 60.0f);
        }
        trace.reset();
        std::fclose(out);
        std::istringstream lines(std::string(text, size));
        std::free(text);
        for (std::string line; std::getline(lines, line);) run.trace.push_back(line);
        run.scene = SceneLoader::ActiveScene().name;
        run.quit = runtime.QuitRequested();
        run.lateErrors = runtime.LateContentErrors();
        return run;
    }

    testing::TempDirectory dir_;
};

TEST_F(LateContent, TheSceneSwitchWaitsAndTheTraceIsUnchanged) {
    int arrivals = 0;
    const Run late = Catalogue(content(), [&](std::string*) {
        ++arrivals;
        Arrive();
        return true;
    });
    const Run whole = Catalogue(content(), nullptr);
    EXPECT_EQ(arrivals, 1);
    EXPECT_EQ(late.scene, "UI_MainExteriorRoom");
    EXPECT_TRUE(late.lateErrors.empty());
    EXPECT_EQ(late.trace, whole.trace);
    EXPECT_NE(std::find(whole.trace.begin(), whole.trace.end(), "f=4 scene UI_MainExteriorRoom index 2"),
              whole.trace.end());
}

TEST_F(LateContent, AFailedArrivalKeepsTheSceneAndIsTriedAgain) {
    int arrivals = 0;
    const Run run = Catalogue(
        content(),
        [&](std::string* error) {
            if (++arrivals == 1) return *error = "offline", false;
            Arrive();
            return true;
        },
        true);
    EXPECT_EQ(arrivals, 2);
    EXPECT_TRUE(run.menuAsBeforeTheTap);
    EXPECT_EQ(run.scene, "UI_MainExteriorRoom");
    EXPECT_FALSE(run.quit);
    int failures = 0;
    for (const std::string& line : run.trace)
        failures += line == "f=4 log error the content of the next screen could not be fetched: offline";
    EXPECT_EQ(failures, 1);
}

TEST_F(LateContent, AFaultInWhatArrivedEndsTheRun) {
    const Run run = Catalogue(content(), [&](std::string*) {
        Arrive();
        std::ofstream(content() / "models/Kesta.glb", std::ios::binary | std::ios::trunc) << "not a model";
        return true;
    });
    EXPECT_TRUE(run.quit);
    EXPECT_EQ(run.scene, "UI_MainMenu");
    ASSERT_FALSE(run.lateErrors.empty());
    EXPECT_NE(run.lateErrors[0].Text().find("models/Kesta.glb"), std::string::npos)
        << run.lateErrors[0].Text();
}

}  // namespace
}  // namespace ardeno
