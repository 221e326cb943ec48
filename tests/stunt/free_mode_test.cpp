// The lobby ("Freemode"): the real scene, headless, with the shipped services and fake ad
// networks. The car is driven into a portal (put before its gate and rolled through), the
// portal level is finished by driving onto its finish gate or failed by dropping into its fall
// volume, and the panels' buttons are pressed by their names.
#include <gtest/gtest.h>

#include "content/lobby/lobby_world.h"
#include "frontend/mode_selection.h"
#include "frontend/sounds_continuer.h"
#include "presentation/radio.h"
#include "platform/engine/launch_options.h"
#include "platform/physics/rigidbody.h"
#include "platform/ui/button.h"
#include "platform/vehicle/car_camera.h"
#include "stunt/lobby/activate_levels.h"
#include "stunt/check_point.h"
#include "stunt/nitro_manager.h"
#include "stunt/lobby/free_mode_manager.h"
#include "stunt/vehicle_list.h"
#include "stunt/stunt_level_fixture.h"

namespace orin {
namespace {

using Phase = FreeModeManager::Phase;

class FreeModeTest : public testing::StuntLevelTest {
protected:
    void TearDown() override {
        LaunchOptions::Get() = LaunchOptions{};
        StuntLevelTest::TearDown();
    }
    FreeModeManager* OpenLobby(int car = 0) {
        auto& gm = GameManager::Instance();
        gm.sessionStatus = 1;  // as if chosen in the garage
        gm.currentGameMode = GameMode::LobbyMode;
        gm.CurrentPlayer = car;
        SceneManager::LoadScene("Freemode");
        Frames(2);
        RewardedReady(false);
        InterstitialReady(true);
        lobby = FreeModeManager::instance;
        Seconds(2.2);  // the portals arm themselves
        return lobby;
    }
    CarController* Car() const { return lobby && lobby->player ? lobby->player->GetComponent<CarController>() : nullptr; }
    Vec3 CarAt() const { return lobby->player->transform().position(); }
    void Place(const Pose& p, float speed = 0) {
        CarController* car = Car();
        ASSERT_NE(car, nullptr);
        car->Reposition(p.position, p.rotation);
        if (auto* rb = car->rigid()) rb->SetVelocity(p.rotation * Vec3::Forward() * speed);
    }
    // Rolls the car through portal k's gate and waits for the transfer to begin.
    bool EnterPortal(int k) {
        Place(lobby::PortalApproach(k), 12.0f);
        return StepUntil([&] { return lobby->phase() == Phase::Transfer; }, 60 * 5);
    }
    bool EnterAndArrive(int k) {
        return EnterPortal(k) && StepUntil([&] { return lobby->phase() == Phase::InPortalLevel; }, 60 * 7);
    }
    GameObject* LevelRoot() const { return GameObject::Find("Level"); }
    // Drives the car onto the placed level's finish gate.
    void ReachFinish() {
        const auto& layout = lobby->Levels[static_cast<size_t>(lobby->currentEntry())].LevelObject;
        Place({layout.endPointPosition + Vec3{0, 0.8f, 0}, layout.endPointRotation});
        Frames(3);
    }
    // Drops the car from the course into the sea under it.
    void FallOff() {
        Vec3 p = CarAt();
        Place({{p.x, -2.0f, p.z}, Quat::Identity()});
        Frames(3);
    }
    void Press(GameObject* panel, const std::string& name) {
        GameObject* g = Helper::FindChildByName(panel, name);
        ASSERT_NE(g, nullptr) << name;
        ASSERT_TRUE(g->activeInHierarchy()) << name;
        g->GetComponent<Button>()->onClick.Invoke();
        Frames(2);
    }
    static void SetCounter(int k, int c) {
        *SaveData::Instance().LobbyModePortal(k) = c;
        Orin_SaveLoad::SaveProgress();
    }
    int Counter(int k) const { return *SaveData::Instance().LobbyModePortal(k); }
    bool WaitFor(Phase p, double seconds) {
        return StepUntil([&] { return lobby->phase() == p; }, static_cast<int>(seconds * 60));
    }

    FreeModeManager* lobby = nullptr;
};

TEST_F(FreeModeTest, TheLobbyOpensWithTheChosenCarAndFifteenArmedPortals) {
    OpenLobby(2);
    ASSERT_NE(lobby, nullptr);
    EXPECT_EQ(SceneManager::ActiveSceneName(), "Freemode");
    ASSERT_NE(lobby->player, nullptr);
    EXPECT_EQ(lobby->player->name, VehicleList::At(2).templateName);
    EXPECT_TRUE(lobby->player->CompareTag("Player"));
    EXPECT_LT(Vec3::Distance(CarAt(), lobby::LobbyStart().position), 2.0f);
    EXPECT_EQ(static_cast<int>(lobby->Levels.size()), 120);
    EXPECT_EQ(EventCount("lobby_mode_level_start"), 1);
    EXPECT_TRUE(Car()->canControl);
    // Fifteen armed portals in the lobby, its number panel hidden until one is entered.
    auto portals = GameObject::FindObjectsOfType<ActivateLevels>(true);
    EXPECT_EQ(portals.size(), 15u);
    for (auto* p : portals) EXPECT_TRUE(p->armed()) << p->TriggerNbr;
    EXPECT_FALSE(lobby->ui.LevelNo->gameObject()->parentObject()->activeSelf());
}

TEST_F(FreeModeTest, TheGaragesFreeRoamButtonLeadsIntoTheLobbyAndItsOwnMusic) {
    GameManager::Instance().sessionStatus = 1;
    SceneManager::LoadScene("MainMenu");
    Seconds(1.0);
    ASSERT_NE(SoundsContinuer::Instance, nullptr);  // the menus' music runs on into the garage
    SceneManager::LoadScene("PlayerSelection");
    Seconds(2.0);
    auto* modes = GameObject::FindObjectOfType<ModeSelection>(true);
    ASSERT_NE(modes, nullptr);
    Button* freeRoam = nullptr;
    for (auto& e : modes->_gameModes)
        if (e.mode == GameMode::LobbyMode) {
            e.isLocked = false;  // bought already
            freeRoam = e.modeBtn.get();
        }
    ASSERT_NE(freeRoam, nullptr);
    freeRoam->onClick.Invoke();
    ASSERT_TRUE(StepUntil([] { return SceneManager::ActiveSceneName() == "Freemode"; }, 60 * 10));
    Frames(2);
    ASSERT_NE(FreeModeManager::instance, nullptr);
    EXPECT_EQ(GameManager::Instance().currentGameMode, GameMode::LobbyMode);
    // The lobby plays its own music, the level radio, and the menus' music has ended.
    EXPECT_EQ(SoundsContinuer::Instance, nullptr);
    auto* radio = GameObject::FindObjectOfType<Radio>(true);
    ASSERT_NE(radio, nullptr);
    EXPECT_EQ(radio->audioPlayer.get(), FreeModeManager::instance->sound.BGMusic.get());
    EXPECT_EQ(radio->currentTrack(), "IslandRun");
}

struct PortalCase {
    int portal, counter;
    std::string label;
    int entry;
    bool mountain;
};

TEST_F(FreeModeTest, APortalBuildsItsCurrentLevelAndCarriesTheCarToItsStart) {
    const PortalCase cases[] = {{1, 1, "1 / 8", 0, false},
                                {13, 1, "1 / 7", 100, true},
                                {12, 12, "12 / 12", 99, false},
                                {15, 6, "6 / 6", 119, true}};
    for (const PortalCase& c : cases) {
        SCOPED_TRACE("portal " + std::to_string(c.portal) + " at " + std::to_string(c.counter));
        SetCounter(c.portal, c.counter);
        OpenLobby();
        int started = EventCount("lobbymode_level_start_" + std::to_string(c.counter));
        ASSERT_TRUE(EnterPortal(c.portal));
        EXPECT_EQ(GameManager::Instance().LobbyPortalNbr, c.portal);
        EXPECT_EQ(lobby->ui.LevelNo->text, c.label);
        EXPECT_TRUE(lobby->ui.LevelNo->gameObject()->parentObject()->activeSelf());
        EXPECT_EQ(lobby->currentEntry(), c.entry);
        EXPECT_EQ(EventCount("lobbymode_level_start_" + std::to_string(c.counter)), started + 1);
        // The transfer's view replaces the driving camera; the controls go.
        EXPECT_TRUE(lobby->TimeTravelParticle->activeSelf());
        EXPECT_FALSE(lobby->drivingCamera->gameObject()->activeSelf());
        ASSERT_TRUE(StepUntil([&] { return lobby->phase() == Phase::InPortalLevel; }, 60 * 7));
        Pose start = c.mountain ? lobby::MountainStart() : lobby::CarrierStart();
        EXPECT_LT(Vec3::Distance(CarAt(), start.position), 2.5f);
        EXPECT_EQ(lobby->FreemodelastSpawnPoint.get(), c.mountain ? lobby->MountainClimbSpawnPoint.get()
                                                                  : lobby->CarrierSpawnPoint.get());
        // The level stands, from its layout: its gates and every group of pieces under "Level".
        GameObject* root = LevelRoot();
        ASSERT_NE(root, nullptr);
        const auto& layout = lobby->Levels[static_cast<size_t>(c.entry)].LevelObject;
        EXPECT_NE(Helper::FindChildByName(root, layout.endPoint), nullptr);
        EXPECT_EQ(root->transform().childCount(), static_cast<int>(layout.levelData.size()) + 2);
        // The lobby is gone; the driving camera and the controls are back.
        EXPECT_FALSE(lobby->_Env->activeSelf());
        EXPECT_FALSE(lobby->TimeTravelParticle->activeSelf());
        EXPECT_TRUE(lobby->drivingCamera->gameObject()->activeSelf());
        EXPECT_TRUE(lobby->ui.Controlls->activeSelf());
        EXPECT_FALSE(lobby->player->GetComponent<Rigidbody>()->isKinematic);
    }
}

TEST_F(FreeModeTest, ASecondPortalDuringATransferStartsNothing) {
    OpenLobby();
    ASSERT_TRUE(EnterPortal(1));
    Frames(20);
    // Carried through portal 2 while the first transfer runs.
    Place(lobby::PortalApproach(2), 12.0f);
    Seconds(0.3);
    Place({lobby::PortalGate(2) + Vec3{0, 1, 0}, lobby::PortalApproach(2).rotation});
    Frames(5);
    EXPECT_EQ(GameManager::Instance().LobbyPortalNbr, 1);
    EXPECT_EQ(EventCount("lobbymode_level_start_1"), 1);
    ASSERT_TRUE(WaitFor(Phase::InPortalLevel, 7));
    int levels = 0;
    Engine::Get().ForEachObject([&](GameObject* g) { levels += g->name == "Level" && !g->DestroyRequested(); });
    EXPECT_EQ(levels, 1);
    EXPECT_LT(Vec3::Distance(CarAt(), lobby::CarrierStart().position), 2.5f);
}

struct RewardCase {
    bool rewardedReady;
    int paid;
    int gamePlayAds;
};

TEST_F(FreeModeTest, FinishingAPortalLevelBringsTheCarBackAdvancesOnlyThatPortalAndPaysOnce) {
    for (const RewardCase& c : {RewardCase{true, 60, 0}, RewardCase{false, 30, 1}}) {
        SCOPED_TRACE(c.rewardedReady ? "doubled by the ad" : "no ad to offer");
        SetCounter(3, 2);
        SetCounter(4, 5);
        SaveWith(100);
        OpenLobby();
        RewardedReady(c.rewardedReady);
        ASSERT_TRUE(EnterAndArrive(3));
        int completed = EventCount("lobbymode_level_complete_2");
        lobby->OnCoinPicked(30);
        ClearAdCalls();
        ReachFinish();
        EXPECT_EQ(lobby->phase(), Phase::Return);
        EXPECT_EQ(LevelRoot() == nullptr || LevelRoot()->DestroyRequested(), true);
        EXPECT_TRUE(lobby->_Env->activeSelf());
        EXPECT_EQ(Counter(3), 3);
        EXPECT_EQ(Counter(4), 5);
        EXPECT_EQ(EventCount("lobbymode_level_complete_2"), completed + 1);
        // A second touch of the finish while the return runs does nothing.
        lobby->OnComplete();
        EXPECT_EQ(Counter(3), 3);
        // The return: the car stands at the lobby start, held, until the result's button.
        Seconds(5.0);
        EXPECT_LT(Vec3::Distance(CarAt(), lobby::LobbyStart().position), 2.5f);
        EXPECT_TRUE(lobby->RespawnParticle->activeSelf());
        EXPECT_FALSE(Car()->canControl);
        if (c.rewardedReady) {
            ASSERT_TRUE(WaitFor(Phase::Offer, 6));
            ASSERT_TRUE(StepUntil([&] { return PayReward(); }, 60 * 6));
            Frames(3);
            Press(lobby->rewardedInterSuccessPopUp.get(), "CloseBtn");
        }
        ASSERT_TRUE(WaitFor(Phase::Result, 8));
        LetCountersFinish();
        EXPECT_EQ(SaveData::Instance().Coins, 100 + c.paid);
        EXPECT_EQ(SaveFile()["Coins"], 100 + c.paid);
        EXPECT_EQ(SaveFile()["LobbyModePortal_3"], 3);
        EXPECT_EQ(TextOf(lobby->ui.LevelComplete.get(), "CollectedCoinsValue"), std::to_string(c.paid));
        EXPECT_EQ(TextOf(lobby->ui.LevelComplete.get(), "TotalCoinsValue"), std::to_string(100 + c.paid));
        EXPECT_EQ(Shown("GamePlay"), c.gamePlayAds);
        // The offer ends once: a late reward or a second close pays nothing more.
        lobby->RewardedInterCompleted();
        EXPECT_FALSE(lobby->rewardedInterSuccessPopUp->activeSelf());
        lobby->CloseSuccessPanel();
        Frames(3);
        EXPECT_EQ(SaveData::Instance().Coins, 100 + c.paid);

        Press(lobby->ui.LevelComplete.get(), "NextBtn");
        EXPECT_EQ(lobby->phase(), Phase::Roaming);
        EXPECT_TRUE(Car()->canControl);
        EXPECT_EQ(lobby->collectedCoins, 0);
        EXPECT_EQ(lobby->rewardMultiplayier, 1);
        EXPECT_TRUE(lobby->drivingCamera->gameObject()->activeSelf());
        EXPECT_FALSE(lobby->RespawnParticle->activeSelf());
        EXPECT_EQ(Shown("Next"), 1);
        // The portal left behind takes the car again, at its next level.
        Seconds(0.5);
        ASSERT_TRUE(EnterPortal(3));
        EXPECT_EQ(lobby->ui.LevelNo->text, "3 / 8");
    }
}

TEST_F(FreeModeTest, APortalAtItsLastLevelStartsAgainFromItsFirst) {
    SetCounter(12, 12);
    OpenLobby();
    ASSERT_TRUE(EnterAndArrive(12));
    EXPECT_FALSE(FreeModeManager::PortalCleared(12));
    ReachFinish();
    EXPECT_EQ(Counter(12), 1);
    EXPECT_TRUE(FreeModeManager::PortalCleared(12));
    ASSERT_TRUE(WaitFor(Phase::Result, 12));
    Press(lobby->ui.LevelComplete.get(), "NextBtn");
    Seconds(0.5);
    ASSERT_TRUE(EnterPortal(12));
    EXPECT_EQ(lobby->ui.LevelNo->text, "1 / 12");
    EXPECT_EQ(lobby->currentEntry(), 88);
}

TEST_F(FreeModeTest, AFallShowsTheFailurePanelPaysOnceAndRetryStartsTheLevelAgain) {
    SetCounter(5, 4);
    SaveWith(50);
    OpenLobby();
    ASSERT_TRUE(EnterAndArrive(5));
    lobby->OnCoinPicked(30);
    ClearAdCalls();
    // Down the course into the sea: its fall volume catches the car (twice, as it tumbles).
    FallOff();
    lobby->OnFailed();
    EXPECT_FALSE(lobby->ui.LevelFailed->activeSelf());
    ASSERT_TRUE(WaitFor(Phase::Failed, lobby->GameLooseDelay + 1.0));
    EXPECT_TRUE(lobby->ui.LevelFailed->activeSelf());
    LetCountersFinish();
    EXPECT_EQ(SaveData::Instance().Coins, 80);
    EXPECT_EQ(SaveFile()["Coins"], 80);
    EXPECT_EQ(Counter(5), 4);
    EXPECT_EQ(EventCount("lobby_mode_level_failed"), 1);
    EXPECT_EQ(Shown("Game Pla"), 1);
    EXPECT_EQ(TextOf(lobby->ui.LevelFailed.get(), "TotalCoinsValue"), "80");
    // The level stays; the lobby stays hidden.
    EXPECT_NE(LevelRoot(), nullptr);
    EXPECT_FALSE(lobby->_Env->activeSelf());

    Press(lobby->ui.LevelFailed.get(), "RetryBtn");
    EXPECT_FALSE(lobby->ui.LevelFailed->activeSelf());
    EXPECT_EQ(lobby->phase(), Phase::InPortalLevel);
    EXPECT_LT(Vec3::Distance(CarAt(), lobby::CarrierStart().position), 2.5f);
    EXPECT_TRUE(Car()->canControl);
    // Finished after the retry: the coins paid at the fall are not paid again.
    ReachFinish();
    ASSERT_TRUE(WaitFor(Phase::Result, 12));
    LetCountersFinish();
    EXPECT_EQ(SaveData::Instance().Coins, 80);
    EXPECT_EQ(Counter(5), 5);
}

TEST_F(FreeModeTest, CoinsCountOnlyWhileTheCounterShows) {
    OpenLobby();
    lobby->OnCoinPicked(5);
    EXPECT_EQ(lobby->collectedCoins, 5);
    ASSERT_TRUE(EnterPortal(1));
    Seconds(0.2);
    lobby->OnCoinPicked(7);  // the transfer hides the controls and the counter with them
    EXPECT_EQ(lobby->collectedCoins, 5);
    // Driving into a lobby coin counts it through the coin pickup.
    ASSERT_TRUE(WaitFor(Phase::InPortalLevel, 7));
    lobby->OnCoinPicked(1);
    EXPECT_EQ(lobby->collectedCoins, 6);
}

TEST_F(FreeModeTest, LeavingForTheMenuMidTransferLeavesTheSaveAndTheClockWhole) {
    SetCounter(2, 3);
    OpenLobby();
    ASSERT_TRUE(EnterPortal(2));
    Seconds(1.5);
    lobby->MainMenu();
    lobby->MainMenu();  // pressed twice: one scene change
    ASSERT_TRUE(StepUntil([] { return SceneManager::ActiveSceneName() == "MainMenu"; }, 60 * 10));
    Seconds(5.0);  // the transfer's waits would have run out by now
    EXPECT_EQ(FreeModeManager::instance, nullptr);
    EXPECT_EQ(GameObject::Find("Level"), nullptr);
    EXPECT_EQ(Time::timeScale(), 1.0f);
    EXPECT_EQ(Counter(2), 3);
    EXPECT_EQ(SaveFile()["LobbyModePortal_2"], 3);
}

TEST_F(FreeModeTest, ResetPutsTheCarAtTheLobbyStartOrItsLastCheckpoint) {
    OpenLobby();
    Place({lobby::IslandCentre() + Vec3{40, 0.6f, 40}, Quat::Euler(0, 30, 0)}, 15.0f);
    lobby->player->GetComponent<Rigidbody>()->SetAngularVelocity({0, 2, 0});
    Frames(2);
    lobby->ResetPlayerCar();
    EXPECT_LT(Vec3::Distance(CarAt(), lobby::LobbyStart().position), 0.5f);
    auto* rb = lobby->player->GetComponent<Rigidbody>();
    EXPECT_LT(rb->velocity().Length(), 0.01f);
    EXPECT_LT(rb->angularVelocity().Length(), 0.01f);
    EXPECT_EQ(Shown("Reset Car Button"), 1);

    // In a portal level, after its checkpoint: back there, the spin kept.
    ASSERT_TRUE(EnterAndArrive(1));
    auto checkpoints = GameObject::FindObjectsOfType<CheckPoint>(true);
    ASSERT_FALSE(checkpoints.empty());
    GameObject* checkpoint = checkpoints.front()->gameObject();
    GameObject* respawn = checkpoints.front()->playerSpawnPosition.get();
    ASSERT_NE(respawn, nullptr);
    Place({checkpoint->transform().position() + Vec3{0, 0.8f, 0}, checkpoint->transform().rotation()});
    Frames(3);
    EXPECT_EQ(lobby->FreemodelastSpawnPoint.get(), respawn);
    rb->SetAngularVelocity({0, 1.5f, 0});
    lobby->ResetPlayerCar();
    EXPECT_LT(Vec3::Distance(CarAt(), respawn->transform().position()), 0.5f);
    EXPECT_GT(rb->angularVelocity().Length(), 1.0f);
}

TEST_F(FreeModeTest, PauseHoldsTheLobbyUntilResumedButNotMidTransfer) {
    OpenLobby();
    ClearAdCalls();
    GameObject* pauseBtn = Helper::FindChildByName(lobby->ui.Controlls.get(), "PauseBtn");
    ASSERT_NE(pauseBtn, nullptr);
    pauseBtn->GetComponent<Button>()->onClick.Invoke();
    Frames(2);
    EXPECT_TRUE(lobby->paused());
    EXPECT_EQ(Time::timeScale(), 0.0f);
    EXPECT_EQ(Shown("Pause Game"), 1);
    GameObject* menu = GameObject::Find("PauseMenu");
    ASSERT_NE(menu, nullptr);
    Press(menu, "ResumeBtn");
    EXPECT_FALSE(lobby->paused());
    EXPECT_EQ(Time::timeScale(), 1.0f);
    EXPECT_EQ(Shown("Resume Game"), 1);
    // No pausing in the middle of a transfer: the clock the transfer runs on is the real one.
    ASSERT_TRUE(EnterPortal(1));
    pauseBtn->GetComponent<Button>()->onClick.Invoke();
    EXPECT_FALSE(lobby->paused());
}

TEST_F(FreeModeTest, TheKeyboardAloneDrivesBurnsNitroPausesResumesAndResets) {
    OpenLobby();
    auto tap = [&](Key k) {
        Input::FeedKey(k, true);
        Frames(2);
        Input::FeedKey(k, false);
        Frames(2);
    };
    Vec3 from = CarAt();
    Input::FeedKey(Key::Up, true);
    Seconds(2.0);
    Input::FeedKey(Key::N, true);  // nitro, once the car is under way
    Seconds(1.0);
    Input::FeedKey(Key::N, false);
    Input::FeedKey(Key::Up, false);
    Frames(2);
    EXPECT_GT(Vec3::Distance(CarAt(), from), 5.0f);
    ASSERT_NE(NitroManager::Instance(), nullptr);
    EXPECT_LT(NitroManager::Instance()->currentNitroAmount, NitroManager::Instance()->maxNitroAmount);
    tap(Key::Escape);
    GameObject* menu = GameObject::Find("PauseMenu");
    ASSERT_NE(menu, nullptr);
    EXPECT_TRUE(menu->activeSelf());
    EXPECT_TRUE(lobby->paused());
    tap(Key::Enter);  // the focused RESUME
    EXPECT_FALSE(menu->activeSelf());
    EXPECT_FALSE(lobby->paused());
    tap(Key::R);
    EXPECT_LT(Vec3::Distance(CarAt(), lobby::LobbyStart().position), 1.0f);
}

TEST_F(FreeModeTest, TheAutopilotDrivesFromTheStartThroughALevelAndOnToThePortalsNextOne) {
    LaunchOptions::Get().autoplay = true;
    OpenLobby();
    // From the lobby start along the ring into portal 1, its first level, the return, the result
    // taken, and off again to portal 1's second level.
    auto upTo = [&](Phase p, double seconds) {
        return StepUntil([&] { return lobby->phase() == p; }, static_cast<int>(seconds * 30), 1.0 / 30);
    };
    ASSERT_TRUE(upTo(Phase::Transfer, 40));
    EXPECT_EQ(GameManager::Instance().LobbyPortalNbr, 1);
    ASSERT_TRUE(upTo(Phase::Return, 200));
    EXPECT_EQ(Counter(1), 2);
    ASSERT_TRUE(upTo(Phase::Roaming, 20));
    ASSERT_TRUE(upTo(Phase::Transfer, 40));
    EXPECT_EQ(lobby->ui.LevelNo->text, "2 / 8");
}

}  // namespace
}  // namespace orin
