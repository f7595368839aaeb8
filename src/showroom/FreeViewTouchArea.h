// The showroom's free-view touch area: the empty space behind the overlay's controls. A press on
// it switches the free view on (the same press then drags the orbit); while the free view is on it
// shows the control that ends it, which lives outside the overlay's faded canvas group.
#pragma once

#include "platform/scene_object.h"
#include "platform/ui_events.h"

namespace ardeno {

class ShowroomUIHandler;

class FreeViewTouchArea : public Behaviour, public PointerDragHandler {
    ARDENO_BEHAVIOUR(FreeViewTouchArea, Behaviour)
public:
    Ref<ShowroomUIHandler> showroomUI;
    Ref<SceneObject> endControl;

    static void Describe(TypeBuilder<FreeViewTouchArea>& t);
    void OnPointerDown(Vector2 pixels) override;

protected:
    void OnUpdate() override;
};

}  // namespace ardeno
