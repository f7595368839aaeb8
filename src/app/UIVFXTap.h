// The tap effect: a one-particle burst placed on the UI canvas under the finger at every press.
#pragma once

#include "platform/camera.h"
#include "platform/particles.h"
#include "platform/scene_object.h"
#include "platform/ui_rect.h"

namespace ardeno {

class UIVFXTap : public Behaviour {
    ARDENO_BEHAVIOUR(UIVFXTap, Behaviour)
public:
    UIVFXTap();

    Vector2 _screenRes;
    Ref<RectTransform> _rtHolder;
    Ref<RectTransform> _rtVFXTap;
    Ref<ParticleEmitter> _vfxTap;
    Ref<Camera> _cam;

    static void Describe(TypeBuilder<UIVFXTap>& t);

    void Emit();

protected:
    void OnCreate() override;

private:
    bool IsValidCam();
};

}  // namespace ardeno
