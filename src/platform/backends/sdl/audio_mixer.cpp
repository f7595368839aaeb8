// Mixing of the audio sources' clips on SDL's audio thread.
#include "platform/backends/sdl/audio_mixer.h"

#include <algorithm>
#include <cstring>

#include "platform/backends/sdl/library_chatter.h"

namespace ardeno::sdl {

namespace {

// The mix is summed in floats in a block of this many frames on the stack, so that the device's
// callback allocates nothing; a longer request is mixed block after block.
constexpr int kBlockFrames = 512;

// Mixes the playing clips into 16-bit stereo and owns the device that asks for them. The device's
// callback runs on SDL's audio thread and hands its buffer to the mixing functions, which advance
// each voice's position as they go. Sync runs on the caller's side and replaces the voice list
// under the device lock, so the callback sees either the old list or the new one.
void MixBlock(std::vector<Voice>& voices, int16_t* out, int frames, int outputRate) {
    float mix[kBlockFrames * 2] = {};
    for (Voice& v : voices) {
        const AudioData* data = v.clip ? v.clip->Data() : nullptr;
        if (!data || data->channels <= 0 || data->sampleRate <= 0) v.finished = true;
        if (v.finished) continue;
        const size_t clipFrames = data->samples.size() / static_cast<size_t>(data->channels);
        // Clip frames passed per output frame: a 24000 Hz clip at 48000 Hz output gives 0.5, so
        // each clip frame is heard twice. Nothing is interpolated; the position is cut down to a
        // whole frame.
        const double step = static_cast<double>(data->sampleRate) / outputRate;
        for (int i = 0; i < frames; ++i) {
            if (v.position >= static_cast<double>(clipFrames)) {
                // An empty clip ends even when it loops, because there is no sample to read at any
                // position.
                if (!v.loop || clipFrames == 0) {
                    v.finished = true;
                    break;
                }
                // Subtracting the length instead of setting zero keeps the fraction: in a
                // 100-frame clip, 100.5 goes on at 0.5 and the loop stays in time.
                v.position -= static_cast<double>(clipFrames);
            }
            const size_t at = static_cast<size_t>(v.position) * static_cast<size_t>(data->channels);
            const float left = data->samples[at];
            const float right = data->channels > 1 ? data->samples[at + 1] : left;
            mix[i * 2] += left * v.volume;
            mix[i * 2 + 1] += right * v.volume;
            v.position += step;
        }
    }
    // Clamping comes after the sum, so two voices at 30000 give 32767; converting 60000 directly
    // would not fit the 16-bit type.
    for (int i = 0; i < frames * 2; ++i)
        out[i] = static_cast<int16_t>(std::clamp(mix[i], -32768.0f, 32767.0f));
}

}  // namespace

void MixVoices(std::vector<Voice>& voices, int16_t* out, int frames, int outputRate) {
    for (int done = 0; done < frames; done += kBlockFrames)
        MixBlock(voices, out + static_cast<size_t>(done) * 2, std::min(kBlockFrames, frames - done),
                 outputRate);
}

std::unique_ptr<AudioMixer> AudioMixer::Open(std::string* error) {
    int initialised = -1;
    QuietenLibraryOutput("the audio device", [&] { initialised = SDL_InitSubSystem(SDL_INIT_AUDIO); });
    if (initialised != 0) {
        *error = std::string("no audio: ") + SDL_GetError();
        return nullptr;
    }
    // SDL's dummy driver plays nothing; its device would only be mixed into and, on closing,
    // waited for (about three buffers, some 60 ms).
    if (const char* driver = SDL_GetCurrentAudioDriver(); driver && std::strcmp(driver, "dummy") == 0) {
        *error = "SDL's audio driver is the dummy one";
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    std::unique_ptr<AudioMixer> mixer(new AudioMixer());
    SDL_AudioSpec want{}, have{};
    want.freq = 48000;
    want.format = AUDIO_S16SYS;
    want.channels = 2;
    want.samples = 1024;
    want.callback = &AudioMixer::Callback;
    want.userdata = mixer.get();
    QuietenLibraryOutput("the audio device", [&] {
        mixer->device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
    });
    if (!mixer->device_) {
        *error = std::string("no audio device: ") + SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    mixer->rate_ = have.freq;
    // SDL opens the device paused, so the callback first runs after rate_ holds the device's real
    // rate.
    SDL_PauseAudioDevice(mixer->device_, 0);
    return mixer;
}

AudioMixer::~AudioMixer() {
    if (device_) SDL_CloseAudioDevice(device_);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void AudioMixer::Callback(void* self, Uint8* stream, int bytes) {
    auto* mixer = static_cast<AudioMixer*>(self);
    // A stereo frame of 16-bit samples takes 4 bytes, so a 4096-byte request is 1024 frames.
    MixVoices(mixer->voices_, reinterpret_cast<int16_t*>(stream), bytes / 4, mixer->rate_);
}

void AudioMixer::Sync(World& world) {
    SDL_LockAudioDevice(device_);
    std::vector<Voice> next = FollowSources(
        world, voices_, [](Voice& v, double seconds) { v.position = seconds * v.clip->Data()->sampleRate; });
    // The swap leaves the old voices in next, which is destroyed after the unlock, so the audio
    // thread does not wait for that.
    voices_.swap(next);
    SDL_UnlockAudioDevice(device_);
}

}  // namespace ardeno::sdl
