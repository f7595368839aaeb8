// The page's sound: the browser's Web Audio, playing the engine's audio sources as the desktop's
// mixer does. Browsers let a page's audio start only on a person's gesture, so the audio context is
// made and resumed at the first tap, click or key; until then, and without Web Audio at all, the
// app runs on silent (its trace is the same: the sources, not the sound, make the events; a browser
// that refuses the context is said once in the log). After
// each frame Sync() mirrors the sources into one buffer player per voice (FollowSources); a clip
// becomes a buffer once and is kept by its name. The page shows the audio's state in the document's
// data-audio attribute ("waiting" for a gesture, then the context's "running", "suspended", ...).
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio_voices.h"
#include "platform/world.h"

namespace ardeno::web {

class WebAudio {
public:
    // Nothing, with a reason in *error, when the browser offers no Web Audio.
    static std::unique_ptr<WebAudio> Open(std::string* error);
    ~WebAudio();
    WebAudio(const WebAudio&) = delete;
    WebAudio& operator=(const WebAudio&) = delete;

    void Sync(World& world);

private:
    struct Voice : SourceVoice {
        int player = 0;  // the page's buffer player; 0 when the clip cannot be played
        float playerVolume = 1.0f;
    };

    WebAudio() = default;
    // The page's buffer for the clip, made at its first use; 0 (said once, in the log) when the
    // browser cannot take the clip's sound.
    int BufferFor(const AudioClip& clip);

    std::vector<Voice> voices_;
    std::map<std::string, int, std::less<>> buffers_;
};

}  // namespace ardeno::web
