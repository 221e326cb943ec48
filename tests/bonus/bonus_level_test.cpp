// The bonus run played headless in its real scene: the opening and its cut scene, the hand-over
// to the countdown, falls, the flight to the prize platform, the car won in the save, and the
// ways out of the level.
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>

#include "../stunt/stunt_level_fixture.h"
#include "app/launch_checks.h"
#include "app/runner.h"
#include "content/bonus/bonus_scene.h"
#include "core/game_manager.h"
#include "core/orin_save_load.h"
#include "core/save_data.h"
#include "frontend/bonus_run_offer.h"
#include "frontend/customization/vehicle_customizer.h"
#include "frontend/sounds_continuer.h"
#include "platform/animation/animation_player.h"
#include "platform/animation/timeline.h"
#include "platform/audio/audio_source.h"
#include "platform/camera_rig/virtual_camera.h"
#include "platform/engine/engine.h"
#include "platform/engine/launch_options.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/camera.h"
#include "platform/render/particle_system.h"
#include "platform/ui/event_system.h"
#include "platform/ui/ui_automation.h"
#include "platform/vehicle/car_controller.h"
#include "presentation/camera_angle_changer.h"
#include "stunt/bonus/bonus_fail_trigger.h"
#include "stunt/course_check.h"
#include "stunt/level_table.h"
#include "stunt/piece_catalogue.h"
#include "stunt/bonus/bonus_landing_trigger.h"
#include "stunt/bonus/bonus_level_manager.h"
#include "stunt/race_start_count_down.h"
#include "stunt/target.h"
#include "stunt/vehicle_list.h"

namespace orin::testing {

class BonusLevelTest : public StuntLevelTest {
protected:
    void SetUp() override {
        StuntLevelTest::SetUp();
        saved_ = LaunchOptions::Get();
        LaunchOptions::Get() = LaunchOptions{};
        RegisterBonusScene();
    }
    void TearDown() override {
        LaunchOptions::Get() = saved_;
        StuntLevelTest::TearDown();
    }
    // Opens the bonus run as the garage does, driving `car`.
    BonusLevelManager* OpenBonus(int car) {
        auto& gm = GameManager::Instance();
        gm.sessionStatus = 1;
        gm.currentGameMode = GameMode::BONUS;
        gm.CurrentPlayer = car;
        SceneManager::LoadScene(kBonusSceneName);
        Frames(2);
        return BonusLevelManager::instance;
    }
    CarController* Car() const {
        auto* m = BonusLevelManager::instance;
        return m && m->player ? m->player->GetComponent<CarController>() : nullptr;
    }
    bool WaitForGo(double seconds = 40) {
        return StepUntil([&] {
            sdk::Worker::DrainAll();
            CarController* c = Car();
            return c && c->canControl;
        }, static_cast<int>(seconds * 60));
    }
    // Whether the save file on disk has car `car` locked (a car it has no record of yet is).
    static bool Locked(int car) {
        auto file = SaveFile();
        auto& players = file["players"];
        if (!players.is_array() || players.size() <= static_cast<size_t>(car)) return true;
        return players[static_cast<size_t>(car)]["Locked"].get<bool>();
    }
    static BonusLandingTrigger* Landing() { return GameObject::FindObjectOfType<BonusLandingTrigger>(true); }
    // Puts the car just before the landing volume, running at it.
    void LaunchAtLanding() {
        BonusLandingTrigger* l = Landing();
        GameObject* car = BonusLevelManager::instance->player.get();
        Vec3 fwd = l->transform().rotation() * Vec3::Forward();
        Vec3 at = l->transform().position() - fwd * 6.0f;
        auto* rb = car->GetComponent<Rigidbody>();
        rb->SetPosition(at);
        rb->SetRotation(l->transform().rotation());
        rb->SetVelocity(fwd * 30.0f);
    }
    LaunchOptions saved_;
};

// The whole run by autopilot, car 2 in play: its dummy drives out of the hangar, the real car
// takes its place, the course is driven, the flight ends on platform 3 whose sparkles play, and
// car 3 is the player's, in the save file, 2.3 s after the landing.
TEST_F(BonusLevelTest, AutopilotWinsTheNextCar) {
    LaunchOptions::Get().autoplay = true;
    SaveData::Instance().players.clear();  // a player who never opened the garage
    Orin_SaveLoad::SaveProgress();
    BonusLevelManager* m = OpenBonus(2);
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(GameManager::Instance().currentGameMode, GameMode::BONUS);
    EXPECT_EQ(EventCount("bonus_level_started"), 1);
    ASSERT_TRUE(m->dummyPlayerFromCutScene);
    EXPECT_EQ(m->dummyPlayerFromCutScene.get(), m->vehicles->transform().GetChild(2)->gameObject());
    EXPECT_FLOAT_EQ(Time::timeScale(), 1.5f);
    EXPECT_FALSE(m->player->activeInHierarchy());  // parked out of sight during the opening
    EXPECT_TRUE(m->CarsOnFinishPlatforms->activeSelf());

    // The cut scene: the dummy drives out, then the real car stands where it stopped.
    ASSERT_TRUE(StepUntil([&] { return m->cutScene->activeSelf(); }, 60 * 3));
    Vec3 parked = m->dummyPlayerFromCutScene->transform().position();
    ASSERT_TRUE(StepUntil([&] { return m->player->activeInHierarchy(); }, 60 * 12));
    EXPECT_FLOAT_EQ(Time::timeScale(), 1.0f);
    // The fly-over's slow-motion beat under the prize's caption.
    GameObject* caption = ui::FindByPath("Canvas/BonusScreen/CutSceneCaption");
    ASSERT_NE(caption, nullptr);
    ASSERT_TRUE(StepUntil([&] { return caption->activeSelf(); }, 60 * 8));
    EXPECT_FLOAT_EQ(Time::timeScale(), 0.7f);
    EXPECT_FALSE(m->dummyPlayerFromCutScene->activeSelf());
    EXPECT_GT(Vec3::Distance(parked, m->player->transform().position()), 20.0f);  // it drove out
    EXPECT_LT(Vec3::Distance(m->player->transform().position(), m->spawanPoint->transform().position()), 0.5f);
    ASSERT_TRUE(WaitForGo());
    EXPECT_FLOAT_EQ(Time::timeScale(), 1.0f);
    EXPECT_FALSE(m->cutScene->activeSelf());
    EXPECT_EQ(Prefs::GetInt("CutScene"), 2);
    EXPECT_TRUE(m->HUD->activeSelf());

    BonusLandingTrigger* landing = Landing();
    ASSERT_TRUE(StepUntil([&] { return landing->flying(); }, 60 * 90));
    EXPECT_FALSE(m->HUD->activeSelf());
    EXPECT_FALSE(Car()->enabled());
    auto* paint = m->player->GetComponent<VehicleCustomizer>();
    ASSERT_NE(paint, nullptr);
    EXPECT_FALSE(paint->enabled());
    EXPECT_EQ(landing->target.get(), landing->landingPosArr[3].get());
    Vec3 goal = landing->target->transform().position();
    ASSERT_TRUE(StepUntil([&] { return landing->landed(); }, 60 * 5));
    EXPECT_LT(Vec3::Distance(m->player->transform().position(), goal), 0.01f);
    Seconds(0.35);
    EXPECT_EQ(m->vehicleCollectedIndex, 3);
    auto* target3 = landing->landingPosArr[3]->transform().parent()->gameObject()->GetComponent<Target>();
    ASSERT_NE(target3, nullptr);
    EXPECT_TRUE(target3->Sparkls->activeSelf());
    auto* target4 = landing->landingPosArr[4]->transform().parent()->gameObject()->GetComponent<Target>();
    EXPECT_FALSE(target4->Sparkls->activeSelf());

    // 2.3 s after the arrival the panel opens and the car is won; not before.
    Seconds(1.8);
    EXPECT_FALSE(m->CompletePanel->activeSelf());
    EXPECT_TRUE(Locked(3));
    Seconds(0.3);
    EXPECT_TRUE(m->CompletePanel->activeSelf());
    EXPECT_FALSE(Locked(3));
    EXPECT_TRUE(Locked(4));
    GameObject* sounds = nullptr;
    for (auto* src : GameObject::FindObjectsOfType<AudioSource>(true))
        if (src->gameObject()->parentObject() && src->gameObject()->parentObject()->name == "All Audio Sources")
            sounds = src->gameObject()->parentObject();
    ASSERT_NE(sounds, nullptr);
    EXPECT_FALSE(sounds->activeSelf());
    EXPECT_TRUE(m->player->GetComponent<Rigidbody>()->isKinematic);

    // On to the garage, which shows the car won, back in the career's mode.
    m->NextLevel();
    EXPECT_EQ(GameManager::Instance().currentGameMode, GameMode::CAREER);
    EXPECT_EQ(GameManager::Instance().CurrentPlayer, 3);
    EXPECT_TRUE(StepUntil([] { return SceneManager::ActiveSceneName() == "PlayerSelection"; }, 600));
}

// The opening cut scene shows what it is about from its first frame: the car in the hangar and
// driving out of it (in frame, in front of the camera, near enough to make out), then the course
// the fly-over looks down on (not the sea and the sky under a prize far off on the horizon).
TEST_F(BonusLevelTest, TheCutScenesShotsKeepTheCarAndTheCourseInFrame) {
    Prefs::SetInt("CutScene", 1);
    BonusLevelManager* m = OpenBonus(1);
    ASSERT_NE(m, nullptr);
    ASSERT_TRUE(StepUntil([&] { return m->cutScene->activeInHierarchy(); }, 60 * 3));
    GameObject* camObj = ui::FindByPath("CutScene/CutSceneCamera");
    ASSERT_NE(camObj, nullptr);
    auto* cam = camObj->GetComponent<Camera>();
    ASSERT_NE(cam, nullptr);
    GameObject* dummy = m->dummyPlayerFromCutScene.get();
    ASSERT_NE(dummy, nullptr);
    auto live = [](const char* name) -> VirtualCamera* {
        GameObject* s = ui::FindByPath(std::string("CutScene/Shots/") + name);
        return s && s->activeInHierarchy() ? s->GetComponent<VirtualCamera>() : nullptr;
    };
    const Vec2 screen{1280, 720};
    // Whether `subject` stands in the picture, in front of the camera and within `near` metres.
    auto shows = [&](const Vec3& subject, float near) {
        Vec3 p = cam->WorldToScreenPoint(subject, screen);
        return p.z > 0 && p.x > 0 && p.x < screen.x && p.y > 0 && p.y < screen.y &&
               Vec3::Distance(cam->transform().position(), subject) < near;
    };
    std::set<std::string> shotsSeen;
    double flyOverFrom = -1;
    // From the first frame to one second into the fly-over (while the rig swings from the car to
    // the course, one of them is in the picture).
    ASSERT_TRUE(StepUntil([&] {
        const Vec3 car = dummy->transform().position() + Vec3{0, 0.7f, 0};
        std::string shot = "HangarShot";
        bool seen = false;
        if (VirtualCamera* f = live("FlyOverShot"); f && f->lookAt) {
            if (flyOverFrom < 0) flyOverFrom = Time::time();
            if (Time::time() - flyOverFrom > 1.0) return true;
            shot = "FlyOverShot";
            // The course is looked down on (at least 5 degrees below the horizon), not far off
            // on the horizon between the sea and the sky.
            const Vec3 mark = f->lookAt->transform().position(), from = cam->transform().position();
            const float across = std::hypot(mark.x - from.x, mark.z - from.z);
            seen = shows(car, 60) || (shows(mark, 1000) && from.y - mark.y >= 0.0875f * across);
        } else {
            if (live("ChaseShot")) shot = "ChaseShot";
            seen = shows(car, 40);
        }
        shotsSeen.insert(shot);
        const Vec3 at = cam->transform().position();
        EXPECT_TRUE(seen) << shot << " at " << Time::time() << " s, the camera at " << at.x << ", " << at.y << ", " << at.z;
        return !seen;
    }, 60 * 15));
    EXPECT_FALSE(::testing::Test::HasFailure());
    EXPECT_EQ(shotsSeen, (std::set<std::string>{"HangarShot", "ChaseShot", "FlyOverShot"}));
}

// With the bonus cut scene seen once ("CutScene" = 2) the opening goes straight to the car at
// the start and the countdown; with only the intro seen (1) the cut scene plays.
TEST_F(BonusLevelTest, CutSceneSkippedOnceSeen) {
    for (bool seen : {false, true}) {
        SCOPED_TRACE(seen ? "seen" : "first time");
        Prefs::SetInt("CutScene", seen ? 2 : 1);  // 1: only the intro seen
        BonusLevelManager* m = OpenBonus(0);
        ASSERT_NE(m, nullptr);
        ASSERT_TRUE(m->player);
        ASSERT_TRUE(StepUntil([&] { return m->cutScene->activeSelf() || m->player->activeInHierarchy(); }, 60 * 4));
        Frames(2);
        auto* countdown = GameObject::FindObjectOfType<RaceStartCountDown>(true);
        ASSERT_NE(countdown, nullptr);
        EXPECT_EQ(countdown->gameObject()->activeSelf(), seen);
        EXPECT_EQ(m->player->activeInHierarchy(), seen);
        EXPECT_EQ(m->cutScene->activeSelf(), !seen);
        if (seen) {
            EXPECT_LT(Vec3::Distance(m->player->transform().position(), m->spawanPoint->transform().position()), 0.5f);
            EXPECT_FLOAT_EQ(Time::timeScale(), 1.0f);
        }
        EXPECT_TRUE(WaitForGo());
    }
}

// A fall puts the car back at the respawn point, stopped; no failure, and the volume catches
// again half a second later.
TEST_F(BonusLevelTest, FallGoesBackToTheRespawnPoint) {
    Prefs::SetInt("CutScene", 2);
    BonusLevelManager* m = OpenBonus(1);
    ASSERT_TRUE(WaitForGo());
    auto* rb = m->player->GetComponent<Rigidbody>();
    Vec3 respawn = m->lastSpawnPoint->transform().position();
    for (int fall = 0; fall < 2; ++fall) {
        SCOPED_TRACE(fall);
        rb->SetPosition(respawn + Vec3{60, -58, 200});  // under the course, into the fall volume
        rb->SetVelocity({0, -20, 0});
        ASSERT_TRUE(StepUntil([&] { return Vec3::Distance(m->player->transform().position(), respawn) < 1.0f; }, 60 * 8));
        EXPECT_LT(rb->velocity().Length(), 3.0f);
        EXPECT_TRUE(GameManager::Instance().GameStatus.empty());
        EXPECT_FALSE(m->CompletePanel->activeSelf());
        EXPECT_TRUE(Car()->canControl);
        Seconds(0.6);
    }
    // Without a respawn point a fall changes nothing, and the volume still re-arms.
    m->lastSpawnPoint = nullptr;
    BonusFailTrigger* caught = nullptr;
    rb->SetPosition(respawn + Vec3{60, -58, 200});
    rb->SetVelocity({0, -20, 0});
    ASSERT_TRUE(StepUntil([&] {
        for (auto* t : GameObject::FindObjectsOfType<BonusFailTrigger>(true))
            if (t->playerTriggered) caught = t;
        return caught != nullptr;
    }, 60 * 4));
    EXPECT_LT(m->player->transform().position().y, respawn.y - 50);
    Seconds(0.55);
    EXPECT_FALSE(caught->playerTriggered);
}

// The flight: one contact only, straight at `speed` metres per second of game time.
TEST_F(BonusLevelTest, LandingTriggerFiresOnceAndFliesAtItsSpeed) {
    Prefs::SetInt("CutScene", 2);
    BonusLevelManager* m = OpenBonus(4);
    ASSERT_TRUE(WaitForGo());
    BonusLandingTrigger* landing = Landing();
    LaunchAtLanding();
    ASSERT_TRUE(StepUntil([&] { return landing->flying(); }, 120));
    EXPECT_FALSE(landing->GetComponent<BoxCollider>()->enabled());
    EXPECT_FALSE(Car()->canControl);
    float dist = Vec3::Distance(m->player->transform().position(), landing->target->transform().position());
    int frames = 0;
    while (landing->flying() && frames < 600) {
        Frames(1);
        ++frames;
    }
    EXPECT_NEAR(frames / 60.0, dist / landing->speed, 2.0 / 60.0);
    // Driving through it again changes nothing.
    LaunchAtLanding();
    Frames(30);
    EXPECT_FALSE(landing->flying());
    Seconds(2.4);
    EXPECT_FALSE(Locked(5));
    EXPECT_EQ(m->vehicleCollectedIndex, 5);
    // Winning it again leaves it won.
    m->UnlockBonusCarOnCompletion();
    EXPECT_FALSE(Locked(5));
}

// The last car of the garage has nothing to win: it flies onto the last platform, the panel
// opens and no car changes hands.
TEST_F(BonusLevelTest, LastCarHasNoPrize) {
    Prefs::SetInt("CutScene", 2);
    const int last = VehicleList::Count() - 1;
    EXPECT_FALSE(BonusLevelManager::HasPrizeAfter(last));
    EXPECT_TRUE(BonusLevelManager::HasPrizeAfter(last - 1));
    BonusLevelManager* m = OpenBonus(last);
    ASSERT_TRUE(WaitForGo());
    Orin_SaveLoad::SaveProgress();
    std::string before = SaveFile().dump();
    LaunchAtLanding();
    ASSERT_TRUE(StepUntil([&] { return Landing()->landed(); }, 60 * 4));
    ASSERT_TRUE(StepUntil([&] { return m->completed(); }, 60 * 4));
    EXPECT_TRUE(m->CompletePanel->activeSelf());
    EXPECT_EQ(SaveFile().dump(), before);
}

// Keys alone: Escape skips the cut scene, Escape pauses while driving and again resumes; in the
// garage the arrows reach the bonus run's button and Enter opens it.
TEST_F(BonusLevelTest, PlayedWithKeysAlone) {
    auto key = [&](Key k) {
        Input::FeedKey(k, true);
        Frames(1);
        Input::FeedKey(k, false);
        Frames(1);
    };
    SceneManager::LoadScene("PlayerSelection");
    Seconds(1.5);
    auto selected = [] {
        EventSystem* es = EventSystem::current();
        GameObject* go = es ? es->currentSelectedGameObject() : nullptr;
        return go ? go->name : std::string();
    };
    ASSERT_TRUE(ui::PressByPath("Canvas/Screen/NextButton"));
    Seconds(0.6);
    for (int i = 0; i < 8 && selected() != "BonusRunButton"; ++i) key(i < 4 ? Key::Down : Key::Right);
    ASSERT_EQ(selected(), "BonusRunButton");
    key(Key::Enter);
    ASSERT_TRUE(StepUntil([] { return BonusLevelManager::instance != nullptr; }, 600));
    BonusLevelManager* m = BonusLevelManager::instance;
    ASSERT_TRUE(StepUntil([&] { return m->cutScene->activeSelf(); }, 60 * 5));
    Seconds(1.2);  // SKIP shows a second into the cut scene
    key(Key::Escape);
    EXPECT_FALSE(m->cutScene->activeSelf());
    EXPECT_TRUE(m->player->activeInHierarchy());
    ASSERT_TRUE(WaitForGo());
    key(Key::Escape);
    EXPECT_TRUE(m->paused());
    EXPECT_FLOAT_EQ(Time::timeScale(), 0.0f);
    key(Key::Escape);
    EXPECT_FALSE(m->paused());
    EXPECT_FLOAT_EQ(Time::timeScale(), 1.0f);
}

// The shipped course passes the course check (jumps cleared at every speed of their bands,
// waypoints on the road, fall volumes under it) and ends on its kicker with no gate.
TEST(BonusCourseTest, ShippedCourseIsSound) {
    auto table = LevelTable::Load("levels/bonus/levels");
    ASSERT_TRUE(table);
    ASSERT_EQ(table->levels.size(), 1u);
    const Level_Data& level = table->levels.front();
    auto layout = level.LoadLayout();
    ASSERT_TRUE(layout);
    EXPECT_TRUE(layout->endPoint.empty());
    auto report = CheckCourse(level, *layout, PieceCatalogue::Shipped(), "bonus");
    for (const auto& p : report.problems) ADD_FAILURE() << p;
    EXPECT_EQ(report.jumps, 2);
    ASSERT_FALSE(level.course.empty());
    EXPECT_EQ(level.course.back().piece.levelObject, "Ramp3");
}

// The command line: --mode BONUS opens the bonus scene; a car outside the garage and a level
// (the bonus run has none) are refused.
TEST_F(BonusLevelTest, CommandLineStartsIt) {
    app::RunOptions o;
    o.mode = "BONUS";
    o.car = 3;
    EXPECT_EQ(app::CheckDirectStart(o), "");
    EXPECT_EQ(o.scene, kBonusSceneName);
    app::RunOptions far;
    far.scene = kBonusSceneName;
    far.car = VehicleList::Count();
    EXPECT_NE(app::CheckDirectStart(far), "");
    app::RunOptions level;
    level.scene = kBonusSceneName;
    level.level = 1;
    EXPECT_NE(app::CheckDirectStart(level), "");
}

// Started straight in its scene (--scene BonusLevel --car 4) it plays car 4; the menu and retry
// leave by their scenes, the menu in the career's mode and retry in the bonus mode.
TEST_F(BonusLevelTest, DirectStartAndTheWaysOut) {
    LaunchOptions::Get().scene = kBonusSceneName;
    LaunchOptions::Get().car = 4;
    GameManager::Instance().sessionStatus = 0;
    GameManager::Instance().CurrentPlayer = 0;
    SceneManager::LoadScene(kBonusSceneName);
    Frames(2);
    BonusLevelManager* m = BonusLevelManager::instance;
    ASSERT_NE(m, nullptr);
    EXPECT_TRUE(m->isdebug);
    EXPECT_EQ(m->currentPlayerIndex, 4);
    EXPECT_EQ(GameManager::Instance().CurrentPlayer, 4);

    m->RetryLevel();
    EXPECT_TRUE(m->LoadingScreen->activeSelf());
    ASSERT_TRUE(StepUntil([] { return BonusLevelManager::instance && !BonusLevelManager::instance->async; }, 600));
    EXPECT_EQ(GameManager::Instance().currentGameMode, GameMode::BONUS);
    m = BonusLevelManager::instance;
    m->MainMenu();
    EXPECT_EQ(GameManager::Instance().currentGameMode, GameMode::CAREER);
    EXPECT_TRUE(StepUntil([] { return SceneManager::ActiveSceneName() == "MainMenu"; }, 600));
}

}  // namespace orin::testing

namespace orin::testing {

// The prize turntables turn at their own pace times the spin parameter, and the one won spins
// up as the completion panel opens.
TEST_F(BonusLevelTest, PrizeTurntableSpinsUpWhenTheCarIsWon) {
    Prefs::SetInt("CutScene", 2);
    BonusLevelManager* m = OpenBonus(0);
    Transform* shown = m->CarsOnFinishPlatforms->transform().Find("Car_1");
    ASSERT_NE(shown, nullptr);
    auto* anim = shown->gameObject()->GetComponent<AnimationPlayer>();
    ASSERT_NE(anim, nullptr);
    ASSERT_TRUE(WaitForGo());  // at time scale 1
    // Seconds of the looping turn played so far (one turn is 12 s).
    auto played = [anim] { return static_cast<float>(anim->completedLoops()) * 12.0f + anim->stateTime(); };
    float t0 = played();
    Seconds(1.0);
    EXPECT_NEAR(played() - t0, anim->speed * 0.6f, 0.03f);
    m->CompletePanel->SetActive(true);
    t0 = played();
    Seconds(1.0);
    EXPECT_NEAR(played() - t0, anim->speed * 2.5f, 0.05f);
}

// The garage offers the bonus run on a locked car the run can win (no career gate) whose
// predecessor is the player's, and opens it with that predecessor.
TEST_F(BonusLevelTest, GarageOffersTheBonusRunOnTheNextLockedCar) {
    SceneManager::LoadScene("PlayerSelection");
    Seconds(1.5);
    const std::string button = "Canvas/Screen/BonusRunButton";
    auto shown = [&] {
        GameObject* b = ui::FindByPath(button);
        return b && b->activeInHierarchy();
    };
    EXPECT_FALSE(shown());  // the Sparrow is the player's
    ASSERT_TRUE(ui::PressByPath("Canvas/Screen/NextButton"));
    Seconds(0.6);
    EXPECT_TRUE(shown());  // the Comet, after the Sparrow
    EXPECT_EQ(TextOf(ui::FindByPath(button), "Detail"), "win it with the Sparrow");
    ASSERT_TRUE(ui::PressByPath("Canvas/Screen/NextButton"));
    Seconds(0.6);
    EXPECT_FALSE(shown());  // the Thunderhoof: the Comet is not won yet
    for (int i = 0; i < 2; ++i) {
        ASSERT_TRUE(ui::PressByPath("Canvas/Screen/NextButton"));
        Seconds(0.6);
    }
    EXPECT_FALSE(shown());  // the Sandpiper: gated by the career
    EXPECT_EQ(BonusRunOffer::DriverFor(4), -1);
    EXPECT_EQ(BonusRunOffer::DriverFor(0), -1);

    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(ui::PressByPath("Canvas/Screen/PrevButton"));
        Seconds(0.6);
    }
    // The menus' music plays on from the menu into the garage; the run has its own.
    GameObject::Create("MenuMusic")->AddComponent<SoundsContinuer>();
    Frames(1);
    ASSERT_NE(SoundsContinuer::Instance, nullptr);
    ASSERT_TRUE(ui::PressByPath(button));
    ASSERT_TRUE(StepUntil([] { return SceneManager::ActiveSceneName() == kBonusSceneName; }, 600));
    EXPECT_EQ(GameManager::Instance().CurrentPlayer, 0);
    Frames(2);
    ASSERT_NE(BonusLevelManager::instance, nullptr);
    EXPECT_EQ(BonusLevelManager::instance->currentPlayerIndex, 0);
    EXPECT_EQ(GameManager::Instance().currentGameMode, GameMode::BONUS);
    EXPECT_EQ(SoundsContinuer::Instance, nullptr);
}

}  // namespace orin::testing

namespace orin::testing {

// The run's long jumps carry slow-motion camera angles, and they swing the bonus level's own
// camera (the scene's driving camera is the bonus manager's, found through its seam).
TEST_F(BonusLevelTest, SlowMotionAnglesSwingTheBonusCamera) {
    Prefs::SetInt("CutScene", 2);
    BonusLevelManager* m = OpenBonus(1);
    ASSERT_TRUE(WaitForGo());
    auto changers = GameObject::FindObjectsOfType<CameraAngleChanger>(true);
    ASSERT_FALSE(changers.empty()) << "the bonus course's long jumps have slow-motion triggers";
    ASSERT_TRUE(m->playerCam);
    for (CameraAngleChanger* c : changers) EXPECT_EQ(c->playerCamera.get(), m->playerCam.get());
}

}  // namespace orin::testing
