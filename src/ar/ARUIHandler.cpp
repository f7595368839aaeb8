// The AR screen's selection, tagline and back actions.
#include "ar/ARUIHandler.h"

#include "app/AudioManager.h"
#include "ar/UICarColorSelector.h"
#include "platform/resources.h"
#include "platform/scene_loader.h"

namespace ardeno {

// Keeps the AR screen in step with the car found on a page. InitializedCar selects a car and
// passes it to the name label and the colour row, DeinitializedCar undoes this, and ShowTagline
// works apart from the selection. Tagline paths are built in one place, so the check at start-up
// and the later load use the same names.
ARDENO_REGISTER_BEHAVIOUR(ARUIHandler);

void ARUIHandler::Describe(TypeBuilder<ARUIHandler>& t) {
    t.Field("SelectedCar", &ARUIHandler::SelectedCar);
    t.Field("_uiCarColorSelector", &ARUIHandler::_uiCarColorSelector);
    t.Field("btnBackToMenu", &ARUIHandler::btnBackToMenu);
    t.Field("_txtCarName", &ARUIHandler::_txtCarName);
    t.Field("_imgCarTagline", &ARUIHandler::_imgCarTagline);
    t.Action("OpenInteriorScene", &ARUIHandler::OpenInteriorScene);
}

void ARUIHandler::OnCreate() {
    UserInterface::OnCreate();
    if (::ardeno::GameInstance* game = GameInstance()) game->UIAR = this;
    if (Button* back = btnBackToMenu.Get())
        back->AddListener([self = Ref<ARUIHandler>(this)] {
            if (ARUIHandler* screen = self.Get()) screen->PressBack();
        });
}

void ARUIHandler::OnUpdate() {
    if (SampleEscape()) PressBack();
}

// Shared by the back button and escape, so both play the sound and load the menu alike.
void ARUIHandler::PressBack() {
    if (::ardeno::GameInstance* game = GameInstance())
        if (AudioManager* audio = game->AudioMgr()) audio->PlaySFXPressBack();
    SceneLoader::Load("UI_MainMenu");
}

void ARUIHandler::OpenInteriorScene() {
    SceneLoader::Load("Interior");
}

// A null car clears the selection but leaves the label's text as it was.
void ARUIHandler::InitializedCar(TheCar* car) {
    SelectedCar = car;
    if (Text* name = _txtCarName.Get(); name && car) name->text = car->CarName;
    if (UICarColorSelector* row = _uiCarColorSelector.Get()) row->Initilize(SelectedCar.Get());
}

void ARUIHandler::DeinitializedCar(TheCar* car) {
    TheCar* selected = SelectedCar.Get();
    if (!selected) return;
    // Cars are matched by model, not by pointer: if car B was selected before car A's page is
    // lost, B stays selected and its name stays shown.
    if (car && car->CarModel == selected->CarModel) {
        SelectedCar = nullptr;
        if (Text* name = _txtCarName.Get()) name->text = "AR";
    }
    if (UICarColorSelector* row = _uiCarColorSelector.Get()) row->Deactive();
}

namespace {

std::string TaglinePath(ArdenoCarModel carModel) {
    return "Taglines/Tagline_" + std::string(EnumName(carModel));
}

// Every car model's tagline is checked with the content at start-up.
[[maybe_unused]] const bool kTaglinesChecked = [] {
    std::vector<std::string> paths;
    for (const auto& [model, name] : EnumNames<ArdenoCarModel>::entries) paths.push_back(TaglinePath(model));
    Resources::CheckAtStart<Sprite>(std::move(paths));
    return true;
}();

}  // namespace

void ARUIHandler::ShowTagline(ArdenoCarModel carModel) {
    Image* tagline = _imgCarTagline.Get();
    if (!tagline) return;
    tagline->sprite = Resources::Load<Sprite>(TaglinePath(carModel));
    // Switching off first makes the next call a real activation even when an earlier tagline is
    // still showing.
    tagline->Object().SetActive(false);
    tagline->Object().SetActive(true);
}

bool ARUIHandler::IsSelectedCarActived() const {
    const TheCar* car = SelectedCar.Get();
    return car && car->Object().ActiveInHierarchy();
}

}  // namespace ardeno
