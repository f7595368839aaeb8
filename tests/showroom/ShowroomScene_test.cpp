// The showroom scene as shipped: the start commands, the car manager's placing and turntable, the
// back priority table, the looks of the catalogue buttons, and the failure choices (a model
// without a template, a catalogue entry without a button).
#include "showroom/FreeViewTouchArea.h"
#include "showroom/UIButtonCarOnCatalogue.h"
#include "showroom_support.h"

namespace ardeno {
namespace {

// Drives the showroom scene through its own handlers and checks what it then shows. A test usually
// opens the scene with OpenShowroom or OpenOnCar, acts by clicking, pressing escape or calling the
// manager, and lets frames run where the effect needs them. It then looks at the scene's objects
// and at the recorded event lines, which Count tallies by their text. The unlock settings are kept
// in the game data, not in the scene, so tests that change them set them back at the end.
class ShowroomScene : public ShowroomSuite {};

TEST_F(ShowroomScene, StartCommandTable) {
    struct Case {
        ExteriorSceneStartCommand command;
        bool catalogueShown;
        bool carPlaced;
        bool pickerOpen;
    };
    // The last row passes 7 and expects no catalogue, no car and no picker: a value outside the
    // three named commands must not fall back to one of their views.
    const Case cases[] = {
        {ExteriorSceneStartCommand::OpenCatalogue, true, false, false},
        {ExteriorSceneStartCommand::OpenCarExterior, false, true, false},
        {ExteriorSceneStartCommand::OpenCatalogueCompare, false, true, true},
        {static_cast<ExteriorSceneStartCommand>(7), false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.command));
        OpenShowroom(c.command, ArdenoCarModel::Pavena);
        EXPECT_EQ(Catalogue().Object().ActiveInHierarchy(), c.catalogueShown);
        EXPECT_EQ(static_cast<bool>(Manager().ChoosenCar), c.carPlaced);
        if (c.carPlaced) {
            EXPECT_EQ(Manager().ChoosenCar->CarModel, ArdenoCarModel::Pavena);
        }
        EXPECT_EQ(Shown(Overlay().HeadTransform), c.carPlaced);
        EXPECT_EQ(CompareWith().IsActive(), c.pickerOpen);
        // The command is read, never reset.
        EXPECT_EQ(Game().exteriorCommand, c.command);
    }
}

TEST_F(ShowroomScene, EachPlacingReplacesTheCarAndWritesOneLine) {
    OpenOnCar(ArdenoCarModel::Kesta);
    Manager().InitializeCar(ArdenoCarModel::Orla);
    Manager().InitializeCar(ArdenoCarModel::Galdra);
    // No frame has run since the two placings, so the former cars must leave the spawn point
    // within the call itself, not at some later update.
    EXPECT_EQ(Manager().SpawnPos->GetTransform().ChildCount(), 2);  // the camera target and the car
    EXPECT_EQ(Manager().ChoosenCar->CarModel, ArdenoCarModel::Galdra);
    // The two lines belong to the two calls above; the Kesta placed on opening is not in this
    // tally.
    EXPECT_EQ(Count("info Spawned car /Turntable/SpawnPos/"), 2);
    // After the overlay's back removed the car, the next placing starts from no car.
    Overlay().PressBack();
    EXPECT_FALSE(Manager().ChoosenCar);
    Manager().InitializeCar(ArdenoCarModel::Tamo);
    EXPECT_EQ(Cars(), 1);
    Frames(1);
    EXPECT_EQ(Overlay().CarNameText->text, "Tamo");
}

TEST_F(ShowroomScene, SecondCarReplacesTheFormerAndKeepsTheFirst) {
    OpenOnCar(ArdenoCarModel::Kesta);
    Manager().InitializeSecondCar(ArdenoCarModel::Lunet);
    Manager().InitializeSecondCar(ArdenoCarModel::Marlo);
    // Three cars have been placed by now, but only Lunet, the former comparison car, is gone. The
    // first car stays in its own slot, ChoosenCar.
    EXPECT_EQ(Cars(), 2);
    EXPECT_EQ(Manager().SecondCar->CarModel, ArdenoCarModel::Marlo);
    EXPECT_EQ(Manager().ChoosenCar->CarModel, ArdenoCarModel::Kesta);
    EXPECT_TRUE(Comparison().Object().ActiveInHierarchy());
    EXPECT_EQ(Count("Spawned car"), 0);  // no line for a comparison car
}

// The slots are filled against their names: the Lunet and Orla slots both get the Orla template
// and the Galdra slot gets Tamo. ChooseCar goes by the model that the template itself carries, so
// asking for Orla gives the Lunet slot's entry, and asking for Lunet gives null although that slot
// is filled.
TEST_F(ShowroomScene, TemplatesAreFoundByTheirOwnModelFirstEntryWinning) {
    Showroom table;
    table.ArdenoLunet = Resources::LoadTemplate("Cars/Orla")->GetBehaviour<TheCar>();
    table.ArdenoOrla = Resources::LoadTemplate("Cars/Orla")->GetBehaviour<TheCar>();
    table.ArdenoGaldra = Resources::LoadTemplate("Cars/Tamo")->GetBehaviour<TheCar>();
    // The list has 11 entries although the test sets only three slots.
    EXPECT_EQ(table.ArdenoCarList().size(), 11u);
    EXPECT_EQ(table.ChooseCar(ArdenoCarModel::Orla), table.ArdenoLunet.Get());
    EXPECT_EQ(table.ChooseCar(ArdenoCarModel::Tamo), table.ArdenoGaldra.Get());
    EXPECT_EQ(table.ChooseCar(ArdenoCarModel::Lunet), nullptr);
}

TEST_F(ShowroomScene, ModelWithoutTemplateLeavesNoCarOneErrorAndTheCatalogue) {
    OpenOnCar(ArdenoCarModel::Kesta);
    Manager().InitializeCar(ArdenoCarModel::Vesko);
    // The old car is gone as well: a failed placing does not bring Kesta back.
    EXPECT_EQ(Cars(), 0);
    EXPECT_FALSE(Manager().ChoosenCar);
    // The two counts belong together: there is one error line in all, and it is the one naming the
    // model.
    EXPECT_EQ(Count("error "), 1);
    EXPECT_EQ(Count("error Showroom: no car template for Vesko"), 1);
    EXPECT_FALSE(Shown(Overlay().HeadTransform));
    EXPECT_TRUE(Catalogue().Object().ActiveInHierarchy());
    // The catalogue still works: another car can be chosen.
    SetFullUnlock(true);
    Frames(1);
    Click(Catalogue().BtnCarList[0].CarButton);
    EXPECT_EQ(Manager().ChoosenCar->CarModel, Catalogue().BtnCarList[0].CarModel);
    SetFullUnlock(false);
}

// A failed comparison car is handled differently from a failed main car: the overlay stays up
// instead of giving way to the catalogue, and the comparison view stays hidden.
TEST_F(ShowroomScene, ComparisonCarWithoutTemplateKeepsTheOverlay) {
    OpenOnCar(ArdenoCarModel::Kesta);
    Overlay().OpenCompare();
    Seconds(0.5f);
    Manager().InitializeSecondCar(ArdenoCarModel::MarloHatchback);
    EXPECT_FALSE(Manager().SecondCar);
    EXPECT_FALSE(Comparison().Object().ActiveInHierarchy());
    EXPECT_EQ(Count("error Showroom: no car template for MarloHatchback"), 1);
    EXPECT_TRUE(Shown(Overlay().HeadTransform));
}

TEST_F(ShowroomScene, TurntableStandsStillInFreeViewAndWhileComparing) {
    OpenOnCar();
    Transform& table = Manager().GetTransform();
    const float before = table.EulerAngles().y;
    Frames(30);
    const float turning = table.EulerAngles().y;
    // Thirty frames of 1/60 s are half a second, hence half of RotationSpeed in degrees.
    EXPECT_NEAR(turning - before, Manager().RotationSpeed * 0.5f, 0.05f);
    Overlay().OpenFreeView();
    Frames(30);
    EXPECT_FLOAT_EQ(table.EulerAngles().y, turning);
    Overlay().CloseFreeView();
    Manager().InitializeSecondCar(ArdenoCarModel::Lunet);
    const float comparing = table.EulerAngles().y;
    Frames(30);
    EXPECT_FLOAT_EQ(table.EulerAngles().y, comparing);
    Escape();  // the turntable stepped before the screen closed in this frame
    Frames(30);
    EXPECT_NEAR(table.EulerAngles().y - comparing, Manager().RotationSpeed * 0.5f, 0.05f);
}

// Each row opens the showroom afresh, brings it into one state and presses back once. Back closes
// a single thing per press, the specification ahead of the compare-with panel, and removes the car
// only when nothing else is open.
TEST_F(ShowroomScene, BackPriorityTable) {
    struct Case {
        const char* name;
        std::function<void()> setUp;
        const char* logLine;  // nullptr: no information line
        std::function<void()> check;
    };
    // The lambdas capture nothing and reach the overlay and panels when they are called, so they
    // act on the scene that OpenOnCar has just opened for their row.
    const Case cases[] = {
        {"specification open", [] { Overlay().btnSpecification->Click(); }, "Specificator is active",
         [] {
             EXPECT_FALSE(Specification().IsActive());
             EXPECT_TRUE(Manager().ChoosenCar);
         }},
        {"compare-with open", [] { Overlay().btnCompare->Click(); }, "UIcompare is active",
         [] {
             EXPECT_FALSE(CompareWith().IsActive());
             EXPECT_TRUE(Manager().ChoosenCar);
         }},
        {"colour picker open", [] { Overlay().btnPickColor->Click(); }, nullptr,
         [] {
             EXPECT_TRUE(ColorPicker().IsFullClose);
             EXPECT_TRUE(Manager().ChoosenCar);
         }},
        {"specification before compare-with",
         [] {
             Overlay().btnCompare->Click();
             Overlay().btnSpecification->Click();
         },
         "Specificator is active", [] { EXPECT_TRUE(CompareWith().IsActive()); }},
        {"second-car mode", [] { Catalogue().OnSelectSecondCar = true; }, nullptr,
         [] {
             EXPECT_FALSE(Catalogue().OnSelectSecondCar);
             EXPECT_FALSE(Catalogue().Object().ActiveSelf());
             EXPECT_TRUE(Shown(Overlay().FreeViewTouchPlace));
         }},
        {"nothing open", [] {}, nullptr,
         [] {
             EXPECT_EQ(Cars(), 0);
             EXPECT_FALSE(Shown(Overlay().HeadTransform));
             EXPECT_TRUE(Catalogue().Object().ActiveInHierarchy());
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        OpenOnCar();
        c.setUp();
        Seconds(0.5f);
        // Cleared after the set-up, so the sound and information lines counted below come from the
        // back press alone.
        events_.clear();
        Overlay().PressBack();
        EXPECT_EQ(Count("sfx Audio/PressBack"), 1);
        // Counts all information lines, so a row with a null logLine also proves that back wrote
        // none.
        EXPECT_EQ(Count("info "), c.logLine ? 1 : 0);
        if (c.logLine) {
            EXPECT_EQ(Count(std::string("info ") + c.logLine), 1);
        }
        // With nothing open, back hides the overlay, so that row is left out. It is recognised by
        // its name, so the text here and in the table must stay the same.
        if (std::string(c.name) != "nothing open") {
            EXPECT_TRUE(Shown(Overlay().LayoutButton));
        }
        c.check();
    }
}

TEST_F(ShowroomScene, CatalogueLooksFollowFlagAndFullUnlock) {
    struct Case {
        bool flag;
        bool fullUnlock;
        bool available;
    };
    // A car is available when its own flag or full unlock is set, so only the first row leaves it
    // locked.
    const Case cases[] = {
        {false, false, false}, {true, false, true}, {false, true, true}, {true, true, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.flag) + " " + std::to_string(c.fullUnlock));
        // Both settings are made before the scene opens, so the buttons come up with them already
        // in place.
        GameDataUtility::GetCarUnlockedStatus(ArdenoCarModel::Marlo)->SetValue(c.flag);
        SetFullUnlock(c.fullUnlock);
        OpenShowroom(ExteriorSceneStartCommand::OpenCatalogue);
        for (UIButtonCarOnCatalogue* b : World::Current().FindAll<UIButtonCarOnCatalogue>()) {
            if (b->_carModel != ArdenoCarModel::Marlo) continue;
            EXPECT_EQ(b->_btnSelect->interactable, c.available);
            EXPECT_EQ(b->_panelButtonActive->ActiveSelf(), c.available);
            EXPECT_EQ(b->_panelButtonInactive->ActiveSelf(), !c.available);
        }
    }
    // The last row leaves both settings on; they would carry over into later tests.
    GameDataUtility::GetCarUnlockedStatus(ArdenoCarModel::Marlo)->SetValue(false);
    SetFullUnlock(false);
}

TEST_F(ShowroomScene, ChoosingACarHidesTheCatalogueAndTapsOnce) {
    SetFullUnlock(true);
    OpenShowroom(ExteriorSceneStartCommand::OpenCatalogue);
    Click(Catalogue().BtnCarList[3].CarButton);
    EXPECT_EQ(Count("sfx Audio/Tap"), 1);
    EXPECT_FALSE(Catalogue().PanelTop->ActiveSelf());
    EXPECT_FALSE(Catalogue().PanelCatalogue->ActiveSelf());
    EXPECT_FALSE(Catalogue().Object().ActiveSelf());
    EXPECT_EQ(Manager().ChoosenCar->CarModel, Catalogue().BtnCarList[3].CarModel);
    // The row keeps its scroll position when the catalogue comes back.
    Catalogue()._scrollrectCatalogue->horizontalScrollbar->SetValue(0.6f);
    Overlay().PressBack();
    Frames(2);
    EXPECT_FLOAT_EQ(Catalogue()._scrollrectCatalogue->HorizontalPosition(), 0.6f);
    SetFullUnlock(false);
}

// In second-car mode neither the button nor escape leaves the scene. The click on the button adds
// no back sound, which is why the count stays at one after both.
TEST_F(ShowroomScene, CatalogueBackInSecondCarModeStays) {
    OpenShowroom(ExteriorSceneStartCommand::OpenCatalogue);
    Catalogue().OnSelectSecondCar = true;
    Click(Catalogue().btnBack);
    Escape();
    Frames(2);
    EXPECT_EQ(SceneLoader::ActiveScene().name, "UI_MainExteriorRoom");
    EXPECT_TRUE(Catalogue().Object().ActiveInHierarchy());
    EXPECT_EQ(Count("sfx Audio/PressBack"), 1);  // the app object's, for the escape key
    Catalogue().OnSelectSecondCar = false;
}

TEST_F(ShowroomScene, CatalogueEntryWithoutButtonIsReportedAndSkipped) {
    OpenShowroom(ExteriorSceneStartCommand::OpenCarExterior);
    SceneObject* holder = World::Current().CreateObject("Holder");
    // Inactive while the list is being filled, so the handler starts with both entries in place
    // once the holder is activated.
    holder->SetActive(false);
    auto* catalogue = holder->AddBehaviour<UICatalogueHandler>();
    // The entry without a button comes first and a usable one follows, so the handler meets the
    // gap before the end of its list. The error gives the index and the model of the gap.
    catalogue->BtnCarList = {{nullptr, ArdenoCarModel::Orla},
                             {Catalogue().BtnCarList[0].CarButton, ArdenoCarModel::Tamo}};
    holder->SetActive(true);
    EXPECT_EQ(Count("error Catalogue entry 0 (Orla) has no button"), 1);
    World::Current().Destroy(holder);
}

TEST_F(ShowroomScene, InteriorButtonHandsOverTheCar) {
    OpenOnCar(ArdenoCarModel::RimbaPrestige);
    // Set to another command first, so the OpenCarExterior found below can only come from the
    // click.
    Game().exteriorCommand = ExteriorSceneStartCommand::OpenCatalogue;
    Click(Overlay().btnInterior);
    EXPECT_EQ(Game().SelectedCar, ArdenoCarModel::RimbaPrestige);
    EXPECT_EQ(Game().exteriorCommand, ExteriorSceneStartCommand::OpenCarExterior);
    // The car and the command are handed over within the click, while the change of scene is
    // checked a frame later.
    Frames(1);
    EXPECT_EQ(SceneLoader::ActiveScene().name, "InteriorScene");
}

TEST_F(ShowroomScene, LabelsFollowTheCarAndHiddenOverlayIgnoresEscape) {
    OpenOnCar(ArdenoCarModel::MarloR);
    EXPECT_EQ(Overlay().CarNameText->text, "Marlo R");
    EXPECT_EQ(Overlay().CarTypeText->text, "Performance Hatchback");
    // The text is cleared on the placed car itself, without a new placing, so the empty label
    // shows that the overlay reads the car again as frames pass.
    Manager().ChoosenCar->CarModelType.clear();
    Frames(1);
    EXPECT_EQ(Overlay().CarTypeText->text, "");
    Overlay().OpenPanel(false);
    Catalogue().OnSelectSecondCar = true;  // keeps the catalogue from acting, were it shown
    Escape();
    // Back with no panel open would remove the car, so a car still standing shows that the hidden
    // overlay did not act on escape.
    EXPECT_EQ(Cars(), 1);
    Catalogue().OnSelectSecondCar = false;
}

// Free view does not deactivate the overlay: its canvas group goes to alpha 0 and stops taking
// input, and ending free view must undo both.
TEST_F(ShowroomScene, FreeViewFadesTheOverlayAndShowsItsEndControl) {
    OpenOnCar();
    FreeViewTouchArea& area = Find<FreeViewTouchArea>();
    EXPECT_FALSE(area.endControl->ActiveSelf());
    area.OnPointerDown({640, 360});
    Frames(1);
    EXPECT_TRUE(Rig().IsEnabled);
    EXPECT_FLOAT_EQ(Overlay().canvasGroup->alpha, 0.0f);
    EXPECT_FALSE(Overlay().canvasGroup->interactable);
    ASSERT_TRUE(area.endControl->ActiveInHierarchy());
    // The end control is outside the faded group, so it can be pressed.
    Button* done = area.endControl->GetBehaviour<Button>();
    ASSERT_NE(done, nullptr);
    EXPECT_TRUE(done->CanClick());
    done->Click();
    Frames(1);
    EXPECT_FALSE(Rig().IsEnabled);
    EXPECT_FLOAT_EQ(Overlay().canvasGroup->alpha, 1.0f);
    EXPECT_FALSE(area.endControl->ActiveSelf());
}

// Free view is left here by escape rather than by its end control. Choosing a car shows the
// overlay again, and by then free view must be off and the canvas group opaque and interactable,
// or the overlay would be present but unseen and unusable.
TEST_F(ShowroomScene, OverlayShownAgainIsNeverLeftFaded) {
    SetFullUnlock(true);
    OpenOnCar();
    Overlay().OpenFreeView();
    Escape();  // back with no panel open: the car goes, the catalogue shows
    Click(Catalogue().BtnCarList[0].CarButton);
    EXPECT_FALSE(Rig().IsEnabled);
    EXPECT_FLOAT_EQ(Overlay().canvasGroup->alpha, 1.0f);
    EXPECT_TRUE(Overlay().canvasGroup->interactable);
    SetFullUnlock(false);
}

}  // namespace
}  // namespace ardeno
