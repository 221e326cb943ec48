// The look and camera effects of a level: the world chooser's locks, the sky switcher, the
// per-camera fog, the slow-motion jump camera, rain, the resolution watch and the countdown shots.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <map>

#include "../test_support.h"
#include "core/game_manager.h"
#include "core/helper.h"
#include "core/orin_save_load.h"
#include "core/save_data.h"
#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_source.h"
#include "platform/engine/engine.h"
#include "platform/engine/launch_options.h"
#include "platform/physics/box_collider.h"
#include "platform/render/camera.h"
#include "platform/render/light.h"
#include "platform/render/render_settings.h"
#include "platform/render/render_system.h"
#include "platform/render/sky.h"
#include "platform/render/ui_batch.h"
#include "platform/ui/button.h"
#include "platform/ui/rain_effect.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_builder.h"
#include "platform/vehicle/car_camera.h"
#include "presentation/camera_angle_changer.h"
#include "presentation/camera_effect_handler.h"
#include "presentation/countdown_cameras.h"
#include "presentation/environment_selection.h"
#include "presentation/no_fog_on_camera.h"
#include "presentation/resolution_handler.h"
#include "presentation/skybox_switcher.h"

namespace orin {
namespace {

using testing::SceneTest;

// Shared base for the tests below. SetUp brings in the saved progress, and the helpers build a
// world chooser from code and read back what its buttons show. Tests reach the same SaveData and
// GameManager instances as the code under test, so they set progress and mode there instead of
// passing them in.
class PresentationTest : public SceneTest {
protected:
    // The base scene comes up first and the save is loaded before a test body runs, so values a
    // test writes to SaveData afterwards are the ones the chooser sees.
    void SetUp() override {
        SceneTest::SetUp();
        GameManager::LoadSaveOnce();
    }
    // One world button with its "Lock" and "TextInfo" children.
    GameplayEnvironment World(GameObject* canvas, EnvironmentEnum env, int careerAt, int racingAt, bool editorLock) {
        Button* b = ui::CreateButton(canvas, ToString(env), ToString(env), Color::White());
        ui::CreateImage(b->gameObject(), "Lock", nullptr, Color::White());
        ui::CreateText(b->gameObject(), "TextInfo", "x", 14);
        // The marker starts switched off, so a test that finds it on knows the chooser did it.
        GameObject* mark = ui::CreateObject(b->gameObject(), "Selected");
        mark->SetActive(false);
        GameplayEnvironment e;
        e.environmentType = env;
        e.environmentSelectBtn = b;
        e.locked = editorLock;
        e.unlockAfterCareerLevels = careerAt;
        e.unlockAfterRacingLevels = racingAt;
        return e;
    }
    // Builds a three-world chooser and opens it. The mode and any progress in SaveData must be in
    // place before the final SetActive(true), because opening is when the locks are worked out.
    EnvironmentSelection* Chooser(GameMode mode) {
        GameManager::Instance().currentGameMode = mode;
        GameObject* canvas = ui::CreateCanvas();
        GameObject* host = GameObject::Create("Chooser");
        // The host stays inactive while the list is filled. Adding the component to an active
        // object would let it start with no environments.
        host->SetActive(false);
        auto* sel = host->AddComponent<EnvironmentSelection>();
        // The numbers are the career threshold, then the racing one. CITY has 5 and 6, so a mix-up
        // between the two modes would show, while SUNNY needs nothing and starts open.
        sel->environments = {World(canvas, EnvironmentEnum::SUNNY, 0, 0, false),
                             World(canvas, EnvironmentEnum::NIGHT, 3, 3, true),
                             World(canvas, EnvironmentEnum::CITY, 5, 6, true)};
        host->SetActive(true);
        return sel;
    }
    static std::string Info(const GameplayEnvironment& e) {
        return Helper::FindChildByName(e.environmentSelectBtn->gameObject(), "TextInfo")->GetComponent<Text>()->text;
    }
    // Reads the icon's own flag, so the answer does not depend on whether its parents are active.
    static bool LockShown(const GameplayEnvironment& e) {
        return Helper::FindChildByName(e.environmentSelectBtn->gameObject(), "Lock")->activeSelf();
    }
};

TEST_F(PresentationTest, TheFirstVisitSavesTheEditorLocksThenTheModeProgressDecides) {
    SaveData::Instance().CareerModeLevel = 3;  // equal to NIGHT's threshold: open
    // With a career level of 3, NIGHT opens because 3 reaches its threshold of 3, while CITY stays
    // shut at 5. Both came in with the editor's lock set, so NIGHT's change can only come from
    // progress.
    auto* sel = Chooser(GameMode::CAREER);
    auto& saved = SaveData::Instance().environments;
    ASSERT_EQ(saved.size(), 3u);
    EXPECT_EQ(saved[1].name, "NIGHT");
    EXPECT_TRUE(saved[1].locked) << "the record keeps the editor's flag, not the recomputed one";
    std::ifstream in(Orin_SaveLoad::GetSavePath());
    // Reads the whole file into one string. The extra parentheses around the first iterator keep
    // the line from being parsed as a function declaration.
    std::string file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_NE(file.find("\"NIGHT\""), std::string::npos) << "the new entries are written to the save file";

    EXPECT_FALSE(sel->environments[1].locked);
    EXPECT_FALSE(LockShown(sel->environments[1]));
    EXPECT_TRUE(sel->environments[1].environmentSelectBtn->interactable);
    EXPECT_EQ(Info(sel->environments[1]), "");
    EXPECT_TRUE(sel->environments[2].locked);
    EXPECT_TRUE(LockShown(sel->environments[2]));
    EXPECT_FALSE(sel->environments[2].environmentSelectBtn->interactable);
    EXPECT_EQ(Info(sel->environments[2]), "Unlocks after Level 5");
}

// Career level 12 would open every world here, so a NIGHT that is still locked shows that only the
// racing counter of 1 was compared with its threshold of 3. The text then names 3 - 1 = 2, whereas
// career mode shows its threshold unchanged.
TEST_F(PresentationTest, EachModeCountsItsOwnProgressAndRacingNamesTheTrackBefore) {
    auto& s = SaveData::Instance();
    s.RacingModeLevel = 1;
    s.CareerModeLevel = 12;
    auto* sel = Chooser(GameMode::RACING);
    EXPECT_TRUE(sel->environments[1].locked) << "racing counts tracks, not career levels";
    EXPECT_EQ(Info(sel->environments[1]), "Unlocks after Level 2");
    // Saved entries are used as they stand on the next visit; the counter then opens the world.
    s.RacingModeLevel = 3;
    // Switching the host off and on stands for a second visit: the locks are worked out again on
    // activation. RacingModeLevel 3 now meets NIGHT's 3 but not CITY's 6.
    sel->gameObject()->SetActive(false);
    sel->gameObject()->SetActive(true);
    EXPECT_FALSE(sel->environments[1].locked);
    EXPECT_TRUE(sel->environments[2].locked);

    GameplayEnvironment e;
    // Each threshold gets a different value, so reading the wrong field gives a wrong number.
    // RACING is the one mode shown one lower than its field, 6 becoming 5, which happens to equal
    // the time trial value.
    e.unlockAfterCareerLevels = 1, e.unlockAfterGtStuntsLevels = 2, e.unlockAfterMountainClimbLevels = 3;
    e.unlockAfterMultiplayerLevels = 4, e.unlockAfterTimeTrialLevels = 5, e.unlockAfterRacingLevels = 6;
    const std::pair<GameMode, int> shown[] = {{GameMode::CAREER, 1}, {GameMode::GT_STUNTS, 2}, {GameMode::MOUNTAIN_CLIMB, 3},
                                              {GameMode::MULTIPLAYER, 4}, {GameMode::TIME_TRIAL, 5}, {GameMode::RACING, 5},
                                              {GameMode::FREE, 0}, {GameMode::PARKING, 0}};
    for (auto [mode, n] : shown) EXPECT_EQ(EnvironmentSelection::ShownThreshold(e, mode), n) << ToString(mode);
    // The shown and the applied threshold differ on purpose for PARKING: ShownThreshold gave 0
    // above, yet the comparison uses the career field, 1.
    EXPECT_EQ(EnvironmentSelection::Threshold(e, GameMode::PARKING), 1) << "other modes use the career threshold";
    s.CareerModeLevel = 7;
    EXPECT_EQ(EnvironmentSelection::ProgressCounter(GameMode::TIME_TRIAL), 7) << "time trial counts career levels";
}

TEST_F(PresentationTest, ChoosingAWorldMarksItAndALockedPickFallsBackToTheLevelsOwn) {
    // This must be set before the chooser opens, since the fallback is checked straight after
    // opening, with no call to SelectEnvironment in between.
    GameManager::Instance().currentSelectedEnvironment = EnvironmentEnum::CITY;  // the garage's draw, locked here
    auto* sel = Chooser(GameMode::CAREER);
    // Zero stands for no world chosen. The sky tests below start from the same value and expect
    // the level's own sky to stay.
    EXPECT_EQ(static_cast<int>(GameManager::Instance().currentSelectedEnvironment), 0);
    // The argument is not a zero-based list index: 2 picks NIGHT, which sits at index 1.
    sel->SelectEnvironment(2);
    EXPECT_EQ(GameManager::Instance().currentSelectedEnvironment, EnvironmentEnum::NIGHT);
    // Checks all the buttons, so a marker left on at another world fails as well as one missing at
    // NIGHT.
    for (auto& e : sel->environments)
        EXPECT_EQ(Helper::FindChildByName(e.environmentSelectBtn->gameObject(), "Selected")->activeSelf(),
                  e.environmentType == EnvironmentEnum::NIGHT);
}

// Adds a five-world sky switcher to the base fixture. Each world has its own light, fog colour and
// scenery object, so a test can tell exactly which world was applied.
class SkyTest : public PresentationTest {
protected:
    // Returns the switcher on an inactive host. The caller sets the game mode, the chosen world
    // and the scene's own look first, then activates it. World n is at index n - 1 in both skyboxs
    // and sets.
    SkyboxSwitcher* Switcher() {
        GameObject* host = GameObject::Create("Sky");
        host->SetActive(false);
        auto* sw = host->AddComponent<SkyboxSwitcher>();
        for (int env = 1; env <= 5; ++env) {
            GameplaySkybox s;
            s.environment = static_cast<EnvironmentEnum>(env);
            s.Sky = SkyMaterial::Preset(ToString(s.environment));
            GameObject* sun = GameObject::Create("Sun" + std::to_string(env));
            sun->AddComponent<Light>();
            // Light and scenery start switched off, so finding them on later proves the switch
            // turned them on.
            sun->SetActive(false);
            s.Light = sun;
            // The red channel carries the world's number: world 2 gets (20, 0, 0), the colour
            // expected after SwitchSkybox(2).
            s.fogColor = Color::RGB255(10 * env, 0, 0);
            GameObject* set = GameObject::Create("Set" + std::to_string(env));
            set->SetActive(false);
            s.objectsToEnable = {set};
            sets.push_back(set);
            sw->skyboxs.push_back(s);
        }
        // Needs a second pass because sets is complete only after the first loop. Each world then
        // lists the other four worlds' scenery to switch off and leaves out its own.
        for (size_t i = 0; i < sw->skyboxs.size(); ++i)
            for (size_t j = 0; j < sets.size(); ++j)
                if (i != j) sw->skyboxs[i].objectsToDisable.emplace_back(sets[j]);
        return sw;
    }
    std::vector<GameObject*> sets;
};

TEST_F(SkyTest, NoChoiceKeepsTheLevelsOwnSkyAndAChoiceBringsItsSkyLightFogAndScenery) {
    auto own = SkyMaterial::Preset("DESSERT");
    // The scene's own sky and fog are set before the switcher wakes, so any change it makes with
    // no world chosen would show in the comparisons after the two frames.
    RenderSettings::skybox = own;
    RenderSettings::fogColor = Color::RGB255(1, 2, 3);
    GameManager::Instance().currentGameMode = GameMode::CAREER;
    GameManager::Instance().currentSelectedEnvironment = static_cast<EnvironmentEnum>(0);
    auto* sw = Switcher();
    sw->gameObject()->SetActive(true);
    Step(2);
    EXPECT_EQ(RenderSettings::skybox, own);
    EXPECT_EQ(RenderSettings::fogColor, Color::RGB255(1, 2, 3));
    for (auto* s : sets) EXPECT_FALSE(s->activeSelf());

    sw->SwitchSkybox(2);
    EXPECT_EQ(RenderSettings::skybox, sw->skyboxs[1].Sky);
    EXPECT_EQ(RenderSettings::fogColor, Color::RGB255(20, 0, 0));
    EXPECT_TRUE(RenderSettings::fog);
    EXPECT_TRUE(sw->skyboxs[1].Light->activeSelf());
    EXPECT_EQ(RenderSettings::sun.get(), sw->skyboxs[1].Light->GetComponent<Light>());
    EXPECT_TRUE(sets[1]->activeSelf());
    // Going from world 2 to world 4 exercises objectsToDisable: set 4 comes on and set 2, switched
    // on a moment ago, must go off.
    sw->SwitchSkybox(4);
    EXPECT_TRUE(sets[3]->activeSelf());
    EXPECT_FALSE(sets[1]->activeSelf());
}

TEST_F(SkyTest, FreeModeDrawsEveryWorldAlike) {
    GameManager::Instance().currentGameMode = GameMode::FREE;
    auto* sw = Switcher();
    sw->gameObject()->SetActive(true);
    Step(1);
    EXPECT_GE(sw->appliedEnvironment(), 1) << "free mode always switches";
    std::map<int, int> seen;
    // With five equally likely worlds, 2500 draws average 500 each with a standard deviation of
    // about 20. The tolerance of 120 is therefore six deviations wide: it lets chance through but
    // catches a world that is favoured or left out.
    for (int i = 0; i < 2500; ++i) {
        sw->RandomSwitch();
        ++seen[sw->appliedEnvironment()];
    }
    ASSERT_EQ(seen.size(), 5u);
    for (auto [env, n] : seen) {
        EXPECT_GE(env, 1);
        EXPECT_LE(env, 5);
        EXPECT_NEAR(n, 500, 120) << "world " << env;
    }
}

TEST_F(PresentationTest, ACameraWithoutFogDrawsClearAndLeavesTheScenesFog) {
    RenderSettings::fog = true;
    GameObject* camObj = GameObject::Create("Overview");
    camObj->AddComponent<Camera>();
    auto* hook = camObj->AddComponent<NoFogOnCamera>();
    hook->AllowFog = false;
    Step(1);
    // The fog is checked in two places: the view recorded for the last camera drawn must be clear,
    // while the global setting must still be on after the frame. Turning the fog off for good
    // would pass the first check and fail the second.
    auto& views = Engine::Get().GetSystem<RenderSystem>().lastViews();
    ASSERT_FALSE(views.empty());
    EXPECT_FALSE(views.back().fog);
    EXPECT_TRUE(RenderSettings::fog);
    EXPECT_TRUE(hook->FogOn);
}

// Sets up a driving camera, a tagged car and a jump trigger with one camera placement. The tests
// call OnTriggerEnter directly with the car's collider, so no physics contact has to be staged.
class SlowMotionTest : public PresentationTest {
protected:
    void SetUp() override {
        PresentationTest::SetUp();
        GameManager::Instance().currentGameMode = GameMode::GT_STUNTS;
        // The status must be empty at the start, because "Complete" ends the effect, as a later
        // test shows.
        GameManager::Instance().GameStatus.clear();
        GameObject* rig = GameObject::Create("DrivingCamera");
        camera = rig->AddComponent<CarCamera>();
        GameObject* car = GameObject::Create("Car");
        car->tag = "Player";
        carCollider = car->AddComponent<BoxCollider>(Vec3{2, 1, 4});
        GameObject* trig = GameObject::Create("Jump");
        trig->AddComponent<AudioSource>();
        changer = trig->AddComponent<CameraAngleChanger>();
        changer->slowDownTimeScale = 0.2f;
        GameObject* angle = GameObject::Create("Side", trig);
        // The placement lies 6 units to the side of the trigger, which is why the tests follow the
        // swing on the pivot's x.
        angle->transform().SetLocalPosition({6, 0, 5});
        changer->cameraPositionsToReach.emplace_back(angle);
        // These two frames let the changer find its camera. They also account for the 1/30 s in
        // the timing check below.
        Step(2);
    }
    CarCamera* camera = nullptr;
    BoxCollider* carCollider = nullptr;
    CameraAngleChanger* changer = nullptr;
};

TEST_F(SlowMotionTest, APassSlowsTheGameSwingsTheCameraAndGivesBothBackOnTime) {
    ASSERT_EQ(changer->playerCamera.get(), camera) << "the first driving camera of the scene";
    changer->OnTriggerEnter(*carCollider);
    EXPECT_TRUE(changer->inAction);
    EXPECT_FLOAT_EQ(Time::timeScale(), 0.2f);
    Step(60);  // one real second: 0.2 s of game time
    EXPECT_GT(camera->pivot()->localPosition().x, 0.5f) << "the camera swings toward the placement";
    changer->OnTriggerEnter(*carCollider);  // a second contact during the effect is ignored
    EXPECT_TRUE(changer->inAction);
    // The effect lasts 2 s of game time, which at a scale of 0.2 is 10 s of real time. The limit
    // of 720 frames is 12 s, so a stuck effect ends the wait instead of hanging the test.
    StepUntil([&] { return !changer->inAction; }, 60 * 12);
    EXPECT_FALSE(changer->inAction);
    EXPECT_FLOAT_EQ(Time::timeScale(), 1.0f);
    // The expected end is about 10.03 s. Had the second contact, one second in, restarted the
    // effect, the end would come about a second later, outside the 0.2 s tolerance.
    EXPECT_NEAR(Time::unscaledTime(), 1.0 / 30 + 2.0 / 0.2, 0.2) << "resetTime of game time";
    // Four seconds at normal speed give the pivot time to swing back to its rest position; the end
    // of the effect does not snap it there.
    Step(240);
    EXPECT_NEAR(camera->pivot()->localPosition().x, 0.0f, 0.05f);
    changer->OnTriggerEnter(*carCollider);
    EXPECT_TRUE(changer->inAction) << "the trigger fires again afterwards";
}

TEST_F(SlowMotionTest, ALevelEndingOrTheTriggerGoingAwayGivesTheTimeBackAtOnce) {
    changer->OnTriggerEnter(*carCollider);
    Step(10);
    // Ten frames in, the effect is far from its normal end, so a time scale of 1 after one more
    // frame can only come from the changed status.
    GameManager::Instance().GameStatus = "Complete";
    Step(1);
    EXPECT_FALSE(changer->inAction);
    EXPECT_FLOAT_EQ(Time::timeScale(), 1.0f);

    GameManager::Instance().GameStatus.clear();
    changer->OnTriggerEnter(*carCollider);
    EXPECT_FLOAT_EQ(Time::timeScale(), 0.2f);
    // The time scale is global and outlives the trigger, so the trigger has to hand it back as it
    // is destroyed. Otherwise the game would stay at 0.2 with nothing left to end the effect.
    GameObject::Destroy(changer->gameObject());
    Step(1);
    EXPECT_FLOAT_EQ(Time::timeScale(), 1.0f);
}

TEST_F(SlowMotionTest, TheBonusLevelsCameraIsTakenInBonusMode) {
    GameObject* rig = GameObject::Create("BonusCamera");
    auto* bonusCam = rig->AddComponent<CarCamera>();
    // The provider is shared by all changers and must be set before the frames in which the new
    // changer picks its camera. The fixture's driving camera is also in the scene, so getting
    // bonusCam shows the mode decided.
    CameraAngleChanger::bonusCameraProvider = [bonusCam] { return bonusCam; };
    GameManager::Instance().currentGameMode = GameMode::BONUS;
    GameObject* trig = GameObject::Create("Jump2");
    auto* other = trig->AddComponent<CameraAngleChanger>();
    Step(2);
    EXPECT_EQ(other->playerCamera.get(), bonusCam);
}

TEST_F(PresentationTest, RainFadesInWithItsSoundAndStopsOnlyByItsOwnCall) {
    GameObject* fx = GameObject::Create("Fx");
    auto* rain = GameObject::Create("Rain", fx)->AddComponent<RainEffect>();
    // Rain starts disabled and the source silent, so both must be brought up by the handler.
    rain->SetEnabled(false);
    auto* handler = fx->AddComponent<CameraEffectHandler>();
    EXPECT_EQ(CameraEffectHandler::Instance, handler);
    auto* src = fx->AddComponent<AudioSource>();
    src->volume = 0;
    handler->rainEffect = rain;
    handler->audioSource = src;
    handler->rainAudio = AudioClip::Find("Whoosh");
    handler->maxRainAudio = 0.6f;
    handler->rainTransitionTime = 4;
    // The effect is started through the event: the test calls RainEnabled and leaves it to this
    // listener to call EnableRainEffect.
    handler->EnableRain.AddListener([handler] { handler->EnableRainEffect(); });
    handler->RainEnabled();
    EXPECT_TRUE(handler->isRaining);
    EXPECT_TRUE(rain->enabled());
    EXPECT_TRUE(rain->canvas()->activeSelf());
    // 120 frames are 2 s of the 4 s transition, so the volume should be half of maxRainAudio, 0.3.
    // The streaks' fade gets a wider tolerance than the sound.
    Step(120);  // halfway
    EXPECT_NEAR(rain->fade, 0.5f, 0.2f);
    EXPECT_NEAR(src->volume, 0.3f, 0.05f) << "linear";
    EXPECT_NEAR(RenderSettings::veil.a, rain->veil.a * rain->fade, 1e-4f) << "the veil fades in with the streaks";
    // Brings the total to 270 frames, 4.5 s, which is past the transition. The exact comparisons
    // then show that both values stop at their targets instead of running on.
    Step(150);
    EXPECT_FLOAT_EQ(rain->fade, 1.0f);
    EXPECT_FLOAT_EQ(src->volume, 0.6f);
    EXPECT_FLOAT_EQ(RenderSettings::veil.a, rain->veil.a);
    EXPECT_FLOAT_EQ(RenderSettings::veil.b, rain->veil.b);
    handler->DisableRainEffect();
    EXPECT_FALSE(rain->canvas()->activeSelf());
    EXPECT_EQ(RenderSettings::veil.a, 0.0f) << "no veil left over the scene once the rain is off";

    // Without its sound the effect still fades in.
    GameObject* fx2 = GameObject::Create("Fx2");
    auto* rain2 = GameObject::Create("Rain", fx2)->AddComponent<RainEffect>();
    auto* h2 = fx2->AddComponent<CameraEffectHandler>();
    h2->rainEffect = rain2;
    h2->rainTransitionTime = 1;
    // This handler has no audio source or clip, and 90 frames exceed its 1 s transition, so the
    // fade must finish without them.
    h2->EnableRainEffect();
    Step(90);
    EXPECT_FLOAT_EQ(rain2->fade, 1.0f);
}

// The rain costs a software rasteriser few pixels: its streaks are thin untextured quads over a
// small share of the screen (no layer stretched over it), falling with game time, and its veil
// is in the scene's shading, not in the UI; a scene ending in the rain leaves no veil behind.
TEST_F(PresentationTest, RainIsThinStreaksFallingWithGameTimeAndAVeilInTheScene) {
    // Fixes the screen size that the area share below is divided by.
    Input::SetScreenSize({1280, 720});
    auto* rain = GameObject::Create("Rain")->AddComponent<RainEffect>();
    rain->fade = 1;
    Step(2);
    // Measures the frame's UI geometry: the summed triangle area as a share of the screen, and
    // whether any command uses a texture. Overlapping triangles count twice, which suits an
    // estimate of pixels written.
    auto geometry = [] {
        const UiBatch& b = UiBatch::Frame();
        double area = 0;
        bool sampled = false;
        for (const UiDrawCmd& c : b.commands) {
            sampled = sampled || c.texture != nullptr;
            for (uint32_t i = c.firstIndex; i + 2 < c.firstIndex + c.indexCount; i += 3) {
                const UiVertex &p = b.vertices[b.indices[i]], &q = b.vertices[b.indices[i + 1]], &r = b.vertices[b.indices[i + 2]];
                // Half the cross product of two edges is the triangle's area. The absolute value
                // keeps triangles of opposite winding from cancelling out.
                area += std::fabs((q.x - p.x) * (r.y - p.y) - (r.x - p.x) * (q.y - p.y)) * 0.5;
            }
        }
        return std::make_pair(area / (1280.0 * 720.0), sampled);
    };
    auto [share, sampled] = geometry();
    EXPECT_GT(share, 0.005) << "streaks are drawn";
    EXPECT_LT(share, 0.08) << "a small share of the screen's pixels";
    EXPECT_FALSE(sampled) << "no picture is sampled for them";
    EXPECT_NEAR(RenderSettings::veil.a, rain->veil.a, 1e-5f);
    // The streaks fall as game time runs, and hold still while it is stopped.
    const std::vector<UiVertex> before = UiBatch::Frame().vertices;
    ASSERT_FALSE(before.empty());
    // With the scale at 0 frames are still drawn but game time stands still, so each vertex must
    // stay at exactly the same place.
    Time::SetTimeScale(0);
    Step(3);
    EXPECT_EQ(UiBatch::Frame().vertices.size(), before.size());
    EXPECT_TRUE(std::equal(before.begin(), before.end(), UiBatch::Frame().vertices.begin(),
                           [](const UiVertex& a, const UiVertex& b) { return a.x == b.x && a.y == b.y; }));
    Time::SetTimeScale(1);
    Step(3);
    // A different vertex count already counts as movement. It also keeps the loop from running, so
    // the index never goes past a shorter list.
    bool moved = UiBatch::Frame().vertices.size() != before.size();
    for (size_t i = 0; !moved && i < before.size(); ++i) moved = UiBatch::Frame().vertices[i].y != before[i].y;
    EXPECT_TRUE(moved);
    // Faded out: nothing drawn and no veil.
    rain->fade = 0;
    Step(2);
    EXPECT_EQ(geometry().first, 0.0);
    EXPECT_EQ(RenderSettings::veil.a, 0.0f);
    // A scene left while it rains starts the next one clear.
    rain->fade = 1;
    Step(1);
    // Makes sure there is a veil to clear; without it the final check could pass on a scene that
    // never rained.
    ASSERT_GT(RenderSettings::veil.a, 0.0f);
    SceneManager::Register("AfterTheRain", [] {});
    SceneManager::LoadScene("AfterTheRain");
    Step(2);
    EXPECT_EQ(RenderSettings::veil.a, 0.0f);
}

TEST_F(PresentationTest, ALowFrameRateLowersTheRenderSizeStepByStepDownToItsFloor) {
    Input::SetScreenSize({1200, 720});
    auto* h = GameObject::Create("Res")->AddComponent<ResolutionHandler>();
    Step(1);
    EXPECT_FLOAT_EQ(h->width, 1200);
    // 20 frames a second against 30: each one-second window adds one frame (0.05 s).
    Step(21 * 9, 0.05);
    // Nine slow windows are not yet enough to lower the size.
    EXPECT_EQ(h->atempts, 0);
    EXPECT_NEAR(h->fps, 20, 1);
    // Two more windows make eleven and bring the first step, from 1200 to 1000 wide, a scale of
    // about 0.83.
    Step(21 * 2, 0.05);
    EXPECT_EQ(h->atempts, 1);
    EXPECT_NEAR(h->width, 1000, 1);
    EXPECT_NEAR(ResolutionHandler::CurrentScale(), 1000.0f / 1200.0f, 0.01f);
    // One window at a good rate starts the count again.
    Step(21 * 8, 0.05);
    // 70 frames at 60 a second last about 1.17 s, enough to complete one good window and clear the
    // count.
    Step(70, 1.0 / 60);
    EXPECT_FLOAT_EQ(h->nextAtempt, 0);
    Step(21 * 9, 0.05);
    // Eight slow windows before the good one and nine after make seventeen. Had the count carried
    // over, a second step would have come by now.
    EXPECT_EQ(h->atempts, 1);
    // However long it stays slow: three steps, never below the floor, never back up.
    Step(21 * 200, 0.05);
    EXPECT_EQ(h->atempts, 3);
    EXPECT_NEAR(ResolutionHandler::CurrentScale(), ResolutionHandler::FloorScale(), 0.01f);
    auto* next = GameObject::Create("Res2")->AddComponent<ResolutionHandler>();
    Step(1);
    // The scale is shared between handlers, not kept in each one. A fresh handler therefore starts
    // at the floor size, and asking it directly for another step must not go below that.
    EXPECT_NEAR(next->width, 1200 * ResolutionHandler::FloorScale(), 1) << "a new scene starts from the lowered size";
    next->DowngradeResulation();
    EXPECT_GE(ResolutionHandler::CurrentScale(), ResolutionHandler::FloorScale() - 1e-4f);
}

TEST_F(PresentationTest, CountdownShotsRunInOrderAroundThePlayerAndThenRunOut) {
    GameObject* car = GameObject::Create("Car");
    car->tag = "Player";
    // The car stands away from the origin, so the rig matches its position only if it has really
    // moved there.
    car->transform().SetPosition({40, 2, -10});
    GameObject* rig = GameObject::Create("CountdownCameras");
    auto* set = rig->AddComponent<CountdownCameras>();
    for (int i = 0; i < 3; ++i) {
        GameObject* c = GameObject::Create("Cam" + std::to_string(i), rig);
        set->_cameras.emplace_back(c->AddComponent<Camera>());
    }
    Step(1);
    EXPECT_EQ(rig->transform().position(), car->transform().position());
    // Each call must return the next camera in list order and leave it as the only active one, so
    // the previous shot is switched off too.
    for (int i = 0; i < 3; ++i) {
        Camera* cam = set->SwitchToNextCamera();
        ASSERT_EQ(cam, set->_cameras[static_cast<size_t>(i)].get());
        for (int k = 0; k < 3; ++k) EXPECT_EQ(set->_cameras[static_cast<size_t>(k)]->gameObject()->activeSelf(), k == i);
    }
    EXPECT_EQ(set->SwitchToNextCamera(), nullptr);
    // Asked a second time to show that the end is lasting: the sequence does not wrap round to the
    // first camera.
    EXPECT_EQ(set->SwitchToNextCamera(), nullptr);
    set->DisableAllCountdownCameras();
    for (auto& c : set->_cameras) EXPECT_FALSE(c->gameObject()->activeSelf());
}

}  // namespace
}  // namespace orin
