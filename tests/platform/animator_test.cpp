// The animator of a panel that fades in and out (a mirrored pair of states on one parameter, the
// closing one deactivating the panel at its end): flipping the parameter back while a state plays
// turns the animation round from where it stands and drops the pending end actions.
#include "platform/animator.h"

#include <gtest/gtest.h>

#include "platform/ui_graphic.h"
#include "platform/world.h"

namespace ardeno {
namespace {

class EndCounter : public Behaviour {
    ARDENO_BEHAVIOUR(EndCounter, Behaviour)
public:
    int ends = 0;
    void Ended() { ++ends; }
    static void Describe(TypeBuilder<EndCounter>& t) { t.Action("Ended", &EndCounter::Ended); }
};
ARDENO_REGISTER_BEHAVIOUR(EndCounter);

constexpr float kStep = 0.01f;

class PanelAnimator : public ::testing::Test {
protected:
    void SetUp() override {
        panel = world.CreateObject("Panel");
        panel->SetActive(false);
        group = panel->AddBehaviour<CanvasGroup>();
        counter = panel->AddBehaviour<EndCounter>();
        animator = panel->AddBehaviour<Animator>();
        animator->parameters = {{"IsOpen", true}};
        // Ease-out in, ease-in out: the two are mirror images, as a panel's are.
        animator->states = {Fade("Open", true, 0.3f, AnimationEase::EaseOut),
                            Fade("Close", false, 0.2f, AnimationEase::EaseIn)};
        animator->states[1].onEnd = {{counter, "Ended"}};
        panel->SetActive(true);
    }
    static AnimatorState Fade(const char* name, bool open, float duration, AnimationEase ease) {
        AnimatorState state;
        state.name = name;
        state.parameter = "IsOpen";
        state.value = open;
        state.duration = duration;
        state.ease = ease;
        AnimationTrack track;
        track.property = "CanvasGroup.alpha";
        track.from = {open ? 0.0f : 1.0f};
        track.to = {open ? 1.0f : 0.0f};
        state.tracks = {track};
        return state;
    }
    void Advance(int frames) {
        for (int i = 0; i < frames; ++i) animator->AdvanceFrame(kStep, kStep);
    }
    // Frames until the playing state reaches its end.
    int FramesToEnd() {
        int frames = 0;
        while (animator->IsPlaying() && frames < 1000) {
            Advance(1);
            ++frames;
        }
        return frames;
    }

    World world;
    SceneObject* panel = nullptr;
    CanvasGroup* group = nullptr;
    EndCounter* counter = nullptr;
    Animator* animator = nullptr;
};

TEST_F(PanelAnimator, ReopenedWhileClosingTurnsRoundAndNeverEnds) {
    struct Case {
        const char* what;
        int closingFrames;  // of the 20 the closing takes
        int openingFrames;  // of the 30 the opening takes, left to play after the flip
    };
    const Case cases[] = {
        {"before it moved", 0, 0},
        {"a quarter of the way", 5, 8},
        {"three quarters of the way", 15, 23},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Advance(40);  // fully open
        animator->SetBool("IsOpen", false);
        Advance(c.closingFrames);
        const float alpha = group->alpha;
        animator->SetBool("IsOpen", true);
        EXPECT_EQ(animator->CurrentState(), "Open");
        EXPECT_NEAR(group->alpha, alpha, 1e-4f);  // no jump: it goes on from where it stood
        EXPECT_NEAR(FramesToEnd(), c.openingFrames, 1);
        EXPECT_FLOAT_EQ(group->alpha, 1.0f);
        EXPECT_EQ(counter->ends, 0);
    }
    // A closing that ran to its end ends once; the next opening starts from the beginning.
    animator->SetBool("IsOpen", false);
    FramesToEnd();
    EXPECT_EQ(counter->ends, 1);
    animator->SetBool("IsOpen", true);
    EXPECT_FLOAT_EQ(group->alpha, 0.0f);
    EXPECT_NEAR(FramesToEnd(), 30, 1);
}

}  // namespace
}  // namespace ardeno
