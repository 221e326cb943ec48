// Lane control: the lane requests from keys, on-screen arrows and swipes, the lane bounds, the
// lane pull, and what a traffic hit does to the car.
#include "endless/lanes/endless_helper.h"
#include "endless_fixture.h"

namespace orin::testing {
namespace {

using EndlessMode::CollisionDirection;

TEST_F(EndlessTest, AHeldArrowChangesLaneAtOnceThenEveryFifthOfASecondUpToTheEdge) {
    ASSERT_NE(OpenRun(), nullptr);
    KeepClock();
    ClearTraffic();
    ASSERT_EQ(Lanes().currentLane, 2);
    HoldKey(Key::Right, true);
    Frames(1);
    EXPECT_EQ(Lanes().currentLane, 3);
    Frames(6);  // 0.1 s
    EXPECT_EQ(Lanes().currentLane, 3);
    Frames(7);
    EXPECT_EQ(Lanes().currentLane, 4);
    Seconds(1);  // held on past the rightmost lane: it stays there
    EXPECT_EQ(Lanes().currentLane, 4);
    HoldKey(Key::Right, false);
    Frames(1);
    // Left twice in quick taps, the second asked while the car is still crossing.
    for (int tap = 0; tap < 2; ++tap) {
        HoldKey(Key::Left, true);
        Frames(1);
        HoldKey(Key::Left, false);
        Frames(2);
    }
    EXPECT_EQ(Lanes().currentLane, 2);
    Seconds(1.5);
    EXPECT_NEAR(Body()->position().x, Lanes().LaneX(2), 0.15f);
    // Past the left edge: the lane stays 0.
    for (int tap = 0; tap < 4; ++tap) {
        HoldKey(Key::A, true);
        Frames(1);
        HoldKey(Key::A, false);
        Frames(1);
    }
    EXPECT_EQ(Lanes().currentLane, 0);
    EXPECT_EQ(Lanes().SwitchToLeftLane(), Lanes().totalLanes[0].get());
    Seconds(1.5);
    EXPECT_NEAR(Body()->position().x, Lanes().LaneX(0), 0.15f);
}

TEST_F(EndlessTest, TheOnScreenArrowsASwipeAndThePadStickChangeLanes) {
    ASSERT_NE(OpenRun(), nullptr);
    KeepClock();
    ClearTraffic();
    Vec2 right = ui::ScreenPointOf("Canvas/EndlessScreen/HUD/RIGHT");
    ASSERT_GE(right.x, 0);
    ui::TouchDown(right);
    Frames(2);
    ui::TouchUp(right);
    Frames(2);
    EXPECT_EQ(Lanes().currentLane, 3);
    // A swipe to the left across the road.
    ui::TouchDown({700, 360}, 2);
    Frames(1);
    ui::TouchMove({660, 362}, 2);
    Frames(1);
    EXPECT_EQ(Lanes().currentLane, 3);  // not far enough yet
    ui::TouchMove({560, 366}, 2);
    Frames(1);
    ui::TouchMove({420, 370}, 2);  // one lane per swipe, however far it goes
    Frames(1);
    ui::TouchUp({420, 370}, 2);
    Frames(2);
    EXPECT_EQ(Lanes().currentLane, 2);
    // The pad's left stick, through the "lane left" action.
    Input::FeedGamepadAxis(0, -1.0f);
    Frames(2);
    Input::FeedGamepadAxis(0, 0.0f);
    Frames(2);
    EXPECT_EQ(Lanes().currentLane, 1);
}

TEST_F(EndlessTest, ContactSidesAreReadFromTheNormal) {
    struct Case {
        Vec3 normal;
        CollisionDirection dir;
    };
    for (const Case& c : {Case{{0, 0, 1}, CollisionDirection::FRONT}, Case{{0.9f, 0, -0.1f}, CollisionDirection::BACK},
                          Case{{1, 0, 0}, CollisionDirection::RIGHT}, Case{{-1, 0, 0}, CollisionDirection::LEFT},
                          Case{{0, 1, 0}, CollisionDirection::NONE}})
        EXPECT_EQ(EndlessMode::Helper::FindCollisionDirection(c.normal), c.dir);
}

// Puts traffic car `car` standing in lane `lane`, `ahead` metres in front of the player.
HR_TrafficCar* Park(HR_TrafficCar* car, GameplayController* gc, int lane, float ahead) {
    car->gameObject()->SetActive(true);
    car->currentLine = lane;
    car->maximumSpeed = car->_maximumSpeed = 0;
    Vec3 p{LaneManager::Instance()->LaneX(lane), 0, gc->player->transform().position().z + ahead};
    car->rigid->SetPosition(p);
    car->rigid->SetVelocity({});
    car->transform().SetPosition(p);
    car->spawnProtection = 5;
    return car;
}

TEST_F(EndlessTest, ARearEndCostsAHitSlowsTheCarAndThrowsItIntoAnotherLane) {
    ASSERT_NE(OpenRun(), nullptr);
    KeepClock();
    Seconds(1);  // the pool is made
    ClearTraffic();
    HR_TrafficPooling* pool = HR_TrafficPooling::instance();
    ASSERT_NE(pool, nullptr);
    ASSERT_GE(pool->_trafficCars.size(), 2u);
    // Lane 4, the rightmost: a rear-end always moves the car one lane left.
    HoldKey(Key::Right, true);
    Seconds(0.5);
    HoldKey(Key::Right, false);
    Seconds(1);
    ASSERT_EQ(Lanes().currentLane, 4);
    HR_TrafficCar* blocker = Park(pool->_trafficCars[0].get(), gc, 4, 30);
    int rumbles = 0;
    Input::SetRumbleHandler([&](float, float, float) { ++rumbles; });
    float speedBefore = Car()->currentSpeed;
    ASSERT_TRUE(StepUntil([&] { return gc->allowedHits < 3; }, 120));
    EXPECT_EQ(gc->allowedHits, 2);
    EXPECT_GT(gc->playerCam->_shaker->ActiveShakes(), 0);  // the hit knocks the camera
    EXPECT_EQ(rumbles, 1);                                  // and buzzes the pad
    Input::SetRumbleHandler(nullptr);
    EXPECT_EQ(Lanes().currentLane, 3);
    EXPECT_LT(Car()->currentSpeed, speedBefore * 0.5f);
    EXPECT_FLOAT_EQ(blocker->sideAcc, 20.0f);  // shoved: its lane pull weakened for 1.5 s
    Seconds(1.7);
    EXPECT_FLOAT_EQ(blocker->sideAcc, blocker->backupSideAcc);
    EXPECT_EQ(gc->desotyCars, 0);
}

TEST_F(EndlessTest, WithTheBoosterATrafficHitCostsNothingAndSmashesTheCar) {
    ASSERT_NE(OpenRun(), nullptr);
    KeepClock();
    Seconds(1);
    ClearTraffic();
    HR_TrafficPooling* pool = HR_TrafficPooling::instance();
    ASSERT_NE(pool, nullptr);
    gc->AddBoosterLifeTime(5);
    HR_TrafficCar* victim = Park(pool->_trafficCars[0].get(), gc, 2, 25);
    ASSERT_TRUE(StepUntil([&] { return victim->destroyed; }, 120));
    EXPECT_TRUE(gc->playerCam->shakeInProcess);  // the booster's rumble
    EXPECT_EQ(gc->allowedHits, 3);
    EXPECT_EQ(gc->desotyCars, 1);
    EXPECT_TRUE(victim->bodyCollider->isTrigger);  // flies off, touching nothing
    Seconds(3.2);
    EXPECT_FALSE(victim->destroyed);  // back in the pool's hands
    EXPECT_FALSE(victim->bodyCollider->isTrigger);
    Seconds(2);
    EXPECT_FALSE(gc->IsBoosterActive());
    EXPECT_FALSE(gc->playerCam->shakeInProcess);  // the booster is spent, its rumble fades
}

TEST_F(EndlessTest, ASideHitOnACarAtTheRoadEdgeThrowsItOff) {
    ASSERT_NE(OpenRun(), nullptr);
    KeepClock();
    Seconds(1);
    ClearTraffic();
    HR_TrafficPooling* pool = HR_TrafficPooling::instance();
    HR_TrafficCar* edge = Park(pool->_trafficCars[0].get(), gc, 0, 80);
    edge->OnCollisionWithPlayer(CollisionDirection::RIGHT, CollisionDirection::RIGHT);
    EXPECT_TRUE(edge->destroyed);
    HR_TrafficCar* mid = Park(pool->_trafficCars[1].get(), gc, 2, 120);
    mid->OnCollisionWithPlayer(CollisionDirection::RIGHT, CollisionDirection::RIGHT);
    EXPECT_FALSE(mid->destroyed);
    EXPECT_EQ(mid->currentLine, 1);
    mid->OnCollisionWithPlayer(CollisionDirection::LEFT, CollisionDirection::LEFT);
    EXPECT_EQ(mid->currentLine, 2);
}

}  // namespace
}  // namespace orin::testing
