// The specification panel, the compare-with picker and the comparison screen of the shipped
// scene: opening and closing through the animators, arrow scrolling, the list built for a car,
// the picker's looks table, and the comparison rows with both columns.
#include "showroom/showroom_support.h"
#include "specs/CompareRowViews.h"
#include "specs/UIButtonCompareWith.h"

namespace ardeno {
namespace {

// Drives the shipped showroom scene through its own buttons, the back key and hand-run frames,
// then reads the resulting objects, texts and flags. A test first loads the scene on a car, which
// also empties the collected events, and then opens a panel from the overlay. The runtime and its
// settings are shared by the whole suite, so a test that turns on full unlock turns it off again
// at its end. List and row contents are checked by feeding specifications straight to the panels
// and walking the children they build.
constexpr float kStep = 1.0f / 60.0f;

class SpecPanels : public ShowroomSuite {
protected:
    // Looks at direct children only and skips those without a MiniChildContent. The lines come
    // back in child order, and a container without lines gives an empty vector.
    static std::vector<std::string> Texts(SceneObject* container) {
        std::vector<std::string> out;
        for (Transform* t : container->GetTransform().Children())
            if (MiniChildContent* line = t->Object().GetBehaviour<MiniChildContent>())
                out.push_back(line->SubText->text);
        return out;
    }
};

TEST_F(SpecPanels, SpecificationOpensAndClosesThroughItsAnimator) {
    OpenOnCar();
    UISpecification& panel = Specification();
    EXPECT_FALSE(panel.Object().ActiveSelf());
    Click(Overlay().btnSpecification);
    EXPECT_TRUE(panel.IsActive());
    EXPECT_TRUE(panel.Object().ActiveSelf());
    EXPECT_EQ(panel._animator->CurrentState(), "Open");
    Seconds(0.5f);  // fully open, so that the closing runs its whole length
    // The flag drops at once, but the object must stay active while the animator plays the
    // closing.
    panel.Close();
    panel.Close();  // a second call does nothing
    EXPECT_FALSE(panel.IsActive());
    EXPECT_EQ(panel._animator->CurrentState(), "Close");
    int frames = 0;
    // The cap of 100 frames ends the loop if the panel never deactivates; the duration check below
    // then fails.
    while (panel.Object().ActiveSelf() && frames < 100) {
        Frames(1);
        ++frames;
    }
    // A closing of 0.25 s is 15 frames of 1/60 s. The tolerance accepts one frame either way, so
    // 14 to 16 pass.
    EXPECT_NEAR(frames * kStep, 0.25f, kStep + 1e-4f);
    // Reopening shows the same car's list.
    const int entries = panel.PanelContent->GetTransform().ChildCount();
    // Makes sure the list is really filled, so that the equal count after reopening means
    // something: an emptied or doubled list would differ.
    EXPECT_GT(entries, 10);
    panel.Show();
    EXPECT_EQ(panel._animator->CurrentState(), "Open");
    EXPECT_EQ(panel.PanelContent->GetTransform().ChildCount(), entries);
}

TEST_F(SpecPanels, ReopenedWhileClosingOpensAgainWithAWayBack) {
    // The panels are reached through functions, not stored pointers, because every case loads the
    // scene again and objects of the previous load are gone.
    struct Case {
        const char* what;
        Ref<Button> ShowroomUIHandler::*opener;
        bool (*open)();
        SceneObject& (*object)();
    };
    const Case cases[] = {
        {"specification", &ShowroomUIHandler::btnSpecification, [] { return Specification().IsActive(); },
         []() -> SceneObject& { return Specification().Object(); }},
        {"compare-with", &ShowroomUIHandler::btnCompare, [] { return CompareWith().IsActive(); },
         []() -> SceneObject& { return CompareWith().Object(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        OpenOnCar();
        Click(Overlay().*c.opener);
        Seconds(0.5f);
        Escape();
        Frames(5);  // half way through the closing
        ASSERT_TRUE(Shown(Overlay().LayoutButton));
        Click(Overlay().*c.opener);
        // 0.5 s is longer than what is left of the interrupted closing, so a leftover deactivation
        // from it would show in the checks below.
        Seconds(0.5f);
        EXPECT_TRUE(c.open());
        EXPECT_TRUE(c.object().ActiveSelf());
        EXPECT_FALSE(Shown(Overlay().LayoutButton));
        // Back still closes it and brings the buttons back.
        Escape();
        Seconds(0.5f);
        EXPECT_FALSE(c.object().ActiveSelf());
        EXPECT_TRUE(Shown(Overlay().LayoutButton));
        // The back presses closed only the panel: the chosen car is still there, and no second one
        // was added.
        EXPECT_EQ(Cars(), 1);
    }
}

TEST_F(SpecPanels, CloseButtonGoesThroughTheShowroomBack) {
    OpenOnCar();
    Click(Overlay().btnSpecification);
    Click(Specification().btnClose);
    // The log sink puts the level before each line, hence "info ". Exactly one match shows that
    // the press reached the showroom's back handling once.
    EXPECT_EQ(Count("info Specificator is active"), 1);
    EXPECT_TRUE(Shown(Overlay().LayoutButton));
}

TEST_F(SpecPanels, ListHoldsOneEntryPerBlockWithItsLines) {
    OpenOnCar(ArdenoCarModel::Galdra);
    // The full qualification is needed because the suite's Specification() function hides the type
    // of the same name inside a test.
    const ::ardeno::Specification& spec = Manager().ChoosenCar->specification;
    UISpecification& panel = Specification();
    // An assertion, since the loop below uses the block index as a child index and needs both
    // counts to agree.
    ASSERT_EQ(panel.PanelContent->GetTransform().ChildCount(), static_cast<int>(spec.MiniSpecForm.size()));
    for (size_t i = 0; i < spec.MiniSpecForm.size(); ++i) {
        auto* entry = panel.PanelContent->GetTransform()
                          .GetChild(static_cast<int>(i))
                          ->Object()
                          .GetBehaviour<MiniHeadContent>();
        EXPECT_EQ(entry->headText->text, spec.MiniSpecForm[i].Head);
        EXPECT_EQ(Texts(entry->SubContentContainer.Get()), spec.MiniSpecForm[i].Value);
    }
    // An entry without value lines shows only its heading.
    ::ardeno::Specification empty;
    empty.MiniSpecForm = {{"Warranty", {}}};
    // Fills the same panel again. No frame runs before child 0 is read, so the previous car's
    // entries must leave the container within this call.
    panel.specInitializing(empty);
    auto* only = panel.PanelContent->GetTransform().GetChild(0)->Object().GetBehaviour<MiniHeadContent>();
    EXPECT_EQ(only->headText->text, "Warranty");
    EXPECT_EQ(only->SubContentContainer->GetTransform().ChildCount(), 0);
}

// The scrollbar value is 1 at the top and falls towards 0 at the bottom; an arrow that has nothing
// left to scroll to is hidden, and that ends the scrolling.
TEST_F(SpecPanels, ArrowScrolling) {
    OpenOnCar(ArdenoCarModel::Galdra);
    Click(Overlay().btnSpecification);
    Seconds(0.5f);
    UISpecification& panel = Specification();
    Scrollbar& bar = *panel.scrollBar;
    EXPECT_LT(bar.size, 1.0f);  // the list is longer than its window
    EXPECT_FLOAT_EQ(bar.value, 1.0f);
    EXPECT_FALSE(panel.ScrollerUp->ActiveSelf());
    EXPECT_TRUE(panel.ScrollerDown->ActiveSelf());
    // Up at the top: the up arrow is already hidden, so scrolling stops in its first frame.
    panel.Scrolling(true);
    Frames(1);
    EXPECT_FLOAT_EQ(bar.value, 1.0f);
    // Down: runs at the set speed until the value is 0.05 or below and the arrow has hidden.
    panel.Scrolling(false);
    Frames(10);
    // The step is speed times scaled frame time, so ten frames make 1/6 s. At a speed of 0.6, for
    // example, the value would be 0.9.
    EXPECT_NEAR(bar.value, 1.0f - 10 * kStep * panel.manualScrollSpeed, 1e-4f);
    // With the ten frames above this makes 190 frames, about 3.17 s. Getting from 1 to 0.05 in
    // that time needs a speed of at least about 0.3 per second.
    Seconds(3.0f);
    EXPECT_LE(bar.value, 0.05f);
    EXPECT_FALSE(panel.ScrollerDown->ActiveSelf());
    EXPECT_TRUE(panel.ScrollerUp->ActiveSelf());
    const float stopped = bar.value;
    Frames(5);
    EXPECT_FLOAT_EQ(bar.value, stopped);
    // With no entries both arrows hide and a held arrow stops at once.
    panel.specInitializing(::ardeno::Specification{});
    // The middle of the range leaves room for movement, so an unwanted step cannot be masked by an
    // end of the bar.
    bar.SetValue(0.5f);
    panel.Scrolling(false);
    // Two frames, though one step is expected: had scrolling gone on, the value would have dropped
    // by twice the amount checked below.
    Frames(2);
    EXPECT_FALSE(panel.ScrollerUp->ActiveSelf());
    EXPECT_FALSE(panel.ScrollerDown->ActiveSelf());
    // The held arrow moved the value once, in the frame that found its arrow hidden.
    EXPECT_NEAR(bar.value, 0.5f - kStep * panel.manualScrollSpeed, 1e-4f);
}

TEST_F(SpecPanels, CompareWithLooksTable) {
    struct Case {
        bool unlocked;
        bool current;
        bool interactable, active, inactive, selected, locked;
    };
    // Being locked outranks being current: the last row shows the locked look without the selected
    // one. The button is interactable and active only when the car is unlocked and not current,
    // and inactive is always the opposite of active.
    const Case cases[] = {
        {true, false, true, true, false, false, false},
        {true, true, false, false, true, true, false},
        {false, false, false, false, true, false, true},
        {false, true, false, false, true, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.unlocked) + " " + std::to_string(c.current));
        // Set before the scene loads, so the picker finds the new state whenever it reads it.
        GameDataUtility::GetCarUnlockedStatus(ArdenoCarModel::Orla)->SetValue(c.unlocked);
        OpenOnCar(c.current ? ArdenoCarModel::Orla : ArdenoCarModel::Kesta);
        Click(Overlay().btnCompare);
        UIButtonCompareWith* button = nullptr;
        for (UIButtonCompareWith* b : World::Current().FindAll<UIButtonCompareWith>())
            if (b->_carModel == ArdenoCarModel::Orla) button = b;
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->_btnSelect->interactable, c.interactable);
        EXPECT_EQ(button->_panelButtonActive->ActiveSelf(), c.active);
        EXPECT_EQ(button->_panelButtonInactive->ActiveSelf(), c.inactive);
        EXPECT_EQ(button->_panelButtonIsSelected->ActiveSelf(), c.selected);
        EXPECT_EQ(button->_panelButtonIsLocked->ActiveSelf(), c.locked);
    }
    // The full-unlock setting makes a locked car selectable.
    GameDataUtility::GetCarUnlockedStatus(ArdenoCarModel::Orla)->SetValue(false);
    // The setting belongs to the app object, which outlives scene loads. It therefore holds for
    // the load below, and would carry over into later tests if it were not reset.
    SetFullUnlock(true);
    OpenOnCar(ArdenoCarModel::Kesta);
    Click(Overlay().btnCompare);
    for (UIButtonCompareWith* b : World::Current().FindAll<UIButtonCompareWith>())
        EXPECT_EQ(b->_btnSelect->interactable, b->_carModel != ArdenoCarModel::Kesta);
    SetFullUnlock(false);
}

TEST_F(SpecPanels, PickingACarOpensTheComparisonAndItsBackClosesThePicker) {
    SetFullUnlock(true);
    OpenOnCar(ArdenoCarModel::Kesta);
    Click(Overlay().btnCompare);
    Seconds(0.5f);
    // Moves the list off its top so that the value of 1 checked after reopening proves a reset.
    CompareWith()._scrollbar->SetValue(0.3f);
    UIButtonCompareWith* lunet = nullptr;
    for (UIButtonCompareWith* b : World::Current().FindAll<UIButtonCompareWith>())
        if (b->_carModel == ArdenoCarModel::Lunet) lunet = b;
    // Drops the sounds of opening the picker, so the count covers the pick alone.
    events_.clear();
    Click(lunet->_btnSelect);
    EXPECT_EQ(Count("sfx Audio/Tap"), 1);
    EXPECT_TRUE(Comparison().Object().ActiveInHierarchy());
    EXPECT_FALSE(Shown(Overlay().HeadTransform));
    EXPECT_TRUE(CompareWith().IsActive());  // stays flagged open, hidden with the overlay
    Frames(1);
    EXPECT_TRUE(Rig().IsOnCompareView);
    EXPECT_EQ(Comparison().FirstCarNameText->text, "Kesta");
    EXPECT_EQ(Comparison().SecondCarNameText->text, "Lunet");
    EXPECT_EQ(Comparison().SecondCarTypeText->text, "Compact Hatchback");
    // No frame runs between this press and the checks, so the second car and the picker must be
    // gone at once, without waiting for a closing animation.
    Click(Comparison().btnBack);
    EXPECT_FALSE(Rig().IsOnCompareView);
    EXPECT_FALSE(Manager().SecondCar);
    EXPECT_FALSE(CompareWith().IsActive());
    EXPECT_FALSE(CompareWith().Object().ActiveSelf());
    EXPECT_TRUE(Shown(Overlay().LayoutButton));
    Click(Overlay().btnCompare);
    EXPECT_FLOAT_EQ(CompareWith()._scrollbar->value, 1.0f);
    SetFullUnlock(false);
}

// Headings pair without regard to case, and each left block takes the first match on the right.
// Paired rows come first in left order, then unpaired left blocks, then unpaired right ones.
TEST_F(SpecPanels, ComparisonRowsPairByHeading) {
    OpenOnCar(ArdenoCarModel::Kesta);
    Manager().InitializeSecondCar(ArdenoCarModel::Lunet);
    TheCar& first = *Manager().ChoosenCar;
    TheCar& second = *Manager().SecondCar;
    first.specification.MiniSpecForm = {{"Engine", {"1.5 l"}}, {"Brakes", {"Discs"}}, {"ENGINE", {"again"}}};
    // Both "Engine" and "ENGINE" on the left pair with "engine", so its two lines appear twice.
    // The later "Engine" is never the first match and gets no row of its own, as its heading
    // exists on the left.
    second.specification.MiniSpecForm = {
        {"engine", {"1.0 l", "turbo"}}, {"Seats", {"5"}}, {"Engine", {"unused"}}};
    Comparison().specInitializing(&first, &second);
    const Transform& rows = Comparison().PanelContent->GetTransform();
    struct Row {
        const char* head;
        std::vector<std::string> left, right;
    };
    // Rows carry the left car's spelling where there is one. "ENGINE" moves ahead of "Brakes"
    // because it has a partner, and an unpaired row leaves the other column empty.
    const Row expected[] = {
        {"Engine", {"1.5 l"}, {"1.0 l", "turbo"}},
        {"ENGINE", {"again"}, {"1.0 l", "turbo"}},
        {"Brakes", {"Discs"}, {}},
        {"Seats", {}, {"5"}},
    };
    // A fifth row would mean that the unused right block was listed too, or that earlier rows were
    // left in place.
    ASSERT_EQ(rows.ChildCount(), 4);
    for (int i = 0; i < 4; ++i) {
        auto* row = rows.GetChild(i)->Object().GetBehaviour<CHeadMiniContent>();
        EXPECT_EQ(row->headText->text, expected[i].head);
        EXPECT_EQ(Texts(row->LSubContentContainer.Get()), expected[i].left);
        EXPECT_EQ(Texts(row->RSubContentContainer.Get()), expected[i].right);
    }
}

}  // namespace
}  // namespace ardeno
