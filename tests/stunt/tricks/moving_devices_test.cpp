/*
 * Checks the parts that move obstacles: sliding blocks, trigger volumes that start a motion, a
 * repeating timer and objects flown along a path of nodes. The tests that depend on start-up
 * values build the object inactive, fill in the fields and then activate it, because the component
 * reads them when it wakes. Time is then stepped by hand, 1/60 s per step unless a length is
 * given, and positions or event counts are compared with what that much time should give.
 */
#include <gtest/gtest.h>

#include "platform/tween/tween_animation.h"
#include "stunt/car_fixture.h"
#include "stunt/tricks/animation_manager.h"
#include "stunt/tricks/device_timer.h"
#include "stunt/tricks/do_move.h"
#include "stunt/tricks/do_move_y.h"
#include "stunt/tricks/moving_object.h"

using namespace orin;
using namespace orin::testing;

namespace {

// Device hands back an object that is still inactive; the caller must activate it after setting
// the fields, or the component never wakes.
class MovingDevicesTest : public SceneTest {
protected:
    // Built inactive so the fields are in place when the component wakes, as a scene would do.
    template <class T>
    T* Device(const Vec3& at, GameObject*& obj) {
        obj = GameObject::Create("Block");
        obj->SetActive(false);
        obj->transform().SetPosition(at);
        return obj->AddComponent<T>();
    }
};

TEST_F(MovingDevicesTest, DoMoveFromStartsOffsetAndSlidesHome) {
    GameObject* obj;
    auto* m = Device<DoMove>({2, 1, 30}, obj);
    m->axis = Axis::X;
    m->value = 8;
    m->duration = 1;
    m->isFrom = true;
    obj->SetActive(true);
    EXPECT_EQ(m->initialPosition, (Vec3{2, 1, 30}));
    // With isFrom the value is an offset from home: 2 + 8 puts the block at x = 10 on waking,
    // before any restart.
    EXPECT_NEAR(obj->transform().position().x, 10, 1e-4f);
    m->DoRestart();
    Step(30);
    float mid = obj->transform().position().x;
    EXPECT_GT(mid, 2);
    EXPECT_LT(mid, 10);
    EXPECT_LT(mid, 6);  // eased: more than half the way after half the time
    // Together with the 30 steps above this makes 70, or 1.17 s, so the 1 s slide is over.
    Step(40);
    EXPECT_NEAR(obj->transform().position().x, 2, 1e-3f);
    EXPECT_NEAR(obj->transform().position().z, 30, 1e-4f);
    // A second run starts from wherever the block is and goes home again.
    m->DoRestart();
    Step(70);
    EXPECT_NEAR(obj->transform().position().x, 2, 1e-3f);
}

TEST_F(MovingDevicesTest, DoMoveToSlidesFromHomeToTheAbsoluteValueEachRestart) {
    GameObject* obj;
    auto* m = Device<DoMove>({0, 1, 30}, obj);
    m->axis = Axis::Z;
    // Without isFrom the value is a coordinate and not an offset: the block ends at z = 50, not at
    // 30 + 50 = 80.
    m->value = 50;
    m->duration = 0.5f;
    obj->SetActive(true);
    EXPECT_NEAR(obj->transform().position().z, 30, 1e-4f);
    m->DoRestart();
    Step(40);
    EXPECT_NEAR(obj->transform().position().z, 50, 1e-3f);
    m->DoRestart();  // snaps home first
    // No step lies between the restart and this check, so the return home must happen inside
    // DoRestart itself.
    EXPECT_NEAR(obj->transform().position().z, 30, 1e-4f);
    Step(40);
    EXPECT_NEAR(obj->transform().position().z, 50, 1e-3f);
}

TEST_F(MovingDevicesTest, DoMoveYRaisesAndSinks) {
    GameObject* obj;
    auto* m = Device<DoMoveY>({0, 0, 0}, obj);
    m->yValue = -3;
    m->duration = 1;
    m->isFrom = true;
    obj->SetActive(true);
    EXPECT_NEAR(obj->transform().position().y, -3, 1e-4f);
    m->DoRestart();
    Step(70);
    EXPECT_NEAR(obj->transform().position().y, 0, 1e-3f);

    GameObject* gate;
    auto* g = Device<DoMoveY>({4, 2, 0}, gate);
    g->yValue = -4;
    g->duration = 1;
    gate->SetActive(true);
    g->DoRestart();
    Step(70);
    // The gate starts at y = 2 and ends at -4, not at 2 - 4 = -2, so here too the value is the
    // target height.
    EXPECT_NEAR(gate->transform().position().y, -4, 1e-3f);
    EXPECT_NEAR(gate->transform().position().x, 4, 1e-4f);
}

TEST_F(MovingDevicesTest, MovingObjectFiresOnEnterOrLeaveForThePlayerOnly) {
    Physics::SetGravity(Vec3::Zero());
    GameObject* block;
    auto* slide = Device<DoMoveY>({0, 6, 40}, block);
    slide->yValue = 1;
    slide->duration = 0.3f;
    block->SetActive(true);

    auto* spinner = GameObject::Create("Spinner");
    auto* anim = spinner->AddComponent<TweenAnimation>();
    anim->animationType = TweenAnimation::Kind::LocalRotate;
    anim->endValueV3 = {0, 90, 0};
    anim->duration = 0.2f;
    // Without autoplay the spinner stays still until the volume starts it, so the 90 degrees
    // checked later come from the trigger.
    anim->autoPlay = false;

    GameObject* enterVol = MakeVolume("OnEnter", {0, 1, 0}, {10, 4, 1});
    auto* onEnter = enterVol->AddComponent<Moving_Object>();
    // The volume starts motion in two ways at once: it plays the tween held in obj and raises
    // onTriggerEvent, whose listener restarts the slide.
    onEnter->obj = anim;
    int enterEvents = 0;
    onEnter->onTriggerEvent.AddListener([&] {
        ++enterEvents;
        slide->DoRestart();
    });
    GameObject* exitVol = MakeVolume("OnExit", {0, 1, 20}, {10, 4, 1});
    auto* onExit = exitVol->AddComponent<Moving_Object>();
    onExit->triggerType = TriggerType::Exit;
    int exitEvents = 0;
    bool exitAfterLeaving = false;
    TestCar car;
    // The listener captures car by reference, and the car is built further down. That works
    // because car is declared before the listener and filled in before any step lets the event
    // fire.
    onExit->onTriggerEvent.AddListener([&] {
        ++exitEvents;
        exitAfterLeaving = car.root->transform().position().z > 20;
    });

    TestCar stranger = MakeTestCar({-20, 0.2f, -10}, Quat::Identity(), "Stranger");
    stranger.root->tag = "Enemy";
    car = MakeTestCar({0, 0.2f, -10});
    Step(2, 0.02);
    stranger.body->SetVelocity({0, 0, 20});
    car.body->SetVelocity({0, 0, 20});
    // 0.8 s at speed 20 moves the car 16 units, from z = -10 to about 6: past the first volume and
    // short of the second at z = 20.
    Step(40, 0.02);  // the car crosses the first volume
    EXPECT_EQ(enterEvents, 1);
    EXPECT_EQ(exitEvents, 0);
    EXPECT_NEAR(block->transform().position().y, 1, 1e-3f);
    EXPECT_NEAR(spinner->transform().localEulerAngles().y, 90, 0.1f);
    // Another 24 units bring the car to about z = 30, clear of the second volume.
    Step(60, 0.02);  // and leaves the second
    EXPECT_EQ(exitEvents, 1);
    EXPECT_TRUE(exitAfterLeaving);
    // Driving out of the first volume must not count again, as its trigger type was left at the
    // default.
    EXPECT_EQ(enterEvents, 1);
}

TEST_F(MovingDevicesTest, DeviceTimerFiresAfterItsDelayOnItsPeriod) {
    auto* obj = GameObject::Create("Timer");
    obj->SetActive(false);
    auto* t = obj->AddComponent<DeviceTimer>();
    t->startDelay = 1;
    // With a delay of 1 s and a period of 2 s the ticks fall at 1, 3 and 5 s, which gives one by
    // 1.17 s and three by 5.17 s.
    t->restartEvery = 2;
    int ticks = 0;
    t->onTick.AddListener([&] { ++ticks; });
    obj->SetActive(true);
    Step(50);  // 0.83 s
    EXPECT_EQ(ticks, 0);
    Step(20);  // 1.17 s
    EXPECT_EQ(ticks, 1);
    Step(240);  // 5.17 s
    EXPECT_EQ(ticks, 3);
    obj->SetActive(false);
    // These 4 s would have held the ticks at 7 and 9 s, so an unchanged count shows that
    // deactivating the object stops the timer.
    Step(240);
    EXPECT_EQ(ticks, 3);
}

TEST_F(MovingDevicesTest, PlaneFliesItsPathFacingAlongItInFifteenSecondsAndLoops) {
    auto* route = GameObject::Create("PlaneRoute");
    route->SetActive(false);
    const Vec3 nodes[] = {{0, 40, 0}, {200, 40, 0}, {200, 40, 200}, {0, 40, 200}};
    // The nodes are children of the route, which is how the path gets its four points; they and
    // the target must be in place before the route is activated.
    for (const Vec3& n : nodes) GameObject::Create("Node", route)->transform().SetPosition(n);
    auto* plane = GameObject::Create("Plane");
    plane->transform().SetPosition(nodes[0]);
    auto* am = route->AddComponent<AnimationManager>();
    am->_Target = plane;
    route->SetActive(true);
    Step(2);
    ASSERT_EQ(am->_Path.size(), 4u);
    // The tween is read through on the next line, so a missing one has to stop the test here.
    ASSERT_TRUE(am->tween());
    EXPECT_FLOAT_EQ(am->tween()->Duration(), 15);
    Step(60);  // early on the first leg: heading +X
    EXPECT_GT(Vec3::Dot(plane->transform().forward(), Vec3::Right()), 0.9f);
    EXPECT_GT(plane->transform().position().x, 5);
    // The subtraction takes off the 2 + 60 steps already made, so the total is 870 steps or 14.5
    // s. At 600 m in 15 s the plane has flown 580 m.
    Step(14 * 60 + 30 - 62);  // 14.5 s: 20 m from the last node of a 600 m round
    EXPECT_LT(Vec3::Distance(plane->transform().position(), nodes[3]), 25);
    // The total is now 932 steps, about 15.5 s, so the second round is some 0.5 s or 20 m old.
    Step(62);  // over 15 s: back near the start, still flying
    EXPECT_LT(plane->transform().position().x, 40);
    EXPECT_TRUE(am->tween()->IsPlaying());

    auto* flock = GameObject::Create("Flock");
    flock->SetActive(false);
    GameObject::Create("Node", flock)->transform().SetPosition({5, 5, 5});
    auto* birds = flock->AddComponent<AnimationManager>();
    // The type must be set before activation, as it decides the flight: this one takes 20 s where
    // the default takes 15.
    birds->animType = AnimationManager::AnimType::FlyBirds;
    birds->_Target = GameObject::Create("Birds");
    flock->SetActive(true);
    Step(2);
    EXPECT_FLOAT_EQ(birds->tween()->Duration(), 20);

    auto* balloonRoute = GameObject::Create("Balloon");
    balloonRoute->SetActive(false);
    GameObject::Create("Node", balloonRoute);
    auto* balloon = balloonRoute->AddComponent<AnimationManager>();
    balloon->animType = AnimationManager::AnimType::FlyBalloon;
    balloon->_Target = GameObject::Create("Basket");
    balloonRoute->SetActive(true);
    Step(2);
    // The balloon has a node and a target like the birds, yet this type creates no tween, so code
    // that reads tween() must allow for null.
    EXPECT_FALSE(balloon->tween());
}

}  // namespace

