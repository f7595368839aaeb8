// The comparison screen: filling both columns, the camera's compare view, back, arrow scrolling.
#include "specs/UICompare.h"

#include "app/AudioManager.h"
#include "platform/world.h"
#include "showroom/BackPressGuard.h"
#include "showroom/CameraFollow.h"
#include "showroom/ShowroomUIHandler.h"
#include "specs/ArrowScroll.h"
#include "specs/CompareRowViews.h"
#include "specs/SpecPairing.h"

namespace ardeno {

// Compares two cars in a two-column list and runs the screen around it. specInitializing stores
// the cars, clears the old rows and builds new ones from the pairing of their short
// specifications. OnActivated switches the camera to its compare view, and PressBack undoes that
// and destroys the second car. The arrow actions only set two flags, which OnUpdate passes to the
// shared scrolling step each frame.
ARDENO_REGISTER_BEHAVIOUR(UICompare);

void UICompare::Describe(TypeBuilder<UICompare>& t) {
    t.Field("cameraMan", &UICompare::cameraMan);
    t.Field("HeadShowroomUI", &UICompare::HeadShowroomUI);
    t.Field("headContent", &UICompare::headContent);
    t.Field("PanelContent", &UICompare::PanelContent);
    t.Field("FirstCarNameText", &UICompare::FirstCarNameText);
    t.Field("FirstCarTypeText", &UICompare::FirstCarTypeText);
    t.Field("SecondCarNameText", &UICompare::SecondCarNameText);
    t.Field("SecondCarTypeText", &UICompare::SecondCarTypeText);
    t.Field("btnBack", &UICompare::btnBack);
    t.Field("manualScrollSpeed", &UICompare::manualScrollSpeed);
    t.Field("scrollBar", &UICompare::scrollBar);
    t.Field("ScrollerUp", &UICompare::ScrollerUp);
    t.Field("ScrollerDown", &UICompare::ScrollerDown);
    t.Field("FirstCar", &UICompare::FirstCar);
    t.Field("SecondCar", &UICompare::SecondCar);
    t.Field("IsObBtnScrolling", &UICompare::IsObBtnScrolling);
    t.Field("IsScrollUp", &UICompare::IsScrollUp);
    t.Action("ScrollUp", &UICompare::ScrollUp);
    t.Action("ScrollDown", &UICompare::ScrollDown);
    t.Action("ScrollRelease", &UICompare::ScrollRelease);
}

// Unlike the other screens, this one reaches the app object only on first use.
void UICompare::OnCreate() {
    if (Button* back = btnBack.Get())
        back->AddListener([self = Ref<UICompare>(this)] {
            if (UICompare* s = self.Get()) s->PressBack();
        });
}

void UICompare::OnActivated() {
    if (SceneObject* content = PanelContent.Get()) {
        content->SetActive(false);
        content->SetActive(true);
    }
    if (CameraFollow* camera = cameraMan.Get()) camera->IsOnCompareView = true;
}

// Gives nullptr when the row template or the panel is missing, hence the check at each use.
CHeadMiniContent* UICompare::NewRow() {
    return InstantiateUnder(headContent.Get(), PanelContent.Get());
}

// Either car may be null: its labels are then blanked and its list counts as empty, so the other
// car's entries all become one-sided rows.
void UICompare::specInitializing(TheCar* firstCar, TheCar* secondCar) {
    FirstCar = firstCar;
    SecondCar = secondCar;
    // Clearing comes before filling, so rows of an earlier comparison do not stay among the new
    // ones.
    DestroyChildren(PanelContent.Get());
    auto show = [](const Ref<Text>& label, const TheCar* car, bool name) {
        if (Text* t = label.Get()) t->text = car ? (name ? car->CarName : car->CarModelType) : std::string();
    };
    show(FirstCarNameText, firstCar, true);
    show(FirstCarTypeText, firstCar, false);
    show(SecondCarNameText, secondCar, true);
    show(SecondCarTypeText, secondCar, false);
    // Static, so that left and right can refer to it, or to a car's own list, without copying.
    static const std::vector<MiniContent> none;
    const std::vector<MiniContent>& left = firstCar ? firstCar->specification.MiniSpecForm : none;
    const std::vector<MiniContent>& right = secondCar ? secondCar->specification.MiniSpecForm : none;
    const SpecPairing pairing = PairSpecifications(left, right);
    // Shared headings come first, then the first car's remaining entries, then the second's.
    // Engine and Power against power and Weight gives the rows Power, Engine, Weight.
    for (const SpecPairing::Pair& pair : pairing.paired)
        if (CHeadMiniContent* row = NewRow()) row->AddNewChildContent(left[pair.first], right[pair.second]);
    for (size_t i : pairing.firstOnly)
        if (CHeadMiniContent* row = NewRow()) row->AddFirstCarContent(left[i]);
    for (size_t i : pairing.secondOnly)
        if (CHeadMiniContent* row = NewRow()) row->AddSecondCarContent(right[i]);
}

void UICompare::OnUpdate() {
    SampleEscape();
    NudgeContent(PanelContent.Get());
    // The press is claimed only when the escape flag is set, so an idle frame takes nothing from
    // BackPressGuard.
    if (IsOnEscapeBtn && BackPressGuard::Claim()) PressBack();
    // IsObBtnScrolling is bound by reference here, so the step can end the hold itself once the
    // arrow is hidden.
    StepArrowScroll({IsObBtnScrolling, IsScrollUp}, manualScrollSpeed, scrollBar.Get(), ScrollerUp.Get(),
                    ScrollerDown.Get(), PanelContent.Get());
}

void UICompare::PressBack() {
    // The type needs its full qualification because the GameInstance() call uses the same name
    // within this class.
    if (::ardeno::GameInstance* game = GameInstance())
        if (AudioManager* audio = game->AudioMgr()) audio->PlaySFXPressBack();
    if (CameraFollow* camera = cameraMan.Get()) camera->IsOnCompareView = false;
    // Only the second car is destroyed; FirstCar is left alone.
    if (TheCar* car = SecondCar.Get()) World::Current().Destroy(&car->Object());
    if (ShowroomUIHandler* ui = HeadShowroomUI.Get()) {
        ui->OpenPanel(true);
        ui->OpenMenu();
    }
    Object().SetActive(false);
}

// Nothing moves here: the scrollbar follows on the next OnUpdate and keeps moving until release or
// until its arrow is hidden.
void UICompare::Scrolling(bool IsGoingUp) {
    IsObBtnScrolling = true;
    IsScrollUp = IsGoingUp;
}

void UICompare::ScrollRelease() {
    IsObBtnScrolling = false;
}

}  // namespace ardeno
