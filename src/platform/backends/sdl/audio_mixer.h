// The desktop's sound: one SDL audio device (48 kHz stereo, 16 bit) and a small mixer of the
// engine's audio sources. After each frame Sync() mirrors the sources — which clip, volume, loop,
// playing or not, restarted or not (FollowSources) — into voices that the device's thread mixes. The engine's
// play state stays the authority; the mixer never changes a source (the trace is unaffected).
#pragma once

#include <SDL.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/audio.h"
#include "platform/audio_data.h"
#include "platform/audio_voices.h"
#include "platform/world.h"

namespace ardeno::sdl {

// One playing clip; positions are in the clip's frames.
struct Voice : SourceVoice {
    double position = 0.0;
    bool finished = false;  // played to its end; kept until its source stops, so it is not restarted
};

// Writes the mix of the voices into out (interleaved stereo at outputRate) and advances them.
// Pure, and allocates nothing (it runs on the audio thread): the device's callback and the tests
// call it.
void MixVoices(std::vector<Voice>& voices, int16_t* out, int frames, int outputRate);

class AudioMixer {
public:
    // Nothing, with a reason in *error, when no audio device opens (the app runs silent then).
    static std::unique_ptr<AudioMixer> Open(std::string* error);
    ~AudioMixer();
    AudioMixer(const AudioMixer&) = delete;
    AudioMixer& operator=(const AudioMixer&) = delete;

    void Sync(World& world);

private:
    AudioMixer() = default;
    static void Callback(void* self, Uint8* stream, int bytes);

    SDL_AudioDeviceID device_ = 0;
    int rate_ = 48000;
    std::vector<Voice> voices_;  // guarded by the device lock
};

}  // namespace ardeno::sdl
