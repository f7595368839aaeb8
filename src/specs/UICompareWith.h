// The compare-with picker opened by the showroom's compare button: a vertically scrolling list of
// car buttons from which the user picks the second car of a comparison. Opened and closed
// through its animator, whose closing clip ends by calling Deactive().
#pragma once

#include "platform/animator.h"
#include "platform/ui_events.h"
#include "platform/ui_scroll.h"

namespace ardeno {

class ShowroomUIHandler;

class UICompareWith : public Behaviour {
    ARDENO_BEHAVIOUR(UICompareWith, Behaviour)
public:
    Ref<ShowroomUIHandler> _headShowroomUI;
    Ref<Animator> _animator;
    Ref<Button> _btnClose;
    Ref<Scrollbar> _scrollbar;

    static void Describe(TypeBuilder<UICompareWith>& t);

    bool IsActive() const { return isActive_; }
    void Show();
    void Close();

protected:
    void OnCreate() override;

private:
    void Deactive();
    void OnPressClose();
    bool isActive_ = false;
};

}  // namespace ardeno
