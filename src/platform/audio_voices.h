// How a backend's voices follow the engine's audio sources from frame to frame. A backend keeps one
// voice per playing source; after each frame FollowSources() carries on the voice of a source that
// goes on and starts a new one for a source that was played again or got another clip. A source
// found already well into its clip (music that began while the backend could not play, before a
// browser let its audio start) is joined where it is. The engine's play state stays the authority:
// nothing here changes a source, so the trace is the same with or without sound.
#pragma once

#include <algorithm>
#include <memory>
#include <vector>

#include "platform/audio.h"
#include "platform/world.h"

namespace ardeno {

// What every backend's voice knows of its source; a backend's voice type derives from it.
struct SourceVoice {
    ObjectHandle source;
    std::shared_ptr<AudioClip> clip;
    double lastSourceSeconds = 0.0;
    float volume = 1.0f;
    bool loop = false;
};

// The sources a backend plays: playing, with decoded sound.
std::vector<AudioSource*> AudibleSources(World& world);

// Whether the source needs a new voice: it has none yet (nullptr), changed its clip, or went back
// in its clip (played again; a looping source wraps, which is not a restart).
bool StartsOver(const SourceVoice* voice, const AudioSource& source);

// Where a new voice begins in the clip, in seconds: at its start, unless the source is further in
// than a frame's lateness could explain.
double JoinAtSeconds(const AudioSource& source);

// The voices for the world's audible sources, in the world's order: a voice taken over from
// `voices` (moved out of it) when its source goes on, or a fresh one (its clip, volume and loop
// set) that start(voice, seconds) has begun. What is left in `voices` is what no longer plays.
template <class Voice, class Start>
std::vector<Voice> FollowSources(World& world, std::vector<Voice>& voices, Start start) {
    std::vector<Voice> next;
    for (AudioSource* s : AudibleSources(world)) {
        auto it = std::find_if(voices.begin(), voices.end(),
                               [&](const Voice& v) { return v.source == s->Handle(); });
        const bool fresh = StartsOver(it == voices.end() ? nullptr : &*it, *s);
        Voice v;
        if (fresh) {
            v.source = s->Handle();
            v.clip = s->clip.Shared();
        } else {
            v = std::move(*it);
            voices.erase(it);
        }
        v.lastSourceSeconds = s->PlaybackPosition();
        v.volume = std::clamp(s->volume, 0.0f, 1.0f);
        v.loop = s->loop;
        if (fresh) start(v, JoinAtSeconds(*s));
        next.push_back(std::move(v));
    }
    return next;
}

}  // namespace ardeno
