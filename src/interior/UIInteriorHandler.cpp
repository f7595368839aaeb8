// The interior screen: choosing the cabin at creation, and the back action (button and escape).
#include "interior/UIInteriorHandler.h"

#include "app/AudioManager.h"
#include "platform/scene_loader.h"

namespace ardeno {

ARDENO_REGISTER_BEHAVIOUR(UIInteriorHandler);

void UIInteriorHandler::Describe(TypeBuilder<UIInteriorHandler>& t) {
    t.Field("btnBack", &UIInteriorHandler::btnBack);
    t.Field("CarsInteriorList", &UIInteriorHandler::CarsInteriorList);
}

// The scan does not stop at a match. If the last matching entry has an unset Interior, the result
// is nullptr even when an earlier one had a cabin.
SceneObject* UIInteriorHandler::GetSelectedCarInterior(ArdenoCarModel carModel) const {
    SceneObject* selected = nullptr;
    for (const CarInterior& entry : CarsInteriorList)
        if (entry.CarModel == carModel) selected = entry.Interior.Get();
    return selected;
}

void UIInteriorHandler::OnCreate() {
    UserInterface::OnCreate();
    // The button holds a Ref, not a bare this, so a press after the screen is gone does nothing.
    if (Button* back = btnBack.Get())
        back->AddListener([self = Ref<UIInteriorHandler>(this)] {
            if (UIInteriorHandler* screen = self.Get()) screen->Pressback();
        });
    // The type is written ::ardeno::GameInstance because the function GameInstance() hides its
    // name inside the class.
    if (::ardeno::GameInstance* game = GameInstance())
        if (SceneObject* interior = GetSelectedCarInterior(game->SelectedCar)) interior->SetActive(true);
}

void UIInteriorHandler::OnUpdate() {
    if (!SampleEscape()) return;
    // The sound is requested before the scene change. Without a game instance or audio manager it
    // is skipped, but the screen still goes back.
    if (::ardeno::GameInstance* game = GameInstance())
        if (AudioManager* audio = game->AudioMgr()) audio->PlaySFXPressBack();
    Pressback();
}

void UIInteriorHandler::Pressback() {
    ::ardeno::GameInstance* game = GameInstance();
    if (game && !game->PreviousScene.empty())
        SceneLoader::Load(game->PreviousScene);
    else
        SceneLoader::Load("UI_MainMenu");
}

}  // namespace ardeno
