// Arrow scrolling of a vertical list, shared by the specification panel and the comparison
// screen: the held arrow moves the scrollbar at a fixed speed and stops once its arrow is hidden;
// the up arrow shows below the top, the down arrow above 0.05, both only when the list has rows.
#pragma once

#include "platform/scene_object.h"
#include "platform/ui_scroll.h"

namespace ardeno {

struct ArrowScrollState {
    bool& scrolling;  // an arrow is held
    bool up;          // direction of the held arrow
};

void StepArrowScroll(ArrowScrollState state, float manualScrollSpeed, Scrollbar* scrollBar,
                     SceneObject* scrollerUp, SceneObject* scrollerDown, const SceneObject* content);

// Sets the content's size delta to width 0 and one unit more height, so its layout refits it.
void NudgeContent(SceneObject* content);

}  // namespace ardeno
