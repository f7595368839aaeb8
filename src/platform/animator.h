// The animator: boolean parameters and states that animate fields of the objects below it. Each
// state is entered when a parameter takes the state's value (and, on activation, the state that
// matches the parameters' defaults is entered); entering plays the state's tracks from their
// "from" to their "to" values over its duration, then runs its end actions once (a closing panel
// calls Deactive()). Flipping a parameter back while its state plays reverses the animation: the
// other state starts from the mirrored point and the first one's end actions are dropped. A track
// names a field by "Type.field" on an object path relative to the animator ("" is the animator's
// own object): booleans (0 or 1), floats, 2- and 3-vectors and colours.
#pragma once

#include <string>
#include <vector>

#include "platform/frame_pass.h"
#include "platform/scene_object.h"
#include "platform/ui_events.h"

namespace ardeno {

enum class AnimationEase { Linear, EaseOut, EaseIn, EaseInOut, Back };

struct AnimatorParameter {
    ARDENO_RECORD(AnimatorParameter)
public:
    std::string name;
    bool defaultValue = false;
    static void Describe(TypeBuilder<AnimatorParameter>& t) {
        t.Field("name", &AnimatorParameter::name);
        t.Field("defaultValue", &AnimatorParameter::defaultValue);
    }
};

struct AnimationTrack {
    ARDENO_RECORD(AnimationTrack)
public:
    std::string target;    // object path below the animator; "" for its own object
    std::string property;  // "CanvasGroup.alpha", "RectTransform.anchoredPosition", ...
    std::vector<float> from;
    std::vector<float> to;
    float start = 0.0f;  // the part of the state's duration the track spans, 0..1
    float end = 1.0f;
    static void Describe(TypeBuilder<AnimationTrack>& t) {
        t.Field("target", &AnimationTrack::target);
        t.Field("property", &AnimationTrack::property);
        t.Field("from", &AnimationTrack::from);
        t.Field("to", &AnimationTrack::to);
        t.Field("start", &AnimationTrack::start);
        t.Field("end", &AnimationTrack::end);
    }
};

struct AnimatorState {
    ARDENO_RECORD(AnimatorState)
public:
    std::string name;
    std::string parameter;  // entered when this parameter takes `value`
    bool value = true;
    float duration = 0.3f;  // seconds
    AnimationEase ease = AnimationEase::EaseOut;
    bool unscaledTime = true;
    std::vector<AnimationTrack> tracks;
    std::vector<PersistentCall> onEnd;
    static void Describe(TypeBuilder<AnimatorState>& t);
};

class Animator : public Behaviour, public AdvancedEachFrame {
    ARDENO_BEHAVIOUR(Animator, Behaviour)
public:
    std::vector<AnimatorParameter> parameters;
    std::vector<AnimatorState> states;

    static void Describe(TypeBuilder<Animator>& t);

    void SetBool(const std::string& name, bool value);
    bool GetBool(const std::string& name) const;
    // The state playing or held at its end, or "" before any.
    const std::string& CurrentState() const;
    bool IsPlaying() const { return playing_; }
    float StateTime() const { return time_; }
    void AdvanceFrame(float deltaTime, float unscaledDeltaTime) override;

protected:
    void OnActivated() override;
    void OnDeactivated() override;

private:
    void Enter(int state);
    void Apply(float t);
    std::vector<bool> values_;
    int state_ = -1;
    float time_ = 0.0f;
    bool playing_ = false;
};

float EaseValue(AnimationEase ease, float t);

}  // namespace ardeno

ARDENO_ENUM_NAMES(ardeno::AnimationEase, {ardeno::AnimationEase::Linear, "Linear"},
                  {ardeno::AnimationEase::EaseOut, "EaseOut"}, {ardeno::AnimationEase::EaseIn, "EaseIn"},
                  {ardeno::AnimationEase::EaseInOut, "EaseInOut"}, {ardeno::AnimationEase::Back, "Back"});
