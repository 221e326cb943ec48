// The game's music and voices: the synthesiser's notation and pitch, every track made for real
// (audible, unclipped, no DC, with quieter and louder sections), the shouts and the rain found by
// name, and clips made on demand (background, waiting, silent stand-ins, the memory limit).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>

#include "content/audio/music_tracks.h"
#include "content/audio/stunt_voices.h"
#include "platform/audio/audio_clip.h"
#include "platform/audio/music_synth.h"
#include "test_support.h"

using namespace orin;
using orin::testing::SceneTest;

namespace {

struct Levels {
    double peak = 0, rmsDb = -200, dc = 0;
    int clipped = 0;
};

Levels Measure(const std::vector<int16_t>& s, size_t from = 0, size_t to = SIZE_MAX) {
    Levels l;
    to = std::min(to, s.size());
    if (from >= to) return l;
    double sum = 0, sq = 0;
    int peak = 0;
    for (size_t i = from; i < to; ++i) {
        sum += s[i];
        sq += static_cast<double>(s[i]) * s[i];
        peak = std::max(peak, std::abs(static_cast<int>(s[i])));
        if (s[i] >= 32767 || s[i] <= -32767) ++l.clipped;
    }
    const double n = static_cast<double>(to - from);
    l.peak = peak / 32768.0;
    l.rmsDb = 20 * std::log10(std::sqrt(sq / n) / 32768.0 + 1e-12);
    l.dc = sum / n / 32768.0;
    return l;
}

TEST(MusicSynth, ReadsNoteNames) {
    const std::pair<const char*, int> cases[] = {{"c4", 60}, {"a4", 69}, {"f#5", 78}, {"bb3", 58}, {"C-1", 0},
                                                 {"g9", 127}, {"h4", -1}, {"c", -1},  {"c#", -1}, {"a10", -1}};
    for (auto [text, midi] : cases) EXPECT_EQ(music::Score::ParseNote(text), midi) << text;
}

TEST(MusicSynth, MelodyTextMakesTimedNotesAtTheirPitch) {
    music::Score s(120);
    music::Instrument sine;
    sine.wave = music::Wave::Sine;
    sine.attack = 0.01f;
    sine.release = 0.01f;
    sine.cutoff = 8000;
    int i = s.AddInstrument(sine);
    s.humanize = 0;
    // a4 two steps, a rest, a chord held by "-", a bad token kept as a rest (the bar keeps its
    // time); one step = half a beat.
    float end = s.Line(i, 0, 0.5f, "a4*2 r c5+e5 - | zz a5?");
    EXPECT_FLOAT_EQ(end, 3.5f);
    EXPECT_EQ(s.noteCount(), 4u);
    s.lengthBeats = 2;  // one second at 120 bpm: the a4 (0-0.5 s), the rest, the chord from 0.75 s
    auto out = s.Render();
    ASSERT_EQ(out.size(), 22050u);
    // The a4 sounds for its half second at 440 Hz: count zero crossings in its middle.
    int crossings = 0;
    for (size_t k = 2205; k < 2205 + 6615; ++k) crossings += (out[k] >= 0) != (out[k - 1] >= 0);
    EXPECT_NEAR(crossings / 2.0 / 0.3, 440.0, 8.0);
    // Then the rest: silence but for the room's tail; then the chord.
    EXPECT_LT(Measure(out, 11700, 16300).rmsDb, Measure(out, 2205, 8820).rmsDb - 20);
    EXPECT_GT(Measure(out, 17000, 22000).rmsDb, Measure(out, 11700, 16300).rmsDb + 20);
}

class GameTrack : public ::testing::TestWithParam<std::string> {};

TEST_P(GameTrack, IsAudibleUnclippedAndHasSections) {
    auto s = content::RenderTrack(GetParam());
    const double seconds = static_cast<double>(s.size()) / 22050.0;
    EXPECT_GT(seconds, 75.0);
    EXPECT_LT(seconds, 130.0);
    Levels l = Measure(s);
    EXPECT_EQ(l.clipped, 0);
    EXPECT_LT(l.peak, 0.95);
    EXPECT_GT(l.peak, 0.5);
    EXPECT_GT(l.rmsDb, -18.0);
    EXPECT_LT(l.rmsDb, -11.0);
    EXPECT_LT(std::fabs(l.dc), 0.002);
    // Sections, not one loop: the quietest 4-second stretch (fades aside) sits well under the
    // loudest, and the start and end are gentle.
    double loud = -200, quiet = 0;
    const size_t w = 4 * 22050;
    for (size_t at = w; at + 2 * w < s.size(); at += w) {
        double db = Measure(s, at, at + w).rmsDb;
        loud = std::max(loud, db);
        quiet = std::min(quiet, db);
    }
    EXPECT_GT(loud - quiet, 3.0);
    EXPECT_LT(std::abs(s.front()), 200);
    EXPECT_LT(std::abs(s.back()), 200);
}

INSTANTIATE_TEST_SUITE_P(Tracks, GameTrack,
                         ::testing::Values("MenuTheme", "GarageGroove", "IslandRun", "NeonNight", "Summit", "CityRush", "Mirage"));

TEST(GameMusic, TheRadiosTracksAreDistinctAndRegistered) {
    const auto& tracks = content::LevelTracks();
    EXPECT_GE(tracks.size(), 4u);
    EXPECT_EQ(std::set<std::string>(tracks.begin(), tracks.end()).size(), tracks.size());
    for (const auto& t : tracks) EXPECT_TRUE(AudioClip::HasMaker(t)) << t;
    const auto& menu = content::MenuTracks();
    ASSERT_GE(menu.size(), 2u);
    EXPECT_EQ(menu.front(), content::kMenuTheme);
    for (const auto& t : menu) {
        EXPECT_TRUE(AudioClip::HasMaker(t)) << t;
        EXPECT_EQ(std::count(tracks.begin(), tracks.end(), t), 0) << t;  // the menus have their own
    }
}

class VoiceClips : public SceneTest {};

TEST_F(VoiceClips, ShoutsAndRainAreFoundByNameAndSoundClean) {
    for (const char* name : {"vo_slowmo_1", "vo_slowmo_2", "vo_slowmo_3", "rain_loop"}) {
        SCOPED_TRACE(name);
        auto clip = AudioClip::Find(name);
        ASSERT_TRUE(clip);
        EXPECT_EQ(clip->name(), name);
        EXPECT_EQ(AudioClip::Find(name), clip);  // made once
        Levels l = Measure(clip->samples());
        EXPECT_EQ(l.clipped, 0);
        EXPECT_LT(l.peak, 0.95);
        EXPECT_GT(l.rmsDb, -30.0);
        EXPECT_LT(std::fabs(l.dc), 0.003);
        if (std::string(name) == "rain_loop") {
            EXPECT_NEAR(clip->length(), 6.0f, 0.05f);
            // Loops without a click: the end leads into the start like any two neighbours.
            const auto& s = clip->samples();
            int jump = std::abs(static_cast<int>(s.back()) - static_cast<int>(s.front()));
            int typical = 0;
            for (size_t i = 1; i < s.size(); ++i) typical += std::abs(s[i] - s[i - 1]);
            typical /= static_cast<int>(s.size() - 1);
            EXPECT_LT(jump, typical * 6 + 500);
        } else {
            EXPECT_GT(clip->length(), 0.6f);
            EXPECT_LT(clip->length(), 2.0f);
        }
    }
    // Three different shouts.
    EXPECT_NE(AudioClip::Find("vo_slowmo_1")->samples(), AudioClip::Find("vo_slowmo_2")->samples());
    EXPECT_NE(AudioClip::Find("vo_slowmo_2")->samples(), AudioClip::Find("vo_slowmo_3")->samples());
}

class MadeClips : public SceneTest {};

std::shared_ptr<AudioClip> Samples(const std::string& name, size_t count, int16_t value = 1000) {
    return AudioClip::Create(name, std::vector<int16_t>(count, value), 1, 22050);
}

TEST_F(MadeClips, AreMadeInTheBackgroundOnceAndWaitedForByFind) {
    int made = 0;
    AudioClip::RegisterMaker("test_bg_clip", [&made] {
        ++made;
        return Samples("test_bg_clip", 22050);
    });
    ASSERT_TRUE(AudioClip::HasMaker("test_bg_clip"));
    auto first = AudioClip::FindReady("test_bg_clip");  // started on the worker
    auto clip = AudioClip::Find("test_bg_clip");          // waits for it
    ASSERT_TRUE(clip);
    EXPECT_NEAR(clip->length(), 1.0f, 1e-4f);
    EXPECT_EQ(AudioClip::FindReady("test_bg_clip"), clip);
    EXPECT_TRUE(!first || first == clip);
    EXPECT_EQ(made, 1);
    auto names = AudioClip::RegisteredNames();
    EXPECT_TRUE(std::binary_search(names.begin(), names.end(), "test_bg_clip"));
}

TEST_F(MadeClips, SilentRunsGetTheStandInAtOnceAndHearingRunsTheRealSound) {
    int real = 0, stand = 0;
    AudioClip::RegisterMaker(
        "test_standin_clip", [&real] { ++real; return Samples("test_standin_clip", 44100, 900); },
        [&stand] { ++stand; return Samples("test_standin_clip", 44100, 0); });
    auto quiet = AudioClip::FindReady("test_standin_clip");  // headless: at once, no waiting
    ASSERT_TRUE(quiet);
    EXPECT_EQ(stand, 1);
    EXPECT_EQ(real, 0);
    EXPECT_FLOAT_EQ(quiet->length(), 2.0f);
    EXPECT_EQ(quiet->Peak(), 0.0f);
    Application::isHeadless = false;
    AudioClip::SetSilentPlayback(false);
    auto heard = AudioClip::Find("test_standin_clip");  // a stand-in does not do where sound is heard
    Application::isHeadless = true;
    ASSERT_TRUE(heard);
    EXPECT_EQ(real, 1);
    EXPECT_GT(heard->Peak(), 0.0f);
}

TEST_F(MadeClips, PastTheMemoryLimitTheLeastRecentlyWantedIsDroppedAndMadeAgain) {
    const size_t big = AudioClip::kMadeBytesLimit / 2 / sizeof(int16_t) - 1000;  // just under half
    int madeB = 0;
    AudioClip::RegisterMaker("test_big_a", [big] { return Samples("test_big_a", big); });
    AudioClip::RegisterMaker("test_big_b", [&madeB, big] { ++madeB; return Samples("test_big_b", big); });
    AudioClip::RegisterMaker("test_big_c", [big] { return Samples("test_big_c", big); });
    auto a = AudioClip::Find("test_big_a");
    AudioClip::Find("test_big_b");
    EXPECT_EQ(AudioClip::FindReady("test_big_a"), a);  // both fit; a is now the one last wanted
    AudioClip::Find("test_big_c");                     // b goes
    EXPECT_EQ(AudioClip::FindReady("test_big_a"), a);
    EXPECT_EQ(madeB, 1);
    auto again = AudioClip::Find("test_big_b");
    ASSERT_TRUE(again);
    EXPECT_EQ(madeB, 2);
    EXPECT_EQ(again->samplesPerChannel(), static_cast<int>(big));
}

}  // namespace
