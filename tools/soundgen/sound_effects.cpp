// Recipes of the interface sounds. Levels are set by normalising to a fixed peak, well below full
// scale, so the mixer can sum a sound with the music without clipping.
#include "sound_effects.h"

#include <cmath>

namespace ardeno::soundgen {

namespace {

// Builds each interface sound from a fixed recipe: a silent buffer of set length, layered FM
// tones, sometimes a noise burst, then effects and a final fade and level. Tones and noise must be
// added before the effects, which process what is already in the buffer. The buffer length has to
// cover the echo and reverb tails as well as the notes. Since the end level is fixed, the
// amplitudes within a recipe matter only relative to one another.
Buffer Silence(int sampleRate, double seconds) {
    return Buffer(static_cast<size_t>(seconds * sampleRate), 0.0f);
}

// Fading comes first because it may lower the loudest sample; normalising afterwards still brings
// the finished clip to exactly the wanted peak, within rounding.
void Finish(Buffer& buffer, int sampleRate, double fade, float peak) {
    FadeOutTail(buffer, sampleRate, fade);
    Normalize(buffer, peak);
}

}  // namespace

Buffer RenderTap(int sampleRate) {
    // The tones are over by 0.07 s; the remaining 0.15 s is for the reverb, with the closing fade
    // starting at 0.14 s.
    Buffer out = Silence(sampleRate, 0.22);
    AddFmTone(out, sampleRate,
              {.hz = 1850,
               .length = 0.05,
               .amp = 0.5,
               .ratio = 2,
               .index = 1.2,
               .indexDecay = 0.006,
               .attack = 0.0015,
               .decay = 0.012});
    // Roughly an octave under the first tone and slower to decay, which gives the click some body.
    AddFmTone(out, sampleRate,
              {.hz = 920,
               .length = 0.07,
               .amp = 0.3,
               .ratio = 1,
               .index = 0.3,
               .indexDecay = 0.02,
               .attack = 0.002,
               .decay = 0.018});
    // Created afresh with a fixed seed on each call, so repeated renders draw the same noise.
    Noise noise(0x7A9u);
    AddNoiseBurst(out, sampleRate, noise, 0, 0.02, 0.25, 7000, 2500, 0.0008, 0.004);
    ApplyReverb(out, sampleRate, 0.6, 0.5, 0.12);
    Finish(out, sampleRate, 0.08, 0.55f);
    return out;
}

Buffer RenderPressBack(int sampleRate) {
    Buffer out = Silence(sampleRate, 0.4);
    AddFmTone(out, sampleRate,
              {.hz = 640,
               .glideTo = 410,
               .length = 0.17,
               .amp = 0.6,
               .ratio = 1,
               .index = 0.8,
               .indexDecay = 0.05,
               .attack = 0.004,
               .decay = 0.06});
    // 205 / 320 equals 410 / 640, so this layer stays exactly an octave below the first throughout
    // the glide. Changing one pair of pitches alone would make them drift apart.
    AddFmTone(out, sampleRate,
              {.hz = 320,
               .glideTo = 205,
               .length = 0.17,
               .amp = 0.2,
               .ratio = 1,
               .index = 0.2,
               .indexDecay = 0.05,
               .attack = 0.006,
               .decay = 0.07});
    ApplyReverb(out, sampleRate, 0.65, 0.5, 0.18);
    Finish(out, sampleRate, 0.12, 0.55f);
    return out;
}

Buffer RenderOpenInfo(int sampleRate) {
    Buffer out = Silence(sampleRate, 1.8);
    const double notes[] = {81, 85, 88, 93};  // A5, C#6, E6, A6: a rising major arpeggio
    // Notes enter at 0, 0.07, 0.14 and 0.21 s, each a little softer, from 0.22 down to 0.16. The
    // last one ends at 1.31 s, leaving about half a second for the tails.
    for (int i = 0; i < 4; ++i) {
        AddFmTone(out, sampleRate,
                  {.start = 0.07 * i,
                   .hz = NoteHz(notes[i]),
                   .length = 1.1,
                   .amp = 0.22 - 0.02 * i,
                   .ratio = 3.5,
                   .index = 1.4,
                   .indexDecay = 0.12,
                   .attack = 0.006,
                   .decay = 0.38});
    }
    Noise noise(0xA1Fu);
    // The 0.22 s attack makes the noise swell to its peak just as the last note enters at 0.21 s.
    AddNoiseBurst(out, sampleRate, noise, 0, 0.8, 0.16, 5000, 2000, 0.22, 0.25);
    ApplyEcho(out, sampleRate, 0.125, 0.3, 0.25, 5000);
    ApplyReverb(out, sampleRate, 0.82, 0.35, 0.35);
    Finish(out, sampleRate, 0.3, 0.65f);
    return out;
}

Buffer RenderCarScanned(int sampleRate) {
    Buffer out = Silence(sampleRate, 1.2);
    const double notes[] = {88, 95};  // E6 then B6: an upward fifth
    for (int i = 0; i < 2; ++i) {
        const double start = 0.11 * i;
        AddFmTone(out, sampleRate,
                  {.start = start,
                   .hz = NoteHz(notes[i]),
                   .length = 0.7,
                   .amp = 0.35,
                   .ratio = 2,
                   .index = 1.3,
                   .indexDecay = 0.05,
                   .attack = 0.003,
                   .decay = 0.22});
        // An octave lower, softer and shorter, so it thickens the start of the note without
        // outlasting it.
        AddFmTone(out, sampleRate,
                  {.start = start,
                   .hz = NoteHz(notes[i] - 12),
                   .length = 0.5,
                   .amp = 0.18,
                   .ratio = 1,
                   .index = 0.4,
                   .indexDecay = 0.1,
                   .attack = 0.004,
                   .decay = 0.15});
    }
    // Echo goes before reverb so that the repeats are given the same room as the notes.
    ApplyEcho(out, sampleRate, 0.09, 0.25, 0.2, 6000);
    ApplyReverb(out, sampleRate, 0.75, 0.4, 0.25);
    Finish(out, sampleRate, 0.25, 0.7f);
    return out;
}

Buffer RenderCarUnlocked(int sampleRate) {
    Buffer out = Silence(sampleRate, 2.8);
    const double arpeggio[] = {72, 76, 79, 84, 88, 91};  // C major over two octaves
    // The last of the six notes starts at 0.35 s, just ahead of the chord at 0.45 s, and rings on
    // beneath it.
    for (int i = 0; i < 6; ++i) {
        AddFmTone(out, sampleRate,
                  {.start = 0.07 * i,
                   .hz = NoteHz(arpeggio[i]),
                   .length = 0.9,
                   .amp = 0.2,
                   .ratio = 2,
                   .index = 1.5,
                   .indexDecay = 0.1,
                   .attack = 0.004,
                   .decay = 0.4});
    }
    const double chord[] = {84, 88, 91, 96};  // the landing chord, C6 E6 G6 C7
    for (const double note : chord) {
        AddFmTone(out, sampleRate,
                  {.start = 0.45,
                   .hz = NoteHz(note),
                   .length = 1.9,
                   .amp = 0.13,
                   .ratio = 1,
                   .index = 0.9,
                   .indexDecay = 0.3,
                   .attack = 0.01,
                   .decay = 0.8});
    }
    // Sparkle: short high pings on the notes of the chord, placed by a fixed seed.
    Noise place(0x5EEDu);
    // C, E and G in higher octaves, so a ping fits the chord whichever entry is picked.
    const double sparkle[] = {96, 100, 103, 108, 112};
    // Each ping takes three draws in a fixed order: start, pitch, level. Adding or reordering a
    // draw shifts all that follow. A draw of 0.2 for the start gives 0.35 + 1.3 * 0.6 = 1.13 s.
    for (int i = 0; i < 26; ++i) {
        const double start = 0.35 + 1.3 * (0.5 + 0.5 * place.Next());
        // The factor is just under 5, so even a draw of 1 truncates to index 4, the last entry.
        const int pick = static_cast<int>((0.5 + 0.5 * place.Next()) * 4.999);
        const double amp = 0.05 + 0.04 * (0.5 + 0.5 * place.Next());
        AddFmTone(out, sampleRate,
                  {.start = start,
                   .hz = NoteHz(sparkle[pick]),
                   .length = 0.16,
                   .amp = amp,
                   .ratio = 1.5,
                   .index = 0.6,
                   .indexDecay = 0.02,
                   .attack = 0.002,
                   .decay = 0.04});
    }
    // A separate generator, so changing the number of pings leaves this noise as it was.
    Noise air(0xB0Bu);
    AddNoiseBurst(out, sampleRate, air, 0.4, 1.2, 0.06, 7000, 3000, 0.15, 0.4);
    ApplyEcho(out, sampleRate, 0.15, 0.35, 0.3, 5000);
    ApplyReverb(out, sampleRate, 0.86, 0.3, 0.4);
    // The fade starts at 2.3 s, just before the chord's own end at 2.35 s, and mostly shapes the
    // echo and reverb tail.
    Finish(out, sampleRate, 0.5, 0.75f);
    return out;
}

}  // namespace ardeno::soundgen
