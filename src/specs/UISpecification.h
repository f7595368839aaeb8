// The showroom's specification panel: the short-form specification of the turntable car as a
// vertically scrolling list of entries (heading over value lines), with arrows that show there
// is more above or below and scroll while held. Rebuilt for every placed car; opened and closed
// through its animator, whose closing clip ends by calling Deactive().
#pragma once

#include "cars/Specification.h"
#include "platform/animator.h"
#include "platform/ui_events.h"
#include "platform/ui_scroll.h"

namespace ardeno {

class ShowroomUIHandler;

class UISpecification : public Behaviour {
    ARDENO_BEHAVIOUR(UISpecification, Behaviour)
public:
    Ref<Animator> _animator;
    Ref<ShowroomUIHandler> HeadShowroomUI;
    Ref<SceneObject> headContent;
    Ref<Button> btnClose;
    Ref<SceneObject> PanelContent;
    Ref<ScrollRect> _scrollrect;
    float manualScrollSpeed = 1.0f;
    Ref<Scrollbar> scrollBar;
    Ref<SceneObject> ScrollerUp;
    Ref<SceneObject> ScrollerDown;

    static void Describe(TypeBuilder<UISpecification>& t);

    bool IsActive() const { return isActive_; }
    void Show();
    void Close();
    void specInitializing(const Specification& carSpec);
    void Scrolling(bool IsGoingUp);
    void ScrollRelease();

protected:
    void OnCreate() override;
    void OnActivated() override;
    void OnDeactivated() override;
    void OnUpdate() override;

private:
    void Deactive();
    void OnPressClose();
    // No-argument forms of Scrolling, for the arrows' press bindings.
    void ScrollUp() { Scrolling(true); }
    void ScrollDown() { Scrolling(false); }

    bool isActive_ = false;
    bool IsObBtnScrolling = false;
    bool IsScrollUp = false;
};

}  // namespace ardeno
