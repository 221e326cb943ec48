// The in-level radio: its order and wrap, the random first track, staying quiet after a stop or
// when the level stops the music, waiting for a track still being made; its sound through the
// music mixer group (volume, mute, ducking under the announcer); and the radio in every
// gameplay scene and the theme in the menu.
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "../frontend/frontend_fixture.h"
#include "../stunt/stunt_level_fixture.h"
#include "content/audio/music_tracks.h"
#include "frontend/screen_utils.h"
#include "frontend/sounds_continuer.h"
#include "platform/audio/audio.h"
#include "platform/engine/engine.h"
#include "platform/engine/prefs.h"
#include "platform/ui/ui_automation.h"
#include "presentation/radio.h"
#include "test_support.h"

using namespace orin;
using orin::testing::SceneTest;

namespace {

class RecordingDevice : public AudioDevice {
public:
    std::map<uint32_t, std::pair<std::shared_ptr<AudioClip>, VoiceParams>>* voices;
    explicit RecordingDevice(std::map<uint32_t, std::pair<std::shared_ptr<AudioClip>, VoiceParams>>* v) : voices(v) {}
    std::string name() const override { return "recording"; }
    bool isSilent() const override { return true; }
    uint32_t Start(const std::shared_ptr<AudioClip>& c, double, bool, const VoiceParams& p) override {
        (*voices)[++next] = {c, p};
        return next;
    }
    void Set(uint32_t v, const VoiceParams& p) override { (*voices)[v].second = p; }
    void SetPaused(uint32_t, bool) override {}
    void Stop(uint32_t v) override { voices->erase(v); }
    void SetListener(const Vec3&, const Vec3&, const Vec3&) override {}
    uint32_t next = 0;
};

class RadioTest : public SceneTest {
protected:
    void SetUp() override {
        SceneTest::SetUp();
        for (int i = 0; i < 3; ++i)
            AudioClip::Register(AudioClip::Create("radio_t" + std::to_string(i), std::vector<int16_t>(22050 * (i + 1), 500), 1, 22050));
    }
    Radio* Build(std::vector<std::string> tracks, int first, bool random = false) {
        GameObject* music = GameObject::Create("Music");
        source = music->AddComponent<AudioSource>();
        GameObject* host = GameObject::Create("Radio");
        radio = host->AddComponent<Radio>();
        radio->audios = std::move(tracks);
        radio->audioPlayer = music;
        radio->currentAudioIndexToPlay = first;
        radio->randomPlayAtStart = random;
        Step();
        return radio;
    }
    std::string Playing() const { return source->isPlaying() && source->clip ? source->clip->name() : ""; }
    // Runs until the track now playing has run out (and one frame more).
    void ToTheEnd() {
        ASSERT_TRUE(source->clip);
        Step(static_cast<int>(source->clip->length() * 60) + 3);
    }
    Radio* radio = nullptr;
    AudioSource* source = nullptr;
    std::map<uint32_t, std::pair<std::shared_ptr<AudioClip>, VoiceParams>> heard;  // by a recording device
};

TEST_F(RadioTest, PlaysTheTracksOneAfterAnotherAndWrapsPastTheLast) {
    Build({"radio_t0", "radio_t1", "radio_t2"}, 1);
    EXPECT_EQ(Playing(), "radio_t1");
    EXPECT_FALSE(source->loop);
    ToTheEnd();
    EXPECT_EQ(Playing(), "radio_t2");
    EXPECT_EQ(radio->currentAudioIndexToPlay, 2);
    ToTheEnd();
    EXPECT_EQ(Playing(), "radio_t0");  // wrapped
    EXPECT_EQ(radio->currentAudioIndexToPlay, 0);
    radio->SwitchMusic();  // "next" by hand
    EXPECT_EQ(Playing(), "radio_t1");
    EXPECT_LT(source->time(), 0.1f);
}

TEST_F(RadioTest, StartsOnARandomTrackEachEquallyLikely) {
    Random::InitState(1234);
    std::map<int, int> starts;
    const int radios = 200;
    for (int i = 0; i < radios; ++i) {
        GameObject* music = GameObject::Create("Music");
        music->AddComponent<AudioSource>();
        auto* r = GameObject::Create("Radio")->AddComponent<Radio>();
        r->audios = {"radio_t0", "radio_t1", "radio_t2"};
        r->audioPlayer = music;
        r->currentAudioIndexToPlay = 2;
        Step();
        ++starts[r->currentAudioIndexToPlay];
        ASSERT_TRUE(r->audiosource);
        EXPECT_EQ(r->audiosource->clip->name(), r->currentTrack());
        GameObject::Destroy(music);
        GameObject::Destroy(r->gameObject());
    }
    ASSERT_EQ(starts.size(), 3u);
    for (auto [index, count] : starts) {
        EXPECT_GE(index, 0);
        EXPECT_LT(index, 3);
        EXPECT_GT(count, radios / 3 - 30) << index;
        EXPECT_LT(count, radios / 3 + 30) << index;
    }
}

TEST_F(RadioTest, StaysQuietAfterAStopUntilPlayedAgain) {
    Build({"radio_t0", "radio_t1"}, 0);
    radio->StopMusic();
    EXPECT_TRUE(radio->isStopped());
    Step(60 * 5);
    EXPECT_EQ(Playing(), "");
    radio->PlayMusic();
    EXPECT_EQ(Playing(), "radio_t0");
    radio->StopMusic();
    radio->SwitchMusic();
    EXPECT_EQ(Playing(), "radio_t1");
    EXPECT_FALSE(radio->isStopped());
}

TEST_F(RadioTest, TheLevelStoppingOrSwitchingOffTheMusicKeepsItQuietUntilItIsBack) {
    Build({"radio_t0", "radio_t1", "radio_t2"}, 0);
    source->Stop();  // the level's end stops the music
    Step(60 * 3);
    EXPECT_EQ(Playing(), "");
    EXPECT_TRUE(radio->isStopped());
    radio->PlayMusic();
    EXPECT_EQ(Playing(), "radio_t0");
    radio->audioPlayer->SetActive(false);  // a win or a loss switches the music object off
    Step(60 * 3);
    EXPECT_EQ(Playing(), "");
    EXPECT_EQ(radio->currentAudioIndexToPlay, 0);
    radio->audioPlayer->SetActive(true);  // the next run of the level
    Step();
    EXPECT_EQ(Playing(), "radio_t1");
}

TEST_F(RadioTest, SkipsTracksThatCannotBeFoundAndLoopsASingleTrack) {
    Build({"no_such_track", "radio_t0"}, 0);
    EXPECT_EQ(Playing(), "radio_t0");
    EXPECT_EQ(radio->currentAudioIndexToPlay, 1);
    ToTheEnd();
    EXPECT_EQ(Playing(), "radio_t0");
    GameObject::Destroy(radio->gameObject());
    GameObject::Destroy(source->gameObject());
    Step();
    Build({"radio_t2"}, 0);
    EXPECT_TRUE(source->loop);  // one track: it loops on its own
    Build({}, 0);
    Step(5);
    EXPECT_EQ(Playing(), "");
}

TEST_F(RadioTest, WaitsForATrackStillBeingMadeThenPlaysIt) {
    AudioClip::RegisterMaker("radio_made", [] { return AudioClip::Create("radio_made", std::vector<int16_t>(22050, 300), 1, 22050); });
    Build({"radio_made", "radio_t0"}, 0);
    if (radio->isWaitingForTrack()) {
        EXPECT_EQ(Playing(), "");
        EXPECT_EQ(radio->currentAudioIndexToPlay, 0);  // not skipped while it is being made
        ASSERT_TRUE(AudioClip::Find("radio_made"));    // made now
        Step();
    }
    EXPECT_FALSE(radio->isWaitingForTrack());
    EXPECT_EQ(Playing(), "radio_made");
}

TEST_F(RadioTest, MakesTheNextTrackInTheLastStretchOfThisOne) {
    AudioClip::Register(AudioClip::Create("radio_long", std::vector<int16_t>(22050 * 30, 500), 1, 22050));
    int made = 0;
    AudioClip::RegisterMaker(
        "radio_next", [] { return AudioClip::Create("radio_next", std::vector<int16_t>(22050, 300), 1, 22050); },
        [&made] { ++made; return AudioClip::Create("radio_next", std::vector<int16_t>(22050, 0), 1, 22050); });
    Build({"radio_long", "radio_next"}, 0);
    Step(60 * 9);
    EXPECT_EQ(made, 0);  // only one track held while most of this one plays
    Step(60 * 2);        // 30 s track, 11 s in: within the last stretch
    EXPECT_EQ(made, 1);
    Step(60 * 19 + 3);  // the rest of it
    EXPECT_EQ(Playing(), "radio_next");
    EXPECT_EQ(made, 1);
}

TEST_F(RadioTest, PlaysThroughTheMusicGroupUnderTheAnnouncer) {
    Engine::Get().GetSystem<AudioSystem>().UseDevice(std::make_unique<RecordingDevice>(&heard));
    Build({"radio_t2"}, 0);
    source->volume = 0.5f;
    source->outputAudioMixerGroup = AudioMixer::Group("Music");
    auto gain = [&](const std::string& clip) {
        for (auto& [id, v] : heard)
            if (v.first->name() == clip) return v.second.gain;
        return -1.0f;
    };
    Step();
    EXPECT_NEAR(gain("radio_t2"), 0.5f, 1e-4f);
    AudioMixer::Group("Music")->volume = 0.4f;  // the music volume setting
    Step();
    EXPECT_NEAR(gain("radio_t2"), 0.2f, 1e-4f);
    AudioMixer::Group("Music")->mute = true;
    Step();
    EXPECT_NEAR(gain("radio_t2"), 0.0f, 1e-4f);
    AudioMixer::Group("Music")->mute = false;
    AudioMixer::Group("Music")->volume = 1;
    // A shout through the voice group ducks the music and nothing else.
    GameObject* announcer = GameObject::Create("Announcer");
    auto* voice = announcer->AddComponent<AudioSource>();
    voice->outputAudioMixerGroup = AudioMixer::Group("Voice");
    auto* sfx = GameObject::Create("Sfx")->AddComponent<AudioSource>();
    sfx->outputAudioMixerGroup = AudioMixer::Group("Sfx");
    sfx->clip = AudioClip::Find("radio_t1");
    sfx->Play();
    voice->PlayOneShot(AudioClip::Create("shout", std::vector<int16_t>(11025, 8000), 1, 22050));
    Step(12);
    EXPECT_NEAR(gain("radio_t2"), 0.5f * 0.35f, 0.01f);
    EXPECT_NEAR(gain("radio_t1"), 1.0f, 1e-4f);
    Step(60);  // the shout is over and the music has come back up
    EXPECT_NEAR(gain("radio_t2"), 0.5f, 1e-3f);
}

// The radio in the game's scenes.
class SceneMusicTest : public orin::testing::FrontendTest {};

TEST_F(SceneMusicTest, EveryGameplaySceneHasTheRadioPlayingTheLevelTracks) {
    for (const char* scene : {"GamePlay", "MyGamePlay", "MyParkingMode", "EndLess", "DrawLine"}) {
        SCOPED_TRACE(scene);
        Open(scene);
        Seconds(0.5);
        auto radios = GameObject::FindObjectsOfType<Radio>();
        ASSERT_EQ(radios.size(), 1u);
        Radio* r = radios[0];
        EXPECT_EQ(r->audios, content::LevelTracks());
        ASSERT_TRUE(r->audiosource);
        EXPECT_EQ(r->audiosource->outputAudioMixerGroup, AudioMixer::Group("Music"));
        EXPECT_TRUE(r->audiosource->isPlaying());
        ASSERT_TRUE(r->audiosource->clip);
        EXPECT_EQ(r->audiosource->clip->name(), r->currentTrack());
        EXPECT_GT(r->audiosource->clip->length(), 60.0f);
    }
}

TEST_F(SceneMusicTest, TheMenuPlaysItsThemeThenItsOtherTrackThroughTheMusicGroup) {
    Open("MainMenu");
    Seconds(0.5);
    ASSERT_NE(SoundsContinuer::Instance, nullptr);
    AudioSource* s = SoundsContinuer::Instance->thisAudioSource.get();
    ASSERT_TRUE(s && s->clip);
    EXPECT_EQ(s->clip->name(), content::kMenuTheme);
    EXPECT_TRUE(s->isPlaying());
    EXPECT_EQ(s->outputAudioMixerGroup, AudioMixer::Group("Music"));
    // At the theme's end the menus' other track follows, and then the theme again.
    for (const std::string& next : {content::MenuTracks()[1], std::string(content::kMenuTheme)}) {
        s->SetTime(s->clip->length() - 0.05f);
        Frames(6);
        ASSERT_TRUE(s->clip);
        EXPECT_EQ(s->clip->name(), next);
        EXPECT_TRUE(s->isPlaying());
    }
}

TEST_F(SceneMusicTest, TheMusicSliderSetsTheMusicAloneAndSaveKeepsIt) {
    const std::string settings = "Canvas/Screen/SettingsWindow/Panel/";
    Open("MainMenu");
    Seconds(0.5);
    SceneManager::LoadScene("MainMenu");  // no daily reward panel over it the second time
    Frames(2);
    Seconds(0.5);
    if (Active("Canvas/Screen/DailyRewardsPanel")) {
        ASSERT_TRUE(Press("Canvas/Screen/DailyRewardsPanel/Panel/CloseButton"));
    }
    ASSERT_TRUE(Press("Canvas/Screen/SettingsButton"));
    ASSERT_TRUE(ui::SetSliderByPath(settings + "MusicSlider", 0.3f));
    Frames(1);
    EXPECT_NEAR(AudioMixer::Group("Music")->volume, 0.3f, 0.01f);
    EXPECT_NEAR(AudioMixer::Group("Sfx")->EffectiveVolume(), 1.0f, 1e-4f);  // the rest as it was
    EXPECT_FALSE(Prefs::HasKey("MUSIC_VOLUME"));
    ASSERT_TRUE(Press(settings + "SaveButton"));
    EXPECT_NEAR(Prefs::GetFloat("MUSIC_VOLUME", -1), 0.3f, 0.01f);
    // A later run starts with it (every screen applies the stored volumes as it opens).
    AudioMixer::Group("Music")->volume = 1;
    Open("MainMenu");
    Seconds(0.5);
    EXPECT_NEAR(AudioMixer::Group("Music")->volume, 0.3f, 0.01f);
    // A stored value out of range (an edited file) is brought into range.
    Prefs::SetFloat("MUSIC_VOLUME", 7.0f);
    frontend::ApplyStoredMusicVolume();
    EXPECT_FLOAT_EQ(AudioMixer::Group("Music")->volume, 1.0f);
}

class StuntLevelMusicTest : public orin::testing::StuntLevelTest {};

TEST_F(StuntLevelMusicTest, TheMusicPlaysThroughTheLevelAndFallsSilentWhenItIsWon) {
    ASSERT_TRUE(Open(GameMode::GT_STUNTS, 1, "GamePlay_GT"));
    Radio* r = GameObject::FindObjectOfType<Radio>();
    ASSERT_NE(r, nullptr);
    ASSERT_TRUE(WaitForGo());
    ASSERT_TRUE(r->audiosource);
    EXPECT_TRUE(r->audiosource->isPlaying());  // from the fly-over through the countdown
    const int track = r->currentAudioIndexToPlay;
    Win();
    Frames(3);
    EXPECT_FALSE(r->audiosource->isPlaying());  // the win jingle and the results in quiet
    Seconds(3);
    EXPECT_FALSE(r->audiosource->isPlaying());
    EXPECT_EQ(r->currentAudioIndexToPlay, track);
}

}  // namespace
