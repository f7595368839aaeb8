// The colour picker's filling, height rule, per-frame growth and shrinking, and painting.
#include "showroom/UIColorHandler.h"

#include <cmath>

#include "platform/time.h"
#include "showroom/CarPaintButton.h"
#include "showroom/ShowroomUIHandler.h"

namespace ardeno {

// Sizes and animates the colour panel and passes paint choices on to the car. InitializePainter
// pairs the buttons with the car's colours and derives PanelHeightSize; each OnUpdate then picks a
// target height from the close flags and moves the rectangle one step towards it.
// ShowroomUIHandler shares IsFullClose, setting it to shrink the panel and clearing it to let it
// grow. Once the height has reached nothing with that request still standing, the object
// deactivates itself, and PanelReset prepares the next opening.
ARDENO_REGISTER_BEHAVIOUR(UIColorHandler);

void UIColorHandler::Describe(TypeBuilder<UIColorHandler>& t) {
    t.Field("ThisRect", &UIColorHandler::ThisRect);
    t.Field("HeadShowroomUI", &UIColorHandler::HeadShowroomUI);
    t.Field("CarBodyPaint", &UIColorHandler::CarBodyPaint);
    t.Field("_scrollRect", &UIColorHandler::_scrollRect);
    t.Field("btnClose", &UIColorHandler::btnClose);
    t.Field("CloseImage", &UIColorHandler::CloseImage);
    t.Field("carPaintButtonList", &UIColorHandler::carPaintButtonList);
    t.Field("TotalActiveButton", &UIColorHandler::TotalActiveButton);
    t.Field("PanelHeightSize", &UIColorHandler::PanelHeightSize);
    t.Field("RectTitle", &UIColorHandler::RectTitle);
    t.Field("ColorButtonLayout", &UIColorHandler::ColorButtonLayout);
    t.Field("Speed", &UIColorHandler::Speed);
    t.Field("IsClose", &UIColorHandler::IsClose);
    t.Field("IsFullClose", &UIColorHandler::IsFullClose);
    t.Field("IsFullyClosed", &UIColorHandler::IsFullyClosed);
    t.Field("_isFullyUp", &UIColorHandler::_isFullyUp);
}

void UIColorHandler::OnCreate() {
    // ThisRect must be set before PanelReset, which writes the starting size through it.
    ThisRect = GetBehaviour<RectTransform>();
    PanelReset();
    if (Button* close = btnClose.Get())
        close->AddListener([self = Ref<UIColorHandler>(this)] {
            if (UIColorHandler* s = self.Get()) s->PressClose();
        });
}

void UIColorHandler::OnDeactivated() {
    PanelReset();
}

// Button i stands for colour i, so a missing button leaves its colour without one rather than
// shifting the rest. Buttons beyond the colour list are hidden, and a null paint hides them all.
void UIColorHandler::InitializePainter(BodyPaint* bodyPaint) {
    CarBodyPaint = bodyPaint;
    TotalActiveButton = 0;
    float buttonHeights = 0.0f;
    const BodyPaint* paint = CarBodyPaint.Get();
    for (size_t i = 0; i < carPaintButtonList.size(); ++i) {
        CarPaintButton* button = carPaintButtonList[i].Get();
        if (!button) continue;
        button->colorHandler = this;
        if (paint && i < paint->CarColorList.size()) {
            button->Object().SetActive(true);
            ++TotalActiveButton;
            // Only the buttons at indices 1 to 4 add their height, so a longer list does not add
            // more button heights to the panel.
            if (i >= 1 && i <= 4)
                if (const RectTransform* rt = button->GetBehaviour<RectTransform>())
                    buttonHeights += rt->sizeDelta.y;
            button->colorStyle = CarColor::GetColorStyle(paint->CarColorList[i]);
        } else {
            button->Object().SetActive(false);
        }
    }
    // StartHeightSize reads TotalActiveButton, so it can only be called after the loop. With a
    // title of 60, spacing 10, paddings 5 and 5 and three buttons 40 high, it gives 60 + 20 - 2 +
    // 10 = 88, and the two counted buttons bring the panel to 168.
    PanelHeightSize = buttonHeights + StartHeightSize();
}

float UIColorHandler::TitleHeight() const {
    const RectTransform* title = RectTitle.Get();
    return title ? title->sizeDelta.y : 0.0f;
}

float UIColorHandler::StartHeightSize() const {
    const VerticalLayoutGroup* layout = ColorButtonLayout.Get();
    const float spacing = layout ? layout->spacing : 0.0f;
    const int paddings = layout ? layout->padding.top + layout->padding.bottom : 0;
    return TitleHeight() + spacing * static_cast<float>(TotalActiveButton - 1) - 2.0f +
           static_cast<float>(paddings);
}

// Half the current height, negated: a height of 200 gives -100. With a centred pivot this keeps
// the top edge in place, so callers must write the new height first.
float UIColorHandler::PanelYPos() const {
    const RectTransform* rect = ThisRect.Get();
    return -0.5f * (rect ? rect->sizeDelta.y : 0.0f);
}

float UIColorHandler::TargetHeightSize() {
    float target = PanelHeightSize;
    if (IsFullClose)
        target = 0.0f;
    else if (IsClose)
        target = TitleHeight();
    const RectTransform* rect = ThisRect.Get();
    const float current = rect ? rect->sizeDelta.y : 0.0f;
    // Tests the height before this frame's step. At Speed 600 and a 0.02 s frame the step is 12,
    // so a panel 24 high goes to 12, then 0, and counts as closed only on the following update.
    IsFullyClosed = current <= 0.0f;
    // Compares the target, not the current height, so it is already true while the panel is still
    // growing.
    _isFullyUp = target >= PanelHeightSize;
    return MoveTowards(current, target, Speed * Time::DeltaTime());
}

void UIColorHandler::OnUpdate() {
    const float height = TargetHeightSize();
    if (RectTransform* rect = ThisRect.Get()) {
        rect->sizeDelta = {rect->sizeDelta.x, height};
        rect->anchoredPosition = {rect->anchoredPosition.x, PanelYPos()};
    }
    if (Image* icon = CloseImage.Get()) {
        Vector3& scale = icon->GetTransform().localScale;
        scale = {scale.x, IsClose ? -std::abs(scale.y) : std::abs(scale.y), 0.0f};
    }
    // Only a close still asked for ends the panel: one reopened as it reached nothing grows again.
    if (IsFullyClosed && IsFullClose) Object().SetActive(false);
    // While the panel is shrinking, the list is held at its top.
    if (!(_isFullyUp || (IsClose && IsFullyClosed)))
        if (ScrollRect* scroll = _scrollRect.Get())
            if (Scrollbar* bar = scroll->verticalScrollbar.Get()) bar->SetValue(1.0f);
}

// Returns to the title bar's height with no close pending, so the next activation grows from
// there.
void UIColorHandler::PanelReset() {
    if (RectTransform* rect = ThisRect.Get()) {
        rect->sizeDelta = {rect->sizeDelta.x, TitleHeight()};
        rect->anchoredPosition = {rect->anchoredPosition.x, PanelYPos()};
    }
    IsClose = false;
    IsFullClose = false;
}

// With the picker's layout active and no panel of higher priority open, PressBack sets IsFullClose
// to true whatever the toggle left, and also restores the buttons and plays the back sound.
void UIColorHandler::PressClose() {
    IsFullClose = !IsFullClose;
    if (ShowroomUIHandler* ui = HeadShowroomUI.Get()) ui->PressBack();
}

void UIColorHandler::PaintTheCar(ColorType colorType) {
    if (BodyPaint* paint = CarBodyPaint.Get()) paint->Paint(colorType);
}

}  // namespace ardeno
