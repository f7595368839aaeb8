// Entering the free view from the touch area, and the visibility of its end control.
#include "showroom/FreeViewTouchArea.h"

#include "showroom/CameraFollow.h"
#include "showroom/ShowroomUIHandler.h"

namespace ardeno {

// Free view has no flag of its own here: the press and the update both read the camera's IsEnabled
// through showroomUI. The end control therefore follows that flag whichever code switches it.
ARDENO_REGISTER_BEHAVIOUR(FreeViewTouchArea);

void FreeViewTouchArea::Describe(TypeBuilder<FreeViewTouchArea>& t) {
    t.Field("showroomUI", &FreeViewTouchArea::showroomUI);
    t.Field("endControl", &FreeViewTouchArea::endControl);
}

namespace {
// A missing screen or camera counts as off, which also hides the end control.
bool FreeViewOn(const ShowroomUIHandler* ui) {
    const CameraFollow* camera = ui ? ui->cameraFollower.Get() : nullptr;
    return camera && camera->IsEnabled;
}
}  // namespace

void FreeViewTouchArea::OnPointerDown(Vector2) {
    ShowroomUIHandler* ui = showroomUI.Get();
    if (ui && !FreeViewOn(ui)) ui->OpenFreeView();
}

void FreeViewTouchArea::OnUpdate() {
    SceneObject* control = endControl.Get();
    if (!control) return;
    const bool on = FreeViewOn(showroomUI.Get());
    if (control->ActiveSelf() != on) control->SetActive(on);
}

}  // namespace ardeno
