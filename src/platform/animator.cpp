// The animator: parameters, state entry, and the tracks that write fields through reflection.
#include "platform/animator.h"

#include <algorithm>
#include <cmath>

#include "platform/log.h"

namespace ardeno {

// Plays boolean-driven states by writing interpolated values into fields found through reflection.
// SetBool, or activation, picks a state and Enter sets its clock; AdvanceFrame then moves time_
// forward and Apply eases the progress for WriteTrack. The position in states, time_ and playing_
// are shared by these steps, so Enter has to run before Apply, which indexes states with state_
// unchecked. End actions run from AdvanceFrame, after the last values are written.
ARDENO_REGISTER_BEHAVIOUR(Animator);

void AnimatorState::Describe(TypeBuilder<AnimatorState>& t) {
    t.Field("name", &AnimatorState::name);
    t.Field("parameter", &AnimatorState::parameter);
    t.Field("value", &AnimatorState::value);
    t.Field("duration", &AnimatorState::duration);
    t.Field("ease", &AnimatorState::ease);
    t.Field("unscaledTime", &AnimatorState::unscaledTime);
    t.Field("tracks", &AnimatorState::tracks);
    t.Field("onEnd", &AnimatorState::onEnd);
}

// Only the authored lists are described; the current values, state and clock are run-time data
// that activation sets up again.
void Animator::Describe(TypeBuilder<Animator>& t) {
    t.Field("parameters", &Animator::parameters);
    t.Field("states", &Animator::states);
}

// Input is clamped, but Back can return more than 1: at 0.5 it gives about 1.09, so a track passes
// its target before settling. EaseInOut gives 0.0625 at 0.25 and 0.9375 at 0.75.
float EaseValue(AnimationEase ease, float t) {
    t = Clamp01(t);
    switch (ease) {
        case AnimationEase::Linear:
            return t;
        case AnimationEase::EaseOut:
            return 1.0f - (1.0f - t) * (1.0f - t) * (1.0f - t);
        case AnimationEase::EaseIn:
            return t * t * t;
        case AnimationEase::EaseInOut:
            return t < 0.5f ? 4.0f * t * t * t : 1.0f - std::pow(-2.0f * t + 2.0f, 3.0f) / 2.0f;
        case AnimationEase::Back: {
            const float c1 = 1.70158f, c3 = c1 + 1.0f;
            return 1.0f + c3 * std::pow(t - 1.0f, 3.0f) + c1 * std::pow(t - 1.0f, 2.0f);
        }
    }
    return t;
}

namespace {

// Walks one path segment per turn, so "A/B" looks up A and then B below it. An empty path gives
// the root itself, and a missing child ends the walk with null.
SceneObject* FindBelow(SceneObject& root, std::string_view path) {
    SceneObject* at = &root;
    while (!path.empty() && at) {
        const size_t slash = path.find('/');
        Transform* child = at->GetTransform().Find(path.substr(0, slash));
        at = child ? &child->Object() : nullptr;
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return at;
}

// A track whose object, type, behaviour or field is not found is skipped silently, leaving the
// state's other tracks to play.
void WriteTrack(SceneObject& root, const AnimationTrack& track, float k) {
    SceneObject* object = FindBelow(root, track.target);
    const size_t dot = track.property.find('.');
    if (!object || dot == std::string::npos) return;
    const TypeInfo* type = TypeRegistry::Find(std::string_view(track.property).substr(0, dot));
    if (!type) return;
    Behaviour* behaviour = nullptr;
    // There is no early exit, so with several matching behaviours the last one is written.
    for (const auto& b : object->Behaviours())
        if (!b->IsDestroyed() && b->GetType().IsA(*type)) behaviour = b.get();
    if (!behaviour) return;
    const FieldInfo* field = behaviour->GetType().FindField(track.property.substr(dot + 1));
    if (!field) return;
    float values[4] = {0, 0, 0, 0};
    // The shorter list decides how many components exist; a Vector3 field given three from values
    // but two to values is left untouched.
    const size_t n = std::min<size_t>({track.from.size(), track.to.size(), 4});
    for (size_t i = 0; i < n; ++i) values[i] = track.from[i] + (track.to[i] - track.from[i]) * k;
    // The field was looked up on the behaviour's concrete type, so the address must come from that
    // same type's conversion.
    void* address = field->address(behaviour->GetType().fromBehaviour(behaviour));
    switch (field->type->kind) {
        case FieldKind::Bool:
            if (n >= 1) *static_cast<bool*>(address) = values[0] >= 0.5f;
            break;
        case FieldKind::Float:
            if (n >= 1) *static_cast<float*>(address) = values[0];
            break;
        case FieldKind::Vector2:
            if (n >= 2) *static_cast<Vector2*>(address) = {values[0], values[1]};
            break;
        case FieldKind::Vector3:
            if (n >= 3) *static_cast<Vector3*>(address) = {values[0], values[1], values[2]};
            break;
        case FieldKind::Color:
            if (n >= 4) *static_cast<Color*>(address) = {values[0], values[1], values[2], values[3]};
            break;
        default:
            break;
    }
}

}  // namespace

void Animator::OnActivated() {
    FramePasses::Join(this);
    // Values return to their defaults on each activation, so one set while inactive does not
    // survive it.
    values_.clear();
    for (const AnimatorParameter& p : parameters) values_.push_back(p.defaultValue);
    state_ = -1;
    // Cleared before Enter, which would otherwise mirror the progress of an earlier state.
    playing_ = false;
    // The first match in list order wins, and no other state is entered.
    for (size_t i = 0; i < states.size(); ++i)
        if (GetBool(states[i].parameter) == states[i].value) {
            Enter(static_cast<int>(i));
            break;
        }
}

void Animator::OnDeactivated() {
    FramePasses::Leave(this);
    playing_ = false;
}

void Animator::SetBool(const std::string& name, bool value) {
    for (size_t i = 0; i < parameters.size(); ++i) {
        if (parameters[i].name != name) continue;
        if (values_.size() != parameters.size()) values_.assign(parameters.size(), false);
        // Setting the same value again must not restart the animation.
        if (values_[i] == value) return;
        values_[i] = value;
        if (!IsActiveAndEnabled()) return;
        for (size_t s = 0; s < states.size(); ++s)
            if (states[s].parameter == name && states[s].value == value) {
                Enter(static_cast<int>(s));
                return;
            }
        return;
    }
}

bool Animator::GetBool(const std::string& name) const {
    for (size_t i = 0; i < parameters.size(); ++i)
        if (parameters[i].name == name) return i < values_.size() ? values_[i] : parameters[i].defaultValue;
    return false;
}

const std::string& Animator::CurrentState() const {
    // A static empty string keeps the returned reference valid when there is no state.
    static const std::string none;
    return state_ >= 0 && state_ < static_cast<int>(states.size()) ? states[state_].name : none;
}

void Animator::Enter(int state) {
    // A parameter flipped back while its state still plays (a panel reopened while it closes) turns
    // the animation round: the new state starts where the old one's progress mirrors, and the old
    // one's end actions never run.
    float startAt = 0.0f;
    if (playing_ && state_ >= 0 && state_ < static_cast<int>(states.size()) &&
        states[state_].parameter == states[state].parameter) {
        // With 0.1 s of 0.4 s played, progress is 0.25 and the new state starts at 0.75; if it
        // lasts 0.2 s, its clock starts at 0.15 s.
        const float duration = states[state_].duration;
        startAt = duration > 0.0f ? 1.0f - Clamp01(time_ / duration) : 0.0f;
    }
    state_ = state;
    time_ = startAt * std::max(states[state].duration, 0.0f);
    playing_ = true;
    // Writes the starting values at once instead of leaving the old ones until the next frame
    // step.
    Apply(startAt);
}

void Animator::Apply(float t) {
    const AnimatorState& s = states[state_];
    for (const AnimationTrack& track : s.tracks) {
        // The minimum span prevents division by zero. A track from 0.5 to 1 is halfway at t =
        // 0.75, and holds its first value before 0.5.
        const float span = std::max(track.end - track.start, 1e-6f);
        const float local = Clamp01((t - track.start) / span);
        WriteTrack(Object(), track, EaseValue(s.ease, local));
    }
}

void Animator::AdvanceFrame(float deltaTime, float unscaledDeltaTime) {
    if (!playing_ || state_ < 0 || state_ >= static_cast<int>(states.size())) return;
    const AnimatorState& s = states[state_];
    time_ += s.unscaledTime ? unscaledDeltaTime : deltaTime;
    const float duration = std::max(s.duration, 0.0f);
    const bool done = time_ >= duration;
    Apply(duration > 0.0f ? Clamp01(time_ / duration) : 1.0f);
    if (!done) return;
    // Cleared before the end actions, so one that calls SetBool can start a new state that keeps
    // playing.
    playing_ = false;
    // An end action may destroy this animator or change its states, so the loop runs over a copy
    // of the calls and checks the reference before each one.
    const Ref<Animator> self(this);
    const std::vector<PersistentCall> calls = s.onEnd;
    for (const PersistentCall& call : calls) {
        if (!self) return;
        call.Invoke();
    }
}

}  // namespace ardeno
