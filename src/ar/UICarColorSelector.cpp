// Filling, refreshing and hiding the colour row.
#include "ar/UICarColorSelector.h"

#include "ar/UIButtonCarSelector.h"
#include "cars/CarColor.h"

namespace ardeno {

// For a recognised car the row deals the car's colour list out to its buttons by position, then
// marks the current colour. Each later press comes back through OnSomeButtonSelected, which marks
// it again. The current colour is read from the car's paint controller each time, so no copy of it
// has to be kept in step here.
ARDENO_REGISTER_BEHAVIOUR(UICarColorSelector);

void UICarColorSelector::Describe(TypeBuilder<UICarColorSelector>& t) {
    t.Field("_selectedCar", &UICarColorSelector::_selectedCar);
    t.Field("_txtColor", &UICarColorSelector::_txtColor);
    t.Field("_btnCarSelector", &UICarColorSelector::_btnCarSelector);
    t.Action("Deactive", &UICarColorSelector::Deactive);
}

void UICarColorSelector::OnFirstFrame() {
    const Ref<UICarColorSelector> self(this);
    for (const Ref<UIButtonCarSelector>& entry : _btnCarSelector)
        if (UIButtonCarSelector* button = entry.Get())
            button->_onSelected = [self] {
                if (UICarColorSelector* row = self.Get()) row->OnSomeButtonSelected();
            };
    Deactive();
}

void UICarColorSelector::Initilize(TheCar* car) {
    _selectedCar = car;
    BodyPaint* paint = car ? car->bodyPaint.Get() : nullptr;
    if (paint) {
        const size_t colours = paint->CarColorList.size();
        for (size_t i = 0; i < _btnCarSelector.size(); ++i) {
            UIButtonCarSelector* button = _btnCarSelector[i].Get();
            if (!button) continue;
            // With 5 buttons and 3 colours, buttons 0 to 2 are filled and 3 and 4 are hidden; with
            // 7 colours, the last 2 get no button.
            if (i < colours)
                button->Inittlize(CarColor::GetColorStyle(paint->CarColorList[i]));
            else
                button->Object().SetActive(false);
        }
    }
    // Must follow the filling, because each button compares the current colour with the one it was
    // just given.
    ShowCurrentColor(car);
    if (Text* label = _txtColor.Get()) label->Object().SetActive(true);
    Object().SetActive(true);
}

void UICarColorSelector::OnSomeButtonSelected() {
    ShowCurrentColor(_selectedCar.Get());
}

void UICarColorSelector::ShowCurrentColor(TheCar* car) {
    BodyPaint* paint = car ? car->bodyPaint.Get() : nullptr;
    if (!paint) return;
    for (const Ref<UIButtonCarSelector>& entry : _btnCarSelector)
        if (UIButtonCarSelector* button = entry.Get())
            button->ValidateSelectedColor(paint->CurrentCarColor());
    // A colour type without a palette entry has no name, and the label then shows empty text.
    if (Text* label = _txtColor.Get()) label->text = paint->currentColorStyle.ColorName.value_or("");
}

void UICarColorSelector::Deactive() {
    if (Text* label = _txtColor.Get()) label->Object().SetActive(false);
    Object().SetActive(false);
}

}  // namespace ardeno
