// Music loop recipe. Everything is rendered into a buffer one tail longer than the loop, and the
// tail is then added onto the start: what plays after the loop point is exactly what a seamless
// repeat would play there.
#include "music_loop.h"

#include <array>
#include <cstddef>

namespace ardeno::soundgen {

namespace {

// Renders a chord, bass, arpeggio and melody score, held in constant tables, into one loop of
// samples. Table positions are in bars or beats and become seconds through kBeat, 0.9375 s at 64
// beats per minute. The melody gets a buffer of its own for its echo, then joins the rest for a
// shared reverb, after which the tail is folded back and the level set.
constexpr double kBeat = 60.0 / kMusicBeatsPerMinute;
// Must outlast what sounds past the loop end: the last pad chord ends 1.8 s after it, and the echo
// repeats and reverb need further time to fade out.
constexpr double kTailSeconds = 12;

struct Bar {
    // Listed from low to high; kArpeggioOrder picks notes by index, so its entries must stay
    // within 0 to 3.
    std::array<double, 4> pad;  // MIDI notes of the chord voicing
    double bass;
};

// D major: I - vi - IV - V - I - iii - IV - Vsus, one chord per bar.
constexpr std::array<Bar, 8> kBars = {{
    {{57, 61, 62, 66}, 50},  // Dmaj7
    {{57, 59, 62, 66}, 47},  // Bm7
    {{55, 59, 62, 66}, 43},  // Gmaj7
    {{57, 59, 61, 64}, 45},  // A add9
    {{57, 62, 64, 66}, 50},  // D add9
    {{57, 61, 64, 66}, 42},  // F#m7
    {{55, 57, 59, 62}, 43},  // G add9
    {{57, 62, 64, 69}, 45},  // Asus4
}};

struct MelodyNote {
    double beat;
    double note;
    double beats;
};

// Gaps between entries are rests, such as beat 4 to 4.5. The size must match the list: spare
// entries would be zero-filled and play note 0 at beat 0.
constexpr std::array<MelodyNote, 22> kMelody = {{
    {0, 78, 1.5},    {1.5, 76, 0.5}, {2, 74, 2},    {4.5, 71, 1},    {5.5, 74, 0.5}, {6, 78, 2},
    {8, 79, 1.5},    {9.5, 78, 0.5}, {10, 74, 2},   {12, 76, 3},     {15, 73, 1},    {16, 78, 1.5},
    {17.5, 81, 0.5}, {18, 83, 2},    {20.5, 81, 1}, {21.5, 78, 0.5}, {22, 76, 2},    {24, 74, 1.5},
    {25.5, 76, 0.5}, {26, 79, 2},    {28, 76, 2},   {30, 74, 2},
}};

constexpr std::array<int, 8> kArpeggioOrder = {0, 2, 1, 3, 2, 1, 3, 2};
// Even steps fall on the beat and are louder than the odd ones between them.
constexpr std::array<double, 8> kArpeggioAccent = {1, 0.55, 0.8, 0.6, 0.9, 0.55, 0.75, 0.5};

void RenderPadsAndBass(Buffer& out, int sampleRate) {
    for (std::size_t bar = 0; bar < kBars.size(); ++bar) {
        const double start = bar * 4 * kBeat;
        for (const double note : kBars[bar].pad) {
            // Attack plus hold lasts exactly one bar, 0.9 + 2.85 = 3.75 s, so a chord begins its
            // release just as the next one starts to rise.
            AddPadTone(out, sampleRate,
                       {.start = start,
                        .hz = NoteHz(note),
                        .hold = 4 * kBeat - 0.9,
                        .amp = 0.075,
                        .attack = 0.9,
                        .release = 1.8,
                        .detuneCents = 5,
                        .harmonics = 5});
        }
        // Each bass note lasts 1.5 beats, so the softer second one ends on the bar line.
        for (const double beat : {0.0, 2.5}) {
            AddFmTone(out, sampleRate,
                      {.start = start + beat * kBeat,
                       .hz = NoteHz(kBars[bar].bass),
                       .length = 1.5 * kBeat,
                       .amp = beat == 0 ? 0.3 : 0.2,
                       .ratio = 1,
                       .index = 0.7,
                       .indexDecay = 0.25,
                       .attack = 0.025,
                       .decay = 1.1});
        }
    }
}

void RenderArpeggio(Buffer& out, int sampleRate) {
    for (std::size_t bar = 0; bar < kBars.size(); ++bar) {
        for (int step = 0; step < 8; ++step) {
            const double note = kBars[bar].pad[kArpeggioOrder[step]] + 12;
            // Steps are 0.469 s apart but notes last 1 s, so neighbours overlap.
            AddFmTone(out, sampleRate,
                      {.start = (bar * 4 + step * 0.5) * kBeat,
                       .hz = NoteHz(note),
                       .length = 1.0,
                       .amp = 0.075 * kArpeggioAccent[step],
                       .ratio = 1,
                       .index = 1.1,
                       .indexDecay = 0.18,
                       .attack = 0.004,
                       .decay = 0.45});
        }
    }
}

void RenderMelody(Buffer& out, int sampleRate) {
    for (const MelodyNote& m : kMelody) {
        AddFmTone(out, sampleRate,
                  {.start = m.beat * kBeat,
                   .hz = NoteHz(m.note),
                   .length = m.beats * kBeat + 0.8,
                   .amp = 0.13,
                   .ratio = 3,
                   .index = 0.9,
                   .indexDecay = 0.15,
                   .attack = 0.02,
                   .decay = 0.9});
        // Same note and length as the tone above, but with a plainer spectrum and slower decay, so
        // it carries the note after the brighter strike fades.
        AddFmTone(out, sampleRate,
                  {.start = m.beat * kBeat,
                   .hz = NoteHz(m.note),
                   .length = m.beats * kBeat + 0.8,
                   .amp = 0.08,
                   .ratio = 1,
                   .index = 0.3,
                   .indexDecay = 0.5,
                   .attack = 0.04,
                   .decay = 1.4});
    }
    // Works on the whole buffer, so out must hold only the melody. The delay is three quarters of
    // a beat, about 0.703 s.
    ApplyEcho(out, sampleRate, 0.75 * kBeat, 0.38, 0.35, 3500);
}

}  // namespace

Buffer RenderMusicLoop(int sampleRate) {
    // Adding 0.5 rounds to the nearest sample: 30 s at 44100 gives 1323000.
    const std::size_t loop = static_cast<std::size_t>(kMusicBeats * kBeat * sampleRate + 0.5);
    const std::size_t total = loop + static_cast<std::size_t>(kTailSeconds * sampleRate);
    Buffer mix(total, 0.0f);
    Buffer melody(total, 0.0f);
    RenderPadsAndBass(mix, sampleRate);
    RenderArpeggio(mix, sampleRate);
    RenderMelody(melody, sampleRate);
    for (std::size_t i = 0; i < total; ++i) mix[i] += melody[i];
    // Runs before the fold so that the reverb's own tail is carried over to the start too.
    ApplyReverb(mix, sampleRate, 0.88, 0.4, 0.5);

    Buffer looped(mix.begin(), mix.begin() + loop);
    // Sample 1323000 lands on 0, the next on 1. The modulo would also wrap a tail longer than the
    // loop.
    for (std::size_t i = loop; i < total; ++i) looped[(i - loop) % loop] += mix[i];
    // Comes last because folding adds samples together and can raise the peak.
    Normalize(looped, 0.7f);
    return looped;
}

}  // namespace ardeno::soundgen
