/*
 * Builds the game's sound clips from sine waves, triangle waves and filtered noise. Each maker
 * fills a float buffer at kRate samples per second, shapes its ends, and passes it to Finish,
 * which scales it to a chosen peak and makes a mono 16-bit clip. One-shots go through Edges to
 * fade their ends; loops go through LoopCrossfade instead, since a fade would be heard as a gap on
 * each pass. Because Finish rescales, the amplitudes inside a maker matter only relative to one
 * another.
 */
#include "platform/audio/audio_synth.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>

#include "platform/audio/audio_clip.h"

namespace orin {

namespace {

constexpr float kTau = 6.28318530718f;
constexpr int R = SynthClips::kRate;

// Xorshift generator giving values from -1 up to just under 1. The seed must not be 0, because
// shifts and xors of 0 stay 0. The fixed seeds used below make the noise the same on every run.
struct Noise {
    uint32_t s;
    float Next() {
        s ^= s << 13;
        s ^= s >> 17;
        s ^= s << 5;
        return static_cast<float>(s & 0xFFFF) / 32768.0f - 1.0f;
    }
};

std::vector<float> Buffer(float seconds) { return std::vector<float>(static_cast<size_t>(seconds * R), 0.0f); }

// Peak-normalises to `level` and converts to 16-bit.
std::shared_ptr<AudioClip> Finish(const std::string& name, std::vector<float> b, float level = 0.8f) {
    // Starting just above zero keeps the division below valid for a silent buffer.
    float peak = 1e-6f;
    for (float& v : b) {
        // One NaN or infinity would otherwise spoil the peak or turn into an undefined integer
        // conversion.
        if (!std::isfinite(v)) v = 0;
        peak = std::max(peak, std::fabs(v));
    }
    std::vector<int16_t> out(b.size());
    for (size_t i = 0; i < b.size(); ++i)
        out[i] = static_cast<int16_t>(std::clamp(b[i] / peak * level, -1.0f, 1.0f) * 32767.0f);
    return AudioClip::Create(name, std::move(out), 1, R);
}

// Short fades at both ends so one-shots start and stop without a click.
void Edges(std::vector<float>& b, float inSec = 0.003f, float outSec = 0.02f) {
    // Both fades are capped at the buffer length, so very short clips stay in bounds. The first
    // and last samples are multiplied by exactly 0.
    size_t in = std::min(b.size(), static_cast<size_t>(inSec * R)), out = std::min(b.size(), static_cast<size_t>(outSec * R));
    for (size_t i = 0; i < in; ++i) b[i] *= static_cast<float>(i) / static_cast<float>(in);
    for (size_t i = 0; i < out; ++i) b[b.size() - 1 - i] *= static_cast<float>(i) / static_cast<float>(out);
}

// Makes a loop seamless by crossfading its tail into its head.
void LoopCrossfade(std::vector<float>& b, float seconds) {
    // The last n samples are blended into the first n and then cut off. At i = 0 the result is
    // b[len], the sample that originally followed the last one kept, so playback runs on smoothly
    // across the wrap; by i = n the head is back to itself. The clip gets shorter by n, so callers
    // make it that much longer.
    size_t n = std::min(b.size() / 2, static_cast<size_t>(seconds * R));
    size_t len = b.size() - n;
    for (size_t i = 0; i < n; ++i) {
        float t = static_cast<float>(i) / static_cast<float>(n);
        b[i] = b[i] * t + b[len + i] * (1 - t);
    }
    b.resize(len);
}

// Triangle wave with a period of 1 in phase: 0 gives 1, 0.25 gives 0, 0.5 gives -1. It starts at
// its peak, so Note needs its envelope to begin from silence.
float Tri(float phase) {
    float p = phase - std::floor(phase);
    return 4.0f * std::fabs(p - 0.5f) - 1.0f;
}

void Note(std::vector<float>& b, float start, float dur, float freq, float amp, int harmonics = 3, float decay = 3.0f) {
    // Adds to what is already in the buffer, so notes may overlap; whatever runs past the end is
    // dropped. The envelope rises over 5 ms (t * 200 reaches 1 at 0.005 s) and decays
    // exponentially, and harmonic h is weighted by 1 / h².
    size_t s0 = static_cast<size_t>(start * R), n = static_cast<size_t>(dur * R);
    for (size_t i = 0; i < n && s0 + i < b.size(); ++i) {
        float t = static_cast<float>(i) / R;
        float env = std::min(1.0f, t * 200.0f) * std::exp(-t * decay);
        float v = 0;
        for (int h = 1; h <= harmonics; ++h) v += Tri(freq * static_cast<float>(h) * t) / static_cast<float>(h * h);
        b[s0 + i] += v * env * amp;
    }
}

std::shared_ptr<AudioClip> EngineLoop() {
    // 0.4 s holds whole cycles of every partial below (all multiples of 2.5 Hz); 0.05 s more is
    // made so the rumble noise can be crossfaded over the seam.
    auto b = Buffer(0.45f);
    Noise nz{12345};
    float lp = 0;
    for (size_t i = 0; i < b.size(); ++i) {
        float t = static_cast<float>(i) / R;
        float fire = 0.5f + 0.5f * std::sin(kTau * 27.5f * t);  // four cylinders at idle
        float v = 0.55f * std::sin(kTau * 55.0f * t) + 0.3f * std::sin(kTau * 110.0f * t + 0.4f) +
                  0.18f * std::sin(kTau * 165.0f * t + 1.1f) + 0.1f * std::sin(kTau * 220.0f * t + 2.0f);
        // One-pole low-pass: lp moves 8% of the way to each new noise value, which leaves mostly
        // the low frequencies.
        lp += (nz.Next() - lp) * 0.08f;  // rumble
        b[i] = v * (0.6f + 0.4f * fire) + lp * 0.5f;
    }
    // 9922 samples less the 1102 crossfaded leave 8820, exactly 0.4 s at 22050 Hz.
    LoopCrossfade(b, 0.05f);
    return Finish("EngineLoop", std::move(b), 0.7f);
}

std::shared_ptr<AudioClip> TyreSqueal() {
    auto b = Buffer(1.05f);
    Noise nz{777};
    float bp1 = 0, bp2 = 0, phase = 0;
    for (size_t i = 0; i < b.size(); ++i) {
        float t = static_cast<float>(i) / R;
        // A wavering tone over noise that rings around it.
        float f = 940.0f + 60.0f * std::sin(kTau * 5.0f * t);
        // The phase is summed step by step because f changes; sin(kTau * f * t) would bend the
        // pitch further and further as t grows. Over the 1 s loop the wobble makes 5 whole cycles
        // and the tone averages 940, so both meet at the seam.
        phase += f / R;
        float w = kTau * f / R, q = 0.04f;
        float x = nz.Next();
        // Both filter states step by w, which follows f, so the colour of the noise moves with the
        // tone. The second line uses the bp1 just updated.
        bp1 += w * (x - bp1 - bp2 * 0.5f) - q * bp1;
        bp2 += w * bp1;
        b[i] = bp1 * 0.7f + 0.3f * std::sin(kTau * phase);
    }
    LoopCrossfade(b, 0.05f);
    return Finish("TyreSqueal", std::move(b), 0.6f);
}

std::shared_ptr<AudioClip> Beep(const std::string& name, float freq, float dur) {
    auto b = Buffer(dur);
    for (size_t i = 0; i < b.size(); ++i) {
        float t = static_cast<float>(i) / R;
        // Full level until the last 1/30 s, then a straight fall to zero.
        float env = std::min(1.0f, (dur - t) * 30.0f);
        b[i] = (std::sin(kTau * freq * t) + 0.25f * std::sin(kTau * freq * 2 * t)) * env;
    }
    Edges(b);
    return Finish(name, std::move(b), 0.7f);
}

std::shared_ptr<AudioClip> Coin(const std::string& name, float f1, float f2) {
    auto b = Buffer(0.35f);
    Note(b, 0.0f, 0.08f, f1, 0.8f, 2, 10.0f);
    // Starts 0.01 s before the first note ends, so there is no gap, and 0.07 + 0.28 fills the 0.35
    // s buffer.
    Note(b, 0.07f, 0.28f, f2, 0.9f, 2, 9.0f);
    Edges(b);
    return Finish(name, std::move(b), 0.7f);
}

std::shared_ptr<AudioClip> Whoosh(const std::string& name, float dur, float from, float to, float rumble) {
    auto b = Buffer(dur);
    Noise nz{4242};
    float lp = 0, lp2 = 0, low = 0;
    for (size_t i = 0; i < b.size(); ++i) {
        // Here t is progress from 0 to 1, not seconds, so the sweep and the envelope stretch with
        // dur.
        float t = static_cast<float>(i) / static_cast<float>(b.size());
        float cut = from + (to - from) * t;
        // Filter coefficient for the moving cut-off: 300 Hz gives about 0.085. At 3600 Hz it would
        // be 1.026, so the clamp holds it at 1, where the filter passes its input unchanged.
        float a = std::clamp(kTau * cut / R, 0.0f, 1.0f);
        float x = nz.Next();
        lp += (x - lp) * a;
        lp2 += (lp - lp2) * a;
        low += (x - low) * 0.01f;
        float env = std::sin(3.14159f * t) * (1.0f - 0.3f * t);
        b[i] = (lp2 * 1.5f + low * rumble * 4.0f) * env;
    }
    Edges(b);
    return Finish(name, std::move(b), 0.75f);
}

std::shared_ptr<AudioClip> Crash() {
    auto b = Buffer(0.9f);
    Noise nz{99};
    float lp = 0;
    for (size_t i = 0; i < b.size(); ++i) {
        float t = static_cast<float>(i) / R;
        float x = nz.Next();
        lp += (x - lp) * 0.25f;
        // The pitch heard is the slope of the phase, 70 - 60t, so it falls twice as fast as the
        // factor suggests: from 70 Hz to 16 Hz at 0.9 s.
        float thump = std::sin(kTau * (70.0f - 30.0f * t) * t) * std::exp(-t * 9.0f);
        float ring = (std::sin(kTau * 1730.0f * t) + std::sin(kTau * 2470.0f * t)) * 0.15f * std::exp(-t * 6.0f);
        b[i] = lp * std::exp(-t * 7.0f) + thump * 1.2f + ring;
    }
    Edges(b, 0.001f, 0.05f);
    return Finish("Crash", std::move(b), 0.85f);
}

// A car landing on its springs: a low, soft body thud with a short rattle of the chassis.
std::shared_ptr<AudioClip> Thump() {
    auto b = Buffer(0.45f);
    Noise nz{2718};
    float lp = 0, lp2 = 0;
    for (size_t i = 0; i < b.size(); ++i) {
        float t = static_cast<float>(i) / R;
        float x = nz.Next();
        lp += (x - lp) * 0.12f;
        lp2 += (lp - lp2) * 0.12f;
        float body = std::sin(kTau * (62.0f - 22.0f * t) * t) * std::exp(-t * 11.0f);
        float punch = std::sin(kTau * 120.0f * t) * std::exp(-t * 40.0f) * 0.5f;
        float rattle = lp2 * std::exp(-t * 16.0f) * 1.6f;
        b[i] = body + punch + rattle;
    }
    float x1 = 0, y1 = 0;  // no DC: a gentle high-pass well under the thud
    for (float& v : b) {
        // A constant input cancels in v - x1, and what is left of it shrinks by 0.995 per sample.
        // The cut-off is about 0.005 * 22050 / 2π = 17.5 Hz. x1 must take the input before v is
        // overwritten.
        float y = v - x1 + 0.995f * y1;
        x1 = v;
        y1 = y;
        v = y;
    }
    Edges(b, 0.002f, 0.06f);
    return Finish("Thump", std::move(b), 0.8f);
}

std::shared_ptr<AudioClip> Jingle(const std::string& name, const std::vector<std::pair<float, float>>& notes, float dur) {
    auto b = Buffer(dur);
    for (auto& [start, freq] : notes) {
        // Each note rings on to the end of the clip over the later ones, with a quieter voice an
        // octave below.
        Note(b, start, dur - start, freq, 0.7f, 4, 3.5f);
        Note(b, start, dur - start, freq * 0.5f, 0.3f, 2, 3.0f);
    }
    Edges(b, 0.003f, 0.1f);
    return Finish(name, std::move(b), 0.75f);
}

std::shared_ptr<AudioClip> Click() {
    auto b = Buffer(0.05f);
    for (size_t i = 0; i < b.size(); ++i) {
        float t = static_cast<float>(i) / R;
        b[i] = std::sin(kTau * 1900.0f * t) * std::exp(-t * 120.0f) + std::sin(kTau * 650.0f * t) * 0.4f * std::exp(-t * 80.0f);
    }
    // The default 3 ms fade-in would swallow much of so short an attack, so this one takes about
    // 0.5 ms.
    Edges(b, 0.0005f, 0.005f);
    return Finish("UiClick", std::move(b), 0.6f);
}

}  // namespace

std::vector<std::shared_ptr<AudioClip>> SynthClips::MakeAll() {
    // Notes: C5 523.25, E5 659.25, G5 783.99, C6 1046.5; G4 392, Eb4 311.13, C4 261.63, B3 246.94.
    return {
        EngineLoop(),
        TyreSqueal(),
        Beep("CountdownBeep", 880.0f, 0.22f),
        Beep("CountdownGo", 1320.0f, 0.6f),
        Coin("Coin", 987.77f, 1318.5f),
        Coin("Star", 1318.5f, 1760.0f),
        Whoosh("Whoosh", 0.6f, 300.0f, 2500.0f, 0.0f),
        Whoosh("Nitro", 1.2f, 800.0f, 3500.0f, 0.6f),
        Whoosh("Marker", 0.14f, 2200.0f, 3600.0f, 0.0f),
        Crash(),
        Thump(),
        Jingle("WinJingle", {{0.0f, 523.25f}, {0.15f, 659.25f}, {0.3f, 783.99f}, {0.45f, 1046.5f}, {0.75f, 783.99f}, {0.9f, 1046.5f}}, 1.8f),
        Jingle("LoseJingle", {{0.0f, 392.0f}, {0.25f, 311.13f}, {0.5f, 261.63f}, {0.8f, 246.94f}}, 1.6f),
        Click(),
    };
}

float SynthClips::EnginePitch(float rpm, float idleRpm, float maxRpm) {
    // Speeds outside the range are held at its ends, and the divisor is at least 1 even if both
    // limits are equal. With the defaults, 3950 rpm gives t = 0.5 and a pitch of 1 + 1.1 - 0.1 =
    // 2.
    float t = std::clamp((rpm - idleRpm) / std::max(1.0f, maxRpm - idleRpm), 0.0f, 1.0f);
    return 1.0f + t * 2.2f - t * t * 0.4f;  // 1 at idle, 2.8 at the red line
}

}  // namespace orin
