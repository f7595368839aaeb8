// Small synthesis and effect building blocks for the sound generator: click-free envelopes,
// FM and additive voices written into a buffer, a seeded noise source, a delay and a room reverb.
// Everything is deterministic (no clocks, no global random state) so that renders are repeatable.
#pragma once

#include <cstdint>
#include <vector>

namespace ardeno::soundgen {

using Buffer = std::vector<float>;

inline constexpr double kPi = 3.14159265358979323846;

// Equal-tempered pitch of a MIDI note number (69 = A4 = 440 Hz).
double NoteHz(double midiNote);

// Seeded xorshift noise, uniform in [-1, 1).
class Noise {
public:
    explicit Noise(uint32_t seed) : state_(seed ? seed : 1u) {}
    float Next();

private:
    uint32_t state_;
};

// A raised-cosine rise over `attack` seconds, then exponential decay with time constant `decay`.
double AttackDecay(double t, double attack, double decay);
// A raised-cosine rise over `attack`, full level until `hold`, then a raised-cosine fall over `release`.
double AttackHoldRelease(double t, double attack, double hold, double release);
// A raised-cosine fade from 1 to 0 over the last `fade` seconds before `end`.
double EndFade(double t, double end, double fade);

struct FmTone {
    double start = 0;     // seconds into the buffer
    double hz = 440;      // carrier pitch
    double glideTo = 0;   // when non-zero, the pitch glides exponentially to this pitch over the tone
    double length = 0.5;  // seconds; the tone fades to silence at its end
    double amp = 0.5;
    double ratio = 1;  // modulator pitch / carrier pitch
    double index = 1;  // modulation depth at the start, decaying with `indexDecay`
    double indexDecay = 0.2;
    double attack = 0.003;
    double decay = 0.3;
};
// Adds a two-operator FM tone (bell, pluck or blip depending on ratio and index).
void AddFmTone(Buffer& out, int sampleRate, const FmTone& tone);

struct PadTone {
    double start = 0;
    double hz = 220;
    double hold = 2;  // seconds at full level after the attack
    double amp = 0.1;
    double attack = 1;
    double release = 1.5;
    double detuneCents = 6;  // two voices, one on each side of the pitch
    int harmonics = 6;       // soft additive spectrum: harmonic n at 1/n^1.6
};
// Adds a slow, soft additive pad voice.
void AddPadTone(Buffer& out, int sampleRate, const PadTone& tone);

// Adds band-limited noise (one-pole low-pass then high-pass) shaped by an attack-decay envelope.
void AddNoiseBurst(Buffer& out, int sampleRate, Noise& noise, double start, double length, double amp,
                   double lowpassHz, double highpassHz, double attack, double decay);

// A feedback echo with a darkening low-pass in the loop, mixed onto the signal.
void ApplyEcho(Buffer& buffer, int sampleRate, double delaySeconds, double feedback, double mix,
               double lowpassHz);

// A room reverb (parallel damped combs into series all-passes), mixed onto the signal.
void ApplyReverb(Buffer& buffer, int sampleRate, double roomSize, double damping, double mix);

// Scales so that the largest magnitude equals `peak`.
void Normalize(Buffer& buffer, float peak);
float PeakOf(const Buffer& buffer);
// Fades the last `fade` seconds to silence so that a clip never stops on a step.
void FadeOutTail(Buffer& buffer, int sampleRate, double fade);

}  // namespace ardeno::soundgen
