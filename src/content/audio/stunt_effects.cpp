/*
 * Renders short game sounds from arithmetic alone, with no sample files. Each recipe takes a
 * zeroed float buffer of fixed length, lets the bell, horn and sweep voices add themselves into
 * it, then hands it to Finish, which normalises it to 16-bit mono. RenderStuntEffect picks the
 * recipe by name, and RegisterStuntEffects wraps that call in one maker per name, so registering
 * does no synthesis itself. PrepareStuntSounds then asks for those clips, and the level voice
 * lines, by name.
 */
#include "content/audio/stunt_effects.h"

#include <algorithm>
#include <cmath>

#include "content/audio/stunt_voices.h"
#include "platform/audio/audio_clip.h"
#include "platform/audio/music_synth.h"

namespace orin::content {

namespace {

// Turns seconds into sample counts here and is also the rate passed to AudioClip::Create, so pitch
// and length stay right only while both use it.
constexpr int kRate = 22050;
constexpr float kTau = 6.28318530718f;

using Rng = music::Noise;

std::vector<float> Buffer(float seconds) { return std::vector<float>(static_cast<size_t>(seconds * kRate), 0.0f); }

// Equal temperament around note 69 = 440 Hz: note 81 gives 880. Fractional notes work too.
float Midi(float note) { return 440.0f * std::pow(2.0f, (note - 69.0f) / 12.0f); }

// A struck bell or chime: a sine with a slightly inharmonic upper partial, quick attack.
void Bell(std::vector<float>& b, float start, float freq, float amp, float decay, float bright = 0.35f) {
    // A start beyond the buffer adds nothing, and a ring longer than the buffer is cut at its end.
    size_t s0 = static_cast<size_t>(start * kRate);
    for (size_t i = 0; s0 + i < b.size(); ++i) {
        float t = static_cast<float>(i) / kRate;
        float env = std::min(1.0f, t * 400.0f) * std::exp(-t * decay);
        // Stops once the ring is inaudible; at decay 22 that is after about 0.42 s. The time test
        // is needed because the attack makes env zero at the first sample, which would otherwise
        // end the note at once.
        if (env < 1e-4f && t > 0.01f) break;
        float v = std::sin(kTau * freq * t) + bright * std::sin(kTau * freq * 2.76f * t) * std::exp(-t * decay * 1.5f) +
                  0.2f * std::sin(kTau * freq * 2.0f * t);
        b[s0 + i] += v * env * amp;
    }
}

// A soft brass-like note: two detuned saws through a low-pass that opens with the attack.
void Horn(std::vector<float>& b, float start, float dur, float freq, float amp) {
    // The extra 0.25 s holds the release, which has fallen to about 1% (exp(-4.5)) by then.
    size_t s0 = static_cast<size_t>(start * kRate), n = static_cast<size_t>((dur + 0.25f) * kRate);
    float p1 = 0, p2 = 0, lp = 0, lp2 = 0;
    for (size_t i = 0; i < n && s0 + i < b.size(); ++i) {
        float t = static_cast<float>(i) / kRate;
        p1 += freq / kRate;
        p2 += freq * 1.004f / kRate;
        float saw = (p1 - std::floor(p1)) * 2 - 1 + (p2 - std::floor(p2)) * 2 - 1;
        // The cutoff peaks near 2760 Hz at t = 1/12 s, then sinks back towards 900 Hz, so held
        // notes grow duller.
        float cut = 900.0f + 2200.0f * std::min(1.0f, t * 12.0f) * std::exp(-t * 2.0f);
        float a = std::clamp(kTau * cut / kRate, 0.0f, 1.0f);
        lp += (saw - lp) * a;
        lp2 += (lp - lp2) * a;
        float env = std::min(1.0f, t * 40.0f) * (t < dur ? 1.0f : std::exp(-(t - dur) * 18.0f));
        b[s0 + i] += lp2 * env * amp * 0.5f;
    }
}

// A band of noise sweeping from `from` to `to` Hz, with an optional tone gliding along.
void Sweep(std::vector<float>& b, float from, float to, float tone, float rumble, uint32_t seed) {
    Rng rng{seed};
    float lp = 0, lp2 = 0, low = 0, phase = 0;
    for (size_t i = 0; i < b.size(); ++i) {
        float u = static_cast<float>(i) / static_cast<float>(b.size());
        // Glides by equal ratios, so both ends must be above zero. From 250 to 3500 Hz the halfway
        // point is about 935 Hz, not 1875.
        float cut = from * std::pow(to / from, u);
        float a = std::clamp(kTau * cut / kRate, 0.0f, 1.0f);
        float x = rng.Next();
        lp += (x - lp) * a;
        lp2 += (lp - lp2) * a;
        low += (x - low) * 0.015f;
        // Phase is accumulated because the pitch keeps moving; the tone runs at a quarter of the
        // noise cutoff.
        phase += cut * 0.25f / kRate;
        // The 0.6 power brings the loudest point forward to about 32% of the way through.
        float env = std::sin(3.14159f * std::pow(u, 0.6f));
        b[i] += ((lp - lp2) * 1.6f + low * rumble * 3.0f + tone * std::sin(kTau * phase)) * env;
    }
}

// No DC (a gentle high-pass), peak to `level`, short fades at both ends.
std::vector<int16_t> Finish(std::vector<float> b, float level = 0.8f) {
    float x1 = 0, y1 = 0, peak = 1e-6f;
    for (float& v : b) {
        // Must come before the filter: its feedback would carry one NaN into every later sample.
        if (!std::isfinite(v)) v = 0;
        float y = v - x1 + 0.995f * y1;
        x1 = v;
        y1 = y;
        v = y;
    }
    // Half the length is the limit, so the two fades can't overlap in a very short buffer.
    const size_t in = std::min(b.size() / 2, static_cast<size_t>(0.002f * kRate));
    const size_t out = std::min(b.size() / 2, static_cast<size_t>(0.03f * kRate));
    for (size_t i = 0; i < in; ++i) b[i] *= static_cast<float>(i) / static_cast<float>(in);
    for (size_t i = 0; i < out; ++i) b[b.size() - 1 - i] *= static_cast<float>(i) / static_cast<float>(out);
    // Measured after the filter and fades, so the final peak really is `level`: 0.8 gives 26214.
    // The tiny starting peak avoids dividing by zero on silence.
    for (float v : b) peak = std::max(peak, std::fabs(v));
    std::vector<int16_t> s(b.size());
    for (size_t i = 0; i < b.size(); ++i) s[i] = static_cast<int16_t>(std::lround(std::clamp(b[i] / peak * level, -1.0f, 1.0f) * 32767.0f));
    return s;
}

std::vector<int16_t> Coin() {
    auto b = Buffer(0.45f);
    Bell(b, 0.0f, Midi(83), 0.7f, 22.0f);   // B5
    Bell(b, 0.065f, Midi(88), 1.0f, 9.0f);  // E6
    return Finish(std::move(b), 0.7f);
}

std::vector<int16_t> Star() {
    auto b = Buffer(0.9f);
    const float notes[] = {84, 88, 91, 96, 100};  // C6 E6 G6 C7 E7
    for (int i = 0; i < 5; ++i) Bell(b, 0.045f * static_cast<float>(i), Midi(notes[i]), 0.8f - 0.08f * static_cast<float>(i), 6.0f, 0.5f);
    return Finish(std::move(b), 0.7f);
}

std::vector<int16_t> StarPop() {
    auto b = Buffer(0.6f);
    for (size_t i = 0; i < b.size(); ++i) {  // the pop: a quick downward blip
        float t = static_cast<float>(i) / kRate;
        // The pitch is the slope of the phase, 520 - 5200t, so it reaches zero at 0.1 s, when the
        // decay has left about 1%.
        b[i] += std::sin(kTau * (520.0f - 2600.0f * t) * t) * std::exp(-t * 45.0f) * 0.9f;
    }
    Rng rng{99};
    for (int i = 0; i < 7; ++i) {  // a shimmer of small bells after it
        // Maps noise in -1..1 to whole semitones up from 93; a value of 0 gives note 99.
        float f = Midi(93.0f + std::floor((rng.Next() * 0.5f + 0.5f) * 12.0f));
        Bell(b, 0.03f + 0.04f * static_cast<float>(i), f, 0.35f, 14.0f, 0.2f);
    }
    return Finish(std::move(b), 0.7f);
}

std::vector<int16_t> NitroPickup() {
    auto b = Buffer(0.55f);
    Sweep(b, 500.0f, 5000.0f, 0.5f, 0.0f, 5);
    Bell(b, 0.28f, Midi(91), 0.6f, 10.0f);  // G6 on top: "got it"
    return Finish(std::move(b), 0.7f);
}

std::vector<int16_t> NitroPad() {
    auto b = Buffer(0.95f);
    Sweep(b, 250.0f, 3500.0f, 0.0f, 0.9f, 17);
    return Finish(std::move(b), 0.75f);
}

std::vector<int16_t> Checkpoint() {
    auto b = Buffer(0.75f);
    Bell(b, 0.0f, Midi(79), 0.8f, 7.0f, 0.25f);   // G5
    Bell(b, 0.11f, Midi(86), 0.9f, 5.0f, 0.25f);  // D6
    return Finish(std::move(b), 0.7f);
}

std::vector<int16_t> FinishLine() {
    auto b = Buffer(1.5f);
    Horn(b, 0.0f, 0.1f, Midi(67), 0.8f);   // G4
    Horn(b, 0.12f, 0.1f, Midi(72), 0.8f);  // C5
    // The chord's release ends at 0.24 + 0.9 + 0.25 = 1.39 s, inside the 1.5 s buffer.
    for (float n : {72.0f, 76.0f, 79.0f, 84.0f}) Horn(b, 0.24f, 0.9f, Midi(n), 0.55f);
    Bell(b, 0.24f, Midi(96), 0.35f, 4.0f);
    return Finish(std::move(b), 0.8f);
}

std::vector<int16_t> Beep(float freq, float dur) {
    // The extra 0.05 s is for the release, down to about 5% by its end; the fade in Finish takes
    // it to zero.
    auto b = Buffer(dur + 0.05f);
    for (size_t i = 0; i < b.size(); ++i) {
        float t = static_cast<float>(i) / kRate;
        float env = std::min(1.0f, t * 300.0f) * (t < dur ? 1.0f : std::exp(-(t - dur) * 60.0f));
        b[i] = (std::sin(kTau * freq * t) + 0.3f * std::sin(kTau * freq * 2 * t) + 0.12f * std::sin(kTau * freq * 3 * t)) * env;
    }
    return Finish(std::move(b), 0.45f);
}

// Notes are pairs of start in seconds and MIDI note; equal starts sound together.
std::vector<int16_t> Jingle(const std::vector<std::pair<float, float>>& notes, float dur, float decay) {
    auto b = Buffer(dur);
    for (auto& [start, note] : notes) {
        Bell(b, start, Midi(note), 0.6f, decay, 0.3f);
        // Doubles the bell an octave down. Earlier notes hold longer: with dur 2.2, a start of 0
        // holds 0.85 s and a start of 0.85 holds 0.425 s. The max keeps late notes at 0.05 s or
        // more.
        Horn(b, start, std::max(0.1f, dur - start - 0.5f) * 0.5f, Midi(note - 12), 0.35f);
    }
    return Finish(std::move(b), 0.8f);
}

}  // namespace

// Matching is exact and case-sensitive; an unknown name gives an empty vector. A new effect needs
// a branch here as well as its entry in kStuntEffects.
std::vector<int16_t> RenderStuntEffect(const std::string& name) {
    if (name == "coin") return Coin();
    if (name == "star") return Star();
    if (name == "star_pop") return StarPop();
    if (name == "nitro_pickup") return NitroPickup();
    if (name == "nitro_pad") return NitroPad();
    if (name == "checkpoint") return Checkpoint();
    if (name == "finish") return FinishLine();
    if (name == "count_3" || name == "count_2" || name == "count_1") return Beep(880.0f, 0.16f);  // A5, the lights
    if (name == "count_go") return Beep(1760.0f, 0.5f);                                           // A6, held
    if (name == "level_complete")
        return Jingle({{0.0f, 72}, {0.13f, 76}, {0.26f, 79}, {0.39f, 84}, {0.7f, 79}, {0.85f, 84}, {0.85f, 88}}, 2.2f, 3.0f);
    if (name == "level_failed") return Jingle({{0.0f, 67}, {0.28f, 63}, {0.56f, 60}, {0.9f, 59}}, 1.9f, 3.5f);
    return {};
}

// Each maker owns a std::string copy of its name, so it can run later without relying on the
// listed pointer.
void RegisterStuntEffects() {
    for (const char* name : kStuntEffects)
        AudioClip::RegisterMaker(name, [n = std::string(name)] { return AudioClip::Create(n, RenderStuntEffect(n), 1, kRate); });
}

// Registers nothing itself, and the clips returned are ignored: the calls are made for their
// effect on AudioClip.
void PrepareStuntSounds() {
    for (const char* name : kStuntEffects) AudioClip::FindReady(name);
    for (const char* name : kLevelVoiceLines) AudioClip::FindReady(name);
}

}  // namespace orin::content
