// The tap effect: pointer pixels scaled to the holder's canvas units, centred, one particle; the
// screen size is read at each tap, so the effect stays under the finger after a resize.
#include "app/UIVFXTap.h"

#include "app/GameInstance.h"
#include "platform/input.h"
#include "platform/screen.h"

namespace ardeno {

// Creation publishes this object on the app object, so that other code can reach Emit. Each Emit
// call then finds a camera, checks its references, moves the effect and fires it, in that order.
ARDENO_REGISTER_BEHAVIOUR(UIVFXTap);

UIVFXTap::UIVFXTap()
    : _screenRes{static_cast<float>(Screen::Width()), static_cast<float>(Screen::Height())} {}

void UIVFXTap::Describe(TypeBuilder<UIVFXTap>& t) {
    t.Field("_screenRes", &UIVFXTap::_screenRes);
    t.Field("_rtHolder", &UIVFXTap::_rtHolder);
    t.Field("_rtVFXTap", &UIVFXTap::_rtVFXTap);
    t.Field("_vfxTap", &UIVFXTap::_vfxTap);
    t.Field("_cam", &UIVFXTap::_cam);
}

void UIVFXTap::OnCreate() {
    if (GameInstance* game = GameInstance::Instance()) game->UIVFXTap = this;
}

bool UIVFXTap::IsValidCam() {
    if (!_cam) _cam = Camera::Main();
    if (!_cam) {
        const auto all = Camera::AllCameras();
        if (!all.empty()) _cam = all.front();
    }
    return static_cast<bool>(_cam);
}

void UIVFXTap::Emit() {
    if (!IsValidCam()) return;
    RectTransform* holder = _rtHolder.Get();
    RectTransform* effect = _rtVFXTap.Get();
    // The screen as it is now: a window resized or a phone turned since the effect was made
    // would otherwise scale the pointer by a size that is gone and miss the finger.
    _screenRes = {static_cast<float>(Screen::Width()), static_cast<float>(Screen::Height())};
    if (!holder || !effect) return;
    const Vector2 p = Input::PointerPosition();
    const Vector2 s = holder->RectSize();
    const Vector2 r = _screenRes;
    effect->anchoredPosition = Vector2{p.x * (s.x / r.x), p.y * (s.y / r.y)} - s / 2.0f;
    if (ParticleEmitter* vfx = _vfxTap.Get()) vfx->Emit(1);
}

}  // namespace ardeno
