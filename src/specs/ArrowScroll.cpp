// The per-frame arrow scrolling step and the content nudge.
#include "specs/ArrowScroll.h"

#include "platform/time.h"
#include "platform/ui_rect.h"

namespace ardeno {

// Moves the scrollbar one frame's step while an arrow is held, then picks the arrows to show from
// the new value; NudgeContent is a separate per-call height change.
void StepArrowScroll(ArrowScrollState state, float manualScrollSpeed, Scrollbar* scrollBar,
                     SceneObject* scrollerUp, SceneObject* scrollerDown, const SceneObject* content) {
    if (state.scrolling && scrollBar) {
        scrollBar->SetValue(scrollBar->value +
                            Time::DeltaTime() * manualScrollSpeed * (state.up ? 1.0f : -1.0f));
        // The arrows still show what the previous frame decided.
        const bool upShown = scrollerUp && scrollerUp->ActiveSelf();
        const bool downShown = scrollerDown && scrollerDown->ActiveSelf();
        // The state is a copy but its scrolling member is a reference, so this ends the hold in
        // the caller's own flag. A missing arrow object counts as hidden.
        if ((state.up && !upShown) || (!state.up && !downShown)) state.scrolling = false;
    }
    const bool hasRows = content && content->GetTransform().ChildCount() > 0;
    // Without a scrollbar the value counts as 1, which hides the up arrow and leaves the down
    // arrow to hasRows.
    const float value = scrollBar ? scrollBar->value : 1.0f;
    if (scrollerUp) scrollerUp->SetActive(hasRows && value < 1.0f);
    if (scrollerDown) scrollerDown->SetActive(hasRows && value > 0.05f);
}

void NudgeContent(SceneObject* content) {
    if (!content) return;
    if (RectTransform* rt = content->GetBehaviour<RectTransform>())
        rt->sizeDelta = {0.0f, rt->sizeDelta.y + 1.0f};
}

}  // namespace ardeno
