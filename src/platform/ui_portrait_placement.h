// PortraitPlacement: the place a UI element takes while the screen is portrait (taller than wide).
// It holds the element's RectTransform values for portrait and, at its creation, keeps the
// element's own values for landscape; it writes whichever set the screen asks for when the element
// becomes active and when the screen turns. The runtime calls FollowScreen before each frame's
// pointer pass, so a press always meets the layout of the screen it lands on.
#pragma once

#include "platform/maths.h"
#include "platform/scene_object.h"

namespace ardeno {

class PortraitPlacement : public Behaviour {
    ARDENO_BEHAVIOUR(PortraitPlacement, Behaviour)
public:
    Vector2 anchorMin{0.5f, 0.5f};
    Vector2 anchorMax{0.5f, 0.5f};
    Vector2 pivot{0.5f, 0.5f};
    Vector2 anchoredPosition;
    Vector2 sizeDelta{100.0f, 100.0f};

    static void Describe(TypeBuilder<PortraitPlacement>& t);

    // Places every active element anew when the screen turned since the last call.
    static void FollowScreen();

protected:
    void OnCreate() override;
    void OnActivated() override;

private:
    struct Placement {
        Vector2 anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta;
    };
    void Place();
    Placement landscape_;
    int placedAs_ = -1;  // -1 not yet, 0 landscape, 1 portrait
};

}  // namespace ardeno
