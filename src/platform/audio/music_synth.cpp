/*
 * Scores are turned into mono 16-bit sound in two stages. First, notes and drum hits are collected
 * as events timed in beats, either one by one or from text that Line and Drums read through
 * ParseNote, Note and Hit. Render then maps beats to seconds with Time, mixes each event into dry,
 * echo and room buffers, runs the echo and then the room over the whole length, and finishes with
 * loudness, limiting and fades. Instruments must be added before the notes that use them. The
 * random generators start from fixed seeds, so the same score gives the same samples on each run.
 */
#include "platform/audio/music_synth.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <sstream>

namespace orin::music {

namespace {

constexpr float kPi = 3.14159265358979f;
constexpr float kTau = 2 * kPi;

// Equal temperament around note 69 at 440 Hz: 12 semitones double the pitch, so 81 gives 880 and
// 57 gives 220.
float Hz(float midi) { return 440.0f * std::pow(2.0f, (midi - 69.0f) / 12.0f); }

using Rng = Noise;

// Band-limited steps for the saw and square (fewer harsh aliases at 22 kHz).
float PolyBlep(float t, float dt) {
    // Here t is the phase in 0..1 and dt its step per sample, so only the sample just after a jump
    // and the one just before it are changed. At t = 0 the result is -1, which moves a saw from -1
    // to 0, halfway up its jump.
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1.0f;
    }
    if (t > 1.0f - dt) {
        t = (t - 1.0f) / dt;
        return t * t + t + t + 1.0f;
    }
    return 0.0f;
}

// Expects p already wrapped into 0..1. The sine and triangle have no jumps and need no correction;
// the noise ignores p and draws from rng, so its samples depend on the order of calls.
float Osc(Wave w, float p, float dt, Rng& rng) {
    switch (w) {
        case Wave::Sine: return std::sin(kTau * p);
        case Wave::Triangle: return 4.0f * std::fabs(p - 0.5f) - 1.0f;
        case Wave::Saw: return 2.0f * p - 1.0f - PolyBlep(p, dt);
        // The rise at p = 0 is corrected with p itself. The fall at p = 0.5 uses q, the phase
        // shifted so that this edge lands on 0, and the opposite sign.
        case Wave::Square: {
            float q = p + 0.5f;
            q -= std::floor(q);
            return (p < 0.5f ? 1.0f : -1.0f) + PolyBlep(p, dt) - PolyBlep(q, dt);
        }
        // High for a quarter of the cycle and low for the rest, which averages -0.5; the added 0.5
        // cancels that offset. The shift of 0.75 puts the falling edge at q = 0.
        case Wave::Pulse: {
            float q = p + 0.75f;
            q -= std::floor(q);
            return (p < 0.25f ? 1.0f : -1.0f) + PolyBlep(p, dt) - PolyBlep(q, dt) + 0.5f;
        }
        case Wave::Noise: return rng.Next();
    }
    return 0.0f;
}

// A state-variable low-pass that stays stable at every cutoff.
struct LowPass {
    // ic1 and ic2 are the filter's memory and the rest are coefficients. Set leaves the memory
    // alone, so the cutoff can move in the middle of a note without a click from a reset.
    float ic1 = 0, ic2 = 0, g = 0, k = 1, a1 = 0, a2 = 0, a3 = 0;
    void Set(float cutoff, float resonance, float rate) {
        // The tangent below grows without limit as the cutoff nears half the sample rate, so it
        // stops at 0.45 of the rate.
        float fc = std::clamp(cutoff, 20.0f, rate * 0.45f);
        g = std::tan(kPi * fc / rate);
        // k is the damping: resonance 0.2 gives 1.6, and the cap at 0.95 leaves 0.1, so the filter
        // never rings forever.
        k = 2.0f - 2.0f * std::clamp(resonance, 0.0f, 0.95f);
        a1 = 1.0f / (1.0f + g * (g + k));
        a2 = g * a1;
        a3 = g * a2;
    }
    float Run(float v0) {
        float v3 = v0 - ic2;
        float v1 = a1 * ic1 + a2 * v3;
        float v2 = ic2 + a2 * ic1 + a3 * v3;
        ic1 = 2 * v1 - ic1;
        ic2 = 2 * v2 - ic2;
        return v2;
    }
};

// Makes one hit at full velocity; Render scales it and places it in time. The seed must not be 0,
// or the xorshift noise would stay stuck on one value.
std::vector<float> RenderDrum(Drum d, int rate, uint32_t seed) {
    auto secs = [&](float s) { return static_cast<size_t>(s * static_cast<float>(rate)); };
    Rng rng{seed};
    std::vector<float> b;
    const float fr = static_cast<float>(rate);
    float phase = 0, hp1 = 0, lpState = 0;
    LowPass bp;
    switch (d) {
        case Drum::Kick:
            b.resize(secs(0.45f));
            for (size_t i = 0; i < b.size(); ++i) {
                float t = static_cast<float>(i) / fr;
                // The pitch drops from 160 Hz towards 45 Hz and is near 52 Hz after 0.1 s. Because
                // it changes, the phase is summed sample by sample; multiplying the current pitch
                // by t would bend it wrongly.
                float f = 45.0f + 115.0f * std::exp(-t * 28.0f);
                phase += f / fr;
                float click = i < secs(0.004f) ? rng.Next() * 0.4f * (1.0f - t / 0.004f) : 0.0f;
                b[i] = std::sin(kTau * phase) * std::exp(-t * 7.5f) * 0.9f + click;
            }
            break;
        case Drum::Snare:
            b.resize(secs(0.3f));
            for (size_t i = 0; i < b.size(); ++i) {
                float t = static_cast<float>(i) / fr;
                phase += (185.0f - 30.0f * std::min(1.0f, t * 20.0f)) / fr;
                float n = rng.Next();
                // The difference of neighbouring noise samples keeps mostly the highs. It is mixed
                // with the plain noise, and both outlast the tone, whose decay rate is 22 against
                // 16.
                float h = n - hp1;
                hp1 = n;
                b[i] = std::sin(kTau * phase) * std::exp(-t * 22.0f) * 0.6f + (h * 0.45f + n * 0.35f) * std::exp(-t * 16.0f);
            }
            break;
        case Drum::Clap: {
            b.resize(secs(0.35f));
            bp.Set(1400.0f, 0.5f, fr);
            for (size_t i = 0; i < b.size(); ++i) {
                float t = static_cast<float>(i) / fr;
                float env = 0;
                // Three short bursts 11 ms apart sound like several hands, then a slower tail
                // takes over from 30 ms. Taking the largest envelope instead of the sum keeps the
                // level at or below 1.
                for (float s : {0.0f, 0.011f, 0.022f})
                    if (t >= s) env = std::max(env, std::exp(-(t - s) * 140.0f));
                if (t >= 0.03f) env = std::max(env, 0.6f * std::exp(-(t - 0.03f) * 13.0f));
                float n = rng.Next();
                float lp = bp.Run(n);
                // Subtracting the low-passed noise leaves what lies above roughly 1400 Hz.
                b[i] = (n - lp) * env * 0.9f;
            }
            break;
        }
        case Drum::HatClosed:
        case Drum::HatOpen:
        case Drum::Shaker: {
            // The three sounds share one recipe and differ in length and decay; the shaker also
            // swells in over 12 ms instead of striking at once.
            float len = d == Drum::HatOpen ? 0.32f : d == Drum::Shaker ? 0.1f : 0.06f;
            float dec = d == Drum::HatOpen ? 11.0f : d == Drum::Shaker ? 35.0f : 70.0f;
            b.resize(secs(len));
            float hp2 = 0;
            for (size_t i = 0; i < b.size(); ++i) {
                float t = static_cast<float>(i) / fr;
                float n = rng.Next();
                float h1 = n - hp1;
                hp1 = n;
                float h2 = h1 - hp2;  // second difference: only the top of the spectrum
                hp2 = h1;
                float att = d == Drum::Shaker ? std::min(1.0f, t / 0.012f) : 1.0f;
                b[i] = h2 * 0.35f * std::exp(-t * dec) * att;
            }
            break;
        }
        case Drum::Tom:
        case Drum::TomLow: {
            float base = d == Drum::Tom ? 150.0f : 95.0f;
            b.resize(secs(0.45f));
            for (size_t i = 0; i < b.size(); ++i) {
                float t = static_cast<float>(i) / fr;
                // The pitch starts at 1.6 times the base and settles onto it: 240 Hz down to 150
                // for the higher tom, 152 down to 95 for the lower.
                phase += (base * (1.0f + 0.6f * std::exp(-t * 18.0f))) / fr;
                lpState += (rng.Next() - lpState) * 0.2f;
                b[i] = std::sin(kTau * phase) * std::exp(-t * 8.0f) * 0.9f + lpState * std::exp(-t * 40.0f) * 0.3f;
            }
            break;
        }
        case Drum::Crash: {
            b.resize(secs(1.8f));
            float hp2 = 0;
            for (size_t i = 0; i < b.size(); ++i) {
                float t = static_cast<float>(i) / fr;
                float n = rng.Next();
                float h1 = n - hp1;
                hp1 = n;
                float h2 = h1 - hp2;
                hp2 = h1;
                // Mixing the first and second differences gives more body than the hats have, and
                // the 3 ms rise softens the start.
                b[i] = (h2 * 0.2f + h1 * 0.15f) * std::exp(-t * 2.2f) * std::min(1.0f, t / 0.003f);
            }
            break;
        }
        case Drum::Rim:
            b.resize(secs(0.08f));
            for (size_t i = 0; i < b.size(); ++i) {
                float t = static_cast<float>(i) / fr;
                // Both pitches are fixed, so the phase can come straight from t. No noise is used,
                // so every take of this drum is identical.
                b[i] = (std::sin(kTau * 1700.0f * t) * 0.5f + std::sin(kTau * 820.0f * t) * 0.5f) * std::exp(-t * 90.0f);
            }
            break;
    }
    return b;
}

}  // namespace

// The clamps keep BeatSeconds finite, between 0.15 and 3 seconds, and keep the rate usable as a
// divisor.
Score::Score(float bpm, int rate) : bpm_(std::clamp(bpm, 20.0f, 400.0f)), rate_(std::clamp(rate, 8000, 96000)) {}

int Score::AddInstrument(const Instrument& i) {
    instruments_.push_back(i);
    return static_cast<int>(instruments_.size()) - 1;
}

// Silently drops a note with an unknown instrument, no length or a pitch outside 0..127. Line
// compares noteCount before and after to learn whether the note was kept, and Render indexes
// instruments_ relying on this check.
void Score::Note(int instrument, float beat, float beats, int midi, float velocity) {
    if (instrument < 0 || instrument >= static_cast<int>(instruments_.size()) || beats <= 0 || midi < 0 || midi > 127) return;
    notes_.push_back({instrument, beat, beats, midi, velocity});
}

void Score::Hit(Drum d, float beat, float velocity) { drums_.push_back({d, beat, velocity}); }

// Reads a letter in either case, an optional # or b, then an octave of one digit with an optional
// minus. "bb3" is 11 - 1 + (3 + 1) * 12 = 58. Results outside 0..127 give -1, so "g9" (127) passes
// and "g#9" does not.
int Score::ParseNote(const std::string& tok) {
    if (tok.size() < 2) return -1;
    static const int base[7] = {9, 11, 0, 2, 4, 5, 7};  // a b c d e f g
    char c = static_cast<char>(std::tolower(static_cast<unsigned char>(tok[0])));
    if (c < 'a' || c > 'g') return -1;
    int n = base[c - 'a'];
    size_t i = 1;
    if (i < tok.size() && tok[i] == '#') { ++n; ++i; }
    else if (i < tok.size() && tok[i] == 'b' && i + 1 < tok.size()) { --n; ++i; }
    if (i >= tok.size()) return -1;
    bool neg = tok[i] == '-';
    if (neg) ++i;
    if (i + 1 != tok.size() || !std::isdigit(static_cast<unsigned char>(tok[i]))) return -1;
    int octave = (tok[i] - '0') * (neg ? -1 : 1);
    int midi = (octave + 1) * 12 + n;
    return midi >= 0 && midi <= 127 ? midi : -1;
}

// Each token is split in a fixed order: first the length after "*", then the notes at "+", then
// the accent mark at the end of each note. So "c4+e4!*2" is a two-step chord with only the e
// accented.
float Score::Line(int instrument, float beat, float step, const std::string& text, int transpose, float velocity) {
    std::istringstream in(text);
    std::string tok;
    std::vector<size_t> last;  // notes that a "-" extends
    while (in >> tok) {
        if (tok == "|") continue;
        float steps = 1;
        if (size_t star = tok.find('*'); star != std::string::npos) {
            steps = std::strtof(tok.c_str() + star + 1, nullptr);
            // Written as a negation so that NaN is caught too; missing, zero or negative counts
            // become one step.
            if (!(steps > 0)) steps = 1;
            tok = tok.substr(0, star);
        }
        float len = steps * step;
        if (tok == "-") {
            // Holds lengthen the stored notes, so several in a row add up. After a rest the list
            // is empty and a hold only passes time. The list is local, so a hold cannot reach back
            // into an earlier call.
            for (size_t k : last) notes_[k].beats += len;
        } else if (tok == "r") {
            last.clear();
        } else {
            last.clear();
            float vel = velocity;
            size_t from = 0;
            while (from <= tok.size()) {
                size_t plus = tok.find('+', from);
                std::string part = tok.substr(from, plus == std::string::npos ? std::string::npos : plus - from);
                float v = vel;
                // The accent is capped at 1: a line at velocity 0.7 gives 0.875 for an accent and
                // 0.42 for a soft note, while a line at velocity 1 has no room for a louder
                // accent.
                if (!part.empty() && part.back() == '!') { v = std::min(1.0f, vel * 1.25f); part.pop_back(); }
                else if (!part.empty() && part.back() == '?') { v = vel * 0.6f; part.pop_back(); }
                int midi = ParseNote(part);
                if (midi >= 0) {
                    size_t before = notes_.size();
                    Note(instrument, beat, len, midi + transpose, v);
                    // The index is kept rather than a pointer because notes_ may move as it grows.
                    // Notes refused after transposing are left out, so a later hold does not touch
                    // them.
                    if (notes_.size() > before) last.push_back(before);
                }
                if (plus == std::string::npos) break;
                from = plus + 1;
            }
        }
        // Time moves on even when a token could not be read, so a typing mistake leaves a gap but
        // does not shift the rest of the line.
        beat += len;
    }
    return beat;
}

float Score::Drums(Drum d, float beat, float step, const std::string& pattern, float velocity) {
    for (char c : pattern) {
        // Blanks and bar lines take no time, while any other character, known or not, takes one
        // step.
        if (c == ' ' || c == '|') continue;
        if (c == 'x') Hit(d, beat, velocity * 0.8f);
        else if (c == 'X') Hit(d, beat, velocity);
        else if (c == 'o') Hit(d, beat, velocity * 0.4f);
        beat += step;
    }
    return beat;
}

// Bends time within each beat so its midpoint comes late, while whole beats stay put. With swing
// 0.2, s is 0.1: beat 3.5 plays at 3.6 and 3.25 at 3.3, or 1.8 s and 1.65 s at 120 BPM.
float Score::Time(float beat) const {
    float whole = std::floor(beat), f = beat - whole;
    float s = std::clamp(swing, 0.0f, 0.5f) * 0.5f;
    float g = f < 0.5f ? f / 0.5f * (0.5f + s) : 0.5f + s + (f - 0.5f) / 0.5f * (0.5f - s);
    return (whole + g) * BeatSeconds();
}

// A set lengthBeats is exact, and whatever rings past it is cut, which suits loops. Otherwise the
// latest note end with its release, or drum start plus 0.5 s, decides. An empty score still gives
// 1.5 s.
size_t Score::LengthSamples() const {
    float end = lengthBeats > 0 ? Time(lengthBeats) : 0.0f;
    if (lengthBeats <= 0) {
        for (const Ev& e : notes_) end = std::max(end, Time(e.beat + e.beats) + instruments_[static_cast<size_t>(e.instrument)].release);
        for (const DrumEv& d : drums_) end = std::max(end, Time(d.beat) + 0.5f);
        end += 1.5f;  // the echo and the room ring out
    }
    return static_cast<size_t>(std::max(0.0f, end) * static_cast<float>(rate_));
}

std::vector<int16_t> Score::Render() const {
    const float fr = static_cast<float>(rate_);
    const size_t n = LengthSamples();
    if (n == 0) return {};
    std::vector<float> dry(n, 0.0f), echo(n, 0.0f), room(n, 0.0f);
    Rng jitter{0x5EED1234u};

    // Kick times, for instruments that pump under it.
    std::vector<float> kicks;
    for (const DrumEv& d : drums_)
        if (d.drum == Drum::Kick) kicks.push_back(Time(d.beat));
    std::sort(kicks.begin(), kicks.end());

    std::vector<float> lastFreq(instruments_.size(), 0.0f);
    std::vector<Ev> sorted = notes_;
    // Time order matters because a glide starts from the instrument's previous note. The stable
    // sort keeps notes on the same beat in the order written, which also fixes which random offset
    // each one gets.
    std::stable_sort(sorted.begin(), sorted.end(), [](const Ev& a, const Ev& b) { return a.beat < b.beat; });
    Rng noise{777};
    for (const Ev& e : sorted) {
        const Instrument& in = instruments_[static_cast<size_t>(e.instrument)];
        const float t0 = Time(e.beat) + humanize * jitter.Next();
        // Measured without the random offset, so that offset moves a note but does not stretch it.
        const float dur = std::max(0.01f, Time(e.beat + e.beats) - Time(e.beat));
        const float rel = std::max(0.005f, in.release);
        const long start = std::lround(std::max(0.0f, t0) * fr);
        const size_t count = static_cast<size_t>((dur + rel) * fr);
        const float freq = Hz(static_cast<float>(e.midi));
        float& prev = lastFreq[static_cast<size_t>(e.instrument)];
        // An instrument's first note has no earlier pitch and starts on its own.
        const float from = in.glide > 0 && prev > 0 ? prev : freq;
        prev = freq;
        // Pitch ratio of the second oscillator: 1200 cents or one octave up doubles it.
        const float det = std::pow(2.0f, in.detuneCents / 1200.0f) * std::pow(2.0f, static_cast<float>(in.octave2));
        float p1 = 0, p2 = 0.37f, ps = 0, pm = 0;
        LowPass lp;
        float level = 0;  // envelope level when the release starts
        // Finds the first kick after the note starts, so the one before it is the latest already
        // heard. The pointer only moves forward as the note plays.
        auto kick = std::upper_bound(kicks.begin(), kicks.end(), t0);
        const float vel = std::clamp(e.velocity, 0.0f, 1.5f);
        // Exponential decays kept as running products (one multiply a sample).
        const float decayStep = std::exp(-1.0f / (fr * std::max(1e-3f, in.decay)));
        const float fmStep = std::exp(-1.0f / (fr * std::max(1e-3f, in.fmDecay)));
        float decayNow = 1.0f, fmNow = 1.0f;
        for (size_t i = 0; i < count; ++i) {
            const size_t at = static_cast<size_t>(start) + i;
            if (at >= n) break;
            const float t = static_cast<float>(i) / fr;
            float env;
            if (t < dur) {
                if (t < in.attack) {
                    env = t / std::max(1e-4f, in.attack);
                } else {
                    // Falls from 1 towards the sustain level: with sustain 0.7 it is about 0.81
                    // after one decay time.
                    env = in.sustain + (1.0f - in.sustain) * decayNow;
                    decayNow *= decayStep;
                }
                level = env;
            } else {
                // Fades in a straight line from the level last reached, so a note released during
                // its attack does not jump.
                env = level * (1.0f - (t - dur) / rel);
            }
            if (env <= 0) continue;
            // The filter's tangent is costly, so the cutoff is refreshed once per 16 samples.
            // Louder notes open the filter further.
            if ((i & 15) == 0) lp.Set(in.cutoff + in.cutoffEnv * vel * std::exp(-t / std::max(1e-3f, in.envDecay)), in.resonance, fr);
            float f = freq;
            if (in.glide > 0 && t < in.glide) f = from + (freq - from) * (t / in.glide);
            // Vibrato grows to its full depth over the half second after its delay.
            if (in.vibrato > 0 && t > in.vibratoDelay)
                f *= std::pow(2.0f, in.vibrato / 12.0f * std::min(1.0f, (t - in.vibratoDelay) * 2.0f) *
                                        std::sin(kTau * in.vibratoRate * t));
            const float dt = f / fr;
            float v;
            if (in.wave == Wave::Sine && in.fmIndex > 0) {
                pm += f * in.fmRatio / fr;
                pm -= std::floor(pm);
                float idx = in.fmIndex * fmNow;
                fmNow *= fmStep;
                v = std::sin(kTau * p1 + idx * std::sin(kTau * pm));
            } else {
                v = Osc(in.wave, p1, dt, noise);
            }
            // The first oscillator gives way as the second comes in: at mix2 = 1 they have weights
            // 0.5 and 1.
            if (in.mix2 > 0) v = v * (1.0f - in.mix2 * 0.5f) + Osc(in.wave2, p2, dt * det, noise) * in.mix2;
            if (in.sub > 0) v += std::sin(kTau * ps) * in.sub;
            p1 += dt;
            p1 -= std::floor(p1);
            p2 += dt * det;
            p2 -= std::floor(p2);
            ps += dt * 0.5f;
            ps -= std::floor(ps);
            float out = lp.Run(v) * env * in.gain * vel;
            if (in.pump > 0) {
                const float now = t0 + t;
                while (kick != kicks.end() && *kick <= now) ++kick;
                if (kick != kicks.begin()) {
                    float since = now - *(kick - 1);
                    // With pump 0.8 the note drops to 0.2 of its level at the kick and is back to
                    // about 0.67 after 0.1 s.
                    out *= 1.0f - in.pump * std::exp(-since * 9.0f);
                }
            }
            dry[at] += out;
            echo[at] += out * in.echoSend;
            room[at] += out * in.reverbSend;
        }
    }

    // Drums from one rendered hit per kind (the noisy ones in a few takes).
    std::array<std::array<std::vector<float>, 3>, 10> kit;
    uint32_t take = 0;
    for (const DrumEv& d : drums_) {
        auto& takes = kit[static_cast<size_t>(d.drum)];
        // The take counter is shared by all kinds, and a take is rendered the first time it is
        // needed, then reused.
        auto& hit = takes[take++ % 3];
        if (hit.empty()) hit = RenderDrum(d.drum, rate_, 1000u + static_cast<uint32_t>(d.drum) * 7u + take);
        const long start = std::lround(Time(d.beat) * fr);
        if (start < 0) continue;
        float send = d.drum == Drum::Snare || d.drum == Drum::Clap || d.drum == Drum::Tom || d.drum == Drum::TomLow ? 0.25f : 0.05f;
        float g = drumGain * std::clamp(d.velocity, 0.0f, 1.5f);
        for (size_t i = 0; i < hit.size() && static_cast<size_t>(start) + i < n; ++i) {
            dry[static_cast<size_t>(start) + i] += hit[i] * g;
            room[static_cast<size_t>(start) + i] += hit[i] * g * send;
        }
    }

    // Echo: a delay fed back through a gentle low-pass, half of it also into the room.
    const size_t D = std::max<size_t>(1, static_cast<size_t>(echoBeats * BeatSeconds() * fr));
    float damp = 0;
    // Runs forwards in place, so echo[i - D] already holds earlier repeats and each one feeds the
    // next. The feedback cap of 0.9 makes them die away. At 120 BPM and 22050 Hz, 0.75 beats is
    // 8268 samples.
    for (size_t i = D; i < n; ++i) {
        damp += (echo[i - D] - damp) * 0.45f;
        echo[i] += damp * std::clamp(echoFeedback, 0.0f, 0.9f);
    }
    for (size_t i = D; i < n; ++i) {
        dry[i] += echo[i - D] * 0.6f;
        room[i] += echo[i - D] * 0.2f;
    }
    echo.clear();
    echo.shrink_to_fit();

    // Room: four damped combs and two all-passes.
    {
        const float scale = fr / 44100.0f;
        const int combLen[4] = {1116, 1188, 1277, 1356};
        const int apLen[2] = {556, 441};
        // Stays at or below 0.96, since a comb at 1 would never fade. The default size 0.6 gives
        // about 0.86.
        const float fb = 0.7f + 0.26f * std::clamp(reverbSize, 0.0f, 1.0f);
        std::array<std::vector<float>, 4> comb;
        std::array<size_t, 4> ci{};
        std::array<float, 4> cd{};
        // The lengths are for 44100 Hz and scale with the rate, so the room sounds alike at each:
        // 1116 becomes 558 at 22050. The minimum of 1 keeps the indexes valid.
        for (int k = 0; k < 4; ++k) comb[k].assign(std::max<size_t>(1, static_cast<size_t>(combLen[k] * scale)), 0.0f);
        std::array<std::vector<float>, 2> ap;
        std::array<size_t, 2> ai{};
        for (int k = 0; k < 2; ++k) ap[k].assign(std::max<size_t>(1, static_cast<size_t>(apLen[k] * scale)), 0.0f);
        for (size_t i = 0; i < n; ++i) {
            float x = room[i];
            float y = 0;
            for (int k = 0; k < 4; ++k) {
                float o = comb[k][ci[k]];
                cd[k] = o * 0.6f + cd[k] * 0.4f;
                comb[k][ci[k]] = x + cd[k] * fb;
                if (++ci[k] == comb[k].size()) ci[k] = 0;
                y += o;
            }
            y *= 0.25f;
            for (int k = 0; k < 2; ++k) {
                float b = ap[k][ai[k]];
                ap[k][ai[k]] = y + b * 0.5f;
                if (++ai[k] == ap[k].size()) ai[k] = 0;
                y = b - y * 0.5f;
            }
            dry[i] += y * 0.8f;
        }
    }
    room.clear();
    room.shrink_to_fit();

    // Master: no DC, a set loudness, a soft limiter under full scale, fades at both ends.
    float x1 = 0, y1 = 0;
    double sum = 0;
    for (size_t i = 0; i < n; ++i) {
        // One NaN or infinity would stay in y1 and spoil every later sample, so it becomes silence
        // here.
        float x = std::isfinite(dry[i]) ? dry[i] : 0.0f;
        float y = x - x1 + 0.997f * y1;
        x1 = x;
        y1 = y;
        dry[i] = y;
        sum += static_cast<double>(y) * y;
    }
    const float rms = static_cast<float>(std::sqrt(sum / static_cast<double>(n)));
    // A nearly silent mix keeps a gain of 1, which avoids dividing by almost zero.
    const float gain = rms > 1e-6f ? loudness / rms : 1.0f;
    const float knee = 0.55f, ceiling = 0.93f;
    const size_t fadeIn = std::min(n, static_cast<size_t>(0.005f * fr));
    const size_t fadeOut = std::min(n, static_cast<size_t>(std::max(0.02f, fadeOutBeats * BeatSeconds()) * fr));
    std::vector<int16_t> out(n);
    for (size_t i = 0; i < n; ++i) {
        float v = dry[i] * gain;
        float a = std::fabs(v);
        // Below the knee nothing changes; above it the curve bends towards 0.93 without reaching
        // past it. An input of 0.93 comes out near 0.84.
        if (a > knee) a = knee + (ceiling - knee) * std::tanh((a - knee) / (ceiling - knee));
        v = std::copysign(a, v);
        if (i < fadeIn) v *= static_cast<float>(i) / static_cast<float>(fadeIn);
        // The last sample is multiplied by exactly 0, so playback ends without a click.
        if (i + fadeOut >= n) v *= static_cast<float>(n - 1 - i) / static_cast<float>(fadeOut);
        out[i] = static_cast<int16_t>(std::lround(std::clamp(v, -1.0f, 1.0f) * 32767.0f));
    }
    return out;
}

}  // namespace orin::music
