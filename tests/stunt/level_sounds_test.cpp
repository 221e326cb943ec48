// A stunt level's sounds: every effect and announcer line the level asks for is a real sound,
// played through a pool of audio sources in its mixer group (lines in "Voice", so the music
// ducks; effects in "Sfx"; pickups from where they are); the pool stays small; a name with no
// sound is skipped; the player's car is heard, held by the pause and stopped at the level's end.
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "../audio/recording_device.h"
#include "platform/audio/audio.h"
#include "platform/ui/ui_automation.h"
#include "platform/vehicle/car_audio.h"
#include "stunt/check_point.h"
#include "stunt/pickup.h"
#include "stunt/race_start_count_down.h"
#include "stunt/stunt_sounds.h"
#include "stunt_level_fixture.h"

namespace orin {
namespace {

class LevelSoundsTest : public testing::StuntLevelTest {
protected:
    void SetUp() override {
        StuntLevelTest::SetUp();
        device = testing::RecordingDevice::Install();
    }
    testing::RecordingDevice* device = nullptr;
};

TEST_F(LevelSoundsTest, EveryCueOfTheLevelIsARealSoundAndReachesTheSpeakersInItsGroup) {
    ASSERT_TRUE(Open(GameMode::GT_STUNTS, 1, "GamePlay_GT"));
    // Every name the level may play.
    std::set<std::string> names = {"finish", "star_pop", "nitro_pad"};
    const auto& sfx = controller->SFX_Elements;
    for (auto* list : {&sfx.LevelStartVoiceOverSFX, &sfx.LevelCompleteVoiceOvers, &sfx.LevelFailedVoiceOvers})
        names.insert(list->begin(), list->end());
    names.insert(sfx.LevelCompleteSFX);
    names.insert(sfx.LevelFailedSFX);
    RaceStartCountDown* cd = controller->raceStartCountDown.get();
    ASSERT_TRUE(cd);
    names.insert({cd->threeSfx, cd->twoSfx, cd->oneSfx, cd->goSfx});
    for (auto* p : GameObject::FindObjectsOfType<Pickup>(true)) names.insert(p->impactFx);
    for (auto* c : GameObject::FindObjectsOfType<CheckPoint>(true)) names.insert(c->catchSoundFx);
    names.insert({"coin", "star", "nitro_pickup"});
    for (const std::string& name : names) {
        auto clip = AudioClip::Find(name);
        ASSERT_TRUE(clip) << name;
        EXPECT_GT(clip->length(), 0.1f) << name;
        EXPECT_LT(clip->length(), 3.0f) << name << ": short";
        double sum = 0;
        int clipped = 0;
        for (int16_t s : clip->samples()) {
            sum += s;
            clipped += s >= 32767 || s <= -32767;
        }
        EXPECT_GT(clip->Peak(), 0.3f) << name << ": heard";
        EXPECT_EQ(clipped, 0) << name;
        EXPECT_LT(std::fabs(sum / static_cast<double>(clip->samples().size()) / 32768.0), 0.002) << name << ": no DC";
    }

    // The countdown and the start line reach the device, through the pool.
    ASSERT_TRUE(WaitForGo());
    for (const std::string& n : {cd->threeSfx, cd->twoSfx, cd->oneSfx, cd->goSfx}) EXPECT_EQ(device->StartedCount(n), 1) << n;
    EXPECT_EQ(device->StartedCount("vo_lets_go") + device->StartedCount("vo_ready_set"), 1) << "one start line";
    AudioSource* go = StuntSounds::LastSource();
    ASSERT_TRUE(go);
    EXPECT_EQ(go->clip->name(), cd->goSfx);
    EXPECT_EQ(go->outputAudioMixerGroup->name, "Sfx");
    EXPECT_EQ(go->spatialBlend, 0.0f);

    // A line of the announcer: in "Voice", and the music goes down under it.
    StuntSounds::Play("vo_great_drive");
    AudioSource* line = StuntSounds::LastSource();
    ASSERT_TRUE(line);
    EXPECT_EQ(line->outputAudioMixerGroup->name, "Voice");
    Frames(15);
    EXPECT_TRUE(line->isPlaying());
    EXPECT_TRUE(device->Sounding("vo_great_drive"));
    EXPECT_LT(AudioMixer::Group("Music")->duck, 0.6f) << "the music ducks under the voice";

    // A pickup: positioned, in "Sfx".
    const Vec3 at{12, 3, 40};
    StuntSounds::PlayAt("coin", at);
    AudioSource* coin = StuntSounds::LastSource();
    ASSERT_TRUE(coin);
    EXPECT_EQ(coin->outputAudioMixerGroup->name, "Sfx");
    EXPECT_EQ(coin->spatialBlend, 1.0f);
    Frames(1);
    const auto* heard = device->Sounding("coin");
    ASSERT_TRUE(heard);
    EXPECT_TRUE(heard->params.spatial);
    EXPECT_NEAR((heard->params.position - at).Length(), 0.0f, 1e-3f);
}

TEST_F(LevelSoundsTest, ThePoolStaysSmallAndANameWithoutASoundIsSkipped) {
    ASSERT_TRUE(Open(GameMode::GT_STUNTS, 1, "GamePlay_GT"));
    Frames(2);
    for (int i = 0; i < 40; ++i) StuntSounds::PlayAt(i % 2 ? "coin" : "checkpoint", {static_cast<float>(i), 0, 0});
    EXPECT_LE(StuntSounds::SourceCount(), StuntSounds::kPoolSize);
    AudioSource* last = StuntSounds::LastSource();
    ASSERT_TRUE(last && last->isPlaying()) << "the newest sound takes the place of the oldest";
    EXPECT_EQ(last->clip->name(), "coin");
    Frames(2);
    int sounding = 0;
    for (auto& [id, v] : device->voices) sounding += v.clip->name() == "coin" || v.clip->name() == "checkpoint";
    EXPECT_LE(sounding, StuntSounds::kPoolSize);

    const int before = StuntSounds::CountPlayed("no_such_sound");
    StuntSounds::Play("no_such_sound");
    StuntSounds::PlayAt("no_such_sound", {});
    EXPECT_EQ(StuntSounds::LastSource(), nullptr) << "skipped";
    EXPECT_EQ(StuntSounds::CountPlayed("no_such_sound"), before + 2) << "still in the level's history";
    Frames(2);
    EXPECT_LE(StuntSounds::SourceCount(), StuntSounds::kPoolSize);

    // A new level makes its own pool: the old one went with its scene.
    ASSERT_TRUE(Open(GameMode::GT_STUNTS, 2, "GamePlay_GT"));
    EXPECT_EQ(StuntSounds::SourceCount(), 0);
}

TEST_F(LevelSoundsTest, ThePlayersCarIsHeardHeldByThePauseAndStoppedWhenTheLevelEnds) {
    ASSERT_TRUE(Open(GameMode::GT_STUNTS, 1, "GamePlay_GT"));
    ASSERT_TRUE(WaitForGo());
    auto* audio = PlayerCar()->GetComponent<CarAudio>();
    ASSERT_TRUE(audio);
    Frames(40);
    EXPECT_TRUE(audio->isPlayerCar());
    AudioSource* engine = audio->engineSource();
    ASSERT_TRUE(engine->isPlaying());
    ASSERT_TRUE(device->Sounding("EngineLoop"));

    ASSERT_TRUE(ui::PressByPath("Canvas/StuntScreen/HUD/PauseBtn"));
    Frames(2);
    const float held = engine->time();
    Frames(20);
    EXPECT_EQ(engine->time(), held) << "paused: silent";
    EXPECT_TRUE(device->Sounding("EngineLoop")->paused);
    ASSERT_TRUE(ui::PressByPath("StuntOverlay/OverlayScreen/PauseMenu/Card/ResumeBtn"));
    Frames(10);
    EXPECT_GT(engine->time(), held);

    Win();
    Frames(3);
    EXPECT_FALSE(engine->isPlaying()) << "the level is over: the engine stops";
    EXPECT_FALSE(device->Sounding("EngineLoop"));
    EXPECT_FALSE(device->Sounding("TyreSqueal"));
    Seconds(1.0);
    EXPECT_EQ(device->StartedCount("level_complete"), 1);
}

}  // namespace
}  // namespace orin
