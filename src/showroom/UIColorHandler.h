// The showroom's colour picker: a titled panel with a scrolling column of colour buttons, one
// per paint colour the turntable car is offered in. It grows from its title bar's height to its
// full height when activated and shrinks to nothing when closed, one step per frame at a fixed
// speed, then deactivates itself. The full height comes from the button layout when it is filled.
#pragma once

#include <vector>

#include "cars/BodyPaint.h"
#include "cars/ColorType.h"
#include "platform/ui_events.h"
#include "platform/ui_graphic.h"
#include "platform/ui_layout.h"
#include "platform/ui_rect.h"
#include "platform/ui_scroll.h"

namespace ardeno {

class ShowroomUIHandler;
class CarPaintButton;

class UIColorHandler : public Behaviour {
    ARDENO_BEHAVIOUR(UIColorHandler, Behaviour)
public:
    Ref<RectTransform> ThisRect;
    Ref<ShowroomUIHandler> HeadShowroomUI;
    Ref<BodyPaint> CarBodyPaint;
    Ref<ScrollRect> _scrollRect;
    Ref<Button> btnClose;
    Ref<Image> CloseImage;
    std::vector<Ref<CarPaintButton>> carPaintButtonList;
    int32_t TotalActiveButton = 0;
    float PanelHeightSize = 0.0f;
    Ref<RectTransform> RectTitle;
    Ref<VerticalLayoutGroup> ColorButtonLayout;
    float Speed = 0.0f;
    bool IsClose = false;
    bool IsFullClose = false;
    bool IsFullyClosed = false;
    bool _isFullyUp = false;

    static void Describe(TypeBuilder<UIColorHandler>& t);

    void InitializePainter(BodyPaint* bodyPaint);
    void PaintTheCar(ColorType colorType);

protected:
    void OnCreate() override;
    void OnUpdate() override;
    void OnDeactivated() override;

private:
    void PressClose();
    float TargetHeightSize();
    float StartHeightSize() const;
    float PanelYPos() const;
    void PanelReset();
    float TitleHeight() const;
};

}  // namespace ardeno
