// How backends' voices follow the audio sources: a voice goes on while its source plays on (a loop
// wrapping included), a source played again or given another clip gets a new voice and leaves the
// old one to be stopped, and a source found well into its clip is joined where it is.
#include "platform/audio_voices.h"

#include <gtest/gtest.h>

#include "platform/audio_data.h"

namespace ardeno {
namespace {

struct TestVoice : SourceVoice {
    int id = 0;
    double startedAt = -1.0;
};

std::shared_ptr<AudioClip> Clip(const char* name, double seconds) {
    auto data = std::make_shared<AudioData>();
    data->sampleRate = 100;
    data->channels = 1;
    data->samples.resize(static_cast<size_t>(seconds * 100));
    return std::make_shared<AudioClip>(name, data, data->DurationSeconds());
}

class FollowSourcesTest : public ::testing::Test {
protected:
    // One frame's following: the new voices' ids and start points, and the ids left over.
    void Follow() {
        started_.clear();
        next_ = FollowSources(world_, voices_, [&](TestVoice& v, double seconds) {
            v.id = ++ids_;
            v.startedAt = seconds;
            started_.push_back(seconds);
        });
        left_.clear();
        for (const TestVoice& v : voices_) left_.push_back(v.id);
        voices_ = next_;
    }
    AudioSource* Source(std::shared_ptr<AudioClip> clip, bool loop) {
        auto* source = world_.CreateObject("source")->AddBehaviour<AudioSource>();
        source->clip = AssetRef<AudioClip>(std::move(clip), "clip");
        source->loop = loop;
        return source;
    }

    World world_;
    std::vector<TestVoice> voices_, next_;
    std::vector<double> started_;
    std::vector<int> left_;
    int ids_ = 0;
};

TEST_F(FollowSourcesTest, VoicesGoOnStartOverOrEndWithTheirSources) {
    AudioSource* music = Source(Clip("Audio/Music", 2.0), true);
    AudioSource* effect = Source(Clip("Audio/Tap", 1.0), false);
    music->Play();
    music->AdvanceFrame(0, 1.5f);  // played on while no voice could follow
    Follow();
    EXPECT_EQ(started_, (std::vector<double>{1.5}));  // joined where it is

    music->AdvanceFrame(0, 1.0f);  // wraps round its loop
    effect->Play();
    effect->AdvanceFrame(0, 0.1f);  // a frame late: still from its start
    Follow();
    EXPECT_EQ(started_, (std::vector<double>{0.0}));
    ASSERT_EQ(voices_.size(), 2u);
    EXPECT_EQ(voices_[0].id, 1);
    EXPECT_EQ(voices_[1].volume, 1.0f);

    effect->volume = 3.0f;
    effect->Play();  // played again
    Follow();
    EXPECT_EQ(started_, (std::vector<double>{0.0}));
    EXPECT_EQ(left_, (std::vector<int>{2}));
    EXPECT_EQ(voices_[1].volume, 1.0f);  // clamped

    music->clip = AssetRef<AudioClip>(Clip("Audio/Other", 2.0), "other");
    effect->Stop();
    Follow();
    EXPECT_EQ(started_.size(), 1u);
    EXPECT_EQ(left_, (std::vector<int>{1, 3}));
    ASSERT_EQ(voices_.size(), 1u);
    EXPECT_EQ(voices_[0].id, 4);
}

}  // namespace
}  // namespace ardeno
