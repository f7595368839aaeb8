// The sound player of the app object: five effects played on a fixed set of sources in turn, and
// the background music, which plays in every scene but the one at build index 3.
#pragma once

#include <vector>

#include "platform/asset_ref.h"
#include "platform/audio.h"
#include "platform/scene_loader.h"
#include "platform/scene_object.h"

namespace ardeno {

class AudioManager : public Behaviour {
    ARDENO_BEHAVIOUR(AudioManager, Behaviour)
public:
    AssetRef<AudioClip> _clipTap;
    AssetRef<AudioClip> _clipPressBack;
    AssetRef<AudioClip> _clipOpenInfo;
    AssetRef<AudioClip> _clipCarScanned;
    AssetRef<AudioClip> _clipCarUnlocked;
    std::vector<Ref<AudioSource>> _player2DSFXs;
    Ref<AudioSource> _playerBGM;
    int32_t _usedIdx = 0;

    static void Describe(TypeBuilder<AudioManager>& t);

    void PlaySFXTap() { PlaySFX(_clipTap); }
    void PlaySFXPressBack() { PlaySFX(_clipPressBack); }
    void PlaySFXOpenInfo() { PlaySFX(_clipOpenInfo); }
    void PlaySFXCarScanned() { PlaySFX(_clipCarScanned); }
    void PlaySFXCarUnlocked() { PlaySFX(_clipCarUnlocked); }

protected:
    void OnCreate() override;

private:
    void PlaySFX(const AssetRef<AudioClip>& clip);
    void CalledOnLevelWasLoaded(const SceneInfo& scene);
};

}  // namespace ardeno
