// The interior scene as shipped, run by the runtime on the real content: the cabin of the chosen
// car (and only it) is shown with the driver's eye at the camera, back leads to the scene before
// (the press-back sound on escape only) or to the menu, and a drag turns the view only when no
// gyroscope is in use.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "app/GameInstance.h"
#include "interior/GyroControl.h"
#include "interior/UIInteriorHandler.h"
#include "platform/camera.h"
#include "platform/input.h"
#include "platform/log.h"
#include "platform/model.h"
#include "platform/preferences.h"
#include "platform/resources.h"
#include "platform/runtime.h"
#include "platform/screen.h"
#include "platform/trace.h"

namespace ardeno {
namespace {

// One runtime for the whole suite: the app object outlives scene loads, as in the app.
class InteriorScene : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        Log::SetEchoToStderr(false);
        Preferences::Install(CreateMemoryPreferences());
        Screen::SetSize(1280, 720);
        InputFeed::Reset();
        runtime_ = new Runtime();
        Trace::SetSink([](std::string_view event) { events_.emplace_back(event); });
        std::vector<ContentError> errors;
        ASSERT_TRUE(runtime_->Start(std::filesystem::path(ARDENO_SOURCE_DIR) / "content", &errors));
        Frames(2);
    }
    static void TearDownTestSuite() {
        Trace::SetSink(nullptr);
        delete runtime_;
        runtime_ = nullptr;
        InputFeed::Reset();
    }

    static void Frames(int n) {
        for (int i = 0; i < n; ++i) runtime_->RunFrame(1.0f / 60.0f);
    }
    // Loads `name` the way a screen does and runs until its first frame has passed.
    static void Open(const std::string& name) {
        SceneLoader::Load(name);
        Frames(2);
        ASSERT_EQ(SceneLoader::ActiveScene().name, name);
    }
    // Enters the interior the way the app does: from the menu, or from `from` reached from the
    // menu, with `car` handed over.
    static void EnterInterior(const std::string& from, ArdenoCarModel car) {
        if (SceneLoader::ActiveScene().name != "UI_MainMenu") Open("UI_MainMenu");
        if (from != "UI_MainMenu") Open(from);
        Game().SelectedCar = car;
        Game().exteriorCommand = ExteriorSceneStartCommand::OpenCarExterior;
        Open("InteriorScene");
        events_.clear();
    }
    static GameInstance& Game() { return *GameInstance::Instance(); }
    static UIInteriorHandler& InteriorScreen() { return *World::Current().FindFirst<UIInteriorHandler>(); }
    static Transform& CameraTransform() { return Camera::Main()->GetTransform(); }
    static int Count(const std::string& text) {
        return static_cast<int>(std::count_if(events_.begin(), events_.end(), [&](const std::string& e) {
            return e.find(text) != std::string::npos;
        }));
    }

    static inline Runtime* runtime_ = nullptr;
    static inline std::vector<std::string> events_;
};

TEST_F(InteriorScene, ShowsOnlyTheChosenCabinWithTheDriversEyeAtTheCamera) {
    InputFeed::SetGyro(false, Quaternion::Identity());
    for (int m = 0; m < kArdenoCarModelCount; ++m) {
        const auto car = static_cast<ArdenoCarModel>(m);
        EnterInterior("UI_MainMenu", car);
        UIInteriorHandler& screen = InteriorScreen();
        SceneObject* cabin = screen.GetSelectedCarInterior(car);
        ASSERT_NE(cabin, nullptr) << m;
        std::vector<std::string> shown;
        for (const UIInteriorHandler::CarInterior& entry : screen.CarsInteriorList)
            if (entry.Interior && entry.Interior.Get()->ActiveInHierarchy())
                shown.push_back(entry.Interior.Get()->Name());
        EXPECT_EQ(shown, std::vector<std::string>{cabin->Name()});

        const std::string modelPath = "models/" + std::string(EnumName(car)) + "_Interior";
        const AssetRef<Model> model = Resources::Load<Model>(modelPath);
        ASSERT_TRUE(model) << modelPath;
        const ModelNode* eye = model->FindNode("DriverEye");
        ASSERT_NE(eye, nullptr) << modelPath;
        const Vector3 eyeInWorld = cabin->GetTransform().TransformPoint(eye->translation);
        EXPECT_LT(Vector3::Distance(eyeInWorld, CameraTransform().Position()), 1e-3f) << modelPath;
    }
}

TEST_F(InteriorScene, EscapeGoesBackWithThePressBackSound) {
    EnterInterior("UI_MainExteriorRoom", ArdenoCarModel::Kesta);
    InputFeed::PressEscape();
    Frames(1);
    EXPECT_EQ(SceneLoader::ActiveScene().name, "UI_MainExteriorRoom");
    // One from the app object, one from the interior screen.
    EXPECT_EQ(Count("sfx Audio/PressBack"), 2);
    // The showroom finds what it handed over untouched.
    EXPECT_EQ(Game().PreviousScene, "UI_MainExteriorRoom");
    EXPECT_EQ(Game().SelectedCar, ArdenoCarModel::Kesta);
    EXPECT_EQ(Game().exteriorCommand, ExteriorSceneStartCommand::OpenCarExterior);
}

TEST_F(InteriorScene, BackButtonGoesBackSilently) {
    EnterInterior("UI_MainExteriorRoom", ArdenoCarModel::Orla);
    InteriorScreen().btnBack.Get()->Click();
    Frames(1);
    EXPECT_EQ(SceneLoader::ActiveScene().name, "UI_MainExteriorRoom");
    EXPECT_EQ(Count("sfx Audio/PressBack"), 0);
}

TEST_F(InteriorScene, NoPreviousSceneGoesToTheMenu) {
    EnterInterior("UI_MainExteriorRoom", ArdenoCarModel::Tamo);
    Game().PreviousScene.clear();
    InteriorScreen().btnBack.Get()->Click();
    Frames(1);
    EXPECT_EQ(SceneLoader::ActiveScene().name, "UI_MainMenu");
}

TEST_F(InteriorScene, DragOverTheViewTurnsItOnlyWithoutGyroscope) {
    struct Case {
        bool gyroscope;
        bool turns;
    } cases[] = {{false, true}, {true, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.gyroscope ? "gyroscope" : "no gyroscope");
        InputFeed::SetGyro(c.gyroscope, Quaternion::Identity());
        EnterInterior("UI_MainMenu", ArdenoCarModel::Marlo);
        const Quaternion before = CameraTransform().localRotation;
        InputFeed::SetTouches({{0, {640, 300}, {0, 0}, TouchPhase::Began}});
        Frames(1);
        InputFeed::SetTouches({{0, {740, 300}, {100, 0}, TouchPhase::Moved}});
        Frames(1);
        InputFeed::SetTouches({});
        Frames(1);
        const float turned = Quaternion::Angle(before, CameraTransform().localRotation);
        if (c.turns)
            EXPECT_GT(turned, 5.0f);
        else
            EXPECT_LT(turned, 1e-3f);
        EXPECT_EQ(SceneLoader::ActiveScene().name, "InteriorScene");
    }
    InputFeed::SetGyro(false, Quaternion::Identity());
}

}  // namespace
}  // namespace ardeno
