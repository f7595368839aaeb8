// PortraitPlacement: swaps an element's placement between its own (landscape) and portrait values.
#include "platform/ui_portrait_placement.h"

#include "platform/screen.h"
#include "platform/ui_rect.h"
#include "platform/world.h"

namespace ardeno {

// Switches a RectTransform between two stored sets of values. OnCreate saves the landscape set
// before Place can overwrite it, and Place then runs on activation and, through FollowScreen, when
// the orientation changes. placedAs_ remembers which set was written last.
ARDENO_REGISTER_BEHAVIOUR(PortraitPlacement);

void PortraitPlacement::Describe(TypeBuilder<PortraitPlacement>& t) {
    t.Field("anchorMin", &PortraitPlacement::anchorMin);
    t.Field("anchorMax", &PortraitPlacement::anchorMax);
    t.Field("pivot", &PortraitPlacement::pivot);
    t.Field("anchoredPosition", &PortraitPlacement::anchoredPosition);
    t.Field("sizeDelta", &PortraitPlacement::sizeDelta);
}

void PortraitPlacement::FollowScreen() {
    // Shared by the whole process; -1 makes the first call place the elements whatever the
    // orientation.
    static int lastPortrait = -1;
    const int portrait = Screen::IsPortrait() ? 1 : 0;
    if (portrait == lastPortrait) return;
    lastPortrait = portrait;
    for (PortraitPlacement* p : World::Current().FindAll<PortraitPlacement>()) p->Place();
}

void PortraitPlacement::OnCreate() {
    if (const RectTransform* rt = Object().GetBehaviour<RectTransform>())
        landscape_ = {rt->anchorMin, rt->anchorMax, rt->pivot, rt->anchoredPosition, rt->sizeDelta};
}

void PortraitPlacement::OnActivated() {
    Place();
}

void PortraitPlacement::Place() {
    RectTransform* rt = Object().GetBehaviour<RectTransform>();
    const int portrait = Screen::IsPortrait() ? 1 : 0;
    // Writing only on a change keeps values that other code gave the rectangle since; an inactive
    // element that missed a turn catches up here when activated.
    if (!rt || portrait == placedAs_) return;
    const Placement p =
        portrait ? Placement{anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta} : landscape_;
    rt->anchorMin = p.anchorMin;
    rt->anchorMax = p.anchorMax;
    rt->pivot = p.pivot;
    rt->anchoredPosition = p.anchoredPosition;
    rt->sizeDelta = p.sizeDelta;
    placedAs_ = portrait;
}

}  // namespace ardeno
