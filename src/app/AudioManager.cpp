// The sound player: effect sources used in turn, and the music that stops in one scene.
#include "app/AudioManager.h"

#include "platform/trace.h"

namespace ardeno {

ARDENO_REGISTER_BEHAVIOUR(AudioManager);

namespace {
constexpr float kEffectVolume = 0.25f;
constexpr int kSceneWithoutMusic = 3;
}  // namespace

void AudioManager::Describe(TypeBuilder<AudioManager>& t) {
    t.Field("_clipTap", &AudioManager::_clipTap);
    t.Field("_clipPressBack", &AudioManager::_clipPressBack);
    t.Field("_clipOpenInfo", &AudioManager::_clipOpenInfo);
    t.Field("_clipCarScanned", &AudioManager::_clipCarScanned);
    t.Field("_clipCarUnlocked", &AudioManager::_clipCarUnlocked);
    t.Field("_player2DSFXs", &AudioManager::_player2DSFXs);
    t.Field("_playerBGM", &AudioManager::_playerBGM);
    t.Field("_usedIdx", &AudioManager::_usedIdx);
}

void AudioManager::PlaySFX(const AssetRef<AudioClip>& clip) {
    if (_player2DSFXs.empty()) return;
    // An index outside the list (a hand-set value) starts again from the first source.
    if (_usedIdx < 0 || _usedIdx >= static_cast<int32_t>(_player2DSFXs.size())) _usedIdx = 0;
    const int32_t index = _usedIdx;
    if (AudioSource* source = _player2DSFXs[index].Get()) {
        source->clip = clip;
        source->volume = kEffectVolume;
        source->Play();
        if (clip) Trace::Emit("sfx " + clip->Name() + " source " + std::to_string(index));
    }
    _usedIdx = (_usedIdx + 1) % static_cast<int32_t>(_player2DSFXs.size());
}

void AudioManager::OnCreate() {
    // Attached for the whole run: the app object is never destroyed.
    SceneLoader::Subscribe([self = Ref<AudioManager>(this)](const SceneInfo& scene) {
        if (AudioManager* a = self.Get()) a->CalledOnLevelWasLoaded(scene);
    });
    CalledOnLevelWasLoaded(SceneLoader::ActiveScene());
}

void AudioManager::CalledOnLevelWasLoaded(const SceneInfo& scene) {
    AudioSource* music = _playerBGM.Get();
    if (!music) return;
    if (scene.buildIndex == kSceneWithoutMusic) {
        if (music->IsPlaying()) {
            music->Stop();
            Trace::Emit("music stop");
        }
    } else if (!music->IsPlaying()) {
        music->Play();
        if (music->IsPlaying()) Trace::Emit("music play");
    }
}

}  // namespace ardeno
