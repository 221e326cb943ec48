/*
 * Checks how rigid bodies in the 3D physics world fall, take forces, collide, teleport and report
 * their pose. The fixture builds a static ground and unit crates, and the tests set a starting
 * state, advance frames with Step and compare the transform, the body's own position and its
 * velocities with hand-worked values. Step takes a frame count and an optional frame length; where
 * a result depends on whole physics steps the tests pass 0.02, the fixed step. Several tests run a
 * frame or more before touching a body, since it joins the world during a step.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/physics/box_collider.h"
#include "platform/physics/physics.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"
#include "platform/physics/sphere_collider.h"
#include "test_support.h"

using namespace orin;

namespace {

class RigidbodyTest : public orin::testing::SceneTest {
protected:
    // The box is 1 high and centred half a unit below y, so its top face lies exactly at y. With
    // the default y of 0, a unit crate therefore rests with its centre at 0.5.
    GameObject* Ground(float y = 0) {
        auto* g = GameObject::Create("Ground");
        g->transform().SetPosition({0, y - 0.5f, 0});
        g->AddComponent<BoxCollider>(Vec3{200, 1, 200});
        return g;
    }
    Rigidbody* Crate(const Vec3& at, float mass = 1) {
        auto* go = GameObject::Create("Crate");
        go->transform().SetPosition(at);
        go->AddComponent<BoxCollider>(Vec3{1, 1, 1});
        auto* rb = go->AddComponent<Rigidbody>();
        rb->mass = mass;
        return rb;
    }
};

TEST_F(RigidbodyTest, FallsUnderGravityAndRestsOnTheGround) {
    Ground();
    Rigidbody* rb = Crate({0, 5, 0});
    Step(30);  // 0.5 s: free fall of about 1.2 m
    float y = rb->transform().position().y;
    // The bounds bracket the fall: 5 - 1.2 leaves the crate near 3.8, still well clear of the
    // ground.
    EXPECT_LT(y, 4.0f);
    EXPECT_GT(y, 3.5f);
    EXPECT_LT(rb->velocity().y, -3.0f);
    Step(180);
    EXPECT_NEAR(rb->transform().position().y, 0.5f, 0.05f);
    EXPECT_NEAR(rb->velocity().Length(), 0.0f, 0.05f);
}

TEST_F(RigidbodyTest, ForceModesChangeVelocityByTheirRule) {
    Physics::SetGravity({0, 0, 0});
    // Force and Acceleration are scaled by the 0.02 step, Impulse and VelocityChange are not;
    // Force and Impulse are divided by mass, the other two ignore it. A push of 4 on mass 2 gives
    // 0.04, 0.08, 2 and 4, so a mix-up between modes shows in the result.
    struct Case {
        ForceMode mode;
        float mass;
        Vec3 expected;  // velocity after one fixed step of AddForce({4,0,0})
    } cases[] = {
        {ForceMode::Force, 2, {4.0f / 2 * 0.02f, 0, 0}},
        {ForceMode::Acceleration, 2, {4.0f * 0.02f, 0, 0}},
        {ForceMode::Impulse, 2, {2, 0, 0}},
        {ForceMode::VelocityChange, 2, {4, 0, 0}},
    };
    for (const Case& c : cases) {
        Rigidbody* rb = Crate({0, 0, 0}, c.mass);
        rb->angularDrag = 0;
        Step(1, 0.02);  // body joins the world and starts
        rb->AddForce({4, 0, 0}, c.mode);
        Step(1, 0.02);
        EXPECT_NEAR(rb->velocity().x, c.expected.x, 1e-4f) << static_cast<int>(c.mode);
        GameObject::Destroy(rb->gameObject());
        // The next case puts its crate at the same origin, so the destroyed one has to be gone
        // first. A frame of zero length lets that happen without moving physics time on.
        Step(1, 0.0);
    }
}

TEST_F(RigidbodyTest, TorqueAtPositionSpinsAndDragSlows) {
    Physics::SetGravity({0, 0, 0});
    Rigidbody* rb = Crate({0, 0, 0}, 1);
    rb->angularDrag = 0;
    Step(1, 0.02);
    // The lever arm (1,0,0) crossed with the push (0,0,10) gives a torque of (0,-10,0), hence the
    // negative Y spin below. The same impulse on mass 1 also adds 10 to the Z velocity.
    rb->AddForceAtPosition({0, 0, 10}, rb->transform().position() + Vec3{1, 0, 0}, ForceMode::Impulse);
    Step(1, 0.02);
    EXPECT_GT(rb->velocity().z, 9.9f);
    EXPECT_LT(rb->angularVelocity().y, -1.0f);  // +Z push on the +X side turns the box towards -Y
    rb->drag = 5;
    float v0 = rb->velocity().Length();
    // Fifty steps of 0.02 make one second. Drag of 5 over that time leaves under 1% of the speed,
    // well inside the 5% allowed.
    Step(50, 0.02);
    EXPECT_LT(rb->velocity().Length(), v0 * 0.05f);
}

TEST_F(RigidbodyTest, KinematicBodyFollowsItsTransformAndPushesOthers) {
    Ground();
    auto* pusherGo = GameObject::Create("Pusher");
    pusherGo->transform().SetPosition({-3, 1, 0});
    // The box is 2 high with its centre at y 1, so it just reaches down to the ground and faces
    // the crate over its full height.
    pusherGo->AddComponent<BoxCollider>(Vec3{1, 2, 4});
    auto* pusher = pusherGo->AddComponent<Rigidbody>();
    pusher->isKinematic = true;
    Rigidbody* crate = Crate({0, 0.5f, 0});
    Step(20);
    for (int i = 0; i < 120; ++i) {  // sweep the pusher to +3 over two seconds
        // Moves 0.05 a frame, from -2.95 on the first pass to exactly 3 on the last. Small moves
        // matter: the crate must be pushed along by contact, not jumped over.
        pusherGo->transform().SetPosition({-3 + 6.0f * static_cast<float>(i + 1) / 120.0f, 1, 0});
        Step(1);
    }
    EXPECT_NEAR(pusher->position().x, 3.0f, 1e-4f);
    // With half a unit of pusher and half a unit of crate between the centres, contact alone puts
    // the crate near 4; the check only asks that it was not left behind or passed through.
    EXPECT_GT(crate->transform().position().x, 3.0f);  // shoved ahead of the pusher
}

TEST_F(RigidbodyTest, MovingTheTransformTeleportsAndKeepsVelocity) {
    Physics::SetGravity({0, 0, 0});
    Rigidbody* rb = Crate({0, 0, 0});
    Step(2);
    rb->SetVelocity({0, 0, 10});
    Step(1, 0.02);
    rb->transform().SetPosition({100, 0, 0});
    // The jump covers 100 units in a 0.02 frame. Read as motion it would be a speed of 5000, so
    // the Z velocity must come through as the 10 set before it.
    Step(1, 0.02);
    EXPECT_NEAR(rb->transform().position().x, 100.0f, 1e-3f);
    EXPECT_NEAR(rb->velocity().z, 10.0f, 1e-3f);
}

TEST_F(RigidbodyTest, ABodyPlacedWhileItsShapeIsRebuiltStaysWhereItWasPlaced) {
    // A car made at the origin and set on its grid slot before its first step; a body moved in
    // the frame a collider joins it. Either way the shape is rebuilt where the transform stands,
    // and the body must stay there rather than be drawn back to its old place.
    struct Case {
        const char* name;
        // Zero means the transform is set before the body has ever been stepped; three means the
        // body is already simulating when it is moved.
        int stepsBefore;
        bool addCollider;
    };
    const Case cases[] = {
        {"placed before its first step", 0, false},
        {"placed and given a collider before its first step", 0, true},
        {"moved in the frame a collider joins it", 3, true},
    };
    Physics::SetGravity({0, 0, 0});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Rigidbody* rb = Crate({0, 0, 0});
        Step(c.stepsBefore);
        rb->transform().SetPosition({100, 0, 40});
        if (c.addCollider) {
            auto* part = GameObject::Create("Part");
            // As a child of the crate the sphere becomes part of the same body's shape, which is
            // what forces the rebuild in the frame of the move.
            part->transform().SetParent(&rb->transform(), false);
            part->transform().SetLocalPosition({0, 1, 0});
            part->AddComponent<SphereCollider>();
        }
        // Several frames are checked because a stale pose could be written back after the first
        // one. Both the transform and the body's own position are compared, as either could hold
        // the old place.
        for (int i = 0; i < 4; ++i) {
            Step(1, 0.02);
            EXPECT_NEAR(rb->transform().position().x, 100.0f, 1e-3f) << "frame " << i;
            EXPECT_NEAR(rb->transform().position().z, 40.0f, 1e-3f) << "frame " << i;
            EXPECT_NEAR(rb->position().x, 100.0f, 1e-3f) << "frame " << i;
        }
        GameObject::Destroy(rb->gameObject());
        Step(1);
    }
}

TEST_F(RigidbodyTest, InterpolatedPoseShowsBetweenStepsAndPhysicsReadsTheStep) {
    Physics::SetGravity({0, 0, 0});
    Rigidbody* rb = Crate({0, 0, 0});
    Step(1, 0.02);
    rb->SetVelocity({10, 0, 0});
    Step(1, 0.02);
    Step(1, 0.01);  // half a step into the next: no physics step, the view is half way back
    float shown = rb->transform().position().x;
    float physics = rb->position().x;
    EXPECT_NEAR(physics, 0.2f, 1e-3f);
    EXPECT_NEAR(shown, 0.1f, 1e-3f);
    // The transform now holds the blended 0.1, which physics itself wrote. Were that taken for a
    // move by the game, the body would restart from 0.1 and end at 0.3 instead of 0.4.
    Step(1, 0.01);  // the next step completes: no teleport was detected, motion is smooth
    EXPECT_NEAR(rb->position().x, 0.4f, 1e-3f);
    EXPECT_NEAR(rb->velocity().x, 10.0f, 1e-3f);
}

TEST_F(RigidbodyTest, FrozenAxesStayPut) {
    Ground();
    Rigidbody* rb = Crate({0, 3, 0});
    // Gravity stays on here, so holding y at 3 for 60 frames shows that the constraint beats it. X
    // and Z remain free to move.
    rb->constraints = FreezePositionY | FreezeRotation;
    Step(60);
    EXPECT_NEAR(rb->transform().position().y, 3.0f, 1e-4f);
    // The push is off-centre, as in the torque test, so without the frozen rotation it would spin
    // the crate; only the Z motion may come through.
    rb->AddForceAtPosition({0, 0, 50}, rb->transform().position() + Vec3{1, 0, 0}, ForceMode::Impulse);
    Step(10);
    EXPECT_NEAR(rb->angularVelocity().Length(), 0.0f, 1e-5f);
    EXPECT_GT(rb->velocity().z, 1.0f);
}

TEST_F(RigidbodyTest, CompoundOfChildCollidersMovesAsOneBody) {
    Ground();
    auto* root = GameObject::Create("Dumbbell");
    root->transform().SetPosition({0, 3, 0});
    auto* rb = root->AddComponent<Rigidbody>();
    // The body sits on the root, which has no collider of its own. Balls of radius 0.5 at x -2 and
    // 2 put the centre of mass midway, at 0, and the root rests at height 0.5.
    for (float x : {-2.0f, 2.0f}) {
        auto* ball = GameObject::Create("Ball", root);
        ball->transform().SetLocalPosition({x, 0, 0});
        ball->AddComponent<SphereCollider>(0.5f);
    }
    Step(240);
    EXPECT_NEAR(root->transform().position().y, 0.5f, 0.05f);  // resting on both balls
    EXPECT_NEAR(rb->centerOfMass().x, 0.0f, 1e-4f);
    auto kids = root->GetComponentsInChildren<SphereCollider>();
    ASSERT_EQ(kids.size(), 2u);
    EXPECT_EQ(kids[0]->attachedRigidbody(), rb);
    EXPECT_EQ(kids[1]->rootObject(), root);
}

TEST_F(RigidbodyTest, DisablingTheBodyLeavesItsCollidersAsScenery) {
    Rigidbody* rb = Crate({0, 5, 0});
    Step(2);
    // Disabling stops the simulation but keeps the box in the world: y must stay exactly equal,
    // and the ray from above still hits the crate while reporting no rigidbody.
    rb->SetEnabled(false);
    float y = rb->transform().position().y;
    Step(30);
    EXPECT_EQ(rb->transform().position().y, y);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 10, 0}, {0, -1, 0}, 20, hit));
    EXPECT_EQ(hit.collider->gameObject(), rb->gameObject());
    EXPECT_EQ(hit.rigidbody, nullptr);
}

}  // namespace
