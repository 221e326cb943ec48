/*
 * Synthesises the menu loop and registers it as a clip. Render adds the voices of each bar into
 * one float buffer through Note, Kick and Noise, then limits the sum and converts it to 16-bit
 * samples. Clip renders only when no clip of that name is registered yet.
 */
#include "frontend/menu_music.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/audio_clip.h"

namespace orin {

namespace {
constexpr float kPi = 3.14159265f;
constexpr float kBpm = 120.0f;
constexpr int kBars = 8;

// Equal temperament around MIDI note 69 at 440 Hz: twelve steps double the pitch, so note 57 gives
// 220 Hz.
float Hz(int midi) { return 440.0f * std::pow(2.0f, (static_cast<float>(midi) - 69.0f) / 12.0f); }

// One voice's note added into the buffer with a short attack and release.
void Note(std::vector<float>& out, float start, float length, float freq, float gain, int shape) {
    const int from = static_cast<int>(start * MenuMusic::kRate);
    const int n = static_cast<int>(length * MenuMusic::kRate);
    const float attack = 0.01f * MenuMusic::kRate, release = 0.06f * MenuMusic::kRate;
    float phase = 0;
    for (int i = 0; i < n; ++i) {
        int at = from + i;
        // A note reaching past the buffer is cut off there; it does not wrap round to the start of
        // the loop.
        if (at < 0 || at >= static_cast<int>(out.size())) break;
        phase += freq / MenuMusic::kRate;
        // Keeps the phase within one cycle, from 0 to 1, which the wave shapes below rely on.
        phase -= std::floor(phase);
        float v = 0;
        switch (shape) {
            case 0: v = std::sin(2 * kPi * phase); break;                          // sine
            // Phase 0 gives 1, phase 0.5 gives -1, and the value climbs back to 1 by the end of
            // the cycle.
            case 1: v = 4.0f * std::fabs(phase - 0.5f) - 1.0f; break;              // triangle
            case 2: v = (phase < 0.5f ? 1.0f : -1.0f) * 0.6f + std::sin(2 * kPi * phase) * 0.4f; break;  // soft square
        }
        // Rises from 0 over about 220 samples and falls over the last 1323, so notes start and
        // stop without a click.
        float env = std::min(1.0f, i / attack) * std::min(1.0f, (n - i) / release);
        out[static_cast<size_t>(at)] += v * env * gain;
    }
}

void Kick(std::vector<float>& out, float start) {
    const int from = static_cast<int>(start * MenuMusic::kRate);
    float phase = 0;
    for (int i = 0; i < MenuMusic::kRate / 5 && from + i < static_cast<int>(out.size()); ++i) {
        float t = static_cast<float>(i) / MenuMusic::kRate;
        // The pitch drops quickly from 165 Hz towards 45 Hz, which gives the drum its thump.
        float f = 120.0f * std::exp(-t * 18.0f) + 45.0f;
        phase += f / MenuMusic::kRate;
        out[static_cast<size_t>(from + i)] += std::sin(2 * kPi * phase) * std::exp(-t * 14.0f) * 0.55f;
    }
}

void Noise(std::vector<float>& out, float start, float seconds, float gain, float decay, uint32_t& seed) {
    const int from = static_cast<int>(start * MenuMusic::kRate);
    float last = 0;
    for (int i = 0; i < static_cast<int>(seconds * MenuMusic::kRate) && from + i < static_cast<int>(out.size()); ++i) {
        // Unsigned arithmetic wraps by definition. The seed is passed by reference, so successive
        // hits differ while every render comes out the same.
        seed = seed * 1664525u + 1013904223u;
        // Sixteen bits scaled to the range from -1 to just under 1.
        float white = static_cast<float>((seed >> 9) & 0xFFFF) / 32768.0f - 1.0f;
        float hp = white - last;  // brighter: a first difference
        last = white;
        float t = static_cast<float>(i) / MenuMusic::kRate;
        out[static_cast<size_t>(from + i)] += hp * std::exp(-t * decay) * gain;
    }
}
}  // namespace

std::vector<int16_t> MenuMusic::Render() {
    const float beat = 60.0f / kBpm;
    const float bar = beat * 4;
    // At 120 beats a minute a beat lasts 0.5 s and a bar 2 s; eight bars make 16 s, or 352800
    // samples.
    const size_t total = static_cast<size_t>(bar * kBars * kRate);
    std::vector<float> mix(total, 0.0f);
    // C, A minor, F, G: two bars each; chord tones as MIDI notes.
    const int roots[4] = {48, 45, 41, 43};
    const int chords[4][3] = {{60, 64, 67}, {57, 60, 64}, {53, 57, 60}, {55, 59, 62}};
    uint32_t seed = 12345;
    for (int b = 0; b < kBars; ++b) {
        // Bars 0 and 1 take chord 0, bars 2 and 3 chord 1, and so on up to bars 6 and 7 with chord
        // 3.
        const int c = (b / 2) % 4;
        const float t0 = b * bar;
        // Bass: root on every beat, the octave on the off-beats.
        for (int k = 0; k < 8; ++k)
            Note(mix, t0 + k * beat * 0.5f, beat * 0.45f, Hz(roots[c] + (k % 2 ? 12 : 0) - 12), 0.16f, 2);
        // Chords: a soft pad held over the bar.
        for (int note : chords[c]) Note(mix, t0, bar * 0.98f, Hz(note), 0.05f, 1);
        // Arpeggio in sixteenths, climbing and falling.
        static const int pattern[8] = {0, 1, 2, 3, 2, 1, 0, 1};
        for (int k = 0; k < 16; ++k) {
            int idx = pattern[k % 8];
            // Steps 0 to 2 are chord tones an octave up; step 3 is the first tone two octaves up.
            // For C that runs 72, 76, 79, 84.
            int note = idx < 3 ? chords[c][idx] + 12 : chords[c][0] + 24;
            Note(mix, t0 + k * beat * 0.25f, beat * 0.22f, Hz(note), 0.055f, 0);
        }
        // Drums: kick on 1 and 3, snare on 2 and 4, hats on the eighths.
        for (int k = 0; k < 4; ++k) {
            if (k % 2 == 0) Kick(mix, t0 + k * beat);
            else Noise(mix, t0 + k * beat, 0.18f, 0.22f, 22.0f, seed);
        }
        for (int k = 0; k < 8; ++k) Noise(mix, t0 + k * beat * 0.5f, 0.05f, 0.06f, 70.0f, seed);
    }
    // Soft limiter, then 16-bit.
    std::vector<int16_t> out(total);
    for (size_t i = 0; i < total; ++i) {
        // tanh bends loud sums smoothly towards 1 where a hard cut would distort; after the 0.8,
        // peaks stay within about 25600 of the 16-bit range.
        float v = std::tanh(mix[i] * 1.2f) * 0.8f;
        out[i] = static_cast<int16_t>(std::clamp(v, -1.0f, 1.0f) * 32000.0f);
    }
    return out;
}

std::shared_ptr<AudioClip> MenuMusic::Clip() {
    // Looking the name up first avoids a second render, and a clip already registered under this
    // name is used as it is.
    for (const auto& name : AudioClip::RegisteredNames())
        if (name == "MenuMusic") return AudioClip::Find(name);
    auto clip = AudioClip::Create("MenuMusic", Render(), 1, kRate);
    AudioClip::Register(clip);
    return clip;
}

}  // namespace orin
