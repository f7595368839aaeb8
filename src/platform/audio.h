// Audio clips (decoded WAV data, shared assets) and audio sources (a behaviour that plays one clip
// at a volume). The mixer of a backend reads the sources; headless runs keep the playing state and
// the playback position so that "is playing" answers as on a device.
#pragma once

#include <memory>
#include <string>

#include "platform/asset_ref.h"
#include "platform/scene_object.h"

namespace ardeno {

struct AudioData;

class AudioClip {
public:
    AudioClip(std::string name, std::shared_ptr<const AudioData> data, double lengthSeconds)
        : name_(std::move(name)), data_(std::move(data)), length_(lengthSeconds) {}
    const std::string& Name() const { return name_; }  // the resource path, e.g. "Audio/Tap"
    const AudioData* Data() const { return data_.get(); }
    double Length() const { return length_; }

private:
    std::string name_;
    std::shared_ptr<const AudioData> data_;
    double length_;
};

class AudioSource : public Behaviour {
    ARDENO_BEHAVIOUR(AudioSource, Behaviour)
public:
    AssetRef<AudioClip> clip;
    float volume = 1.0f;
    bool loop = false;
    bool playOnActivate = false;

    static void Describe(TypeBuilder<AudioSource>& t);

    // Plays the clip from its start (cutting off what was playing).
    void Play();
    void Stop();
    bool IsPlaying() const { return playing_; }
    double PlaybackPosition() const { return position_; }
    // Advances playback by a step; called once per frame by the runtime's audio pass.
    void Advance(double seconds);

protected:
    void OnActivated() override;
    void OnDeactivated() override;

private:
    bool playing_ = false;
    double position_ = 0.0;
};

}  // namespace ardeno
