#include "Art.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

// The interface sounds, synthesized: a button click, the "finished" chime and the splash
// jingle. RIFF/WAVE, PCM, one channel, 22,050 samples per second, 16 bits; the data sizes are
// those the program's sound code was laid out for.

namespace artgen {

namespace {

constexpr int kRate = 22050;

double Midi(int note) { return 440.0 * std::pow(2.0, (note - 69) / 12.0); }

// A struck bell or marimba bar: a few inharmonic partials, each decaying at its own pace.
double Bar(double f, double t, double decay, double brightness)
{
    if (t < 0)
        return 0;
    const double partials[][3] = {
        {1.0, 1.0, 1.0}, {2.0, 0.35, 1.8}, {3.98, 0.22 * brightness, 3.5}, {5.4, 0.08 * brightness, 6}};
    double attack = std::min(1.0, t / 0.004);
    double v = 0;
    for (auto& pt : partials)
        v += pt[1] * std::sin(2 * M_PI * f * pt[0] * t) * std::exp(-t * decay * pt[2]);
    return v * attack;
}

struct Noise {
    uint32_t state = 0x9e3779b9u;
    double Next()
    {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return (state / 4294967296.0) * 2 - 1;
    }
};

QByteArray Wave(std::vector<double> samples, double peak, double fadeSeconds)
{
    double max = 1e-9;
    for (double s : samples)
        max = std::max(max, std::abs(s));
    // A fade at the end, so the sound never stops on a click.
    const size_t fade = std::min<size_t>(samples.size() / 4, size_t(kRate * fadeSeconds));
    for (size_t i = 0; i < fade; ++i) {
        double t = double(i) / fade;
        samples[samples.size() - 1 - i] *= t * t;
    }
    QByteArray data;
    data.reserve(int(samples.size() * 2));
    for (double s : samples) {
        int v = int(std::lround(std::clamp(s / max * peak, -1.0, 1.0) * 32767));
        data.append(char(v & 0xff));
        data.append(char((v >> 8) & 0xff));
    }
    auto u32 = [](QByteArray& b, uint32_t v) {
        for (int i = 0; i < 4; ++i)
            b.append(char((v >> (8 * i)) & 0xff));
    };
    auto u16 = [](QByteArray& b, uint16_t v) {
        b.append(char(v & 0xff));
        b.append(char(v >> 8));
    };
    QByteArray wav;
    wav.append("RIFF");
    u32(wav, uint32_t(36 + data.size()));
    wav.append("WAVE");
    wav.append("fmt ");
    u32(wav, 16);
    u16(wav, 1);  // PCM
    u16(wav, 1);  // mono
    u32(wav, kRate);
    u32(wav, kRate * 2);  // bytes per second
    u16(wav, 2);          // block alignment
    u16(wav, 16);         // bits per sample
    wav.append("data");
    u32(wav, uint32_t(data.size()));
    wav.append(data);
    return wav;
}

QByteArray Click()
{
    std::vector<double> s(2360 / 2);
    Noise noise;
    for (size_t i = 0; i < s.size(); ++i) {
        double t = double(i) / kRate;
        s[i] = 0.55 * std::exp(-t / 0.0035) * std::sin(2 * M_PI * 2300 * t)
            + 0.30 * std::exp(-t / 0.0012) * noise.Next() + 0.35 * std::exp(-t / 0.010) * std::sin(2 * M_PI * 820 * t);
    }
    return Wave(std::move(s), 0.7, 0.01);
}

QByteArray Finished()
{
    std::vector<double> s(297526 / 2);
    // A rising C major arpeggio that lands on a shimmering chord.
    const std::pair<double, int> notes[] = {{0.00, 72}, {0.14, 76}, {0.28, 79}, {0.42, 84}, {0.70, 72}, {0.70, 76},
                                            {0.70, 79}, {0.70, 84}, {0.70, 48}, {1.10, 88}, {1.30, 91}};
    for (size_t i = 0; i < s.size(); ++i) {
        double t = double(i) / kRate, v = 0;
        for (auto& [at, note] : notes) {
            double decay = note < 60 ? 0.55 : (at < 0.6 ? 2.2 : 0.75);
            v += (note < 60 ? 0.8 : 0.45) * Bar(Midi(note), t - at, decay, note < 60 ? 0.2 : 1.0);
        }
        // A slow tremolo on the held chord.
        v *= 1.0 + 0.08 * std::sin(2 * M_PI * 5.5 * t) * std::min(1.0, std::max(0.0, t - 0.7));
        s[i] = std::tanh(v * 0.9);
    }
    return Wave(std::move(s), 0.8, 0.8);
}

QByteArray Jingle()
{
    std::vector<double> s(286804 / 2);
    const double beat = 0.4;
    // Melody in eighths (beat offset, MIDI note), a bouncy bass on the beats, then a chord.
    const std::pair<double, int> melody[] = {
        {0, 67},  {0.5, 72},  {1, 76},  {1.5, 79},  {2, 76},  {2.5, 72}, {3, 74},  {3.5, 77}, {4, 81}, {4.5, 79},
        {5, 77},  {5.5, 74},  {6, 76},  {6.5, 79},  {7, 84},  {7.5, 83}, {8, 81},  {8.5, 79}, {9, 77}, {9.5, 76},
        {10, 74}, {10.5, 76}, {11, 79}, {11.5, 71}, {12, 72}, {12, 76},  {12, 79}, {12, 84},
    };
    const std::pair<double, int> bass[] = {{0, 48}, {1, 55}, {2, 48}, {3, 53},  {4, 53},  {5, 57},  {6, 48},
                                           {7, 55}, {8, 53}, {9, 50}, {10, 55}, {11, 55}, {12, 36}, {12, 48}};
    Noise noise;
    for (size_t i = 0; i < s.size(); ++i) {
        double t = double(i) / kRate, v = 0;
        for (auto& [at, note] : melody) {
            double start = at * beat;
            double decay = at >= 12 ? 0.6 : 3.2;
            v += 0.5 * Bar(Midi(note), t - start, decay, 1.0);
        }
        for (auto& [at, note] : bass) {
            double start = at * beat;
            double decay = at >= 12 ? 0.5 : 2.4;
            v += 0.55 * Bar(Midi(note), t - start, decay, 0.1);
        }
        // Soft brushed hi-hat on the off-beats.
        double sinceHat = std::fmod(t + beat / 2, beat);
        if (t < 12 * beat)
            v += 0.06 * std::exp(-sinceHat / 0.02) * noise.Next();
        s[i] = std::tanh(v * 0.8);
    }
    return Wave(std::move(s), 0.8, 1.0);
}

}  // namespace

std::vector<Output> Sounds()
{
    return {
        {"CLICK.wav", {}, Click()},
        {"FINISHED.wav", {}, Finished()},
        {"NIMOS.wav", {}, Jingle()},
    };
}

}  // namespace artgen
