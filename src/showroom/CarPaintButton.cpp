// The colour button's label, swatch and click.
#include "showroom/CarPaintButton.h"

#include "app/AudioManager.h"
#include "showroom/UIColorHandler.h"

namespace ardeno {

// Ties one colorStyle entry to its widgets and to colorHandler. Creation finds the Button on the
// same object and hooks the click, updates copy the entry into label and swatch, and a click sends
// its colorType to the handler.
ARDENO_REGISTER_BEHAVIOUR(CarPaintButton);

void CarPaintButton::Describe(TypeBuilder<CarPaintButton>& t) {
    t.Field("_gameInstance", &CarPaintButton::_gameInstance);
    t.Field("ColorText", &CarPaintButton::ColorText);
    t.Field("ColorImage", &CarPaintButton::ColorImage);
    t.Field("colorHandler", &CarPaintButton::colorHandler);
    t.Field("colorStyle", &CarPaintButton::colorStyle);
    t.Field("ThisButton", &CarPaintButton::ThisButton);
}

void CarPaintButton::OnCreate() {
    _gameInstance = GameInstance::Instance();
    ThisButton = GetBehaviour<Button>();
    if (Button* button = ThisButton.Get())
        button->AddListener([self = Ref<CarPaintButton>(this)] {
            // The Ref is resolved at click time, so a listener that outlives its button does
            // nothing.
            if (CarPaintButton* s = self.Get()) s->ButtonClick();
        });
}

void CarPaintButton::OnUpdate() {
    const UIColorHandler* handler = colorHandler.Get();
    // Without a body paint the label and swatch keep their last values; they are not cleared.
    if (!handler || !handler->CarBodyPaint) return;
    if (Text* label = ColorText.Get()) label->text = colorStyle.ColorName.value_or("");
    if (Image* swatch = ColorImage.Get()) swatch->color = colorStyle.UIcolor().ToColor();
}

void CarPaintButton::ButtonClick() {
    if (GameInstance* game = _gameInstance.Get())
        if (AudioManager* audio = game->AudioMgr()) audio->PlaySFXTap();
    if (UIColorHandler* handler = colorHandler.Get()) handler->PaintTheCar(colorStyle.colorType);
}

}  // namespace ardeno
