// The specification panel: opening and closing, the list build, arrow scrolling.
#include "specs/UISpecification.h"

#include "showroom/ShowroomUIHandler.h"
#include "specs/ArrowScroll.h"
#include "specs/SpecContentViews.h"

namespace ardeno {

// Runs a panel whose state has two parts: isActive_, which Show and Close change at once, and the
// object's own activation, which Close leaves on so that the animator can play out until Deactive
// switches it off. specInitializing replaces the whole entry list from one specification. The
// arrows move nothing themselves: Scrolling and ScrollRelease set flags that OnUpdate passes to
// StepArrowScroll each frame. Child references are resolved at each use.
ARDENO_REGISTER_BEHAVIOUR(UISpecification);

void UISpecification::Describe(TypeBuilder<UISpecification>& t) {
    t.Field("_animator", &UISpecification::_animator);
    t.Field("HeadShowroomUI", &UISpecification::HeadShowroomUI);
    t.Field("headContent", &UISpecification::headContent);
    t.Field("btnClose", &UISpecification::btnClose);
    t.Field("PanelContent", &UISpecification::PanelContent);
    t.Field("_scrollrect", &UISpecification::_scrollrect);
    t.Field("manualScrollSpeed", &UISpecification::manualScrollSpeed);
    t.Field("scrollBar", &UISpecification::scrollBar);
    t.Field("ScrollerUp", &UISpecification::ScrollerUp);
    t.Field("ScrollerDown", &UISpecification::ScrollerDown);
    t.Field("IsActive", &UISpecification::isActive_);
    t.Field("IsObBtnScrolling", &UISpecification::IsObBtnScrolling);
    t.Field("IsScrollUp", &UISpecification::IsScrollUp);
    t.Action("Deactive", &UISpecification::Deactive);
    t.Action("ScrollUp", &UISpecification::ScrollUp);
    t.Action("ScrollDown", &UISpecification::ScrollDown);
    t.Action("ScrollRelease", &UISpecification::ScrollRelease);
}

void UISpecification::OnCreate() {
    if (SceneObject* content = PanelContent.Get()) content->SetActive(false);
    if (Button* close = btnClose.Get())
        close->AddListener([self = Ref<UISpecification>(this)] {
            // The listener holds a Ref, not a bare this, and resolves it at each press, so a press
            // that finds no panel does nothing.
            if (UISpecification* s = self.Get()) s->OnPressClose();
        });
}

void UISpecification::OnActivated() {
    if (SceneObject* content = PanelContent.Get()) {
        // Switching off first makes the next call a real change of state even if the content was
        // already active.
        content->SetActive(false);
        content->SetActive(true);
    }
}

void UISpecification::OnDeactivated() {
    if (SceneObject* content = PanelContent.Get()) content->SetActive(false);
}

void UISpecification::Show() {
    isActive_ = true;
    Object().SetActive(true);
    // A panel still closing is already active: turn its animation round, or it would close
    // and leave the showroom without a panel or its buttons.
    if (Animator* animator = _animator.Get()) animator->SetBool("IsOpen", true);
}

void UISpecification::Close() {
    // A repeated Close ends here, so the animator is told to close once per opening.
    if (!isActive_) return;
    isActive_ = false;
    if (Animator* animator = _animator.Get()) animator->SetBool("IsOpen", false);
}

void UISpecification::Deactive() {
    // Leaves isActive_ alone, since Close has already cleared it by the time the closing clip gets
    // here.
    Object().SetActive(false);
}

void UISpecification::OnPressClose() {
    // The press goes through the handler instead of calling Close directly; without a handler it
    // has no effect.
    if (ShowroomUIHandler* ui = HeadShowroomUI.Get()) ui->PressBack();
}

void UISpecification::specInitializing(const Specification& carSpec) {
    SceneObject* content = PanelContent.Get();
    DestroyChildren(content);
    for (const MiniContent& entry : carSpec.MiniSpecForm) {
        SceneObject* view = InstantiateObjectUnder(headContent.Get(), content);
        // An entry whose view is missing or has no MiniHeadContent goes unfilled, and the loop
        // carries on with the next one.
        if (MiniHeadContent* head = view ? view->GetBehaviour<MiniHeadContent>() : nullptr)
            head->AddNewChildContent(entry);
    }
    // Has to follow the loop, so that the layout is worked out from the new entries.
    if (ScrollRect* scroll = _scrollrect.Get()) scroll->CalculateLayoutInputVertical();
    // An animator that is inactive or disabled is skipped here; Show sets the same flag itself.
    if (Animator* animator = _animator.Get(); animator && animator->IsActiveAndEnabled())
        animator->SetBool("IsOpen", true);
}

void UISpecification::OnUpdate() {
    NudgeContent(PanelContent.Get());
    // Called whether or not an arrow is held; the first flag tells it which.
    StepArrowScroll({IsObBtnScrolling, IsScrollUp}, manualScrollSpeed, scrollBar.Get(), ScrollerUp.Get(),
                    ScrollerDown.Get(), PanelContent.Get());
}

void UISpecification::Scrolling(bool IsGoingUp) {
    IsObBtnScrolling = true;
    IsScrollUp = IsGoingUp;
}

void UISpecification::ScrollRelease() {
    // The direction may stay stale, as Scrolling writes both flags at the next press.
    IsObBtnScrolling = false;
}

}  // namespace ardeno
