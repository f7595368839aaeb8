// A colour button's swatch, state and click.
#include "ar/UIButtonCarSelector.h"

#include "app/AudioManager.h"
#include "ar/ARUIHandler.h"

namespace ardeno {

// The colour row fills this button through Inittlize and hears of presses through the single
// _onSelected callback. A press plays the tap sound, then paints whichever car the AR screen holds
// at that moment, since no car is stored here.
ARDENO_REGISTER_BEHAVIOUR(UIButtonCarSelector);

void UIButtonCarSelector::Describe(TypeBuilder<UIButtonCarSelector>& t) {
    t.Field("_gameinstance", &UIButtonCarSelector::_gameinstance);
    t.Field("_colorStyle", &UIButtonCarSelector::_colorStyle);
    t.Field("_imgCarColor", &UIButtonCarSelector::_imgCarColor);
    t.Field("_btnColorSelect", &UIButtonCarSelector::_btnColorSelect);
}

void UIButtonCarSelector::OnCreate() {
    _gameinstance = GameInstance::Instance();
    // Looked up at creation because OnFirstFrame adds the click listener to the button, and
    // Inittlize colours the image.
    _imgCarColor = GetBehaviour<Image>();
    _btnColorSelect = GetBehaviour<Button>();
}

void UIButtonCarSelector::OnFirstFrame() {
    if (Button* button = _btnColorSelect.Get())
        button->AddListener([self = Ref<UIButtonCarSelector>(this)] {
            if (UIButtonCarSelector* b = self.Get()) b->OnClickButton();
        });
}

void UIButtonCarSelector::Inittlize(const ColorStyle& colorStyle) {
    _colorStyle = colorStyle;
    if (Image* swatch = _imgCarColor.Get()) swatch->color = colorStyle.UIcolor().ToColor();
    Object().SetActive(true);
}

void UIButtonCarSelector::ValidateSelectedColor(ColorType currentCarColor) {
    // With SignalRed on the car, the SignalRed button gets false and a ChalkWhite one gets true.
    if (Button* button = _btnColorSelect.Get())
        button->interactable = currentCarColor != _colorStyle.colorType;
}

void UIButtonCarSelector::AddOnSelectedListener(std::function<void()> onSelected) {
    // One slot, not a list: this also replaces the callback that the row assigns directly to
    // _onSelected.
    _onSelected = std::move(onSelected);
}

void UIButtonCarSelector::RemovenSelectedListener() {
    _onSelected = nullptr;
}

void UIButtonCarSelector::OnClickButton() {
    GameInstance* game = _gameinstance.Get();
    if (game)
        if (AudioManager* audio = game->AudioMgr()) audio->PlaySFXTap();
    if (ARUIHandler* screen = game ? game->UIAR.Get() : nullptr)
        if (TheCar* car = screen->SelectedCar.Get())
            if (BodyPaint* paint = car->bodyPaint.Get()) paint->Paint(_colorStyle.colorType);
    // Called after painting, so that the row reads the new colour from the car; it runs even when
    // there was no car to paint.
    if (_onSelected) _onSelected();
}

}  // namespace ardeno
