/*
 * Synthesises the announcer's shouts and a rain loop as 16-bit mono samples, with no recorded
 * audio. A shout starts as a table of timed keys; Speak glides between them through Lerp, drives a
 * buzz and a hiss through Resonator filters and adds one echo, then Finish removes DC, normalises
 * and fades the ends. Rain builds and scales its own buffer, because end fades would break its
 * loop. RenderStuntVoice picks the recipe by clip name, and RegisterStuntVoices hands AudioClip a
 * maker for each name. Noise generators are seeded locally, so renders share no state.
 */
#include "content/audio/stunt_voices.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/audio_clip.h"
#include "platform/audio/music_synth.h"

namespace orin::content {

namespace {

constexpr int kRate = 22050;
constexpr float kPi = 3.14159265358979f;

using Rng = music::Noise;

// One vocal-tract resonance: a two-pole band-pass at a formant frequency and bandwidth, its
// peak gain 1 whatever the frequency (so the formants' levels are set by their amplitudes).
struct Resonator {
    float x1 = 0, x2 = 0, y1 = 0, y2 = 0;
    // Coefficients are worked out anew on each call, so a formant can glide while the filter keeps
    // ringing. The state belongs to one signal: use one Resonator per formant and call it once per
    // sample, in order. A wider bandwidth gives a smaller r and a faster decay: 90 Hz gives r of
    // about 0.987, 400 Hz about 0.945.
    float Run(float x, float freq, float bandwidth) {
        float r = std::exp(-kPi * bandwidth / kRate);
        float b1 = 2 * r * std::cos(2 * kPi * freq / kRate), b2 = -r * r;
        float y = (1 - r * r) * 0.5f * (x - x2) + b1 * y1 + b2 * y2;
        x2 = x1;
        x1 = x;
        y2 = y1;
        y1 = y;
        return y;
    }
};

// A moment of the shout: formants (Hz), pitch (Hz), loudness of the voice and of the hiss.
struct Key {
    // t is in seconds from the start and must not decrease along a table. voice and hiss are
    // separate levels, so a key can be voiced, hissed, both or silent.
    float t, f1, f2, f3, pitch, voice, hiss;
};

Key Lerp(const std::vector<Key>& keys, float t) {
    if (t <= keys.front().t) return keys.front();
    for (size_t i = 1; i < keys.size(); ++i)
        if (t <= keys[i].t) {
            const Key &a = keys[i - 1], &b = keys[i];
            // The floor on the divisor keeps two keys at almost the same time from dividing by
            // zero.
            float u = (t - a.t) / std::max(1e-4f, b.t - a.t);
            u = u * u * (3 - 2 * u);  // smooth glides between the sounds
            auto m = [u](float x, float y) { return x + (y - x) * u; };
            return {t, m(a.f1, b.f1), m(a.f2, b.f2), m(a.f3, b.f3), m(a.pitch, b.pitch), m(a.voice, b.voice), m(a.hiss, b.hiss)};
        }
    return keys.back();
}

// The voice: a glottal buzz with a little breath, shaped by three formants, in a small room.
std::vector<float> Speak(const std::vector<Key>& keys, uint32_t seed) {
    // The extra 0.45 s leaves room for the formants to ring out and the echo to finish. The tables
    // end with voice and hiss at 0, and Lerp holds that last key through the tail.
    const float len = keys.back().t + 0.45f;
    std::vector<float> out(static_cast<size_t>(len * kRate), 0.0f);
    Rng rng{seed};
    // The filters live outside the loop because their ringing must carry over from sample to
    // sample.
    Resonator r1, r2, r3, r4, hissBand;
    float phase = 0, tilt = 0, hp = 0, jitter = 0;
    for (size_t i = 0; i < out.size(); ++i) {
        float t = static_cast<float>(i) / kRate;
        Key k = Lerp(keys, t);
        // Heavily smoothed noise makes the pitch wander slowly; the sine on the next line adds a
        // 5.5 Hz vibrato of 1.2 percent.
        jitter += (rng.Next() * 0.02f - jitter) * 0.01f;
        float f0 = k.pitch * (1.0f + jitter + 0.012f * std::sin(2 * kPi * 5.5f * t));
        // phase counts cycles, not radians, and adding up steps keeps the wave continuous while
        // the pitch glides. At 220.5 Hz each step is 0.01, so a cycle takes 100 samples. One
        // subtraction is enough to wrap, since a step is far below 1.
        phase += f0 / kRate;
        if (phase >= 1) phase -= 1;
        // Glottal pulse: a quick close and a slower open, its top end rolled off a little.
        float pulse = phase < 0.6f ? std::sin(kPi * phase / 0.6f) : -0.35f * std::sin(kPi * (phase - 0.6f) / 0.4f);
        float diff = pulse - tilt;  // the flow's slope: what the lips radiate
        tilt = pulse;
        float breath = rng.Next() * 0.06f;
        // voice scales the source before the formants, so they ring down naturally when it drops
        // to 0. The hiss is scaled after its filter and follows its key at once.
        float src = (diff * 8.0f + breath) * k.voice;
        // Formants in parallel, each at its own level (higher ones softer).
        float v = r1.Run(src, k.f1, 90) * 1.0f + r2.Run(src, k.f2, 120) * 0.55f + r3.Run(src, k.f3, 170) * 0.3f +
                  r4.Run(src, 3500, 250) * 0.12f;
        float n = rng.Next();
        // The difference of neighbouring noise samples removes the lows before the hiss band.
        float h = n - hp;
        hp = n;
        float s = hissBand.Run(h, 5200, 1800) * 1.2f * k.hiss;
        out[i] = v + s;
    }
    // A short slap of echo and a little room so it sounds announced, not dry.
    const size_t slap = static_cast<size_t>(0.11f * kRate);
    // Runs backwards so that out[i - slap] is still the dry sample, which gives a single echo 2425
    // samples later; running forwards would feed echoes into echoes. The test comes before the
    // decrement, so i stops at slap and the index never goes below 0, even for a buffer shorter
    // than the delay.
    for (size_t i = out.size(); i-- > slap;) out[i] += out[i - slap] * 0.22f;
    return out;
}

// Takes its own copy of the buffer and filters it in place. The peak is measured after the DC
// filter and starts at 1e-6, so silence does not divide by zero. A level of 0.85 puts the loudest
// sample at about 27852, or less if it falls inside a fade.
std::vector<int16_t> Finish(std::vector<float> b, float level) {
    // No DC, then peak to `level`, with short fades at both ends.
    float x1 = 0, y1 = 0, peak = 1e-6f;
    for (float& v : b) {
        float y = v - x1 + 0.995f * y1;
        x1 = v;
        y1 = y;
        v = y;
        peak = std::max(peak, std::fabs(v));
    }
    // Normally 220 samples. The cap at half the length keeps the two fades from overlapping in a
    // short buffer.
    const size_t fade = std::min(b.size() / 2, static_cast<size_t>(0.01f * kRate));
    std::vector<int16_t> out(b.size());
    for (size_t i = 0; i < b.size(); ++i) {
        float g = 1;
        if (i < fade) g = static_cast<float>(i) / static_cast<float>(fade);
        if (i + fade >= b.size()) g = std::min(g, static_cast<float>(b.size() - 1 - i) / static_cast<float>(fade));
        out[i] = static_cast<int16_t>(std::lround(std::clamp(b[i] / peak * level * g, -1.0f, 1.0f) * 32767.0f));
    }
    return out;
}

// F1 and F2 start low for the rounded "w", open to 760 and 1150 Hz for the vowel and close again.
std::vector<int16_t> Wow() {
    return Finish(Speak({{0.00f, 300, 610, 2200, 190, 0.0f, 0},
                         {0.05f, 310, 650, 2200, 210, 0.6f, 0},
                         {0.20f, 760, 1150, 2500, 285, 1.0f, 0},
                         {0.45f, 700, 1100, 2450, 265, 1.0f, 0},
                         {0.62f, 400, 820, 2300, 210, 0.7f, 0},
                         {0.78f, 330, 700, 2250, 165, 0.0f, 0}},
                        11),
                  0.85f);
}

// The high F2 with a low F1 makes the "y"; F2 then falls as F1 rises into the open vowel.
std::vector<int16_t> Yeah() {
    return Finish(Speak({{0.00f, 280, 2250, 2900, 220, 0.0f, 0},
                         {0.05f, 290, 2200, 2900, 240, 0.7f, 0},
                         {0.20f, 600, 1850, 2600, 305, 1.0f, 0},
                         {0.45f, 720, 1500, 2500, 255, 1.0f, 0},
                         {0.60f, 680, 1350, 2450, 200, 0.6f, 0},
                         {0.72f, 650, 1300, 2450, 165, 0.0f, 0}},
                        23),
                  0.85f);
}

// `lift` raises the whole melody (the level's own "AWESOME!" is brighter than the slow-motion one).
std::vector<int16_t> Awesome(float lift = 1.0f, uint32_t seed = 37) {
    std::vector<Key> keys = {{0.00f, 550, 850, 2500, 200, 0.0f, 0},
                             {0.04f, 600, 900, 2500, 230, 1.0f, 0},
                             {0.15f, 610, 910, 2500, 275, 1.0f, 0},
                             {0.30f, 580, 880, 2450, 250, 0.9f, 0},
                             {0.35f, 500, 1400, 2600, 240, 0.0f, 0.6f},
                             {0.48f, 500, 1400, 2600, 240, 0.0f, 0.7f},
                             {0.53f, 600, 1200, 2500, 245, 0.9f, 0},
                             {0.70f, 520, 1100, 2400, 205, 0.8f, 0},
                             {0.76f, 260, 1100, 2200, 190, 0.35f, 0},
                             {0.95f, 250, 1050, 2200, 160, 0.0f, 0}};
    // Only the pitch is scaled. The formants stay put, so the vowels keep their identity: a lift
    // of 1.12 takes the 275 Hz top to 308 Hz.
    for (Key& k : keys) k.pitch *= lift;
    return Finish(Speak(keys, seed), 0.85f);
}

// Stops (t, k, g, d) are a moment of silence and a burst of hiss; "l", "r", "n" and "v" are
// voiced with their own formants, softer than the vowels.
std::vector<int16_t> LetsGo() {
    return Finish(Speak({{0.00f, 360, 1300, 2700, 200, 0.0f, 0},
                         {0.04f, 360, 1300, 2700, 215, 0.6f, 0},
                         {0.10f, 560, 1800, 2500, 255, 1.0f, 0},
                         {0.22f, 540, 1750, 2500, 245, 0.9f, 0},
                         {0.25f, 500, 1700, 2500, 240, 0.0f, 0},
                         {0.28f, 500, 1700, 2600, 240, 0.0f, 0.8f},
                         {0.40f, 500, 1700, 2600, 240, 0.0f, 0.7f},
                         {0.44f, 400, 1000, 2300, 230, 0.0f, 0},
                         {0.48f, 400, 1000, 2300, 235, 0.7f, 0.1f},
                         {0.56f, 600, 900, 2400, 295, 1.0f, 0},
                         {0.80f, 430, 850, 2300, 255, 0.9f, 0},
                         {0.95f, 320, 800, 2250, 190, 0.0f, 0}},
                        41),
                  0.85f);
}

// The keys at 0.58 and 0.70 both have voice and hiss at 0, which makes the pause between the
// words. A gap needs two silent keys, since a single one is only touched in passing.
std::vector<int16_t> ReadySet() {
    return Finish(Speak({{0.00f, 420, 1300, 1600, 180, 0.0f, 0},
                         {0.05f, 420, 1300, 1600, 190, 0.7f, 0},
                         {0.15f, 560, 1800, 2500, 230, 1.0f, 0},
                         {0.26f, 540, 1750, 2500, 225, 1.0f, 0},
                         {0.29f, 300, 1700, 2600, 220, 0.3f, 0},
                         {0.33f, 280, 2250, 2950, 240, 1.0f, 0},
                         {0.50f, 270, 2300, 3000, 215, 0.8f, 0},
                         {0.58f, 270, 2300, 3000, 210, 0.0f, 0},
                         {0.70f, 500, 1800, 2600, 240, 0.0f, 0},
                         {0.73f, 500, 1800, 2600, 250, 0.0f, 0.8f},
                         {0.84f, 500, 1800, 2600, 255, 0.0f, 0.8f},
                         {0.88f, 550, 1800, 2500, 265, 1.0f, 0},
                         {1.05f, 540, 1780, 2480, 255, 0.9f, 0},
                         {1.08f, 500, 1700, 2500, 250, 0.0f, 0},
                         {1.14f, 500, 1700, 2600, 250, 0.0f, 0.5f},
                         {1.20f, 500, 1700, 2600, 250, 0.0f, 0}},
                        53),
                  0.85f);
}

// The dips of F3 to 1600 Hz colour the "r" sounds. The last "v" mixes voice and hiss in one key.
std::vector<int16_t> GreatDrive() {
    return Finish(Speak({{0.00f, 400, 1000, 2300, 200, 0.0f, 0},
                         {0.03f, 400, 1000, 2300, 210, 0.5f, 0.1f},
                         {0.07f, 420, 1300, 1600, 225, 0.8f, 0},
                         {0.15f, 520, 1850, 2500, 265, 1.0f, 0},
                         {0.30f, 300, 2200, 2900, 250, 0.9f, 0},
                         {0.34f, 300, 2200, 2900, 245, 0.0f, 0},
                         {0.38f, 500, 1700, 2600, 245, 0.0f, 0.5f},
                         {0.42f, 300, 1500, 2500, 230, 0.4f, 0},
                         {0.47f, 420, 1300, 1600, 245, 0.8f, 0},
                         {0.56f, 750, 1150, 2450, 295, 1.0f, 0},
                         {0.76f, 320, 2150, 2850, 245, 0.9f, 0},
                         {0.86f, 300, 1500, 2400, 205, 0.4f, 0.25f},
                         {0.97f, 300, 1500, 2400, 180, 0.0f, 0}},
                        61),
                  0.85f);
}

std::vector<int16_t> TryAgain() {
    return Finish(Speak({{0.00f, 500, 1700, 2600, 210, 0.0f, 0},
                         {0.03f, 500, 1700, 2600, 210, 0.0f, 0.6f},
                         {0.07f, 420, 1300, 1600, 215, 0.7f, 0.1f},
                         {0.13f, 750, 1150, 2450, 240, 1.0f, 0},
                         {0.32f, 300, 2150, 2850, 220, 0.9f, 0},
                         {0.37f, 600, 1200, 2450, 215, 0.8f, 0},
                         {0.46f, 400, 1000, 2300, 205, 0.3f, 0},
                         {0.51f, 520, 1850, 2500, 230, 1.0f, 0},
                         {0.66f, 400, 2100, 2700, 215, 1.0f, 0},
                         {0.73f, 260, 1700, 2600, 195, 0.45f, 0},
                         {0.86f, 250, 1700, 2600, 165, 0.0f, 0}},
                        67),
                  0.85f);
}

// Rain: a wash of soft noise, many small drops and the odd heavy one, seamless at the seam.
std::vector<int16_t> Rain() {
    // Renders 6.5 s and keeps 6; the spare half second is blended into the start below.
    const float seconds = 6.0f, seam = 0.5f;
    std::vector<float> b(static_cast<size_t>((seconds + seam) * kRate), 0.0f);
    Rng rng{4711};
    float lp1 = 0, lp2 = 0, low = 0;
    for (size_t i = 0; i < b.size(); ++i) {
        float n = rng.Next();
        lp1 += (n - lp1) * 0.35f;
        lp2 += (lp1 - lp2) * 0.35f;
        low += (n - low) * 0.02f;
        float swell = 0.85f + 0.15f * std::sin(2 * kPi * 0.2f * static_cast<float>(i) / kRate);
        b[i] = (lp1 - lp2 * 0.6f) * 0.5f * swell + low * 0.6f;
    }
    // Drops: short resonant ticks at random pitches.
    const int drops = static_cast<int>((seconds + seam) * 140);
    // 910 drops fall anywhere in the buffer, the spare part included, so the seam has drops too.
    // Every 37th is 2.5 times louder, 25 in all.
    for (int d = 0; d < drops; ++d) {
        size_t at = static_cast<size_t>((rng.Next() * 0.5f + 0.5f) * static_cast<float>(b.size() - 1));
        float freq = 1800.0f + (rng.Next() * 0.5f + 0.5f) * 3200.0f;
        float amp = 0.05f + (rng.Next() * 0.5f + 0.5f) * 0.12f;
        if (d % 37 == 0) amp *= 2.5f;
        // A fresh filter for each drop starts from rest. Eight noise samples strike it, and by
        // sample 300 the ringing has died away, so the cut makes no click.
        Resonator r;
        for (size_t i = 0; i < 300 && at + i < b.size(); ++i) {
            float x = i < 8 ? rng.Next() : 0.0f;
            b[at + i] += r.Run(x, freq, 400) * amp * 12.0f;
        }
    }
    // Loop: the extra half second fades over the start.
    const size_t n = static_cast<size_t>(seconds * kRate), m = b.size() - n;
    // At i = 0 the weight is wholly on b[n], the sample that follows the loop's last one, b[n -
    // 1], so playback runs on without a jump. By the end of the blend the start's own sound has
    // taken over.
    for (size_t i = 0; i < m; ++i) {
        float u = static_cast<float>(i) / static_cast<float>(m);
        b[i] = b[i] * u + b[n + i] * (1 - u);
    }
    b.resize(n);
    float mean = 0;
    // Measured after the blend and the cut, so only samples that are kept count. Taking off one
    // constant leaves the seam intact.
    for (float v : b) mean += v;
    mean /= static_cast<float>(n);
    float peak = 1e-6f;
    for (float& v : b) {
        v -= mean;
        peak = std::max(peak, std::fabs(v));
    }
    std::vector<int16_t> out(n);
    for (size_t i = 0; i < n; ++i) out[i] = static_cast<int16_t>(std::lround(b[i] / peak * 0.6f * 32767.0f));
    return out;
}

}  // namespace

// Compares text, not pointers, and renders afresh on every call. Positions in the name arrays
// choose the recipe, so reordering an array changes which shout a name gives.
std::vector<int16_t> RenderStuntVoice(const std::string& name) {
    if (name == kSlowMotionVoices[0]) return Wow();
    if (name == kSlowMotionVoices[1]) return Yeah();
    if (name == kSlowMotionVoices[2]) return Awesome();
    if (name == kRainLoop) return Rain();
    if (name == kLevelVoiceLines[0]) return LetsGo();
    if (name == kLevelVoiceLines[1]) return ReadySet();
    if (name == kLevelVoiceLines[2]) return Awesome(1.12f, 71);
    if (name == kLevelVoiceLines[3]) return GreatDrive();
    if (name == kLevelVoiceLines[4]) return TryAgain();
    return {};
}

void RegisterStuntVoices() {
    // Keep this list in step with RenderStuntVoice: a name known only here would yield an empty
    // clip. Each maker holds its own copy of the name and renders only when it is called.
    for (const char* name : {kSlowMotionVoices[0], kSlowMotionVoices[1], kSlowMotionVoices[2], kRainLoop,
                             kLevelVoiceLines[0], kLevelVoiceLines[1], kLevelVoiceLines[2], kLevelVoiceLines[3],
                             kLevelVoiceLines[4]})
        AudioClip::RegisterMaker(name, [n = std::string(name)] { return AudioClip::Create(n, RenderStuntVoice(n), 1, kRate); });
}

}  // namespace orin::content
