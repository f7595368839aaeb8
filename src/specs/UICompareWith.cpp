// The compare-with picker's opening, closing and close button.
#include "specs/UICompareWith.h"

#include "showroom/ShowroomUIHandler.h"

namespace ardeno {

// Opens and closes the picker in two stages: Show() activates the object and sets the animator's
// IsOpen, Close() only clears IsOpen, and Deactive() switches the object off once the closing clip
// calls it.
ARDENO_REGISTER_BEHAVIOUR(UICompareWith);

void UICompareWith::Describe(TypeBuilder<UICompareWith>& t) {
    t.Field("_headShowroomUI", &UICompareWith::_headShowroomUI);
    t.Field("_animator", &UICompareWith::_animator);
    t.Field("_btnClose", &UICompareWith::_btnClose);
    t.Field("_scrollbar", &UICompareWith::_scrollbar);
    t.Field("IsActive", &UICompareWith::isActive_);
    t.Action("Deactive", &UICompareWith::Deactive);
}

void UICompareWith::OnCreate() {
    if (Button* close = _btnClose.Get())
        close->AddListener([self = Ref<UICompareWith>(this)] {
            if (UICompareWith* s = self.Get()) s->OnPressClose();
        });
}

void UICompareWith::Show() {
    isActive_ = true;
    Object().SetActive(true);
    if (Animator* animator = _animator.Get()) animator->SetBool("IsOpen", true);
    if (Scrollbar* bar = _scrollbar.Get()) bar->SetValue(1.0f);
}

void UICompareWith::Close() {
    // A repeated Close() stops here. The object stays active below so that the closing clip can
    // still play.
    if (!isActive_) return;
    isActive_ = false;
    if (Animator* animator = _animator.Get()) animator->SetBool("IsOpen", false);
}

void UICompareWith::Deactive() {
    Object().SetActive(false);
}

void UICompareWith::OnPressClose() {
    // Leaves the closing to the handler's back step; isActive_ is not changed here.
    if (ShowroomUIHandler* ui = _headShowroomUI.Get()) ui->PressBack();
}

}  // namespace ardeno
