// The engine's audio sources played through the browser's Web Audio.
#include "platform/backends/web/web_audio.h"

#include <emscripten.h>

#include <cstdlib>

#include "platform/audio_data.h"
#include "platform/log.h"

namespace ardeno::web {

namespace {

// clang-format off
// The page's side: Module.ardenoAudio holds the context (made at the first gesture), the buffers
// and the players by number. Returns 0, or a reason allocated with malloc.
EM_JS(char*, ardeno_web_audio_open, (), {
    const Context = window.AudioContext || window.webkitAudioContext;
    if (!Context) {
        const text = "the browser offers no Web Audio";
        // lengthBytesUTF8 leaves out the terminating zero, which stringToUTF8 writes within the
        // given size, hence the extra byte.
        const size = lengthBytesUTF8(text) + 1;
        const copy = _malloc(size);
        stringToUTF8(text, copy, size);
        return copy;
    }
    const audio = {context: null, buffers: [null], players: new Map(), next: 1};
    const show = function() {
        document.documentElement.dataset.audio = audio.context ? audio.context.state : "waiting";
    };
    const gestures = ["pointerdown", "pointerup", "touchend", "mousedown", "keydown"];
    const start = function() {
        try {
            // The context is made once. The listeners stay until a resume really reaches
            // "running", so a gesture the browser does not accept is simply followed by another
            // try at the next one.
            if (!audio.context) {
                audio.context = new Context();
                audio.context.onstatechange = show;
            }
            audio.context.resume().then(function() {
                if (audio.context.state !== "running") return;
                gestures.forEach(function(name) { window.removeEventListener(name, start, true); });
                show();
            }, function() {});
        } catch (e) {
            // The reason waits here until Sync() takes it for the log. With the listeners gone no
            // later gesture tries again.
            audio.failure = String(e && e.message ? e.message : e);
            gestures.forEach(function(name) { window.removeEventListener(name, start, true); });
        }
        show();
    };
    gestures.forEach(function(name) { window.addEventListener(name, start, true); });
    Module.ardenoAudio = audio;
    show();
    return 0;
});

// Sync() starts voices only after this has returned 1, which is why the buffer and play functions
// use the context without checking that it exists.
EM_JS(int, ardeno_web_audio_running, (), {
    const context = Module.ardenoAudio.context;
    return context && context.state === "running" ? 1 : 0;
});

// Why the context could not be made at a gesture, once (allocated with malloc); 0 otherwise.
EM_JS(char*, ardeno_web_audio_take_failure, (), {
    const audio = Module.ardenoAudio;
    const text = audio.failure;
    if (!text) return 0;
    audio.failure = null;
    const size = lengthBytesUTF8(text) + 1;
    const copy = _malloc(size);
    stringToUTF8(text, copy, size);
    return copy;
});

// A buffer of the clip's 16-bit interleaved samples, its number in *id; 0, or the browser's reason
// (allocated with malloc) when it takes no such sound.
EM_JS(char*, ardeno_web_audio_buffer, (const short* samples, int frames, int channels, int rate, int* id), {
    const audio = Module.ardenoAudio;
    try {
        const buffer = audio.context.createBuffer(channels, frames, rate);
        // samples is a byte address while HEAP16 counts in 16-bit units, hence the shift. The
        // samples are interleaved: in a stereo clip, frame 3 of channel 1 is all[3 * 2 + 1], the
        // eighth value.
        const all = HEAP16.subarray(samples >> 1, (samples >> 1) + frames * channels);
        for (let c = 0; c < channels; c++) {
            const channel = buffer.getChannelData(c);
            // Web Audio takes floats from -1 to 1: -32768 becomes exactly -1, and 32767 just under
            // 1.
            for (let i = 0; i < frames; i++) channel[i] = all[i * channels + c] / 32768;
        }
        // Slot 0 was filled with null when the page's side was opened, so the first real buffer is
        // number 1 and 0 is free to mean no buffer.
        audio.buffers.push(buffer);
        HEAP32[id >> 2] = audio.buffers.length - 1;
        return 0;
    } catch (e) {
        const text = String(e && e.message ? e.message : e);
        const size = lengthBytesUTF8(text) + 1;
        const copy = _malloc(size);
        stringToUTF8(text, copy, size);
        return copy;
    }
});

// Starts a buffer at offset seconds, held within its length, and returns the player's number,
// counted from 1. Each player has its own gain node, so its volume can change while it plays.
EM_JS(int, ardeno_web_audio_play, (int buffer, double offset, int loop, float volume), {
    const audio = Module.ardenoAudio;
    const context = audio.context;
    const player = context.createBufferSource();
    const gain = context.createGain();
    player.buffer = audio.buffers[buffer];
    player.loop = !!loop;
    gain.gain.value = volume;
    player.connect(gain).connect(context.destination);
    const id = audio.next++;
    audio.players.set(id, {player: player, gain: gain});
    player.onended = function() {
        // This runs both when a clip reaches its end and after a stop, so it is the one place
        // where a player leaves the map. Later calls with its number find no entry and do nothing.
        player.disconnect();
        gain.disconnect();
        audio.players.delete(id);
    };
    player.start(0, Math.min(offset, player.buffer.duration));
    return id;
});

EM_JS(void, ardeno_web_audio_volume, (int id, float volume), {
    const entry = Module.ardenoAudio.players.get(id);
    if (entry) entry.gain.gain.value = volume;
});

EM_JS(void, ardeno_web_audio_stop, (int id), {
    const entry = Module.ardenoAudio.players.get(id);
    if (entry) entry.player.stop();
});
// clang-format on

}  // namespace

// Must succeed before any other page function is called, since they all read the
// Module.ardenoAudio it sets up.
std::unique_ptr<WebAudio> WebAudio::Open(std::string* error) {
    if (char* reason = ardeno_web_audio_open()) {
        *error = reason;
        std::free(reason);
        return nullptr;
    }
    return std::unique_ptr<WebAudio>(new WebAudio());
}

WebAudio::~WebAudio() {
    for (const Voice& v : voices_)
        if (v.player) ardeno_web_audio_stop(v.player);
}

// Buffers are looked up by name alone, so clips of the same name share one. A result of 0 is kept
// too, so a refused clip is neither tried nor logged again.
int WebAudio::BufferFor(const AudioClip& clip) {
    const auto known = buffers_.find(clip.Name());
    if (known != buffers_.end()) return known->second;
    const AudioData& data = *clip.Data();
    const int channels = data.channels;
    // A frame is one sample for each channel: 44100 samples in 2 channels make 22050 frames. A
    // clip without channels or samples gives 0 frames and stays silent without a log line.
    const int frames =
        channels > 0 ? static_cast<int>(data.samples.size() / static_cast<size_t>(channels)) : 0;
    int buffer = 0;
    if (frames > 0) {
        if (char* reason =
                ardeno_web_audio_buffer(data.samples.data(), frames, channels, data.sampleRate, &buffer)) {
            Log::Error("the sound " + clip.Name() + " cannot be played in this browser (" + reason + ")");
            std::free(reason);
            buffer = 0;
        }
    }
    buffers_.emplace(clip.Name(), buffer);
    return buffer;
}

void WebAudio::Sync(World& world) {
    // Until the browser lets the audio run nothing plays; the sources still playing when it does
    // are joined where they are.
    if (char* reason = ardeno_web_audio_take_failure()) {
        Log::Info(std::string("the app runs without sound (") + reason + ")");
        std::free(reason);
    }
    // While the context is not running this stays empty, so the players of the last frame are
    // stopped below and no voice is kept.
    std::vector<Voice> next;
    if (ardeno_web_audio_running()) {
        next = FollowSources(world, voices_, [&](Voice& v, double seconds) {
            const int buffer = BufferFor(*v.clip);
            // A voice without a buffer gets player 0, which the loops below skip.
            v.player = buffer ? ardeno_web_audio_play(buffer, seconds, v.loop ? 1 : 0, v.volume) : 0;
            v.playerVolume = v.volume;
        });
    }
    for (const Voice& v : voices_)
        if (v.player) ardeno_web_audio_stop(v.player);
    for (Voice& v : next)
        if (v.player && v.playerVolume != v.volume) {
            ardeno_web_audio_volume(v.player, v.volume);
            v.playerVolume = v.volume;
        }
    voices_.swap(next);
}

}  // namespace ardeno::web
