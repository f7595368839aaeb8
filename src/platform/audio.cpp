// Audio sources: play state and position; the backend's mixer renders what they say.
#include "platform/audio.h"

namespace ardeno {

// Keeps a sound's play state and position by counting time alone: Play, which activation may call,
// starts at zero, Advance moves the position on, and Stop or deactivation rewinds it.
ARDENO_REGISTER_BEHAVIOUR(AudioSource);

void AudioSource::Describe(TypeBuilder<AudioSource>& t) {
    t.Field("clip", &AudioSource::clip);
    t.Field("volume", &AudioSource::volume);
    t.Field("loop", &AudioSource::loop);
    t.Field("playOnActivate", &AudioSource::playOnActivate);
}

void AudioSource::Play() {
    playing_ = clip.Get() != nullptr;
    position_ = 0.0;
}

void AudioSource::Stop() {
    playing_ = false;
    position_ = 0.0;
}

void AudioSource::Advance(double seconds) {
    if (!playing_ || !clip) return;
    position_ += seconds;
    const double length = clip->Length();
    if (position_ < length) return;
    // Wraps by whole lengths, so 5.0 s into a 2.0 s clip becomes 1.0. A clip of zero length stops
    // instead, since subtracting zero would never end.
    if (loop && length > 0.0) {
        while (position_ >= length) position_ -= length;
    } else {
        playing_ = false;
        position_ = 0.0;
    }
}

void AudioSource::OnActivated() {
    if (playOnActivate) Play();
}

void AudioSource::OnDeactivated() { Stop(); }

}  // namespace ardeno
