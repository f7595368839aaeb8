// Components that the runtime advances once per frame after the behaviours' steps (animators,
// particle emitters, audio sources). They join while active: register in OnActivated and leave in
// OnDeactivated through FramePasses.
#pragma once

namespace ardeno {

class AdvancedEachFrame {
public:
    virtual ~AdvancedEachFrame() = default;
    // deltaTime is the scaled step, unscaledDeltaTime the real one.
    virtual void AdvanceFrame(float deltaTime, float unscaledDeltaTime) = 0;
};

class FramePasses {
public:
    static void Join(AdvancedEachFrame* component);
    static void Leave(AdvancedEachFrame* component);
    // Advances every member, in the order they joined; members may leave while it runs.
    static void AdvanceAll(float deltaTime, float unscaledDeltaTime);
    static void Reset();
};

}  // namespace ardeno
