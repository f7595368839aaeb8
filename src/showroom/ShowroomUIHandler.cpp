// The showroom overlay: labels, panel buttons, free view and the back priority table.
#include "showroom/ShowroomUIHandler.h"

#include "app/AudioManager.h"
#include "platform/log.h"
#include "platform/scene_loader.h"
#include "platform/world.h"
#include "showroom/BackPressGuard.h"
#include "showroom/CameraFollow.h"
#include "showroom/UICatalogueHandler.h"
#include "showroom/UIColorHandler.h"
#include "specs/UICompareWith.h"
#include "specs/UISpecification.h"

namespace ardeno {

// Drives the overlay around one selected car: UiCarInitialize hands the car to the colour picker
// and the specification panel, and OnUpdate copies its labels to the screen while HeadTransform is
// active. HeadTransform decides whether the overlay is shown; free view only fades it through
// canvasGroup. The methods behind the three panel buttons hide LayoutButton, and PressBack,
// reached from the back button, the escape input and the colour picker's close button, undoes one
// level per call. OnCreate has to run first, since it finds the panels, links them back to this
// screen and attaches the buttons.
ARDENO_REGISTER_BEHAVIOUR(ShowroomUIHandler);

void ShowroomUIHandler::Describe(TypeBuilder<ShowroomUIHandler>& t) {
    t.Field("cameraFollower", &ShowroomUIHandler::cameraFollower);
    t.Field("catalogueHandler", &ShowroomUIHandler::catalogueHandler);
    t.Field("HeadTransform", &ShowroomUIHandler::HeadTransform);
    t.Field("SelectedCar", &ShowroomUIHandler::SelectedCar);
    t.Field("CarNameText", &ShowroomUIHandler::CarNameText);
    t.Field("CarTypeText", &ShowroomUIHandler::CarTypeText);
    t.Field("LayoutButton", &ShowroomUIHandler::LayoutButton);
    t.Field("LayoutColorPicker", &ShowroomUIHandler::LayoutColorPicker);
    t.Field("ColorPicker", &ShowroomUIHandler::ColorPicker);
    t.Field("LayoutSpecification", &ShowroomUIHandler::LayoutSpecification);
    t.Field("Specificator", &ShowroomUIHandler::Specificator);
    t.Field("_uiCompareWith", &ShowroomUIHandler::_uiCompareWith);
    t.Field("canvasGroup", &ShowroomUIHandler::canvasGroup);
    t.Field("FreeViewTouchPlace", &ShowroomUIHandler::FreeViewTouchPlace);
    t.Field("btnBack", &ShowroomUIHandler::btnBack);
    t.Field("btnPickColor", &ShowroomUIHandler::btnPickColor);
    t.Field("btnInterior", &ShowroomUIHandler::btnInterior);
    t.Field("btnCompare", &ShowroomUIHandler::btnCompare);
    t.Field("btnSpecification", &ShowroomUIHandler::btnSpecification);
    t.Action("OpenFreeView", &ShowroomUIHandler::OpenFreeView);
    t.Action("CloseFreeView", &ShowroomUIHandler::CloseFreeView);
    t.Action("PressBack", &ShowroomUIHandler::PressBack);
}

namespace {

void SetActive(const Ref<SceneObject>& object, bool active) {
    if (SceneObject* o = object.Get()) o->SetActive(active);
}

// The listener keeps a Ref and looks the screen up again at each press, so a press that finds no
// screen does nothing. The action is a lambda written inside OnCreate, where private methods such
// as OpenColorPicker are accessible; this free function could not name them itself.
template <typename F>
void Attach(const Ref<Button>& button, ShowroomUIHandler* screen, F action) {
    if (Button* b = button.Get())
        b->AddListener([self = Ref<ShowroomUIHandler>(screen), action] {
            if (ShowroomUIHandler* s = self.Get()) action(*s);
        });
}

}  // namespace

void ShowroomUIHandler::OnCreate() {
    _gameInstance = GameInstance::Instance();
    if (::ardeno::GameInstance* game = _gameInstance.Get()) game->UIShowroom = this;
    // The lookups replace what ColorPicker and Specificator held before, and must precede the
    // links back, which are set on the behaviours just found. An unset layout object leaves the
    // earlier value in place.
    if (SceneObject* picker = LayoutColorPicker.Get()) ColorPicker = picker->GetBehaviour<UIColorHandler>();
    if (UIColorHandler* picker = ColorPicker.Get()) picker->HeadShowroomUI = this;
    if (SceneObject* panel = LayoutSpecification.Get()) Specificator = panel->GetBehaviour<UISpecification>();
    if (UISpecification* panel = Specificator.Get()) panel->HeadShowroomUI = this;
    Attach(btnPickColor, this, [](ShowroomUIHandler& s) { s.OpenColorPicker(); });
    Attach(btnSpecification, this, [](ShowroomUIHandler& s) { s.OpenSpecification(); });
    Attach(btnCompare, this, [](ShowroomUIHandler& s) { s.OpenCompare(); });
    Attach(btnInterior, this, [](ShowroomUIHandler& s) { s.openInteriorScene(); });
    if (btnBack) Attach(btnBack, this, [](ShowroomUIHandler& s) { s.PressBack(); });
    SetActive(HeadTransform, false);
}

// The escape input is sampled even while the overlay is hidden, but the press is claimed only when
// the overlay is active and escape was pressed, so a hidden overlay never takes it from another
// screen.
void ShowroomUIHandler::OnUpdate() {
    SampleEscape();
    const SceneObject* head = HeadTransform.Get();
    if (!head || !head->ActiveInHierarchy()) return;
    UISet();
    if (IsOnEscapeBtn && BackPressGuard::Claim()) PressBack();
}

// Runs every visible frame, so a newly selected car needs no separate label update. With no car
// the last texts stay.
void ShowroomUIHandler::UISet() {
    const TheCar* car = SelectedCar.Get();
    if (!car) return;
    if (Text* name = CarNameText.Get()) name->text = car->CarName;
    if (Text* type = CarTypeText.Get()) type->text = car->CarModelType;
}

// The order of the tests is the priority: one call closes one thing, and the car is given up only
// when nothing else is open. With the specification panel open, the first press closes it and
// brings the buttons back; a second press then reaches the last branch.
void ShowroomUIHandler::PressBack() {
    UISpecification* specification = Specificator.Get();
    UICompareWith* compareWith = _uiCompareWith.Get();
    const SceneObject* colorPicker = LayoutColorPicker.Get();
    UICatalogueHandler* catalogue = catalogueHandler.Get();
    if (specification && specification->IsActive()) {
        Log::Info("Specificator is active");
        specification->Close();
        SetActive(LayoutButton, true);
    } else if (compareWith && compareWith->IsActive()) {
        Log::Info("UIcompare is active");
        compareWith->Close();
        SetActive(LayoutButton, true);
    } else if (colorPicker && colorPicker->ActiveInHierarchy()) {
        // This only requests the close. The picker stays active while it shrinks, so another press
        // during that time lands here again instead of dismissing the car.
        if (UIColorHandler* picker = ColorPicker.Get()) picker->IsFullClose = true;
        SetActive(LayoutButton, true);
    } else if (catalogue && catalogue->OnSelectSecondCar) {
        // The catalogue was open to choose a second car, so back only leaves that mode: the
        // turntable car stays selected and the overlay stays up. Clearing the flag lets the next
        // press go on to the last branch.
        SetActive(LayoutButton, true);
        catalogue->OpenPanel(false);
        catalogue->OnSelectSecondCar = false;
        SetActive(FreeViewTouchPlace, true);
    } else {
        if (TheCar* car = SelectedCar.Get()) World::Current().Destroy(&car->Object());
        OpenPanel(false);
        if (catalogue) catalogue->OpenPanel(true);
    }
    if (AudioManager* a = Audio()) a->PlaySFXPressBack();
}

// Like the specification and compare openers, this hides LayoutButton and relies on the matching
// branch of PressBack to show it again.
void ShowroomUIHandler::OpenColorPicker() {
    if (AudioManager* a = Audio()) a->PlaySFXOpenInfo();
    SetActive(LayoutButton, false);
    // A picker still shrinking is already active: drop its close request so it grows again.
    if (UIColorHandler* picker = ColorPicker.Get()) picker->IsFullClose = false;
    SetActive(LayoutColorPicker, true);
}

void ShowroomUIHandler::OpenSpecification() {
    if (AudioManager* a = Audio()) a->PlaySFXOpenInfo();
    SetActive(LayoutButton, false);
    if (UISpecification* panel = Specificator.Get()) panel->Show();
}

void ShowroomUIHandler::OpenCompare() {
    if (AudioManager* a = Audio()) a->PlaySFXOpenInfo();
    SetActive(LayoutButton, false);
    if (UICompareWith* picker = _uiCompareWith.Get()) picker->Show();
}

void ShowroomUIHandler::openInteriorScene() {
    if (AudioManager* a = Audio()) a->PlaySFXTap();
    ::ardeno::GameInstance* game = GameInstance();
    const TheCar* car = SelectedCar.Get();
    // Both values must be stored before the scene load, because the showroom's entry object reads
    // the command on its first frame and can then reopen this car. Without a car they stay
    // unchanged and the interior is loaded all the same.
    if (game && car) {
        game->SelectedCar = car->CarModel;
        game->exteriorCommand = ExteriorSceneStartCommand::OpenCarExterior;
    }
    SceneLoader::Load("InteriorScene");
}

// A null car clears the selection and the picker's paint, but the specification panel keeps its
// previous content. Either panel may be missing and is then skipped.
void ShowroomUIHandler::UiCarInitialize(TheCar* car) {
    SelectedCar = car;
    if (UIColorHandler* picker = ColorPicker.Get())
        picker->InitializePainter(car ? car->bodyPaint.Get() : nullptr);
    if (UISpecification* panel = Specificator.Get(); panel && car)
        panel->specInitializing(car->specification);
}

// Ends camera following whether the overlay is being shown or hidden. LayoutButton is left as it
// was; OpenMenu is the call that also restores it.
void ShowroomUIHandler::OpenPanel(bool isActive) {
    if (CameraFollow* camera = cameraFollower.Get()) camera->IsEnabled = false;
    // A free view left by any way other than its own control must not leave the overlay faded.
    if (isActive) ShowOverlayControls();
    SetActive(HeadTransform, isActive);
}

void ShowroomUIHandler::OpenMenu() {
    if (CameraFollow* camera = cameraFollower.Get()) camera->IsEnabled = false;
    ShowOverlayControls();
    SetActive(HeadTransform, true);
    SetActive(LayoutButton, true);
    // Choosing a second car leaves the compare-with picker without going through PressBack, so the
    // picker is closed and its object switched off here, and LayoutButton is restored above.
    if (UICompareWith* picker = _uiCompareWith.Get(); picker && picker->IsActive()) {
        picker->Close();
        picker->Object().SetActive(false);
    }
}

// HeadTransform stays active, so labels and escape handling go on while the controls are
// invisible; interactable is cleared so that they cannot be pressed unseen.
void ShowroomUIHandler::OpenFreeView() {
    if (CameraFollow* camera = cameraFollower.Get()) camera->IsEnabled = true;
    if (CanvasGroup* group = canvasGroup.Get()) {
        group->alpha = 0.0f;
        group->interactable = false;
    }
}

void ShowroomUIHandler::CloseFreeView() {
    if (CameraFollow* camera = cameraFollower.Get()) camera->IsEnabled = false;
    ShowOverlayControls();
}

void ShowroomUIHandler::ShowOverlayControls() {
    if (CanvasGroup* group = canvasGroup.Get()) {
        group->alpha = 1.0f;
        group->interactable = true;
    }
}

}  // namespace ardeno
