/*
 * Sends cars and a loose body through trigger volumes and checks what the devices on those volumes
 * do, then checks axle placement, re-parenting and clip sampling, which need no trigger. The
 * trigger tests share one path: the fixture lays ground at height 0, a body starts at negative z
 * with a forward speed, and stepping frames carries it into a volume at the origin. The root's tag
 * decides who counts, so these tests first send through a car with the wrong tag and expect no
 * effect, then one with the right tag.
 */
#include <gtest/gtest.h>

#include "platform/animation/animation_player.h"
#include "stunt/car_fixture.h"
#include "stunt/tricks/axcel_adjuster.h"
#include "stunt/tricks/child_to_parent_script.h"
#include "stunt/tricks/gravity_activator.h"
#include "stunt/tricks/plane_enable_disable.h"
#include "stunt/tricks/ramp_flip.h"

using namespace orin;
using namespace orin::testing;

namespace {

class TrackDevicesTest : public SceneTest {
protected:
    void SetUp() override {
        SceneTest::SetUp();
        Physics::SetGravity({0, -9.81f, 0});
        MakeGround(0);
    }
    // Drives a car (or an untagged body) along +Z through the origin.
    TestCar DriveThrough(const char* tag = "Player") {
        // At 20 units a second a 0.02 s frame covers 0.4, so the 12 units to the origin take about
        // 30 frames. The 60-frame runs in the tests therefore carry the car well past the volume,
        // and a check for "nothing happened" is made after a full pass.
        TestCar car = MakeTestCar({0, 0.05f, -12});
        car.root->tag = tag;
        Step(2, 0.02);
        car.body->SetVelocity({0, 0, 20});
        return car;
    }
};

TEST_F(TrackDevicesTest, FlipRampPlaysItsPanelsRampStateWhenThePlayerEnters) {
    GameObject* vol = MakeVolume("FlipRamp", {0, 1, 0}, {8, 3, 2});
    auto* panel = GameObject::Create("Panel", vol);
    auto* player = panel->AddComponent<AnimationPlayer>();
    auto ctrl = std::make_shared<AnimationController>();
    AnimationClip clip;
    clip.name = "Ramp";
    AnimationTrack track;
    // The last key, at 0.5 s, raises the panel by 0.5 and pitches it by -14 degrees. Euler angles
    // are read back in the range 0 to 360, which is why the check below expects 346.
    track.keys = {{0, {0, 0, 0}, Quat::Identity()}, {0.5f, {0, 0.5f, 0}, Quat::Euler(-14, 0, 0)}};
    clip.tracks.push_back(track);
    ctrl->states.push_back(clip);
    player->controller = ctrl;
    // The player starts disabled so that its enabled flag alone shows whether the ramp has been
    // set off.
    player->SetEnabled(false);
    vol->AddComponent<RampFlip>();

    TestCar stranger = DriveThrough("Untagged");
    Step(60, 0.02);
    EXPECT_FALSE(player->enabled());
    // The stranger is removed and a frame run before the next car is made at the same starting
    // place.
    GameObject::Destroy(stranger.root);
    Step(1);

    DriveThrough();
    ASSERT_TRUE(StepUntil([&] { return player->enabled(); }, 100, 0.02));
    EXPECT_EQ(player->currentState(), "Ramp");
    // 40 frames of 0.02 s make 0.8 s, longer than the 0.5 s clip, so the panel should hold its
    // last key and playback should have ended.
    Step(40, 0.02);
    EXPECT_NEAR(panel->transform().localEulerAngles().x, 346, 0.5f);  // flipped up to 14 degrees
    EXPECT_FALSE(player->IsPlaying());
}

TEST_F(TrackDevicesTest, GravityActivatorDropsItsHangingBlocksForTheTaggedCarOnly) {
    auto hanging = [](float x) {
        auto* b = GameObject::Create("FallingBlock");
        b->transform().SetPosition({x, 8, 5});
        b->AddComponent<BoxCollider>(Vec3{2, 2, 2});
        auto* rb = b->AddComponent<Rigidbody>();
        // Kinematic and without gravity, the block hangs at height 8 until both flags are changed,
        // so both are checked after the release.
        rb->isKinematic = true;
        rb->useGravity = false;
        return rb;
    };
    Rigidbody* a = hanging(-6);
    Rigidbody* b = hanging(6);
    GameObject* vol = MakeVolume("Drop", {0, 1, 0}, {8, 3, 2});
    auto* ga = vol->AddComponent<GravityActivator>();
    // The null entry stands between the two blocks: b is released only if the activator steps over
    // it and goes on.
    ga->objectsToActivateGravityUpon = {a, nullptr, b};
    ga->tagToCompare = "Enemy";

    // With the activator set to "Enemy", the player's car is the wrong one here and must leave the
    // blocks hanging.
    DriveThrough("Player");
    Step(60, 0.02);
    EXPECT_TRUE(a->isKinematic);
    EXPECT_NEAR(a->transform().position().y, 8, 1e-4f);

    ga->tagToCompare = "Player";
    // This car is not given a tag here, so the test relies on MakeTestCar tagging it "Player".
    TestCar car = MakeTestCar({3, 0.05f, -12});
    Step(2, 0.02);
    car.body->SetVelocity({0, 0, 20});
    ASSERT_TRUE(StepUntil([&] { return !a->isKinematic; }, 100, 0.02));
    EXPECT_FALSE(b->isKinematic);
    EXPECT_TRUE(b->useGravity);
    // In 1.6 s a free fall covers about 12.5 units, more than the 8 available, so the blocks have
    // landed. A cube of side 2 rests with its centre near height 1, below the limit of 3.
    Step(80, 0.02);
    EXPECT_LT(a->transform().position().y, 3);
    EXPECT_LT(b->transform().position().y, 3);
}

TEST_F(TrackDevicesTest, PlaneShowsForThePlayersCarOnly) {
    auto* plane = GameObject::Create("Plane");
    plane->SetActive(false);
    GameObject* vol = MakeVolume("PlaneTrigger", {0, 1, 0}, {8, 3, 2});
    vol->AddComponent<PlaneEnableDisable>()->Plane = plane;

    // A car that is not the player's passes: nothing.
    TestCar other = DriveThrough("Enemy");
    Step(60, 0.02);
    EXPECT_FALSE(plane->activeSelf());
    GameObject::Destroy(other.root);
    Step(1);

    // The player's car: its collider is on the untagged chassis part, its body on the tagged root.
    DriveThrough();
    EXPECT_TRUE(StepUntil([&] { return plane->activeSelf(); }, 100, 0.02));

    // A loose object tagged "Player" with its own collider counts too.
    plane->SetActive(false);
    auto* ball = GameObject::Create("Ball");
    ball->tag = "Player";
    ball->transform().SetPosition({0, 1, -8});
    ball->AddComponent<BoxCollider>(Vec3{1, 1, 1});
    auto* rb = ball->AddComponent<Rigidbody>();
    // Without gravity the ball keeps height 1, level with the middle of the volume, on its way
    // there.
    rb->useGravity = false;
    Step(1, 0.02);
    rb->SetVelocity({0, 0, 15});
    EXPECT_TRUE(StepUntil([&] { return plane->activeSelf(); }, 100, 0.02));
}

TEST_F(TrackDevicesTest, AxlesSitBetweenTheirJointsAcrossTheCar) {
    auto* car = GameObject::Create("Car");
    // The yaw and roll keep the car's axes apart from the world's, so an axle placed along world X
    // would fail.
    car->transform().SetRotation(Quat::Euler(0, 30, 10));
    auto* adj = car->AddComponent<AxcelAdjuster>();
    auto joint = [&](const char* n, Vec3 p) {
        auto* j = GameObject::Create(n, car);
        j->transform().SetLocalPosition(p);
        return j;
    };
    adj->frontLeftAxcelJoint = joint("FL", {-0.8f, 0.3f, 1.3f});
    adj->frontRightAxcelJoint = joint("FR", {0.8f, 0.2f, 1.3f});  // suspension compressed on one side
    adj->rearLeftAxcelJoint = joint("RL", {-0.8f, 0.3f, -1.3f});
    adj->rearRightAxcelJoint = joint("RR", {0.8f, 0.3f, -1.3f});
    adj->frontAxcel = GameObject::Create("FrontAxle");
    adj->rearAxcel = GameObject::Create("RearAxle");
    Step(1);
    Vec3 mid = (adj->frontLeftAxcelJoint->transform().position() + adj->frontRightAxcelJoint->transform().position()) * 0.5f;
    EXPECT_NEAR(Vec3::Distance(adj->frontAxcel->transform().position(), mid), 0, 1e-4f);
    // The axle's own X axis (after its quarter turn) runs from joint to joint.
    Vec3 across = (adj->frontLeftAxcelJoint->transform().position() - adj->frontRightAxcelJoint->transform().position()).Normalized();
    // The sign is ignored, as the axle may point either way. The front joints differ by 0.1 in
    // height over 1.6 across, a tilt of about 3.6 degrees with cosine 0.998, so an axle that
    // merely copied the car's right axis would miss 0.999.
    EXPECT_GT(std::fabs(Vec3::Dot(adj->frontAxcel->transform().right(), across)), 0.999f);
    // The rear joints are equally high in the car's space, so the line between them is the car's
    // own right axis.
    Vec3 rearAcross = car->transform().right();
    EXPECT_GT(std::fabs(Vec3::Dot(adj->rearAxcel->transform().right(), rearAcross)), 0.999f);
}

TEST_F(TrackDevicesTest, ChildToParentMovesEveryPartNamedChildItselfIncluded) {
    auto* model = GameObject::Create("ChildModel");
    auto* a = GameObject::Create("WheelChild_A", model);
    auto* keep = GameObject::Create("Frame", model);
    auto* b = GameObject::Create("Child", keep);
    auto* c = GameObject::Create("child_lower", keep);  // case matters
    b->transform().SetPosition({1, 2, 3});
    auto* holder = GameObject::Create("Holder");
    // The holder stands away from the origin so that a move keeping local instead of world
    // positions would shift the parts by 10.
    holder->transform().SetPosition({10, 0, 0});
    auto* script = model->AddComponent<ChildToParentScript>();
    script->_newParentObject = holder;
    // The three are the model itself, WheelChild_A and Child: a name counts when it contains
    // "Child" anywhere, in that exact case.
    EXPECT_EQ(script->MoveChildren(), 3);
    EXPECT_EQ(a->parentObject(), holder);
    EXPECT_EQ(b->parentObject(), holder);
    EXPECT_EQ(model->parentObject(), holder);
    EXPECT_EQ(c->parentObject(), keep);
    EXPECT_NEAR(Vec3::Distance(b->transform().position(), {1, 2, 3}), 0, 1e-4f);  // stays where it was

    // A new parent inside the moved part is not put under itself.
    auto* inner = GameObject::Create("Inner");
    auto* part = GameObject::Create("ChildPart", inner);
    auto* nested = GameObject::Create("Slot", part);
    auto* s2 = inner->AddComponent<ChildToParentScript>();
    s2->_newParentObject = nested;
    // ChildPart matches by name, but the new parent Slot lies beneath it. Moving it would close a
    // loop in the hierarchy, so it stays put and is not counted.
    EXPECT_EQ(s2->MoveChildren(), 0);
    EXPECT_EQ(part->parentObject(), inner);
}

TEST(AnimationClipSampling, PassesThroughItsKeysAndHoldsTheEnds) {
    AnimationTrack track;
    track.keys = {{0, {0, 0, 0}, Quat::Identity()}, {1, {10, 0, 0}, Quat::Euler(0, 90, 0)}, {3, {10, 0, 20}, Quat::Euler(0, 180, 0)}};
    for (bool smooth : {true, false}) {
        track.smooth = smooth;
        EXPECT_NEAR(Vec3::Distance(AnimationClip::Evaluate(track, -1).position, {0, 0, 0}), 0, 1e-5f);
        EXPECT_NEAR(Vec3::Distance(AnimationClip::Evaluate(track, 1).position, {10, 0, 0}), 0, 1e-4f);
        EXPECT_NEAR(Vec3::Distance(AnimationClip::Evaluate(track, 9).position, {10, 0, 20}), 0, 1e-5f);
        // Time 2 is halfway between the keys at 1 and 3, so a turn from 90 to 180 degrees stands
        // at 135 with or without smoothing.
        EXPECT_NEAR(AnimationClip::Evaluate(track, 2).rotation.EulerAngles().y, 135, 0.5f);
    }
}

}  // namespace
