// Synthesis and effect building blocks of the sound generator (see dsp.h).
#include "dsp.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>

namespace ardeno::soundgen {

// Adds tones and filtered noise into a caller's sample buffer, then treats that buffer in place
// with echo, reverb, peak scaling and a closing fade. The Add functions turn seconds into sample
// indices, shape a source with the envelope functions and pass the products to AddAt, so layers
// sum. The effects keep their delay state within one call and never lengthen the buffer, so it
// must already have room for their tails.
double NoteHz(double midiNote) {
    return 440.0 * std::pow(2.0, (midiNote - 69.0) / 12.0);
}

// Zero would map to itself forever under these shifts, which is why the constructor replaces a
// zero seed. Dividing by 2^31 brings the state into 0 to 2, and subtracting 1 centres it.
float Noise::Next() {
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    return static_cast<float>(state_ / 2147483648.0 - 1.0);
}

namespace {

double RaisedCosine(double x) {
    return 0.5 - 0.5 * std::cos(kPi * std::clamp(x, 0.0, 1.0));
}

// Step size a for filters of the form y += a * (x - y). 3500 Hz at 44100 gives 1 - exp(-0.499),
// about 0.39; a positive cutoff keeps a between 0 and 1.
double OnePoleCoefficient(double hz, int sampleRate) {
    return 1.0 - std::exp(-2.0 * kPi * hz / sampleRate);
}

// Drops whatever falls outside the buffer, so a tone that runs past the end is cut. The signed
// index lets a negative position be tested first.
void AddAt(Buffer& out, long index, double value) {
    if (index >= 0 && index < static_cast<long>(out.size())) out[index] += static_cast<float>(value);
}

}  // namespace

double AttackDecay(double t, double attack, double decay) {
    if (t < 0) return 0;
    if (t < attack) return RaisedCosine(t / attack);
    return std::exp(-(t - attack) / decay);
}

double AttackHoldRelease(double t, double attack, double hold, double release) {
    if (t < 0) return 0;
    if (t < attack) return RaisedCosine(t / attack);
    if (t < attack + hold) return 1;
    return 1 - RaisedCosine((t - attack - hold) / release);
}

double EndFade(double t, double end, double fade) {
    if (t >= end) return 0;
    // With a zero fade these two tests cover the whole time range, so the division below is not
    // reached.
    if (t <= end - fade) return 1;
    return 1 - RaisedCosine((t - (end - fade)) / fade);
}

void AddFmTone(Buffer& out, int sampleRate, const FmTone& tone) {
    const long first = std::lround(tone.start * sampleRate);
    const long count = std::lround(tone.length * sampleRate);
    const double fade = std::min(0.02, tone.length / 4);
    const double glide = tone.glideTo > 0 ? std::log(tone.glideTo / tone.hz) : 0.0;
    double carrierPhase = 0;
    double modulatorPhase = 0;
    for (long i = 0; i < count; ++i) {
        const double t = static_cast<double>(i) / sampleRate;
        // Equal times give equal musical intervals: a glide from 640 Hz to 410 Hz passes 512 Hz
        // halfway, not 525.
        const double hz = tone.hz * std::exp(glide * t / tone.length);
        const double index = tone.index * std::exp(-t / tone.indexDecay);
        const double value = std::sin(carrierPhase + index * std::sin(modulatorPhase));
        AddAt(out, first + i,
              tone.amp * AttackDecay(t, tone.attack, tone.decay) * EndFade(t, tone.length, fade) * value);
        // Phase is summed step by step because sin(2 * kPi * hz * t) would give the wrong pitch
        // while hz glides. The modulator follows the same hz, keeping its ratio.
        carrierPhase += 2 * kPi * hz / sampleRate;
        modulatorPhase += 2 * kPi * hz * tone.ratio / sampleRate;
    }
}

void AddPadTone(Buffer& out, int sampleRate, const PadTone& tone) {
    const long first = std::lround(tone.start * sampleRate);
    const long count = std::lround((tone.attack + tone.hold + tone.release) * sampleRate);
    const double spread = std::pow(2.0, tone.detuneCents / 1200.0);
    const std::array<double, 2> voices = {tone.hz * spread, tone.hz / spread};
    double norm = 0;
    // Sum of one voice's harmonic weights; dividing by twice this keeps both voices together
    // within amp.
    for (int n = 1; n <= tone.harmonics; ++n) norm += 1.0 / std::pow(n, 1.6);
    for (long i = 0; i < count; ++i) {
        const double t = static_cast<double>(i) / sampleRate;
        double value = 0;
        for (std::size_t v = 0; v < voices.size(); ++v) {
            for (int n = 1; n <= tone.harmonics; ++n) {
                // Each voice starts at its own phase so that the beating does not begin in unison.
                value += std::sin(2 * kPi * voices[v] * n * t + 1.3 * v * n) / std::pow(n, 1.6);
            }
        }
        AddAt(out, first + i,
              tone.amp * AttackHoldRelease(t, tone.attack, tone.hold, tone.release) * value / (2 * norm));
    }
}

void AddNoiseBurst(Buffer& out, int sampleRate, Noise& noise, double start, double length, double amp,
                   double lowpassHz, double highpassHz, double attack, double decay) {
    const long first = std::lround(start * sampleRate);
    const long count = std::lround(length * sampleRate);
    const double lowA = OnePoleCoefficient(lowpassHz, sampleRate);
    const double highA = OnePoleCoefficient(highpassHz, sampleRate);
    // Two stages of each filter: a 12 dB per octave band is soft air rather than hiss.
    std::array<double, 2> low = {0, 0};
    std::array<double, 2> below = {0, 0};
    for (long i = 0; i < count; ++i) {
        const double t = static_cast<double>(i) / sampleRate;
        low[0] += lowA * (noise.Next() - low[0]);
        low[1] += lowA * (low[0] - low[1]);
        // Follows the part of low[1] beneath highpassHz; subtracting it leaves the band between
        // the two cutoffs.
        below[0] += highA * (low[1] - below[0]);
        below[1] += highA * (below[0] - below[1]);
        const double band = low[1] - below[1];
        AddAt(out, first + i,
              amp * AttackDecay(t, attack, decay) * EndFade(t, length, std::min(0.02, length / 4)) * band);
    }
}

void ApplyEcho(Buffer& buffer, int sampleRate, double delaySeconds, double feedback, double mix,
               double lowpassHz) {
    const std::size_t delay = static_cast<std::size_t>(std::lround(delaySeconds * sampleRate));
    std::vector<float> line(delay, 0.0f);
    const double a = OnePoleCoefficient(lowpassHz, sampleRate);
    double tone = 0;
    std::size_t at = 0;
    for (float& sample : buffer) {
        const float echoed = line[at];
        tone += a * (echoed - tone);
        // Stored before the echo is mixed into sample, or mix would add to the loop gain. With
        // feedback 0.3 and mix 0.25, low tones repeat at about 0.25, 0.075 and 0.0225.
        line[at] = static_cast<float>(sample + feedback * tone);
        sample += static_cast<float>(mix * echoed);
        at = (at + 1) % delay;
    }
}

namespace {

class Comb {
public:
    Comb(std::size_t length, double feedback, double damping)
        : line_(length, 0.0f), feedback_(feedback), damping_(damping) {}
    float Process(float input) {
        const float output = line_[at_];
        // With feedback 0.88 and damping 0.4, an impulse of 1 comes out as 1, filtered_ becomes
        // 0.6 and 0.528 re-enters the line. Feedback must stay below 1 for the ringing to die
        // away.
        filtered_ = output * (1 - damping_) + filtered_ * damping_;
        line_[at_] = static_cast<float>(input + feedback_ * filtered_);
        at_ = (at_ + 1) % line_.size();
        return output;
    }

private:
    std::vector<float> line_;
    double feedback_;
    double damping_;
    double filtered_ = 0;
    std::size_t at_ = 0;
};

class AllPass {
public:
    explicit AllPass(std::size_t length) : line_(length, 0.0f) {}
    // An impulse of 1 gives -1 at once, then 1, 0.5, 0.25 and so on, one line length apart.
    float Process(float input) {
        const float delayed = line_[at_];
        line_[at_] = input + 0.5f * delayed;
        at_ = (at_ + 1) % line_.size();
        return delayed - input;
    }

private:
    std::vector<float> line_;
    std::size_t at_ = 0;
};

}  // namespace

void ApplyReverb(Buffer& buffer, int sampleRate, double roomSize, double damping, double mix) {
    // Delay lengths (in samples at 44.1 kHz) that are mutually prime enough to avoid ringing.
    constexpr std::array<int, 8> kCombs = {1116, 1188, 1277, 1356, 1422, 1491, 1557, 1617};
    constexpr std::array<int, 4> kAllPasses = {556, 441, 341, 225};
    const double scale = sampleRate / 44100.0;
    std::vector<Comb> combs;
    for (const int length : kCombs)
        combs.emplace_back(static_cast<std::size_t>(length * scale), roomSize, damping);
    std::vector<AllPass> allPasses;
    for (const int length : kAllPasses) allPasses.emplace_back(static_cast<std::size_t>(length * scale));
    for (float& sample : buffer) {
        // Offsets the build-up in the combs: at roomSize 0.88 a steady input grows by 1 / (1 -
        // 0.88), about 8.3, in each, and 8 * 8.3 * 0.015 is about 1.
        const float input = sample * 0.015f;
        float wet = 0;
        for (Comb& comb : combs) wet += comb.Process(input);
        for (AllPass& allPass : allPasses) wet = allPass.Process(wet);
        sample += static_cast<float>(mix * wet);
    }
}

float PeakOf(const Buffer& buffer) {
    float peak = 0;
    for (const float sample : buffer) peak = std::max(peak, std::abs(sample));
    return peak;
}

void Normalize(Buffer& buffer, float peak) {
    const float current = PeakOf(buffer);
    // Silence and an empty buffer both have peak 0 and stay as they are, which avoids dividing by
    // zero.
    if (current <= 0) return;
    for (float& sample : buffer) sample *= peak / current;
}

void FadeOutTail(Buffer& buffer, int sampleRate, double fade) {
    // A clip shorter than the fade is faded over its whole length; an empty one gives count 0 and
    // skips the loop.
    const std::size_t count = std::min(buffer.size(), static_cast<std::size_t>(fade * sampleRate));
    for (std::size_t i = 0; i < count; ++i) {
        const double x = static_cast<double>(i) / count;  // 0 at the fade's start, towards 1 at the end
        buffer[buffer.size() - count + i] *= static_cast<float>(0.5 + 0.5 * std::cos(kPi * x));
    }
}

}  // namespace ardeno::soundgen
