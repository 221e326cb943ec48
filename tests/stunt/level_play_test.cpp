// A stunt level while it is played: the traffic-light start, checkpoints and the car reset, the
// fall into the sea with its revive offer, pickups, nitro and the speed read-out.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/physics/rigidbody.h"
#include "platform/render/camera.h"
#include "core/delayed_counter.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "hints/control_hints.h"
#include "stunt/check_point.h"
#include "stunt/nitro_manager.h"
#include "stunt/nitro_triggerer.h"
#include "stunt/opponent_selection.h"
#include "stunt/pickup.h"
#include "stunt/race_start_count_down.h"
#include "stunt/revive_offer_wall.h"
#include "stunt/speed_indicator.h"
#include "stunt/vehicle_nitro.h"
#include "stunt_level_fixture.h"

namespace orin {
namespace {

using testing::StuntLevelTest;

// Nobody steers in these tests. Where the car has to be somewhere, it is teleported there and a
// few frames are stepped, so that the level's own triggers and checks react to it. The waits are
// frame counts at 60 frames a second, which makes 60 * 5 five seconds.
class LevelPlayTest : public StuntLevelTest {
protected:
    // Puts the player's car at a point, at rest.
    void PutCar(const Vec3& at, const Quat& rotation = Quat::Identity()) {
        // The player and its Rigidbody are used without a check, so the car must already exist.
        // The tests call this only after WaitForGo().
        GameObject* car = controller->player.get();
        auto* rb = car->GetComponent<Rigidbody>();
        // Old motion is cleared along with the move. A car that kept its speed could leave the
        // trigger it was put in before the frames that follow are over.
        rb->SetVelocity(Vec3::Zero());
        rb->SetAngularVelocity(Vec3::Zero());
        rb->SetPosition(at);
        rb->SetRotation(rotation);
        // The transform is set as well as the body, because CarAt() reads the transform and some
        // tests read it before another frame has run.
        car->transform().SetPositionAndRotation(at, rotation);
    }
    Vec3 CarAt() const { return controller->player->transform().position(); }
    // Drops the car into the sea under the course.
    void Fall() {
        // Keeps the x and z of the start and goes 10 units below the level's groundHeight, so the
        // car counts as fallen whatever height the course has.
        const Level_Data* level = controller->CurrentLevelData();
        Vec3 spawn = level->playerSpawnPoint.position;
        PutCar({spawn.x, level->groundHeight - 10.0f, spawn.z});
    }
    template <class T>
    std::vector<T*> InLevel() {
        return GameObject::FindObjectsOfType<T>();
    }
};

// A light is lit when both its object and its first child are active, so a lamp that stands there
// with its child switched off counts as dark. A null light is unlit. An active light must have a
// child, as GetChild(0) is used unchecked.
bool Lit(const Ref<GameObject>& light) {
    return light && light->activeSelf() && light->transform().GetChild(0)->gameObject()->activeSelf();
}

// The countdown is watched frame by frame. Each new text is recorded with its time and the active
// camera, the lights are checked at that moment, and the record is compared with the timetable
// afterwards.
TEST_F(LevelPlayTest, TrafficLightStartRunsThreeCameraCutsAndHandsTheCarOverAtGo) {
    ASSERT_TRUE(Open(GameMode::GT_STUNTS, 1, "GamePlay_GT"));
    RaceStartCountDown* cd = controller->raceStartCountDown.get();
    ASSERT_TRUE(StepUntil([&] { return controller->countDownCamera->activeInHierarchy(); }, 60 * 5));
    // All times below count from the first frame in which the countdown camera is seen active, not
    // from the opening of the level.
    const double start = clock->Seconds();
    EXPECT_FALSE(controller->HUD->activeSelf());
    struct Step {
        std::string text;
        double at;
        Camera* cam;
    };
    std::vector<Step> seen;
    std::string last;
    ASSERT_TRUE(StepUntil([&] {
        // Text on a hidden object reads as empty, so words left over on an inactive label do not
        // count as a step.
        std::string now = cd->countDownText->gameObject()->activeInHierarchy() ? cd->countDownText->text : "";
        // Only a change to a non-empty text is recorded, so a digit that stands for many frames
        // gives one entry. A digit that went away and came back would give a second one and break
        // the count of four.
        if (now != last && !now.empty()) {
            Camera* active = nullptr;
            // With no cut camera active the pointer stays null, which is what "GO!" must record.
            // If two were active the last in the list would win, and the camera checks below would
            // catch an early switch.
            for (Camera* c : {cd->cam1.get(), cd->cam2.get(), cd->cam3.get()})
                if (c->gameObject()->activeInHierarchy()) active = c;
            seen.push_back({now, clock->Seconds() - start, active});
            if (now == "3") {
                EXPECT_TRUE(Lit(cd->redLight));
                EXPECT_FALSE(Lit(cd->yellowLight));
                EXPECT_FALSE(Lit(cd->greenLight));
            } else if (now == "2") {
                // The lights add up instead of replacing each other: red for "3", red and yellow
                // for "2", all three for "1".
                EXPECT_TRUE(Lit(cd->redLight) && Lit(cd->yellowLight));
                EXPECT_FALSE(Lit(cd->greenLight));
            } else if (now == "1") {
                EXPECT_TRUE(Lit(cd->redLight) && Lit(cd->yellowLight) && Lit(cd->greenLight));
            }
            if (now != "GO!") {
                EXPECT_FALSE(PlayerCar()->canControl) << now;
            }
        }
        last = now;
        return now == "GO!";
    }, 60 * 14));
    ASSERT_EQ(seen.size(), 4u);
    // The text is polled once a frame, so a change can be seen up to one frame late. The extra
    // millionth absorbs rounding in the clock.
    const double frame = 1.0 / 60.0 + 1e-6;
    // The digits come 3.5 s apart after a lead of 0.2 s: 0.2, then 3.7, then 7.2.
    const double at[4] = {0.2, 3.7, 7.2, RaceStartCountDown::kSecondsToGo};
    const char* texts[4] = {"3", "2", "1", "GO!"};
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(seen[i].text, texts[i]);
        EXPECT_NEAR(seen[i].at, at[i], frame) << texts[i];
    }
    EXPECT_EQ(seen[0].cam, cd->cam1.get());
    EXPECT_EQ(seen[1].cam, cd->cam2.get());
    EXPECT_EQ(seen[2].cam, cd->cam3.get());
    EXPECT_EQ(seen[3].cam, nullptr);  // the driving camera from "GO!" on
    EXPECT_TRUE(controller->drivingCamera->activeSelf());
    EXPECT_TRUE(PlayerCar()->canControl);
    EXPECT_TRUE(controller->HUD->activeSelf());
    // A first drive's control hints wait for the lights and "GO!" to go: they stand in the same
    // place at the top of the screen.
    auto hintShown = [] {
        // Passing true brings in hints on inactive objects too, so it is the panel's
        // activeInHierarchy that decides whether the player sees one.
        for (ControlHints* h : GameObject::FindObjectsOfType<ControlHints>(true))
            if (h->panel && h->panel->activeInHierarchy()) return true;
        return false;
    };
    // The hints must still be due. If they were already done, the overlap check below would pass
    // without testing anything.
    ASSERT_FALSE(ControlHints::Done("stunt"));
    bool hintOverCountdown = false;
    // Steps one frame at a time, because an overlap of a single frame would be missed by checking
    // only at the end. The 66 frames reach just past the second after which the lights go off.
    for (int i = 0; i < 66; ++i) {  // 1.1 s
        Frames(1);
        if (hintShown() && (cd->redLight->activeSelf() || cd->goImage->activeSelf())) hintOverCountdown = true;
    }
    EXPECT_FALSE(hintOverCountdown);
    EXPECT_FALSE(cd->redLight->activeSelf());  // lights off a second after "GO!"
    EXPECT_TRUE(StepUntil(hintShown, 60 * 3)) << "the hints come once the countdown has gone";
}

TEST_F(LevelPlayTest, MultiplayerWaitsForTheOpponentCardAndACountdownWithoutActionGivesNoControl) {
    ASSERT_TRUE(Open(GameMode::MULTIPLAYER, 1, "GamePlay_Multiplayer"));
    GameObject* card = controller->Game_Elements.multiplayerOpponentScreen.get();
    ASSERT_TRUE(StepUntil([&] { return card->activeSelf(); }, 60));  // shown as the level opens
    auto* selection = card->GetComponent<OpponentSelection>();
    ASSERT_TRUE(selection);
    EXPECT_FALSE(selection->nextBtn->interactable);  // nothing to race against yet
    // The player and the opponent are not there at once, so both the car and the button are
    // awaited, for up to eight seconds.
    ASSERT_TRUE(StepUntil([&] { return controller->player && selection->nextBtn->interactable; }, 60 * 8));
    EXPECT_TRUE(selection->opponent);
    RaceStartCountDown* cd = controller->raceStartCountDown.get();
    // Long enough to expose a countdown that started by itself: its first digit would be due after
    // 0.2 s and "1" after 7.2 s.
    Seconds(12);
    EXPECT_FALSE(cd->redLight->activeSelf());  // only the lights went off; no countdown ran
    EXPECT_EQ(cd->countDownText->text, "");
    EXPECT_FALSE(PlayerCar()->canControl);

    // With a null action the countdown still runs through to "GO!". Only the handover of the car
    // depends on the action.
    cd->StartCountDown(nullptr);
    Seconds(RaceStartCountDown::kSecondsToGo + 0.1);
    EXPECT_EQ(cd->countDownText->text, "GO!");
    EXPECT_FALSE(PlayerCar()->canControl);  // no action: nobody gets the car
}

TEST_F(LevelPlayTest, MultiplayerNextOnTheCardStartsPlayerAndEveryOpponentAtGo) {
    ASSERT_TRUE(Open(GameMode::MULTIPLAYER, 1, "GamePlay_Multiplayer"));
    auto* selection = controller->Game_Elements.multiplayerOpponentScreen->GetComponent<OpponentSelection>();
    ASSERT_TRUE(StepUntil([&] { return selection->nextBtn->interactable; }, 60 * 8));
    std::vector<CarController*> opponents;
    // The search finds the player's controller too, so the tag picks out the opponents.
    for (auto* c : GameObject::FindObjectsOfType<CarController>())
        if (c->gameObject()->CompareTag("Enemy")) opponents.push_back(c);
    // Without at least one opponent the loops below would pass while checking no car.
    ASSERT_GE(opponents.size(), 1u);
    selection->Next();
    EXPECT_FALSE(selection->gameObject()->activeSelf());
    // Control is sampled on both sides of "GO!": 0.2 s before it, then after another 0.4 s, which
    // is 0.2 s past it. An opponent released early fails the first sample, one left behind fails
    // the second.
    Seconds(RaceStartCountDown::kSecondsToGo - 0.2);
    EXPECT_FALSE(PlayerCar()->canControl);
    for (auto* o : opponents) EXPECT_FALSE(o->canControl);
    Seconds(0.4);
    EXPECT_TRUE(PlayerCar()->canControl);
    for (auto* o : opponents) EXPECT_TRUE(o->canControl);
}

TEST_F(LevelPlayTest, ResetPutsTheCarBackAtTheLastCheckpointPassedOrAtTheStart) {
    ASSERT_TRUE(Open(GameMode::GT_STUNTS, 1, "GamePlay_GT"));
    ASSERT_TRUE(WaitForGo());
    const Pose spawn = controller->SpawnPose();
    // lastSpawnPoint is static, so it could outlive a level. A value left from an earlier one
    // would send the first reset to the wrong place.
    EXPECT_FALSE(Orin_GameController::lastSpawnPoint);
    // Moved some 20 units off the start, so that a reset that did nothing would fail the distance
    // check.
    PutCar(spawn.position + Vec3{3, 0.5f, 20});
    controller->ResetPlayerCar();
    EXPECT_NEAR(Vec3::Distance(CarAt(), spawn.position), 0, 0.01f);  // no checkpoint yet: the start

    auto checkpoints = InLevel<CheckPoint>();
    ASSERT_GE(checkpoints.size(), 2u);
    for (CheckPoint* cp : {checkpoints[1], checkpoints[0]}) {  // later, then earlier: the last one counts
        PutCar(cp->transform().position() + Vec3{0, 1, 0}, cp->transform().rotation());
        Frames(3);
        // What is remembered is the checkpoint's own spawn object, not the checkpoint, so the car
        // can come back at a chosen place and heading.
        ASSERT_EQ(Orin_GameController::lastSpawnPoint.get(), cp->playerSpawnPosition.get());
        EXPECT_TRUE(cp->checkpointIndicator->activeSelf());
        // The indicator comes on with the pass and must be gone 1.6 s later.
        Seconds(1.6);
        EXPECT_FALSE(cp->checkpointIndicator->activeSelf());
    }
    // The loop ended on checkpoints[0], so this is that checkpoint's spawn object.
    GameObject* point = Orin_GameController::lastSpawnPoint.get();
    PutCar(spawn.position + Vec3{0, 0.5f, 30});
    controller->ResetPlayerCar();
    // No frame runs between the reset and these reads, so they show what ResetPlayerCar() itself
    // did, before gravity or the suspension can move the car.
    EXPECT_NEAR(Vec3::Distance(CarAt(), point->transform().position()), 0, 0.01f);
    EXPECT_LT(controller->player->GetComponent<Rigidbody>()->velocity().Length(), 0.01f);
    // A reset is not a loss: a second later the level still has no result.
    Seconds(1);
    EXPECT_TRUE(GameManager::Instance().GameStatus.empty());
}

TEST_F(LevelPlayTest, CheckpointWithoutASpawnPointRespawnsAtItsOwnCentre) {
    ASSERT_TRUE(Open(GameMode::GT_STUNTS, 1, "GamePlay_GT"));
    ASSERT_TRUE(WaitForGo());
    CheckPoint* cp = InLevel<CheckPoint>().at(0);
    cp->playerSpawnPosition = nullptr;
    // Start() is run again by hand because the field was cleared after the level had opened. This
    // lets the checkpoint meet the missing spawn object and fall back to its own object.
    cp->Start();
    PutCar(cp->transform().position() + Vec3{0, 1, 0});
    Frames(3);
    EXPECT_EQ(Orin_GameController::lastSpawnPoint.get(), cp->gameObject());
    // Calls the repositioning directly, so the check covers the fallback point alone.
    controller->RepositionPlayer();
    EXPECT_NEAR(Vec3::Distance(CarAt(), cp->transform().position()), 0, 0.01f);
}

// The fall into the sea opens the revive offer (when a rewarded ad is ready); the timer and
// the other failure paths lose the level at once.
TEST_F(LevelPlayTest, ReviveOfferCountsFiveToOneWhileTheSceneIsNearlyFrozenThenTheLevelIsLost) {
    // Set before the level opens and the car falls, since readiness decides between an offer and
    // an immediate loss.
    RewardedReady(true);
    ASSERT_TRUE(Open(GameMode::GT_STUNTS, 1, "GamePlay_GT"));
    ASSERT_TRUE(WaitForGo());
    // The wall is looked up with true because its panel stays hidden until a fall.
    auto* offer = GameObject::FindObjectOfType<ReviveOfferWall>(true);
    ASSERT_TRUE(offer);
    Fall();
    ASSERT_TRUE(StepUntil([&] { return offer->OfferWall->activeInHierarchy(); }, 10));
    // The scene is slowed to a ten-thousandth, not stopped. Over the five seconds of the offer it
    // advances by only 0.0005 s, so the car hardly sinks.
    EXPECT_FLOAT_EQ(Time::timeScale(), 0.0001f);
    EXPECT_TRUE(GameManager::Instance().GameStatus.empty());
    std::vector<std::string> shown;
    // Each text is read before its second passes, so the samples fall at 0, 1, 2, 3 and 4 s and
    // the loop ends at 5 s. The timer has to follow unscaled time: five scaled seconds would take
    // 50,000 real ones.
    for (int i = 0; i < 5; ++i) {
        shown.push_back(offer->timerCountDown->text);
        Seconds(1.0);
    }
    EXPECT_EQ(shown, (std::vector<std::string>{"5", "4", "3", "2", "1"}));
    Frames(2);
    EXPECT_EQ(GameManager::Instance().GameStatus, "Loose");
    // The normal time scale must be back with the loss, or the delay before the failed screen
    // would hardly pass.
    EXPECT_FLOAT_EQ(Time::timeScale(), 1.0f);
    EXPECT_FALSE(offer->OfferWall->activeInHierarchy());
    EXPECT_FLOAT_EQ(controller->GameLooseDelay, 0.1f);
    Seconds(0.15);
    EXPECT_TRUE(controller->Game_Elements.LevelFailed->activeSelf());
    // State 1 holds the reason for a fall. The clock running out is state 0.
    EXPECT_EQ(controller->Game_Elements.GameOverText->text, controller->States.at(1).Reason);
}

TEST_F(LevelPlayTest, WatchingTheReviveAdPutsTheCarAtTheCheckpointAndTheLevelGoesOn) {
    RewardedReady(true);
    ASSERT_TRUE(Open(GameMode::GT_STUNTS, 1, "GamePlay_GT"));
    ASSERT_TRUE(WaitForGo());
    CheckPoint* cp = InLevel<CheckPoint>().at(0);
    // A checkpoint is passed before the fall, so that the revive has a place to return to that
    // differs from the start.
    PutCar(cp->transform().position() + Vec3{0, 1, 0}, cp->transform().rotation());
    Frames(3);
    auto* offer = GameObject::FindObjectOfType<ReviveOfferWall>(true);
    Fall();
    ASSERT_TRUE(StepUntil([&] { return offer->OfferWall->activeInHierarchy(); }, 10));
    // Two of the five seconds are used up, so the timer is running but has not lost the level when
    // the ad is asked for.
    Seconds(2.0);
    offer->ShowRewardedVideo();
    EXPECT_EQ(Shown("DoubleRereward"), 1);
    // The ad request alone does not finish the revive in this test: the reward is delivered here,
    // and the results are checked one frame later.
    ASSERT_TRUE(PayReward());
    Frames(1);
    EXPECT_FLOAT_EQ(Time::timeScale(), 1.0f);
    EXPECT_FALSE(offer->OfferWall->activeInHierarchy());
    // The tolerance is wider than for a plain reset because a frame at normal speed has already
    // moved the car a little.
    EXPECT_NEAR(Vec3::Distance(CarAt(), cp->playerSpawnPosition->transform().position()), 0, 0.05f);
    // Six seconds outlast the whole offer. A timer still running after the revive would have lost
    // the level by now.
    Seconds(6);
    EXPECT_TRUE(GameManager::Instance().GameStatus.empty());
    EXPECT_FALSE(controller->Game_Elements.LevelFailed->activeSelf());
}

TEST_F(LevelPlayTest, WithoutARewardedAdAFallLosesTheLevelAtOnce) {
    RewardedReady(false);
    ASSERT_TRUE(Open(GameMode::GT_STUNTS, 1, "GamePlay_GT"));
    ASSERT_TRUE(WaitForGo());
    Fall();
    ASSERT_TRUE(StepUntil([&] { return !GameManager::Instance().GameStatus.empty(); }, 10));
    EXPECT_EQ(GameManager::Instance().GameStatus, "Loose");
    EXPECT_FLOAT_EQ(Time::timeScale(), 1.0f);
    Seconds(controller->GameLooseDelay + 0.1);
    EXPECT_EQ(controller->Game_Elements.GameOverText->text, controller->States.at(1).Reason);
}

TEST_F(LevelPlayTest, FreeModePutsAFallenCarBackInsteadOfLosing) {
    // An ad is ready on purpose: the missing offer must come from the mode and not from having no
    // ad to show.
    RewardedReady(true);
    ASSERT_TRUE(Open(GameMode::FREE, 1, "GamePlay"));
    ASSERT_TRUE(WaitForGo());
    Fall();
    Frames(5);
    EXPECT_TRUE(GameManager::Instance().GameStatus.empty());
    EXPECT_FLOAT_EQ(Time::timeScale(), 1.0f);
    // The car has had up to five frames to drop and settle after being put back, hence the wide
    // tolerance of 2 units.
    EXPECT_NEAR(Vec3::Distance(CarAt(), controller->SpawnPose().position), 0, 2.0f);
}

TEST_F(LevelPlayTest, CoinsStarsAndNitroPadsTakeEffectOnceAsTheCarDrivesThrough) {
    ASSERT_TRUE(Open(GameMode::GT_STUNTS, 1, "GamePlay_GT"));
    ASSERT_TRUE(WaitForGo());
    Pickup* coin = nullptr;
    Pickup* star = nullptr;
    // The coin farthest from any other, so the car touches only that one.
    float room = 0;
    auto pickups = InLevel<Pickup>();
    for (Pickup* p : pickups) {
        if (!star && p->pickupType == PickupType::Star) star = p;
        if (p->pickupType != PickupType::Coin) continue;
        float nearest = 1e9f;
        // Measures against pickups of every type, since a star or nitro next to the coin would be
        // touched as well.
        for (Pickup* q : pickups)
            if (q != p) nearest = std::min(nearest, Vec3::Distance(p->transform().position(), q->transform().position()));
        // Keeps the largest of the nearest distances. Coins whose nearest neighbours are 3, 9 and
        // 5 units away give a room of 9 and the second coin.
        if (nearest > room) room = nearest, coin = p;
    }
    ASSERT_GT(room, 6.0f);
    ASSERT_TRUE(coin && star);
    // The value and a Ref to the object are taken before the car arrives, because the coin may be
    // gone once it is collected.
    int value = static_cast<int>(coin->pickupValue);
    Ref<GameObject> coinObj(coin->gameObject());
    PutCar(coin->transform().position());
    Frames(3);
    EXPECT_EQ(controller->collectedCoins, value);
    // If the coin no longer exists the car is put where it already is, so this step works whether
    // the coin is destroyed at once or only hidden later.
    PutCar(coinObj ? coinObj->transform().position() : CarAt());  // again: nothing more
    Frames(3);
    EXPECT_EQ(controller->collectedCoins, value);
    Seconds(2);
    EXPECT_FALSE(coinObj && coinObj->activeInHierarchy());
    EXPECT_EQ(controller->Game_Elements.coinsText->GetComponent<Text>()->text, std::to_string(value));

    PutCar(star->transform().position());
    Frames(3);
    EXPECT_EQ(controller->StarsCatched(), 1);

    auto pads = InLevel<NitroTriggerer>();
    ASSERT_FALSE(pads.empty());
    auto* nitro = controller->player->GetComponent<VehicleNitro>();
    ASSERT_TRUE(nitro);
    EXPECT_FALSE(nitro->NOS);
    PutCar(pads[0]->transform().position() + Vec3{0, 0.6f, 0}, pads[0]->transform().rotation());
    Frames(3);
    EXPECT_TRUE(nitro->NOS);
    // The car is taken off the pad so that it cannot trigger a second burst while the first one
    // runs out.
    PutCar(controller->SpawnPose().position, controller->SpawnPose().rotation);
    Seconds(1.6);
    EXPECT_FALSE(nitro->NOS);  // a pad's burst lasts 1.5 s
}

TEST_F(LevelPlayTest, NitroTankBurnsWhileHeldAtSpeedAndRefillsWhenReleased) {
    ASSERT_TRUE(Open(GameMode::GT_STUNTS, 1, "GamePlay_GT"));
    ASSERT_TRUE(WaitForGo());
    NitroManager* tank = NitroManager::Instance();
    ASSERT_TRUE(tank);
    EXPECT_FALSE(tank->unlimited);
    auto* rb = controller->player->GetComponent<Rigidbody>();
    // A part-filled tank leaves room for both directions. A full one could not show the refill, an
    // empty one could not show the burn.
    tank->currentNitroAmount = 50;
    Frames(2);  // the tank finds the car
    tank->UseNitro();
    // UseNitro() switches the burn on at once. It is the following frames that notice the low
    // speed and switch it off again.
    EXPECT_TRUE(tank->playerNitro->NOS);
    Frames(2);
    EXPECT_FALSE(tank->usingNitro);  // standing still: no burn below 10 m/s
    EXPECT_FALSE(tank->playerNitro->NOS);

    float before = tank->currentNitroAmount;
    Seconds(2);
    // Two seconds of refilling add twice refillSpeed, and the bar shows the amount as a share of
    // the maximum.
    EXPECT_NEAR(tank->currentNitroAmount - before, 2 * tank->refillSpeed, 0.1f);
    EXPECT_NEAR(tank->nitroFillBar->fillAmount, tank->currentNitroAmount / tank->maxNitroAmount, 0.01f);

    PutCar(controller->SpawnPose().position + Vec3{0, 0.3f, 0}, controller->SpawnPose().rotation);
    before = tank->currentNitroAmount;
    tank->UseNitro();
    // The speed is set again every frame, as drag would otherwise slow the car towards the 10 m/s
    // limit. Sixty frames make one second, so the tank loses about one decreaseSpeed.
    for (int i = 0; i < 60; ++i) {
        rb->SetVelocity(controller->player->transform().forward() * 20.0f);
        Frames(1);
    }
    EXPECT_TRUE(tank->usingNitro);
    EXPECT_NEAR(before - tank->currentNitroAmount, tank->decreaseSpeed, 0.3f);
    tank->DisableNitro();
    EXPECT_FALSE(tank->playerNitro->NOS);
    // Adding more than fits stops at maxNitroAmount, so the amount never leaves the range the bar
    // can show.
    tank->AddNitroAmount(500);
    EXPECT_FLOAT_EQ(tank->currentNitroAmount, tank->maxNitroAmount);
}

// The unit sits in a size tag so that it is drawn smaller than the number. Zero is written out as
// a digit, so a standing car still has a reading.
TEST(SpeedReadout, NumberThenSmallUnit) {
    EXPECT_EQ(SpeedIndicator::Format(50), "50 <size=80>kmph</size>");
    EXPECT_EQ(SpeedIndicator::Format(0), "0 <size=80>kmph</size>");
}

}  // namespace
}  // namespace orin
