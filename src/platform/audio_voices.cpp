// The rules by which a backend's voices follow the audio sources.
#include "platform/audio_voices.h"

#include "platform/audio_data.h"

namespace ardeno {

namespace {
// A source's position may run ahead of its voice by a frame or two; more than this was not heard.
constexpr double kJoinAfterSeconds = 0.25;
// A position that went back by more than this was a restart, not rounding.
constexpr double kRestartSeconds = 0.05;
}  // namespace

std::vector<AudioSource*> AudibleSources(World& world) {
    std::vector<AudioSource*> sources;
    for (AudioSource* s : world.FindAll<AudioSource>())
        if (s->IsPlaying() && s->clip && s->clip->Data()) sources.push_back(s);
    return sources;
}

bool StartsOver(const SourceVoice* voice, const AudioSource& source) {
    if (!voice || voice->clip != source.clip.Shared()) return true;
    return !source.loop && source.PlaybackPosition() + kRestartSeconds < voice->lastSourceSeconds;
}

double JoinAtSeconds(const AudioSource& source) {
    const double seconds = source.PlaybackPosition();
    return seconds > kJoinAfterSeconds ? seconds : 0.0;
}

}  // namespace ardeno
