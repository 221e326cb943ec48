/*
 * Checks which trigger and collision notices the physics sends to components, and when it must
 * send none. The tests build bodies and gates, attach a Listener, advance the simulation with Step
 * and compare what was recorded. Gravity is off by default, so a sled keeps to its line without a
 * floor; the tests about falling switch it on for themselves.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/physics/box_collider.h"
#include "platform/physics/physics.h"
#include "platform/physics/rigidbody.h"
#include "platform/physics/sphere_collider.h"
#include "test_support.h"

using namespace orin;

namespace {

// Holds names instead of pointers, so a record can be read whatever happens to the objects later.
// Only "hit" fills in impact, and "unhit" leaves otherRoot empty.
struct Event {
    std::string kind;
    std::string other;      // other collider's object
    std::string otherRoot;  // its root object
    float impact = 0;
};

// Records every physics notice its object hears.
struct Listener : Component {
    std::vector<Event> events;
    // Only counted, not recorded: a stay comes again and again during an overlap and would spoil
    // the checks on the exact number of events.
    int stays = 0;
    void OnTriggerEnter(Collider& o) override { events.push_back({"enter", o.gameObject()->name, o.rootObject()->name}); }
    void OnTriggerExit(Collider& o) override { events.push_back({"exit", o.gameObject()->name, o.rootObject()->name}); }
    void OnTriggerStay(Collider&) override { ++stays; }
    void OnCollisionEnter(const Collision& c) override {
        events.push_back({"hit", c.gameObject->name, c.collider->rootObject()->name, c.impactSpeed});
    }
    void OnCollisionExit(const Collision& c) override { events.push_back({"unhit", c.gameObject->name, ""}); }
    int Count(const std::string& k) const {
        int n = 0;
        for (auto& e : events) n += e.kind == k;
        return n;
    }
};

class ContactsTest : public orin::testing::SceneTest {
protected:
    void SetUp() override {
        SceneTest::SetUp();
        Physics::SetGravity({0, 0, 0});
    }
    // A body on a root object with its collider on a child, as cars are built.
    Rigidbody* Sled(const std::string& name, const Vec3& at) {
        auto* root = GameObject::Create(name);
        root->transform().SetPosition(at);
        auto* rb = root->AddComponent<Rigidbody>();
        rb->mass = 100;
        auto* body = GameObject::Create(name + "Body", root);
        // The box is 4 long in z, so it reaches 2 ahead of and behind the root's position.
        body->AddComponent<BoxCollider>(Vec3{2, 1, 4});
        return rb;
    }
    GameObject* Gate(const Vec3& at) {
        auto* g = GameObject::Create("Gate");
        g->transform().SetPosition(at);
        auto* c = g->AddComponent<BoxCollider>(Vec3{10, 5, 0.5f});
        c->isTrigger = true;
        return g;
    }
};

TEST_F(ContactsTest, TriggerPassReportsOneEnterAndOneExitToBothSides) {
    GameObject* gate = Gate({0, 0, 0});
    auto* gateEars = gate->AddComponent<Listener>();
    Rigidbody* car = Sled("Car", {0, 0, -20});
    auto* carEars = car->gameObject()->AddComponent<Listener>();
    Step(1, 0.02);
    // At 0.02 s a step the car moves 0.2 or 1.2 at a time. The fast step is longer than the gate's
    // depth of 0.5, but car and gate overlap over 4.5 of travel, so it still spends several steps
    // inside.
    for (float speed : {10.0f, 60.0f}) {  // a slow pass and a fast one
        gateEars->events.clear();
        carEars->events.clear();
        // The jump back comes after the lists are cleared, so any notice it caused would break the
        // count of two.
        car->SetPosition({0, 0, -20});
        car->SetVelocity({0, 0, speed});
        // Time for 40 units plus five spare steps: 205 steps at speed 10 and 38 at 60, which end
        // near z = 21 and z = 25.6, well clear of the gate.
        Step(static_cast<int>(40.0f / speed / 0.02f) + 5, 0.02);
        ASSERT_EQ(gateEars->events.size(), 2u) << speed;
        EXPECT_EQ(gateEars->events[0].kind, "enter");
        // The other side is named by the child that carries the collider; the car itself is found
        // through its root.
        EXPECT_EQ(gateEars->events[0].other, "CarBody");
        EXPECT_EQ(gateEars->events[0].otherRoot, "Car");
        EXPECT_EQ(gateEars->events[1].kind, "exit");
        // The car's root hears it too, naming the gate.
        ASSERT_EQ(carEars->Count("enter"), 1) << speed;
        EXPECT_EQ(carEars->Count("exit"), 1);
        EXPECT_EQ(carEars->events[0].other, "Gate");
        EXPECT_GT(car->transform().position().z, 15.0f);
    }
    // The stay count is not reset between passes, so this covers both together.
    EXPECT_GT(gateEars->stays, 0);
}

TEST_F(ContactsTest, ParkedBodyInsideATriggerKeepsStaying) {
    GameObject* gate = Gate({0, 0, 0});
    auto* ears = gate->AddComponent<Listener>();
    Rigidbody* car = Sled("Car", {0, 0, 0});
    // The first step runs with a free body and brings the enter; the switch to kinematic after it
    // must cause neither an exit nor a second enter.
    Step(1, 0.02);
    car->isKinematic = true;  // the parking bay freezes the car where it touched
    Step(100, 0.02);
    EXPECT_EQ(ears->Count("enter"), 1);
    EXPECT_EQ(ears->Count("exit"), 0);
    // Out of 101 steps, leaving room for a few without a stay around the start and the switch.
    EXPECT_GE(ears->stays, 95);
}

TEST_F(ContactsTest, CollisionEnterNamesTheOtherSideAndImpactSpeed) {
    Physics::SetGravity({0, -9.81f, 0});
    auto* ground = GameObject::Create("Floor");
    ground->transform().SetPosition({0, -0.5f, 0});
    ground->AddComponent<BoxCollider>(Vec3{50, 1, 50});
    // The floor has no Rigidbody, yet its listener must hear the hit as well.
    auto* floorEars = ground->AddComponent<Listener>();
    auto* ball = GameObject::Create("Ball");
    ball->transform().SetPosition({0, 5.5f, 0});  // 5 m drop to first touch
    ball->AddComponent<SphereCollider>(0.5f);
    ball->AddComponent<Rigidbody>();
    auto* ballEars = ball->AddComponent<Listener>();
    Step(120);
    ASSERT_GE(ballEars->Count("hit"), 1);
    EXPECT_EQ(ballEars->events[0].other, "Floor");
    // The ball's underside starts at 5 and the floor's top is at 0, so it lands at sqrt(2 * 9.81 *
    // 5), about 9.9. The tolerance allows for touching between two steps.
    EXPECT_NEAR(ballEars->events[0].impact, std::sqrt(2 * 9.81f * 5.0f), 0.6f);
    ASSERT_GE(floorEars->Count("hit"), 1);
    EXPECT_EQ(floorEars->events[0].other, "Ball");
    // Both sides get the same positive number, so the impact is a magnitude and not a signed
    // speed.
    EXPECT_NEAR(floorEars->events[0].impact, ballEars->events[0].impact, 1e-4f);
    EXPECT_EQ(ballEars->Count("hit"), 1);  // resting on the floor is one long contact
}

TEST_F(ContactsTest, IgnoredColliderPairPassesThrough) {
    Physics::SetGravity({0, -9.81f, 0});
    auto* floor = GameObject::Create("Floor");
    floor->transform().SetPosition({0, -0.5f, 0});
    auto* floorCol = floor->AddComponent<BoxCollider>(Vec3{20, 1, 20});
    std::vector<Rigidbody*> balls;
    // Two equal balls over one floor: the first is left alone and shows that the floor still holds
    // whatever is not ignored.
    for (float x : {-2.0f, 2.0f}) {
        auto* b = GameObject::Create("Ball");
        b->transform().SetPosition({x, 1, 0});
        b->AddComponent<SphereCollider>(0.5f);
        balls.push_back(b->AddComponent<Rigidbody>());
    }
    // The pair is ignored only after the simulation has started, while the balls are still in the
    // air.
    Step(1);
    Physics::IgnoreCollision(balls[1]->GetComponent<SphereCollider>(), floorCol);
    Step(60);
    // The floor's top is at 0, so a resting ball's centre is at its radius, 0.5. The other must
    // drop below the floor's underside at -1.
    EXPECT_NEAR(balls[0]->transform().position().y, 0.5f, 0.05f);
    EXPECT_LT(balls[1]->transform().position().y, -1.0f);
}

TEST_F(ContactsTest, DisabledListenersHearNothing) {
    GameObject* gate = Gate({0, 0, 0});
    auto* ears = gate->AddComponent<Listener>();
    // Switched off before the first step, so not even an early notice can slip in.
    ears->SetEnabled(false);
    Rigidbody* car = Sled("Car", {0, 0, -10});
    Step(1, 0.02);
    car->SetVelocity({0, 0, 20});
    // 60 steps of 0.02 s at speed 20 cover 24 units, from -10 to 14, so the car really does cross
    // the gate and the silence means something.
    Step(60, 0.02);
    EXPECT_TRUE(ears->events.empty());
}

}  // namespace
