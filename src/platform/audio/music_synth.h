#pragma once
// A small music synthesiser: instruments (oscillators, filter, envelopes, FM), a drum kit, echo
// and reverb buses, and a score of timed notes written as text. A score renders to mono 16-bit
// samples with no clipping and no DC; the game's tracks are scores made by code.
//
// Melody text: tokens separated by blanks, each one step long unless it ends in "*N" (N steps,
// N may be a fraction such as 1.5). A token is a note ("c4", "f#5", "bb3"), a chord of notes
// joined by "+" ("c4+e4+g4"), "r" (a rest) or "-" (holds the previous notes one step longer).
// A note may end in "!" (accent) or "?" (soft). "|" is ignored (bar lines for the reader).
//
// Drum text: one character per step: '.' nothing, 'x' a hit, 'X' an accent, 'o' a ghost note.
#include <cstdint>
#include <string>
#include <vector>

namespace orin::music {

// White noise, -1..1, from a 32-bit xorshift: the same samples for the same seed on every
// platform, so synthesised sounds never change between builds. The seed must not be 0.
struct Noise {
    uint32_t s;
    float Next() {
        s ^= s << 13;
        s ^= s >> 17;
        s ^= s << 5;
        return static_cast<float>(s & 0xFFFFFF) / 8388608.0f - 1.0f;
    }
};

enum class Wave { Sine, Triangle, Saw, Square, Pulse, Noise };

struct Instrument {
    Wave wave = Wave::Saw;
    Wave wave2 = Wave::Saw;   // second oscillator (mix2 > 0), detuned by detuneCents
    float mix2 = 0;
    float detuneCents = 0;
    int octave2 = 0;          // second oscillator's octave offset
    float sub = 0;            // sine one octave below
    float attack = 0.005f, decay = 0.2f, sustain = 0.7f, release = 0.08f;  // seconds, level
    float cutoff = 4000;      // low-pass, Hz
    float cutoffEnv = 0;      // Hz added at the start, falling over envDecay
    float envDecay = 0.2f;
    float resonance = 0.2f;   // 0..0.95
    float fmRatio = 0, fmIndex = 0, fmDecay = 0.5f;  // sine FM (wave Sine): modulator ratio, depth
    float vibrato = 0, vibratoRate = 5.5f, vibratoDelay = 0.25f;  // semitones
    float glide = 0;          // seconds of slide from the previous note's pitch (monophonic lines)
    float gain = 0.2f;
    float echoSend = 0, reverbSend = 0;
    float pump = 0;           // 0..1: ducks under the kick drum
};

enum class Drum { Kick, Snare, Clap, HatClosed, HatOpen, Tom, TomLow, Crash, Shaker, Rim };

class Score {
public:
    Score(float bpm, int rate = 22050);

    // An instrument; returns its index for Notes/Line.
    int AddInstrument(const Instrument& i);
    void Note(int instrument, float beat, float beats, int midi, float velocity = 1);
    // Writes melody text from `beat`, each step `step` beats long; returns the beat after it.
    float Line(int instrument, float beat, float step, const std::string& text, int transpose = 0, float velocity = 1);
    void Hit(Drum d, float beat, float velocity = 1);
    // Writes drum text from `beat`, each character `step` beats long; returns the beat after it.
    float Drums(Drum d, float beat, float step, const std::string& pattern, float velocity = 1);

    float swing = 0;          // 0..0.5: off-beat eighths delayed by this share of an eighth
    float humanize = 0.004f;  // seconds of random timing for pitched notes
    float echoBeats = 0.75f, echoFeedback = 0.35f;
    float reverbSize = 0.6f;
    float drumGain = 0.5f;
    float fadeOutBeats = 0;   // fade at the end
    float lengthBeats = 0;    // 0: until the last note ends
    float loudness = 0.2f;    // target RMS before the limiter

    float bpm() const { return bpm_; }
    int rate() const { return rate_; }
    float BeatSeconds() const { return 60.0f / bpm_; }
    size_t noteCount() const { return notes_.size(); }

    // The mix: mono, peak below full scale, no DC.
    std::vector<int16_t> Render() const;
    // How many samples Render makes (cheap: nothing is rendered).
    size_t LengthSamples() const;

    // "c4" -> 60, "a4" -> 69, "f#5", "bb3"; -1 for anything else.
    static int ParseNote(const std::string& token);

private:
    struct Ev {
        int instrument;
        float beat, beats;
        int midi;
        float velocity;
    };
    struct DrumEv {
        Drum drum;
        float beat, velocity;
    };
    float Time(float beat) const;
    float bpm_;
    int rate_;
    std::vector<Instrument> instruments_;
    std::vector<Ev> notes_;
    std::vector<DrumEv> drums_;
};

}  // namespace orin::music
