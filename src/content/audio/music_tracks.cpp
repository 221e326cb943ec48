/*
 * Composes the game's music in code and offers it to the audio system by name. A track function
 * builds a score: it adds instruments, writes chords, bass, melody and drums at bar positions, and
 * sets the length at the end. A running bar count carries the position from one section to the
 * next, and small helpers turn chord lists and patterns into notes. One name table feeds both the
 * direct rendering and the registration, which hands over makers, so a track is composed when its
 * maker is called. A static initialiser runs the registration, which also adds the stunt voices.
 */
#include "content/audio/music_tracks.h"

#include <functional>
#include <map>
#include <sstream>

#include "content/audio/stunt_voices.h"
#include "platform/audio/audio_clip.h"
#include "platform/audio/music_synth.h"

namespace orin::content {

namespace {

using music::Drum;
using music::Instrument;
using music::Score;
using music::Wave;
using Chords = std::vector<std::string>;

// Used for the scores and for the clips made from them. If the two differed, the music would play
// at the wrong speed and pitch.
constexpr int kRate = 22050;
// Bar positions are multiplied by this to get beats, so bar 12 starts at beat 48. It is also the
// length of 16 drum steps of 0.25 or 8 melody steps of 0.5.
constexpr float kBar = 4;  // beats

// ---------------------------------------------------------------------------------------------
// Writing helpers: chords as "a3+c4+e4", one per bar unless told otherwise.

std::vector<int> Notes(const std::string& chord) {
    // Keeps the written order, on which Bass relies when it takes the first tone as the root, so
    // chords are spelled from the lowest note up. Parts that ParseNote answers with a negative
    // number are dropped, and an empty chord gives an empty list.
    std::vector<int> out;
    std::stringstream in(chord);
    std::string part;
    while (std::getline(in, part, '+'))
        if (int m = Score::ParseNote(part); m >= 0) out.push_back(m);
    return out;
}

// Tones of a chord start together and last barsEach bars, and the next chord follows directly:
// four chords from bar 8 fill bars 8 to 11. The position is a copy, so callers move their own bar
// count on.
void Pad(Score& s, int inst, float bar, const Chords& chords, float barsEach = 1, float vel = 1) {
    for (const auto& c : chords) {
        for (int m : Notes(c)) s.Note(inst, bar * kBar, barsEach * kBar, m, vel);
        bar += barsEach;
    }
}

// `order`: chord tone indices; past the last tone they climb by octaves ("0 1 2 3 2 1").
void Arp(Score& s, int inst, float bar, const Chords& chords, const std::string& order, float step, float vel = 1,
         int transpose = 12) {
    std::vector<int> idx;
    std::stringstream in(order);
    // Reading stops at the end of the text or at the first thing that is not a number.
    for (int i; in >> i;) idx.push_back(i);
    for (const auto& c : chords) {
        auto notes = Notes(c);
        // Both sizes are divisors in the modulo operations below, so neither list may be empty
        // there.
        if (notes.empty() || idx.empty()) continue;
        float beat = bar * kBar;
        // The small margin stops rounding in the added steps from letting an extra note in at the
        // bar line. With a step of 0.5 a bar gets 8 notes, so the order "0 1 2 1" is played twice,
        // and it starts afresh with the next chord.
        for (int k = 0; beat < (bar + 1) * kBar - 1e-4f; ++k, beat += step) {
            int i = idx[static_cast<size_t>(k) % idx.size()];
            int n = static_cast<int>(notes.size());
            // Index 4 on the three tones c4+e4+g4 gives 4 % 3 = 1 and 4 / 3 = 1: the second tone
            // one octave up, e5, which the default transpose of 12 lifts to e6.
            int m = notes[static_cast<size_t>(i % n)] + 12 * (i / n) + transpose;
            // Notes end a tenth of a step early so that repeated tones stay separate, and the
            // first of every four is louder to mark the pulse.
            s.Note(inst, beat, step * 0.9f, m, vel * (k % 4 == 0 ? 1.0f : 0.8f));
        }
        bar += 1;
    }
}

// `pattern`, one character a step: R root, O octave, 5 fifth, 3 the chord's second tone, 7 the
// flat seventh, '-' holds, '.' rests. The root is the chord's lowest note moved by `transpose`.
void Bass(Score& s, int inst, float bar, const Chords& chords, const std::string& pattern, float step, int transpose = -12,
          float vel = 1) {
    for (const auto& c : chords) {
        auto notes = Notes(c);
        if (notes.empty()) continue;
        int root = notes[0] + transpose;
        // A chord written as a single tone has no second one, so a major third above the root
        // stands in for it.
        int third = notes.size() > 1 ? notes[1] + transpose : root + 4;
        float beat = bar * kBar;
        // The note waiting to be written, or -1 for none. Its length is known only when a new
        // note, a rest or the end of the pattern arrives, so writing is put off until then. For
        // "R---R-5-" at 0.5 the first root collects four steps, 2 beats, and is written 1.84 beats
        // long.
        int held = -1;
        float heldAt = 0, heldLen = 0;
        auto flush = [&] {
            if (held >= 0) s.Note(inst, heldAt, heldLen * 0.92f, held, vel);
            held = -1;
        };
        for (char ch : pattern) {
            // Spaces group a pattern for the eye and take no time.
            if (ch == ' ') continue;
            int m = -1;
            switch (ch) {
                case 'R': m = root; break;
                case 'O': m = root + 12; break;
                case '5': m = root + 7; break;
                case '3': m = third; break;
                case '7': m = root + 10; break;
                // After a rest a hold has no effect, because the next note sets the length anew.
                case '-': heldLen += step; break;
                default: flush(); break;
            }
            // Holds and rests leave m at -1, so just the note letters end the previous note and
            // begin another.
            if (m >= 0) {
                flush();
                held = m;
                heldAt = beat;
                heldLen = step;
            }
            beat += step;
        }
        // Writes the note still held when the pattern ends. Without it "R-------" would make no
        // sound at all.
        flush();
        bar += 1;
    }
}

// A drum pattern repeated over `bars` bars.
void Beat(Score& s, Drum d, float bar, int bars, const std::string& pattern, float step = 0.25f, float vel = 1) {
    // A repeat starts on its bar line whatever the pattern's length; 16 characters at the default
    // step of 0.25 fill the bar exactly.
    for (int b = 0; b < bars; ++b) s.Drums(d, (bar + static_cast<float>(b)) * kBar, step, pattern, vel);
}

// ---------------------------------------------------------------------------------------------
// The instruments.

Instrument PadSynth(float cutoff = 1400, float gain = 0.05f) {
    // The slow attack and long release blend one chord into the next, and a second saw 11 cents
    // away from the first, about a ninth of a semitone, thickens the sound.
    Instrument i;
    i.wave = Wave::Saw;
    i.wave2 = Wave::Saw;
    i.mix2 = 0.8f;
    i.detuneCents = 11;
    i.attack = 0.35f;
    i.decay = 1.0f;
    i.sustain = 0.8f;
    i.release = 0.6f;
    i.cutoff = cutoff;
    i.resonance = 0.1f;
    i.gain = gain;
    i.reverbSend = 0.5f;
    return i;
}

// Falls quickly to a low sustain while the filter envelope closes even faster, so a note begins
// bright and turns dull at once. That keeps fast arpeggios clear, and a higher env makes the start
// sharper.
Instrument Pluck(float cutoff = 900, float env = 3500, float gain = 0.09f) {
    Instrument i;
    i.wave = Wave::Saw;
    i.wave2 = Wave::Square;
    i.mix2 = 0.3f;
    i.detuneCents = 6;
    i.attack = 0.002f;
    i.decay = 0.18f;
    i.sustain = 0.15f;
    i.release = 0.12f;
    i.cutoff = cutoff;
    i.cutoffEnv = env;
    i.envDecay = 0.09f;
    i.resonance = 0.3f;
    i.gain = gain;
    i.echoSend = 0.3f;
    i.reverbSend = 0.2f;
    return i;
}

// Holds its level well, for melodies with long notes. The vibrato comes in after a delay, so short
// notes stay straight and long ones begin to sing.
Instrument Lead(Wave w = Wave::Saw, float gain = 0.12f) {
    Instrument i;
    i.wave = w;
    i.wave2 = Wave::Square;
    i.mix2 = 0.35f;
    i.detuneCents = 7;
    i.attack = 0.01f;
    i.decay = 0.3f;
    i.sustain = 0.75f;
    i.release = 0.15f;
    i.cutoff = 2400;
    i.cutoffEnv = 1800;
    i.envDecay = 0.25f;
    i.resonance = 0.25f;
    i.vibrato = 0.12f;
    i.vibratoRate = 5.5f;
    i.vibratoDelay = 0.3f;
    i.gain = gain;
    i.echoSend = 0.25f;
    i.reverbSend = 0.25f;
    return i;
}

// The very short release keeps repeated bass notes apart. Tracks choose the wave and filter: a
// square or saw for a driving line, a triangle for a round one.
Instrument BassSynth(Wave w = Wave::Saw, float cutoff = 380, float env = 900, float gain = 0.22f) {
    Instrument i;
    i.wave = w;
    i.sub = 0.35f;
    i.attack = 0.004f;
    i.decay = 0.18f;
    i.sustain = 0.55f;
    i.release = 0.05f;
    i.cutoff = cutoff;
    i.cutoffEnv = env;
    i.envDecay = 0.08f;
    i.resonance = 0.35f;
    i.gain = gain;
    return i;
}

// A frequency-modulated sine: ratio places the modulator against the note and index sets how
// strongly it colours it. A ratio such as 3.5 gives overtones outside the harmonic series, as a
// bell has. With a sustain of 0 the note dies away however long it is written.
Instrument Bell(float ratio = 3.5f, float index = 2.2f, float gain = 0.09f) {
    Instrument i;
    i.wave = Wave::Sine;
    i.fmRatio = ratio;
    i.fmIndex = index;
    i.fmDecay = 0.25f;
    i.attack = 0.002f;
    i.decay = 0.5f;
    i.sustain = 0.0f;
    i.release = 0.25f;
    i.cutoff = 6000;
    i.gain = gain;
    i.echoSend = 0.3f;
    i.reverbSend = 0.35f;
    return i;
}

// A triangle with a sine one octave above it. The attack is soft and the vibrato deeper than the
// lead's, as if blown.
Instrument Flute(float gain = 0.1f) {
    Instrument i;
    i.wave = Wave::Triangle;
    i.wave2 = Wave::Sine;
    i.mix2 = 0.5f;
    i.octave2 = 1;
    i.attack = 0.06f;
    i.decay = 0.4f;
    i.sustain = 0.8f;
    i.release = 0.2f;
    i.cutoff = 3000;
    i.vibrato = 0.18f;
    i.vibratoRate = 5.0f;
    i.vibratoDelay = 0.2f;
    i.gain = gain;
    i.reverbSend = 0.4f;
    i.echoSend = 0.2f;
    return i;
}

// Builds on Lead and replaces some of its settings. What is not named here, such as the sustain
// and the echo send, comes from Lead, so a change there is heard here too.
Instrument Brass(float gain = 0.11f) {
    Instrument i = Lead(Wave::Saw, gain);
    i.attack = 0.06f;
    i.cutoff = 900;
    i.cutoffEnv = 2200;
    i.envDecay = 0.35f;
    i.mix2 = 0.5f;
    i.wave2 = Wave::Saw;
    i.detuneCents = 9;
    i.vibrato = 0.08f;
    i.reverbSend = 0.4f;
    return i;
}

// Shares Pluck's fast attack and filter movement, but with no sustain a chord is a short hit even
// when written long.
Instrument Stab(float gain = 0.06f) {
    Instrument i = Pluck(1200, 2600, gain);
    i.wave = Wave::Square;
    i.decay = 0.12f;
    i.sustain = 0.0f;
    i.release = 0.06f;
    i.echoSend = 0.15f;
    return i;
}

// ---------------------------------------------------------------------------------------------
// The tracks.

Score MenuThemeTrack() {
    Score s(116, kRate);
    s.swing = 0.08f;
    s.fadeOutBeats = 8;
    // Notes name their instrument by the index AddInstrument returns, so these variables must go
    // with this score alone.
    int pad = s.AddInstrument(PadSynth(1500, 0.045f));
    int arp = s.AddInstrument(Pluck(800, 2800, 0.06f));
    int lead = s.AddInstrument(Lead(Wave::Square, 0.11f));
    int lead2 = s.AddInstrument(Lead(Wave::Saw, 0.08f));
    int bass = s.AddInstrument(BassSynth(Wave::Square, 340, 700, 0.2f));
    int bell = s.AddInstrument(Bell(3.5f, 1.6f, 0.06f));

    const Chords intro = {"c4+e4+g4", "g3+b3+d4", "a3+c4+e4", "f3+a3+c4"};
    // The number of chords is the length of the part, as the helpers give each one a bar. Verse
    // and chorus have eight to match the eight bars of drums written beside them.
    const Chords verse = {"c4+e4+g4", "g3+b3+d4", "a3+c4+e4", "f3+a3+c4", "c4+e4+g4", "g3+b3+d4", "f3+a3+c4", "g3+b3+d4"};
    const Chords chorus = {"f3+a3+c4", "g3+b3+d4", "e3+g3+b3", "a3+c4+e4", "f3+a3+c4", "g3+b3+d4", "c4+e4+g4", "c4+e4+g4"};
    const Chords bridge = {"a3+c4+e4", "f3+a3+c4", "d3+f3+a3", "g3+b3+d4"};
    // Counted in half beats, with "*n" giving a length of n steps: "e5*2 g5*2 c6*3 b5" is 2 + 2 +
    // 3 + 1 = 8 steps, one bar. A bar that does not add up to 8 would shift the rest of the tune
    // against the chords.
    const std::string verseTune =
        "e5*2 g5*2 c6*3 b5 | d6*2 b5*2 g5*4 | c6*2 b5 a5 e5*2 a5*2 | g5*2 f5 e5 f5*4 |"
        "e5*2 g5*2 c6*2 e6*2 | d6*3 c6 b5*2 g5*2 | a5*2 c6*2 f6*2 e6 d6 | d6*6 r*2";
    const std::string chorusTune =
        "c6 c6 a5 c6*2 d6*3 | d6 d6 b5 d6*2 e6*3 | e6*2 d6 b5*2 g5*3 | a5*2 c6*2 e6*4 |"
        "f6*2 e6 d6 c6*2 a5*2 | b5*2 d6*2 g6*2 f6 d6 | e6*8 | r*2 g5 a5 c6*2 d6*2";

    // Start of the section being written, in bars. It is moved by hand after each block and must
    // grow by exactly the bars that block filled, or sections overlap or leave a gap.
    float bar = 0;
    // Intro: pad and arpeggio, hats creeping in.
    Pad(s, pad, bar, intro);
    Arp(s, arp, bar, intro, "0 1 2 3 2 1 2 3", 0.5f, 0.8f);
    Beat(s, Drum::HatClosed, bar + 2, 2, "x.x.x.x.x.x.x.xo", 0.25f, 0.6f);
    // Falls on the first beat of the verse, since bar has not been moved yet.
    s.Hit(Drum::Crash, (bar + 4) * kBar, 0.8f);
    bar += 4;
    // Writes eight bars from the given position and leaves bar alone. The flag changes just the
    // arpeggio's order, so the second verse differs slightly under the same tune.
    auto verseBlock = [&](float at, bool second) {
        Pad(s, pad, at, verse, 1, 0.7f);
        Bass(s, bass, at, verse, "R.RO.R5.", 0.5f);
        Arp(s, arp, at, verse, second ? "0 2 1 3 2 4 3 1" : "0 1 2 1", 0.5f, 0.55f);
        s.Line(lead, at * kBar, 0.5f, verseTune);
        Beat(s, Drum::Kick, at, 8, "x.....x.x.......");
        Beat(s, Drum::Snare, at, 8, "....x.......x..o");
        Beat(s, Drum::HatClosed, at, 8, "x.x.x.x.x.x.x.x.", 0.25f, 0.7f);
    };
    // The transposition reaches the two melody voices alone; chords, bass and arpeggio stay where
    // they are, so a value other than 0 or whole octaves would clash.
    auto chorusBlock = [&](float at, int transpose) {
        s.Hit(Drum::Crash, at * kBar, 0.9f);
        Pad(s, pad, at, chorus);
        Bass(s, bass, at, chorus, "R.ROR.OR", 0.5f);
        Arp(s, arp, at, chorus, "0 1 2 3 4 3 2 1", 0.5f, 0.6f);
        s.Line(lead2, at * kBar, 0.5f, chorusTune, transpose);
        // Doubles the tune an octave above the lead at half the strength.
        s.Line(bell, at * kBar, 0.5f, chorusTune, transpose + 12, 0.5f);
        Beat(s, Drum::Kick, at, 8, "x...x...x...x...");
        Beat(s, Drum::Snare, at, 8, "....x.......x...");
        Beat(s, Drum::Clap, at, 8, "....x.......x...", 0.25f, 0.6f);
        Beat(s, Drum::HatOpen, at, 8, "..x...x...x...x.", 0.25f, 0.5f);
        Beat(s, Drum::HatClosed, at, 8, "x.xxx.xxx.xxx.xx", 0.25f, 0.5f);
        // A fill on the last four steps of the eighth bar, leading into whatever follows.
        Beat(s, Drum::Tom, at + 7, 1, "............xxXX", 0.25f, 0.7f);
    };
    verseBlock(bar, false);
    bar += 8;
    chorusBlock(bar, 0);
    bar += 8;
    verseBlock(bar, true);
    bar += 8;
    chorusBlock(bar, 0);
    bar += 8;
    // Bridge: half-time, long notes over a climbing arpeggio.
    Pad(s, pad, bar, bridge);
    Arp(s, arp, bar, bridge, "0 1 2 3 4 5 4 3", 0.5f, 0.7f);
    Bass(s, bass, bar, bridge, "R-------", 0.5f);
    // Here a step is a whole beat, so "e5*4" fills a bar that would need "e5*8" in the verse.
    s.Line(lead, bar * kBar, 1, "e5*4 | f5*4 | a5*4 | g5*3 b5");
    Beat(s, Drum::Kick, bar, 4, "x.......x.......");
    // Three bars only: the fourth belongs to the snare roll on the next line, and a longer count
    // would put both on top of each other.
    Beat(s, Drum::Snare, bar, 3, "........x.......");
    Beat(s, Drum::Snare, bar + 3, 1, "x.x.x.x.xxxxXXXX", 0.25f, 0.7f);
    bar += 4;
    chorusBlock(bar, 0);
    bar += 8;
    // Outro: back to the intro's colours, fading.
    Pad(s, pad, bar, intro);
    Arp(s, arp, bar, intro, "3 2 1 0 1 2 1 0", 0.5f, 0.7f);
    s.Line(bell, bar * kBar, 1, "g5*4 | d6*4 | e6*4 | c6*4", 0, 0.6f);
    // The hats stop after two of the four bars, so the track thins out before it ends.
    Beat(s, Drum::HatClosed, bar, 2, "x.x.x.x.x.x.x.x.", 0.25f, 0.5f);
    bar += 4;
    // By now bar is 52, which makes 208 beats; the two extra beats leave room for the last notes
    // to ring out.
    s.lengthBeats = bar * kBar + 2;
    return s;
}

Score IslandRunTrack() {
    Score s(122, kRate);
    s.swing = 0.12f;
    s.fadeOutBeats = 8;
    int marimba = s.AddInstrument(Bell(4.0f, 1.4f, 0.1f));
    int pad = s.AddInstrument(PadSynth(1800, 0.04f));
    int flute = s.AddInstrument(Flute(0.11f));
    // The preset comes back as a value, so this track can change its own bass without altering the
    // sound of the others.
    Instrument b = BassSynth(Wave::Triangle, 600, 500, 0.26f);
    b.pump = 0.5f;
    int bass = s.AddInstrument(b);
    int pluck = s.AddInstrument(Pluck(1200, 2000, 0.05f));

    const Chords loop = {"d4+f4+a4", "bb3+d4+f4", "f3+a3+c4", "c4+e4+g4"};
    // The loop's four chords twice over, as long as the eight bars of the hook.
    const Chords drop = {"d4+f4+a4", "bb3+d4+f4", "f3+a3+c4", "c4+e4+g4", "d4+f4+a4", "bb3+d4+f4", "f3+a3+c4", "c4+e4+g4"};
    const Chords brk = {"bb3+d4+f4", "c4+e4+g4", "a3+c4+e4", "d4+f4+a4", "bb3+d4+f4", "c4+e4+g4", "f3+a3+c4", "f3+a3+c4"};
    // Eight steps of half a beat to a bar, where "-" and "r" take a step just as a note does.
    const std::string hook =
        "d6 r a5 d6 - f6 e6 d6 | c6 r f5 bb5 - d6 c6 bb5 | a5 r c6 f6 - e6 c6 a5 | g5 - e5 g5 c6 - bb5 g5 |"
        "d6 r a5 d6 - f6 e6 d6 | c6 r f5 bb5 - d6 c6 bb5 | a5 r c6 f6 - a6 g6 f6 | g5 a5 bb5 c6*2 e6 g6*2";
    // Counted in whole beats: six bars of 4, then "f5*7 r" for the last two, 32 beats or eight
    // bars in all.
    const std::string song = "d5*2 f5 g5 | e5*3 c5 | e5*2 a5 g5 | f5*4 | d5*2 f5 bb5 | a5 g5 e5 c5 | f5*7 r";

    float bar = 0;
    Pad(s, pad, bar, loop);
    Arp(s, marimba, bar, loop, "0 2 1 2 0 2 1 2", 0.5f, 0.7f, 12);
    Beat(s, Drum::Shaker, bar, 4, "x.xxx.xxx.xxx.xx", 0.25f, 0.6f);
    bar += 4;
    auto dropBlock = [&](float at, int octave) {
        s.Hit(Drum::Crash, at * kBar, 0.7f);
        Pad(s, pad, at, drop, 1, 0.7f);
        // Sounds at beats 0.5, 1.5, 2.5 and 3.5 of the bar, between the four kicks, so the two low
        // voices do not strike together.
        Bass(s, bass, at, drop, ".R.R.O.R", 0.5f);
        s.Line(marimba, at * kBar, 0.5f, hook, octave);
        // A transpose of 0 instead of the usual 12 keeps the pluck in the chords' own octave,
        // below the marimba's hook.
        Arp(s, pluck, at, drop, "0 1 2 1", 0.5f, 0.5f, 0);
        Beat(s, Drum::Kick, at, 8, "x...x...x...x...");
        Beat(s, Drum::Clap, at, 8, "....x.......x...", 0.25f, 0.8f);
        Beat(s, Drum::Shaker, at, 8, "xxxxxxxxxxxxxxxx", 0.25f, 0.5f);
        Beat(s, Drum::HatOpen, at, 8, "..x...x...x...x.", 0.25f, 0.45f);
        Beat(s, Drum::Rim, at, 8, "...x..x....x.x..", 0.25f, 0.5f);
    };
    dropBlock(bar, 0);
    bar += 8;
    // The sung part: flute over a lighter groove.
    Pad(s, pad, bar, brk);
    Bass(s, bass, bar, brk, "R...R.5.", 0.5f);
    // One note a beat instead of two, to leave space for the flute.
    Arp(s, marimba, bar, brk, "0 1 2 1", 1.0f, 0.5f, 12);
    s.Line(flute, bar * kBar, 1, song + " | " + song);
    Beat(s, Drum::Kick, bar, 8, "x.......x.......");
    Beat(s, Drum::Rim, bar, 8, "....x.......x...", 0.25f, 0.6f);
    Beat(s, Drum::Shaker, bar, 8, "x.x.x.x.x.x.x.x.", 0.25f, 0.5f);
    Beat(s, Drum::Snare, bar + 7, 1, "........x.x.xxxx", 0.25f, 0.6f);
    bar += 8;
    dropBlock(bar, 0);
    s.Line(flute, bar * kBar, 1, song, 12, 0.5f);
    bar += 8;
    // Break: marimba alone with the shaker, then the last drop an octave up.
    Arp(s, marimba, bar, loop, "2 1 0 1 2 3 2 1", 0.5f, 0.6f, 12);
    Pad(s, pad, bar, loop);
    Beat(s, Drum::Shaker, bar, 4, "x.xxx.xxx.xxx.xx", 0.25f, 0.5f);
    bar += 4;
    dropBlock(bar, 0);
    s.Line(flute, bar * kBar, 1, song, 0, 0.7f);
    bar += 8;
    Pad(s, pad, bar, loop);
    // Two bars of the hook and then two single notes of a bar each, so the tune comes to rest.
    s.Line(marimba, bar * kBar, 0.5f, "d6 r a5 d6 - f6 e6 d6 | c6 r f5 bb5 - d6 c6 bb5 | a5*8 | f5*8");
    bar += 4;
    // 44 bars and 2 beats of ringing: 178 beats.
    s.lengthBeats = bar * kBar + 2;
    return s;
}

Score NeonNightTrack() {
    Score s(100, kRate);
    s.fadeOutBeats = 8;
    // The echo comes back 0.75 beat later, which is three steps of the 0.25 arpeggio, so the
    // repeats fall on its grid but off the beat.
    s.echoBeats = 0.75f;
    s.echoFeedback = 0.45f;
    s.reverbSize = 0.85f;
    int pad = s.AddInstrument(PadSynth(1100, 0.05f));
    Instrument a = Pluck(700, 2400, 0.055f);
    a.echoSend = 0.45f;
    int arp = s.AddInstrument(a);
    Instrument l = Lead(Wave::Saw, 0.11f);
    // Glide slides the pitch from one note to the next and suits the long, connected notes of this
    // lead.
    l.glide = 0.05f;
    l.vibrato = 0.2f;
    l.echoSend = 0.4f;
    int lead = s.AddInstrument(l);
    Instrument b = BassSynth(Wave::Saw, 300, 1100, 0.22f);
    b.pump = 0.6f;
    int bass = s.AddInstrument(b);

    const Chords a8 = {"a3+c4+e4", "f3+a3+c4", "c4+e4+g4", "g3+b3+d4", "a3+c4+e4", "f3+a3+c4", "c4+e4+g4", "g3+b3+d4"};
    const Chords b8 = {"f3+a3+c4", "g3+b3+d4", "a3+c4+e4", "a3+c4+e4", "d4+f4+a4", "e4+g4+b4", "f3+a3+c4", "g3+b3+d4"};
    const std::string tuneA =
        "e5*3 a5*3 b5 c6 | c6*4 a5*2 f5*2 | g5*3 c6*3 d6 e6 | d6*6 b5*2 |"
        "e6*3 d6 c6*2 b5 a5 | a5*4 c6*2 a5 f5 | g5*2 e5*2 g5*2 c6*2 | b5*8";
    const std::string tuneB =
        "a5*8 | b5*8 | c6*6 b5 a5 | e6*8 | f6*4 e6*2 d6*2 | e6*4 d6*2 b5*2 | c6*4 a5*4 | b5*6 r*2";

    float bar = 0;
    Pad(s, pad, bar, {"a3+c4+e4", "f3+a3+c4", "c4+e4+g4", "g3+b3+d4"});
    // Sixteen notes a bar, so this order of four runs four times over each chord.
    Arp(s, arp, bar, {"a3+c4+e4", "f3+a3+c4", "c4+e4+g4", "g3+b3+d4"}, "0 1 2 3", 0.25f, 0.6f);
    Beat(s, Drum::Kick, bar + 2, 2, "x...x...x...x...", 0.25f, 0.7f);
    bar += 4;
    auto groove = [&](float at, int bars) {
        Beat(s, Drum::Kick, at, bars, "x...x...x...x...");
        Beat(s, Drum::Snare, at, bars, "....X.......X...");
        Beat(s, Drum::HatClosed, at, bars, "..x...x...x...x.", 0.25f, 0.6f);
    };
    auto aBlock = [&](float at) {
        Pad(s, pad, at, a8, 1, 0.8f);
        // With no holds in the pattern, each letter ends the note before it, giving eight separate
        // strokes a bar.
        Bass(s, bass, at, a8, "RRRRRRRR", 0.5f);
        Arp(s, arp, at, a8, "0 1 2 3 2 1 2 3", 0.25f, 0.5f);
        s.Line(lead, at * kBar, 0.5f, tuneA);
        groove(at, 8);
    };
    auto bBlock = [&](float at) {
        s.Hit(Drum::Crash, at * kBar, 0.7f);
        Pad(s, pad, at, b8);
        Bass(s, bass, at, b8, "ROROROR5", 0.5f);
        // Indices 3 to 5 lie past the three chord tones and come out an octave higher, which
        // widens the arpeggio against the other section.
        Arp(s, arp, at, b8, "0 2 4 2 1 3 5 3", 0.25f, 0.55f);
        s.Line(lead, at * kBar, 0.5f, tuneB);
        // The same instrument again, an octave lower and softer, to give the second tune more
        // body.
        s.Line(lead, at * kBar, 0.5f, tuneB, -12, 0.45f);
        groove(at, 8);
        Beat(s, Drum::Clap, at, 8, "....x.......x...", 0.25f, 0.6f);
    };
    aBlock(bar);
    bar += 8;
    bBlock(bar);
    bar += 8;
    // Break: arpeggio and pad alone, the bass coming back in the last bar.
    Pad(s, pad, bar, {"f3+a3+c4", "g3+b3+d4", "e3+g3+b3", "a3+c4+e4"});
    Arp(s, arp, bar, {"f3+a3+c4", "g3+b3+d4", "e3+g3+b3", "a3+c4+e4"}, "0 1 2 3 4 3 2 1", 0.25f, 0.65f);
    Bass(s, bass, bar + 3, {"a3+c4+e4"}, "R.R.RRRR", 0.5f);
    Beat(s, Drum::Snare, bar + 3, 1, "x...x...x.x.xxxx", 0.25f, 0.6f);
    bar += 4;
    aBlock(bar);
    bar += 8;
    bBlock(bar);
    bar += 8;
    // Closes on a3+c4+e4 where the intro had g3+b3+d4, so the track ends on the chord it began
    // with.
    Pad(s, pad, bar, {"a3+c4+e4", "f3+a3+c4", "c4+e4+g4", "a3+c4+e4"});
    Arp(s, arp, bar, {"a3+c4+e4", "f3+a3+c4", "c4+e4+g4", "a3+c4+e4"}, "3 2 1 0", 0.25f, 0.5f);
    s.Line(lead, bar * kBar, 1, "e5*4 | c5*4 | g5*4 | a5*4", 0, 0.7f);
    bar += 4;
    // 44 bars, so 176 beats and the 2 for ringing.
    s.lengthBeats = bar * kBar + 2;
    return s;
}

Score SummitTrack() {
    Score s(88, kRate);
    s.fadeOutBeats = 6;
    s.reverbSize = 0.9f;
    s.humanize = 0.006f;
    int strings = s.AddInstrument(PadSynth(1200, 0.055f));
    Instrument o = Pluck(1000, 1800, 0.05f);
    o.echoSend = 0.1f;
    int ostinato = s.AddInstrument(o);
    int brass = s.AddInstrument(Brass(0.12f));
    int bass = s.AddInstrument(BassSynth(Wave::Saw, 260, 500, 0.22f));
    int bell = s.AddInstrument(Bell(2.0f, 1.0f, 0.05f));

    // The closing a3+c#4+e4 is the dominant of D minor: its c# pulls back to the d4+f4+a4 that
    // opens the list, so the part can be repeated without a seam.
    const Chords a8 = {"d4+f4+a4", "bb3+d4+f4", "f3+a3+c4", "c4+e4+g4", "d4+f4+a4", "bb3+d4+f4", "c4+e4+g4", "a3+c#4+e4"};
    const Chords b8 = {"g3+bb3+d4", "bb3+d4+f4", "f3+a3+c4", "a3+c#4+e4", "d4+f4+a4", "bb3+d4+f4", "f3+a3+c4", "a3+c#4+e4"};
    const std::string tuneA = "d5*2 a5*2 | f5*3 d5 | c5*2 f5 a5 | g5*4 | d5*2 a5 bb5 | a5*3 f5 | e5 f5 g5 a5 | a5*4";
    const std::string tuneB = "bb5*2 a5 g5 | d6*4 | c6*2 a5 f5 | e5*2 c#6*2 | d6*3 c6 | bb5*2 d6*2 | a5*2 f5*2 | e5*4";
    // When not full, the snare and high tom patterns are nothing but rests and the hats are left
    // out, so just the kick and the low tom are heard.
    auto drums = [&](float at, int bars, bool full) {
        Beat(s, Drum::Kick, at, bars, full ? "x.....x.x......." : "x...............");
        Beat(s, Drum::Snare, at, bars, full ? "........X......." : "................");
        Beat(s, Drum::TomLow, at, bars, "...x......x...x.", 0.25f, 0.6f);
        Beat(s, Drum::Tom, at, bars, full ? ".x.....x...x...." : "........", 0.25f, 0.5f);
        if (full) Beat(s, Drum::HatClosed, at, bars, "x.x.x.x.x.x.x.x.", 0.25f, 0.4f);
    };

    float bar = 0;
    Pad(s, strings, bar, {"d4+f4+a4", "bb3+d4+f4", "f3+a3+c4", "c4+e4+g4"});
    // Index 0 returns on every second step or more, so the root is heard as a steady pulse. The
    // transpose of 0 keeps it in the chords' register.
    Arp(s, ostinato, bar, {"d4+f4+a4", "bb3+d4+f4", "f3+a3+c4", "c4+e4+g4"}, "0 0 1 0 2 0 1 0", 0.25f, 0.6f, 0);
    // A step is two beats here, so a bar holds two notes.
    s.Line(bell, bar * kBar, 2, "a5 f5 | d6 bb5 | c6 a5 | g5 e5", 0, 0.6f);
    bar += 4;
    // First statement low and soft, then the full one.
    Pad(s, strings, bar, a8, 1, 0.8f);
    Arp(s, ostinato, bar, a8, "0 0 1 0 2 0 1 0", 0.25f, 0.55f, 0);
    Bass(s, bass, bar, a8, "R---R-5-", 0.5f);
    s.Line(brass, bar * kBar, 1, tuneA, -12, 0.8f);
    drums(bar, 8, false);
    bar += 8;
    s.Hit(Drum::Crash, bar * kBar, 0.9f);
    Pad(s, strings, bar, a8);
    Arp(s, ostinato, bar, a8, "0 1 2 1 0 1 2 3", 0.25f, 0.6f, 0);
    Bass(s, bass, bar, a8, "R.RRR.5.", 0.5f);
    s.Line(brass, bar * kBar, 1, tuneA);
    drums(bar, 8, true);
    bar += 8;
    s.Hit(Drum::Crash, bar * kBar, 0.9f);
    Pad(s, strings, bar, b8);
    Arp(s, ostinato, bar, b8, "0 1 2 3 2 1 0 1", 0.25f, 0.6f, 0);
    Bass(s, bass, bar, b8, "R.RRR.O.", 0.5f);
    s.Line(brass, bar * kBar, 1, tuneB);
    // A faint bell an octave above the brass, adding an edge to the tune without sounding as a
    // voice of its own.
    s.Line(bell, bar * kBar, 1, tuneB, 12, 0.35f);
    drums(bar, 8, true);
    bar += 8;
    // The valley: toms and strings, a breath before the last climb.
    Pad(s, strings, bar, {"g3+bb3+d4", "f3+a3+c4", "bb3+d4+f4", "a3+c#4+e4"});
    Beat(s, Drum::TomLow, bar, 4, "x..x..x...x..x..", 0.25f, 0.7f);
    // A roll in the fourth bar, laid over the low toms to lead into the crash that opens the next
    // section.
    Beat(s, Drum::Tom, bar + 3, 1, "x.x.x.x.xxxxXXXX", 0.25f, 0.7f);
    s.Line(bell, bar * kBar, 1, "d6*2 bb5*2 | c6*2 a5*2 | f6*2 d6*2 | e6*4", 0, 0.6f);
    bar += 4;
    s.Hit(Drum::Crash, bar * kBar, 1.0f);
    Pad(s, strings, bar, b8);
    Arp(s, ostinato, bar, b8, "0 1 2 3 4 3 2 1", 0.25f, 0.65f, 0);
    Bass(s, bass, bar, b8, "R.RRR.O.", 0.5f);
    s.Line(brass, bar * kBar, 1, tuneB);
    // For the last climb the brass also plays an octave below itself.
    s.Line(brass, bar * kBar, 1, tuneB, -12, 0.5f);
    drums(bar, 8, true);
    bar += 8;
    Pad(s, strings, bar, {"d4+f4+a4", "bb3+d4+f4", "a3+c#4+e4", "d4+f4+a4"});
    s.Line(brass, bar * kBar, 1, "d5*4 | f5*4 | e5*4 | d5*4", 0, 0.7f);
    // Stops one bar early, leaving the last chord without drums.
    Beat(s, Drum::TomLow, bar, 3, "x...............", 0.25f, 0.7f);
    bar += 4;
    // 44 bars give 176 beats, plus 2 for the strings to fade.
    s.lengthBeats = bar * kBar + 2;
    return s;
}

Score CityRushTrack() {
    Score s(128, kRate);
    s.swing = 0.05f;
    s.fadeOutBeats = 8;
    s.echoBeats = 0.5f;
    // Shorter decay and lower sustain than the preset, because the bass line moves in quarter-beat
    // steps and would blur otherwise.
    Instrument b = BassSynth(Wave::Square, 420, 1600, 0.2f);
    b.decay = 0.1f;
    b.sustain = 0.35f;
    int bass = s.AddInstrument(b);
    int stab = s.AddInstrument(Stab(0.05f));
    Instrument l = Lead(Wave::Pulse, 0.1f);
    l.glide = 0.03f;
    int lead = s.AddInstrument(l);
    int pad = s.AddInstrument(PadSynth(1600, 0.035f));

    const Chords a8 = {"e3+g3+b3+d4", "a3+c4+e4+g4", "d3+f#3+a3+c4", "c3+e3+g3+b3",
                       "e3+g3+b3+d4", "a3+c4+e4+g4", "d3+f#3+a3+c4", "c3+e3+g3+b3"};
    // The last chord has d#4 where the third one has d4, which turns it into the dominant of E
    // minor and leads back to the e3 chords.
    const Chords b8 = {"c4+e4+g4", "d4+f#4+a4", "b3+d4+f#4", "e4+g4+b4", "c4+e4+g4", "d4+f#4+a4", "b3+d4+f#4", "b3+d#4+f#4"};
    const std::string riff =
        "e5 r g5 a5 r b5 a5 g5 | a5 r c6 b5 r a5 g5 e5 | f#5 r a5 d6 r c6 a5 f#5 | g5*2 e5*2 b5*4 |"
        "e5 r g5 a5 r b5 a5 g5 | a5 r c6 b5 r a5 g5 e5 | f#5 r a5 d6 r c6 a5 f#5 | g5 a5 b5 d6 e6*4";
    const std::string hook = "e6*4 d6*4 | f#6*4 e6*2 d6*2 | d6*8 | b5*4 r*4 | e6*4 d6*4 | f#6*4 a6*2 g6*2 | f#6*8 | d#6*6 r*2";
    // Sixteen characters, a full bar only at the step of 0.25 that its callers pass.
    const std::string funk = "R..R..O.R.R.5.O.";
    auto groove = [&](float at, int bars) {
        // The extra kick on the last step pushes into the next bar.
        Beat(s, Drum::Kick, at, bars, "x...x...x...x..x");
        Beat(s, Drum::Clap, at, bars, "....x.......x...", 0.25f, 0.9f);
        Beat(s, Drum::HatClosed, at, bars, "xxoxxxoxxxoxxxox", 0.25f, 0.55f);
        Beat(s, Drum::HatOpen, at, bars, "..x...x...x...x.", 0.25f, 0.4f);
    };

    float bar = 0;
    Beat(s, Drum::HatClosed, bar, 4, "xxoxxxoxxxoxxxox", 0.25f, 0.55f);
    Beat(s, Drum::Kick, bar + 2, 2, "x...x...x...x...", 0.25f, 0.8f);
    // Single notes are enough as chords here: the pattern uses root, octave and fifth, which Bass
    // works out from the first tone.
    Bass(s, bass, bar, {"e3", "e3", "e3", "d3"}, funk, 0.25f);
    bar += 4;
    auto aBlock = [&](float at, bool withLead) {
        Bass(s, bass, at, a8, funk, 0.25f);
        // A float counter is exact for these small whole numbers and saves casting it in the beat
        // arithmetic. The limit of 8 must match the number of chords in a8.
        for (float k = 0; k < 8; ++k) {
            auto notes = Notes(a8[static_cast<size_t>(k)]);
            for (int m : notes) {
                // The chord is struck at beats 1.5 and 3 of the bar, counted from 0, an octave
                // above its spelling. The second stroke is weaker, so the off-beat one carries the
                // accent.
                s.Note(stab, (at + k) * kBar + 1.5f, 0.2f, m + 12, 0.8f);
                s.Note(stab, (at + k) * kBar + 3.0f, 0.2f, m + 12, 0.6f);
            }
        }
        if (withLead) s.Line(lead, at * kBar, 0.5f, riff);
        groove(at, 8);
    };
    aBlock(bar, false);
    bar += 8;
    aBlock(bar, true);
    bar += 8;
    s.Hit(Drum::Crash, bar * kBar, 0.8f);
    Pad(s, pad, bar, b8);
    Bass(s, bass, bar, b8, "R.R.O.R.R.R.O.5.", 0.25f);
    s.Line(lead, bar * kBar, 0.5f, hook);
    // The stab has no sustain, so under the long notes of the hook it marks their beginnings and
    // then drops out.
    s.Line(stab, bar * kBar, 0.5f, hook, -12, 0.4f);
    groove(bar, 8);
    bar += 8;
    // Break: bass and hats, the riff hinted on the stab.
    Bass(s, bass, bar, {"e3", "e3", "c3", "d3"}, funk, 0.25f);
    Beat(s, Drum::HatClosed, bar, 4, "x.x.x.x.x.x.x.x.", 0.25f, 0.5f);
    s.Line(stab, bar * kBar, 0.5f, "e5 r g5 a5 r b5 a5 g5 | r*8 | e5 r g5 a5 r b5 a5 g5 | r*4 b4 d5 e5 g5");
    Beat(s, Drum::Snare, bar + 3, 1, "....x.x.xxxxXXXX", 0.25f, 0.6f);
    bar += 4;
    aBlock(bar, true);
    // Laid over the riff the block has just written, an octave higher and quiet, so the return
    // sounds fuller than the first time.
    s.Line(lead, bar * kBar, 0.5f, riff, 12, 0.35f);
    bar += 8;
    s.Hit(Drum::Crash, bar * kBar, 0.8f);
    Pad(s, pad, bar, b8);
    Bass(s, bass, bar, b8, "R.R.O.R.R.R.O.5.", 0.25f);
    s.Line(lead, bar * kBar, 0.5f, hook);
    groove(bar, 8);
    bar += 8;
    Bass(s, bass, bar, {"e3", "e3", "e3", "e3"}, funk, 0.25f);
    Beat(s, Drum::HatClosed, bar, 4, "xxoxxxoxxxoxxxox", 0.25f, 0.5f);
    // The kick leaves after two bars while bass and hats go on to the end.
    Beat(s, Drum::Kick, bar, 2, "x...x...x...x...");
    bar += 4;
    // 52 bars, so 208 beats and 2 more.
    s.lengthBeats = bar * kBar + 2;
    return s;
}

Score MirageTrack() {
    Score s(104, kRate);
    s.fadeOutBeats = 8;
    s.swing = 0.1f;
    s.reverbSize = 0.75f;
    // Pluck made rougher: two saws set 14 cents apart instead of a saw and a square at 6, which
    // sounds like a pair of strings not quite in tune.
    Instrument oud = Pluck(900, 3000, 0.08f);
    oud.wave2 = Wave::Saw;
    oud.detuneCents = 14;
    oud.mix2 = 0.4f;
    int pluck = s.AddInstrument(oud);
    Instrument l = Lead(Wave::Pulse, 0.11f);
    l.glide = 0.08f;
    l.vibrato = 0.3f;
    l.vibratoRate = 6.5f;
    l.cutoff = 1800;
    int lead = s.AddInstrument(l);
    int pad = s.AddInstrument(PadSynth(900, 0.04f));
    int bass = s.AddInstrument(BassSynth(Wave::Triangle, 500, 400, 0.26f));
    int bell = s.AddInstrument(Bell(1.5f, 2.5f, 0.06f));

    // The f3 chord lies a half step above the e3 one, and moving between the two gives the track
    // its colour.
    const Chords a8 = {"e3+g#3+b3", "f3+a3+c4", "e3+g#3+b3", "d3+f3+a3", "e3+g#3+b3", "f3+a3+c4", "e3+g#3+b3", "e3+g#3+b3"};
    const Chords b8 = {"a3+c4+e4", "g3+b3+d4", "f3+a3+c4", "e3+g#3+b3", "a3+c4+e4", "g3+b3+d4", "f3+a3+c4", "e3+g#3+b3"};
    const std::string tuneA =
        "e5*2 f5 g#5 a5*2 g#5 f5 | a5*3 g#5 f5*2 e5*2 | g#5 a5 b5 c6 b5*2 a5 g#5 | a5*2 f5*2 d5*4 |"
        "e5*2 f5 g#5 b5*2 c6 b5 | c6*3 b5 a5*2 f5*2 | g#5 a5 b5 d6 c6 b5 a5 g#5 | e5*8";
    const std::string tuneB = "c6*2 b5 a5 | b5*2 a5 g5 | a5*2 g#5 f5 | e5*4 | c6*2 b5 a5 | d6*2 c6 b5 | c6*2 b5 a5 | g#5*4";
    // Sixteen half-beat notes, two bars, which is why the loops that place it move on by 2 * k
    // bars.
    const std::string ostinato = "e4 f4 g#4 f4 e4 f4 g#4 b4 | a4 g#4 f4 e4 f4 e4 d4 e4";
    auto groove = [&](float at, int bars, bool full) {
        Beat(s, Drum::Kick, at, bars, full ? "x......x..x....." : "x.........x.....");
        Beat(s, Drum::TomLow, at, bars, "...x......x..x..", 0.25f, 0.55f);
        Beat(s, Drum::Rim, at, bars, "....x..x....x.x.", 0.25f, 0.6f);
        Beat(s, Drum::Shaker, at, bars, "x.xxx.xxx.xxx.xx", 0.25f, 0.5f);
        if (full) Beat(s, Drum::Clap, at, bars, "....x.......x...", 0.25f, 0.5f);
    };

    float bar = 0;
    // Root and fifth without a third, so the opening is neither major nor minor until the first
    // full chord.
    Pad(s, pad, bar, {"e3+b3", "f3+c4", "e3+b3", "e3+b3"});
    for (int k = 0; k < 2; ++k) s.Line(pluck, (bar + 2 * k) * kBar, 0.5f, ostinato, 0, 0.8f);
    Beat(s, Drum::Shaker, bar + 2, 2, "x.xxx.xxx.xxx.xx", 0.25f, 0.5f);
    bar += 4;
    auto aBlock = [&](float at) {
        Pad(s, pad, at, a8, 1, 0.7f);
        Bass(s, bass, at, a8, "R..R..5.", 0.5f);
        // Four passes of two bars cover the block's eight.
        for (int k = 0; k < 4; ++k) s.Line(pluck, (at + 2 * k) * kBar, 0.5f, ostinato, 0, 0.6f);
        s.Line(lead, at * kBar, 0.5f, tuneA);
        groove(at, 8, true);
    };
    auto bBlock = [&](float at) {
        s.Hit(Drum::Crash, at * kBar, 0.6f);
        Pad(s, pad, at, b8);
        Bass(s, bass, at, b8, "R.R.R.5.", 0.5f);
        Arp(s, pluck, at, b8, "0 1 2 1 0 1 2 3", 0.5f, 0.6f, 12);
        // Written in whole beats, unlike the first tune, so it needs a step of 1; at 0.5 it would
        // be over after four bars.
        s.Line(lead, at * kBar, 1, tuneB);
        s.Line(bell, at * kBar, 1, tuneB, 12, 0.4f);
        groove(at, 8, true);
    };
    aBlock(bar);
    bar += 8;
    bBlock(bar);
    bar += 8;
    // Heat haze: drums and the bell alone.
    groove(bar, 4, false);
    s.Line(bell, bar * kBar, 0.5f, "e5 r g#5 r b5 r c6 b5 | a5*8 | g#5 r b5 r d6 r c6 b5 | e6*8", 0, 0.7f);
    Pad(s, pad, bar, {"e3+b3", "d3+a3", "e3+b3", "f3+c4"});
    bar += 4;
    aBlock(bar);
    // The return of the first section is set apart by a soft bell an octave above the lead.
    s.Line(bell, bar * kBar, 0.5f, tuneA, 12, 0.3f);
    bar += 8;
    bBlock(bar);
    bar += 8;
    Pad(s, pad, bar, {"e3+g#3+b3", "f3+a3+c4", "d3+f3+a3", "e3+g#3+b3"});
    for (int k = 0; k < 2; ++k) s.Line(pluck, (bar + 2 * k) * kBar, 0.5f, ostinato, 0, 0.5f);
    s.Line(lead, bar * kBar, 1, "b5*4 | c6*4 | a5*4 | e5*4", 0, 0.7f);
    bar += 4;
    // 44 bars, 178 beats with the ringing.
    s.lengthBeats = bar * kBar + 2;
    return s;
}

Score GarageGrooveTrack() {
    Score s(92, kRate);
    s.swing = 0.22f;
    s.fadeOutBeats = 8;
    s.reverbSize = 0.7f;
    // A ratio of 1 keeps the overtones harmonic, and the sustain of 0.25 replaces the bell's 0, so
    // held chords go on sounding like an electric piano's.
    Instrument ep = Bell(1.0f, 1.3f, 0.06f);
    ep.decay = 0.9f;
    ep.sustain = 0.25f;
    ep.fmDecay = 0.4f;
    ep.release = 0.3f;
    int keys = s.AddInstrument(ep);
    int flute = s.AddInstrument(Flute(0.1f));
    Instrument b = BassSynth(Wave::Triangle, 700, 300, 0.24f);
    b.sustain = 0.7f;
    int bass = s.AddInstrument(b);
    int pad = s.AddInstrument(PadSynth(900, 0.03f));
    int bell = s.AddInstrument(Bell(3.0f, 1.0f, 0.04f));

    // Four-tone chords, so the arpeggio's index 3 is the chord's own top tone and not the root an
    // octave up.
    const Chords a4 = {"g3+b3+d4+f#4", "e3+g3+b3+d4", "a3+c4+e4+g4", "d3+f#3+a3+c4"};
    const Chords a8 = {"g3+b3+d4+f#4", "e3+g3+b3+d4", "a3+c4+e4+g4", "d3+f#3+a3+c4",
                       "g3+b3+d4+f#4", "e3+g3+b3+d4", "a3+c4+e4+g4", "d3+f#3+a3+c4"};
    const Chords b8 = {"c4+e4+g4+b4", "b3+d4+f#4+a4", "a3+c4+e4+g4", "d4+f#4+a4+c5",
                       "c4+e4+g4+b4", "b3+d4+f#4+a4", "e3+g3+b3+d4", "d3+f#3+a3+c4"};
    const std::string tuneA =
        "b5*3 a5 g5*2 d5*2 | e5*2 g5*2 b5*3 a5 | c6*2 b5 a5 g5*2 e5*2 | f#5*4 a5*2 c6*2 |"
        "b5*3 d6 b5*2 g5*2 | e5*2 g5 a5 b5*2 d6*2 | e6*2 d6 c6 b5 a5 g5 e5 | f#5*6 r*2";
    const std::string tuneB = "e6*2 d6 b5 | d6*3 a5 | c6*2 b5 a5 | f#5*4 | g5 a5 b5 e6 | d6*2 b5 a5 | g5*2 b5*2 | a5*4";
    // Electric piano: the chord on the one and pushed on the two-and.
    auto comp = [&](float at, const Chords& chords, float vel) {
        // The chord list sets the length: a4 fills four bars and a8 eight.
        for (size_t k = 0; k < chords.size(); ++k) {
            for (int m : Notes(chords[k])) {
                // Lasts 1.4 beats, so it ends just before the second stroke at 1.5. That one stops
                // at 2.5, and the rest of the bar is left to the drums.
                s.Note(keys, (at + static_cast<float>(k)) * kBar, 1.4f, m, vel);
                s.Note(keys, (at + static_cast<float>(k)) * kBar + 1.5f, 1.0f, m, vel * 0.7f);
            }
        }
    };
    auto groove = [&](float at, int bars) {
        Beat(s, Drum::Kick, at, bars, "x.....x...x.....", 0.25f, 0.8f);
        Beat(s, Drum::Snare, at, bars, "....x.......x...", 0.25f, 0.55f);
        Beat(s, Drum::HatClosed, at, bars, "x.x.x.x.x.x.x.xo", 0.25f, 0.45f);
        Beat(s, Drum::Shaker, at, bars, "..x...x...x...x.", 0.25f, 0.35f);
    };

    float bar = 0;
    comp(bar, a4, 0.8f);
    Beat(s, Drum::Shaker, bar, 4, "..x...x...x...x.", 0.25f, 0.35f);
    Beat(s, Drum::HatClosed, bar + 2, 2, "x.x.x.x.x.x.x.x.", 0.25f, 0.35f);
    bar += 4;
    comp(bar, a8, 0.7f);
    // The "3" near the end of the bar takes the chord's second tone, so the line follows the minor
    // and major thirds by itself.
    Bass(s, bass, bar, a8, "R..R5.3.", 0.5f);
    s.Line(flute, bar * kBar, 0.5f, tuneA);
    groove(bar, 8);
    bar += 8;
    comp(bar, b8, 0.7f);
    Pad(s, pad, bar, b8);
    Bass(s, bass, bar, b8, "R...5.R.", 0.5f);
    s.Line(bell, bar * kBar, 1, tuneB, 0, 0.8f);
    // The flute shadows the bell's tune an octave below, softer, so the bell stays in front.
    s.Line(flute, bar * kBar, 1, tuneB, -12, 0.5f);
    groove(bar, 8);
    bar += 8;
    comp(bar, a8, 0.7f);
    Bass(s, bass, bar, a8, "R..R5.3.", 0.5f);
    Arp(s, bell, bar, a8, "0 1 2 3 2 1 2 3", 0.5f, 0.4f, 12);
    s.Line(flute, bar * kBar, 0.5f, tuneA);
    groove(bar, 8);
    bar += 8;
    comp(bar, a4, 0.6f);
    s.Line(flute, bar * kBar, 1, "b5*4 | g5*4 | e5*4 | d5*4", 0, 0.6f);
    Beat(s, Drum::Shaker, bar, 3, "..x...x...x...x.", 0.25f, 0.3f);
    bar += 4;
    // 32 bars, so 128 beats and 2 more.
    s.lengthBeats = bar * kBar + 2;
    return s;
}

// Built on first use and not as a plain global, because the static initialiser at the end needs it
// while the program is still starting. The keys are the names that the two track lists and the
// audio clips go by.
const std::map<std::string, std::function<Score()>>& Tracks() {
    static const std::map<std::string, std::function<Score()>> t = {
        {kMenuTheme, MenuThemeTrack}, {"GarageGroove", GarageGrooveTrack}, {"IslandRun", IslandRunTrack}, {"NeonNight", NeonNightTrack},
        {"Summit", SummitTrack},      {"CityRush", CityRushTrack},   {"Mirage", MirageTrack},
    };
    return t;
}

}  // namespace

// A name added here or to the level list needs an entry in the table above, or no clip maker is
// registered for it.
const std::vector<std::string>& MenuTracks() {
    static const std::vector<std::string> names = {kMenuTheme, "GarageGroove"};
    return names;
}

const std::vector<std::string>& LevelTracks() {
    static const std::vector<std::string> names = {"IslandRun", "NeonNight", "Summit", "CityRush", "Mirage"};
    return names;
}

// An unknown name gives an empty buffer. Nothing is kept here, so each call composes and renders
// the track again.
std::vector<int16_t> RenderTrack(const std::string& name) {
    auto it = Tracks().find(name);
    return it == Tracks().end() ? std::vector<int16_t>{} : it->second().Render();
}

void RegisterGameAudio() {
    // The makers run later, so they copy the name and the composing function. The "name = name"
    // form is needed because a structured binding cannot be captured directly before C++20.
    for (const auto& [name, compose] : Tracks()) {
        // Where nothing is heard (headless runs) the track is a silence of its length: the
        // radio's timing is the same and nothing is spent on making sound no one hears.
        AudioClip::RegisterMaker(
            name, [name = name, compose = compose] { return AudioClip::Create(name, compose().Render(), 1, kRate); },
            [name = name, compose = compose] {
                // The score is still composed, as its length comes from the notes' plan, but the
                // costly rendering is left out and the samples are zeros.
                return AudioClip::Create(name, std::vector<int16_t>(compose().LengthSamples(), 0), 1, kRate);
            });
    }
    RegisterStuntVoices();
}

namespace {
// Exists for its initialiser, which registers the audio without a call from elsewhere. The value
// itself is not used.
const bool kRegistered = [] {
    RegisterGameAudio();
    return true;
}();
}  // namespace

}  // namespace orin::content
