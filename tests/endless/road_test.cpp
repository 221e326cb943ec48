// Pickups, the traffic pool, the road's ring of patches, ramp stunts and the autopilot.
#include <cmath>

#include "content/endless/endless_road.h"
#include "endless/endless_autopilot.h"
#include "endless/environment_regenerator.h"
#include "endless/stunts/car_stunt_handler.h"
#include "endless/stunts/car_stunt_trigger.h"
#include "endless/stunts/jump_start_trigger.h"
#include "endless/traffic/pickups.h"
#include "endless_fixture.h"
#include "platform/engine/launch_options.h"
#include "platform/engine/object_pool.h"
#include "stunt/tricks/roll_trigger.h"
#include <set>

namespace orin::testing {
namespace {

// A pickup of a kind laid `ahead` metres in front of the car, in the car's lane.
Pickups* Lay(GameplayController* gc, const char* kind, float ahead, float sideways = 0) {
    ObjectPool* pool = ObjectPool::Find("Pickups");
    Vec3 p = gc->player->transform().position() + Vec3{sideways, 0, ahead};
    p.y = 0;
    GameObject* go = pool->Spawn(kind, p, Quat::Identity());
    auto* pk = go->GetComponent<Pickups>();
    pk->PlaceOn(nullptr, p);
    return pk;
}

TEST_F(EndlessTest, ThreeBoltsMakeABoosterAndCoinsGoStraightIntoTheSave) {
    ASSERT_NE(OpenRun(), nullptr);
    KeepClock();
    ClearTraffic();
    ClearPickups();
    gc->boosterLifeTime = gc->maxBoosterLifeTime = 2;
    gc->boltsCollected = 2;
    Pickups::Apply(PickupType::BOLT, 5);
    EXPECT_FLOAT_EQ(gc->boosterLifeTime, 7.0f);
    EXPECT_FLOAT_EQ(gc->maxBoosterLifeTime, 7.0f);
    EXPECT_EQ(gc->boltsCollected, 0);
    EXPECT_EQ(gc->boosterCollected, 1);
    // On the road: a bolt and a coin driven through.
    int savedBefore = SaveData::Instance().Coins;
    Pickups* bolt = Lay(gc, "EndlessBolt", 40);
    Pickups* coin = Lay(gc, "EndlessCoin", 60);
    ASSERT_TRUE(StepUntil([&] { return coin->consumed(); }, 120));
    EXPECT_TRUE(bolt->consumed());
    EXPECT_FALSE(bolt->gameObject()->activeSelf());
    EXPECT_EQ(gc->boltsCollected, 1);
    EXPECT_EQ(gc->boosterCollected, 2);
    EXPECT_EQ(gc->collectedCoins, 1);
    EXPECT_EQ(SaveData::Instance().Coins, savedBefore + 1);
    Seconds(0.2);
    EXPECT_EQ(gc->collectedCoinsText->text, "1");
    // The booster runs: top speed is the booster's, the bar shows what is left.
    EXPECT_FLOAT_EQ(Car()->topSpeed, Car()->topSpeedDuringBoost);
    Seconds(8);
    EXPECT_FALSE(gc->IsBoosterActive());
    EXPECT_FLOAT_EQ(Car()->topSpeed, Car()->initialTopSpeed);
}

TEST_F(EndlessTest, AMagnetPullsInOnlyWhatIsWithinItsRadius) {
    ASSERT_NE(OpenRun(), nullptr);
    KeepClock();
    ClearTraffic();
    ClearPickups();
    Frames(1);
    gc->AddMagnetLifeTime(10);
    Pickups* near = Lay(gc, "EndlessCoin", 6, 7.2f);   // two lanes over, within the 14 m reach
    Pickups* far = Lay(gc, "EndlessCoin", 80, 7.2f);   // far ahead: out of reach for now
    near->attractableRadius = far->attractableRadius = 12;
    Frames(1);
    EXPECT_TRUE(near->isMoving());
    EXPECT_FALSE(far->isMoving());
    ASSERT_TRUE(StepUntil([&] { return near->consumed(); }, 120));
    EXPECT_FALSE(far->consumed());
    EXPECT_EQ(Lanes().currentLane, 2);  // the car never left its lane
    // Without a magnet a pickup stays where it lies.
    gc->magnetLifeTime = 0;
    Pickups* still = Lay(gc, "EndlessCoin", 5, 7.2f);
    Frames(10);
    EXPECT_FALSE(still->isMoving());
}

TEST_F(EndlessTest, TrafficFallingBehindIsPutBackAheadInALaneAndDensityGrowsWithDistance) {
    ASSERT_NE(OpenRun(), nullptr);
    KeepClock();
    Seconds(1);
    HR_TrafficPooling* pool = HR_TrafficPooling::instance();
    ASSERT_TRUE(pool && pool->created());
    int total = static_cast<int>(pool->_trafficCars.size());
    EXPECT_EQ(total, 18);
    EXPECT_EQ(pool->carsAllowed(), 8);
    HR_TrafficCar* car = pool->_trafficCars[0].get();
    car->gameObject()->SetActive(true);
    float camZ = pool->reference->transform().position().z;
    ClearTraffic();
    pool->SetEnabled(true);
    car->gameObject()->SetActive(true);
    car->rigid->SetPosition({0, 0, camZ - 16});
    car->transform().SetPosition({0, 0, camZ - 16});
    Frames(1);
    float z = car->transform().position().z - pool->reference->transform().position().z;
    EXPECT_GE(z, 140.0f);
    EXPECT_LE(z, 510.0f);
    EXPECT_NEAR(car->transform().position().x, Lanes().LaneX(car->currentLine), 0.01f);
    gc->totalDistanceCovered = 350 * 20;
    EXPECT_EQ(pool->carsAllowed(), total);
}

TEST_F(EndlessTest, TheRoadLeapfrogsAheadWithoutBuildingAnythingOnceWarm) {
    ASSERT_NE(OpenRun(), nullptr);
    KeepClock();
    auto* regen = GameObject::FindObjectOfType<EnvironmentRegenerator>();
    ASSERT_NE(regen, nullptr);
    ObjectPool* pickups = ObjectPool::Find("Pickups");
    auto objects = [] {
        int n = 0;
        Engine::Get().ForEachObject([&](GameObject*) { ++n; });
        return n;
    };
    for (int i = 0; i < 30; ++i) regen->Regenerate();  // warm: every pickup kind has been out
    Frames(1);
    int movesBefore = regen->moveCount();
    int warmObjects = objects();
    int warmCoins = pickups->CreatedCount("EndlessCoin");
    float front = -1e9f;
    for (int i = 0; i < 300; ++i) regen->Regenerate();
    for (auto& p : regen->patches) front = std::max(front, p->transform().position().z);
    EXPECT_EQ(regen->moveCount(), movesBefore + 300);
    // Twelve patches of 60 m end to end, the first laid at -60 m, moved on one patch a move.
    EXPECT_FLOAT_EQ(front, (kEndlessPatchCount - 2 + regen->moveCount()) * kEndlessPatchLength);
    Frames(1);
    EXPECT_EQ(pickups->CreatedCount("EndlessCoin"), warmCoins);
    EXPECT_EQ(objects(), warmObjects);
    // The patches are laid out for their country, and every kind of stretch turns up.
    std::set<int> kinds, countries;
    for (int i = 0; i < 200; ++i) {
        regen->Regenerate();
        GameObject* moved = nullptr;
        for (auto& p : regen->patches)
            if (!moved || p->transform().position().z > moved->transform().position().z) moved = p.get();
        kinds.insert(static_cast<int>(KindOf(*moved)));
        countries.insert(static_cast<int>(CountryOf(*moved)));
        EXPECT_EQ(CountryOf(*moved), CountryAt(moved->transform().position().z + kEndlessPatchLength * 0.5f));
    }
    EXPECT_GE(kinds.size(), 3u);  // straight, ramp, roadworks (the gate's stretch comes with the gates)
    EXPECT_EQ(countries.size(), 5u);
}

TEST_F(EndlessTest, ARampStuntRollsOnceCountsOnceAndSetsTheCarBackInItsLane) {
    ASSERT_NE(OpenRun(), nullptr);
    KeepClock();
    ClearTraffic();
    // A ramp in lane 3 on the patch 180 m ahead.
    auto* regen = GameObject::FindObjectOfType<EnvironmentRegenerator>();
    GameObject* patch = nullptr;
    for (auto& p : regen->patches)
        if (p->transform().position().z > 150 && (!patch || p->transform().position().z < patch->transform().position().z))
            patch = p.get();
    ASSERT_NE(patch, nullptr);
    const int lane = 3;
    DressPatchAs(*patch, PatchKind::Ramp, lane);
    Lanes().currentLane = lane;
    // Fast enough to roll (over 40 m/s).
    Car()->initialTopSpeed = Car()->topSpeed = 180;
    Car()->currentSpeed = 180;
    Body()->SetVelocity({0, 0, 50});
    auto* handler = gc->player->GetComponent<CarStuntHandler>();
    ASSERT_TRUE(StepUntil([&] { return gc->isInStunt; }, 60 * 20));
    EXPECT_EQ(gc->stunts, 1);
    EXPECT_FALSE(Car()->enabled());
    ASSERT_TRUE(StepUntil([&] { return handler->isDoingBarrelRoll; }, 120));
    float boostBefore = gc->boosterLifeTime;
    ASSERT_TRUE(StepUntil([&] { return !gc->isInStunt; }, 60 * 4));
    EXPECT_EQ(gc->stunts, 1);
    EXPECT_GE(handler->rollsCompleted, 1);
    EXPECT_NEAR(gc->boosterLifeTime, boostBefore + 1.0f, 0.05f);
    EXPECT_TRUE(Car()->enabled());
    EXPECT_NEAR(Body()->position().y, gc->RoadHeight(), 0.3f);
    Seconds(1);
    EXPECT_EQ(Lanes().currentLane, lane);
    EXPECT_NEAR(Body()->position().x, Lanes().LaneX(lane), 0.3f);
    Vec3 e = gc->player->transform().eulerAngles();
    EXPECT_LT(std::fabs(mathf::DeltaAngle(e.z, 0)), 3.0f);  // upright again
    EXPECT_EQ(gc->playerCam->oneTimeShakes(), 1);
}

TEST_F(EndlessTest, RollCountAndTurnTimeFollowTheLaunchSpeed) {
    ASSERT_NE(OpenRun(), nullptr);
    KeepClock();
    ClearTraffic();
    auto* handler = gc->player->GetComponent<CarStuntHandler>();
    struct Case {
        float speed;
        int rolls;
        float turnSeconds;
    };
    for (const Case& c : {Case{50, 1, 50.0f / 60.0f}, Case{65, 2, 65.0f / 120.0f}, Case{90, 3, 0.5f}}) {
        ASSERT_EQ(RollTrigger::RollCountFromSpeed(c.speed), c.rolls);
        gc->player->GetComponent<Rigidbody>()->SetVelocity({0, 0, c.speed});
        gc->isInStunt = true;
        int before = handler->rollsCompleted;
        handler->DoBarrelRoll(RollDirection::Right, c.rolls);
        handler->DoBarrelRoll(RollDirection::Right, c.rolls);  // one roll at a time
        Body()->SetVelocity({0, 0, c.speed});
        float t = 0;
        while (handler->isDoingBarrelRoll && t < 5) {
            Frames(1);
            t += 1.0f / 60.0f;
        }
        EXPECT_EQ(handler->rollsCompleted - before, c.rolls);
        EXPECT_NEAR(t, c.turnSeconds * static_cast<float>(c.rolls), 0.1f) << c.speed;
        Seconds(0.5);
        EXPECT_FALSE(gc->isInStunt);
    }
}

TEST_F(EndlessTest, TheAutopilotDodgesTrafficTakesPickupsAndPlaysTheRunToItsReward) {
    LaunchOptions::Get().autoplay = true;
    SaveWith(50);
    ASSERT_NE(OpenRun(), nullptr);
    auto* pilot = GameObject::FindObjectOfType<EndlessAutopilot>();
    ASSERT_NE(pilot, nullptr);
    std::set<int> lanes;
    bool paid = StepUntil([&] {
        lanes.insert(Lanes().currentLane);
        return gc->rewardPaid();
    }, 60 * 60 * 12);
    LaunchOptions::Get().autoplay = false;
    ASSERT_TRUE(paid);
    EXPECT_GE(lanes.size(), 3u);
    EXPECT_GT(gc->GameStayTime, 40.0f);        // it lasts, clock fed by the gates it passes
    EXPECT_GE(gc->checkPointpassed, 5);
    EXPECT_GT(gc->collectedCoins, 10);
    EXPECT_GT(gc->boosterCollected + gc->stunts, 0);
    Seconds(0.5);
    // The save holds the coins picked up and the reward on top.
    EXPECT_EQ(SaveFile().value("Coins", -1), 50 + gc->collectedCoins + gc->totalReward);
}

}  // namespace
}  // namespace orin::testing
