/*
 * Checks the 2D physics layer: resting contact on lines and concave shapes, trigger and collision
 * callbacks, layer-filtered queries, kinematic switching and a jointed car. The fixture builds
 * edge lines and round bodies, and Run advances the scene in fixed steps of 0.02, so 50 steps are
 * one second. Tests place objects, run the scene and compare positions with values worked out from
 * the geometry, while Ears2D keeps callbacks in arrival order for the event test.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/physics/layer_mask.h"
#include "platform/physics2d/box_collider_2d.h"
#include "platform/physics2d/circle_collider_2d.h"
#include "platform/physics2d/edge_collider_2d.h"
#include "platform/physics2d/physics2d.h"
#include "platform/physics2d/polygon_collider_2d.h"
#include "platform/physics2d/rigidbody_2d.h"
#include "platform/physics2d/wheel_joint_2d.h"
#include "test_support.h"

using namespace orin;

namespace {

// Triggers are logged under the other collider's root object, so a shape on a child is recorded by
// its owner's name: the Body box of the car appears as "Car".
struct Ears2D : Component {
    std::vector<std::string> log;
    float lastImpact = 0;
    void OnTriggerEnter2D(Collider2D& o) override { log.push_back("enter " + o.rootObject()->name); }
    void OnTriggerExit2D(Collider2D& o) override { log.push_back("exit " + o.rootObject()->name); }
    void OnCollisionEnter2D(const Collision2D& c) override {
        log.push_back("hit " + c.gameObject->name);
        // Overwritten by a later hit, so it holds the speed of the latest impact.
        lastImpact = c.relativeVelocity.Length();
    }
};

class Physics2DTest : public orin::testing::SceneTest {
protected:
    void Run(int n) { Step(n, 0.02); }
    static Vec2 P(const GameObject* g) {
        Vec3 p = g->transform().position();
        return {p.x, p.y};
    }
    // The object is left at the origin, so the points given are also world positions. It has no
    // rigidbody and stays put unless a test adds one.
    GameObject* Line(const std::vector<Vec2>& pts, const char* name = "Line") {
        auto* g = GameObject::Create(name);
        g->AddComponent<EdgeCollider2D>(pts);
        return g;
    }
    GameObject* Ball(const Vec2& at, float r = 0.5f) {
        auto* g = GameObject::Create("Ball");
        g->transform().SetPosition({at.x, at.y, 0});
        g->AddComponent<CircleCollider2D>(r);
        g->AddComponent<Rigidbody2D>();
        return g;
    }
};

TEST_F(Physics2DTest, BodiesFallAndRestOnAPolylineFromEitherSide) {
    // Both balls meet flat parts of the line, away from the peak at x 0. That is why the upper one
    // must keep its x, and why a radius of 0.5 puts the centres at 0.5 and -0.5.
    Line({{-20, 0}, {-5, 0}, {0, 0.5f}, {5, 0}, {20, 0}});
    GameObject* above = Ball({-10, 5});
    GameObject* below = Ball({10, -3});
    below->GetComponent<Rigidbody2D>()->gravityScale = -1;  // falls upwards into the line's underside
    Run(150);
    EXPECT_NEAR(P(above).y, 0.5f, 0.05f);
    EXPECT_NEAR(P(below).y, -0.5f, 0.05f);
    EXPECT_NEAR(P(above).x, -10.0f, 0.1f);
}

TEST_F(Physics2DTest, ConcavePolygonHoldsABallInItsNotch) {
    auto* cup = GameObject::Create("Cup");
    // The outline is a floor 1 thick with walls up to 3, leaving a gap from x -2 to 2. A ball of
    // radius 0.5 rests at 1.5; if the shape were filled in to its convex hull, the ball would stop
    // at 3.5.
    cup->AddComponent<PolygonCollider2D>(std::vector<Vec2>{{-3, 0}, {3, 0}, {3, 3}, {2, 3}, {2, 1}, {-2, 1}, {-2, 3}, {-3, 3}});
    GameObject* ball = Ball({0, 6});
    Run(200);
    EXPECT_NEAR(P(ball).y, 1.5f, 0.05f);
    EXPECT_NEAR(P(ball).x, 0.0f, 0.1f);
    auto* hit = Physics2D::OverlapPoint({0, 0.5f});
    ASSERT_NE(hit, nullptr);
    EXPECT_EQ(hit->gameObject()->name, "Cup");
    EXPECT_EQ(Physics2D::OverlapPoint({1.5f, 2.5f}), nullptr);  // the notch beside the ball is empty
}

TEST_F(Physics2DTest, TriggersReportOneEnterAndExitAndCollisionsTheImpact) {
    Physics2D::SetGravity({0, 0});
    auto* gate = GameObject::Create("Gate");
    gate->transform().SetPosition({5, 0, 0});
    gate->AddComponent<BoxCollider2D>(Vec2{1, 4})->isTrigger = true;
    auto* gateEars = gate->AddComponent<Ears2D>();
    auto* wall = GameObject::Create("Wall");
    wall->transform().SetPosition({12, 0, 0});
    wall->AddComponent<BoxCollider2D>(Vec2{1, 10});
    // The rigidbody and the listener sit on the car while the box is on a child, so this also
    // checks that a child's contacts reach the body's object.
    auto* car = GameObject::Create("Car");
    auto* rb = car->AddComponent<Rigidbody2D>();
    auto* body = GameObject::Create("Body", car);
    body->AddComponent<BoxCollider2D>(Vec2{2, 1});
    auto* carEars = car->AddComponent<Ears2D>();
    Run(1);
    rb->SetVelocity({10, 0});
    // The car's front starts at x 1 and moves at 10. It meets the gate at 4.5 after 0.35 s, its
    // rear leaves 5.5 at 0.65 s, and it strikes the wall's face at 11.5 after 1.05 s, inside the 2
    // s run.
    Run(100);
    ASSERT_EQ(gateEars->log.size(), 2u);
    EXPECT_EQ(gateEars->log[0], "enter Car");
    EXPECT_EQ(gateEars->log[1], "exit Car");
    // At least three, since the car may touch the wall again after the first hit. The gate's count
    // is exact: one enter and one exit.
    ASSERT_GE(carEars->log.size(), 3u);
    EXPECT_EQ(carEars->log[0], "enter Gate");
    EXPECT_EQ(carEars->log[2], "hit Wall");
    EXPECT_NEAR(carEars->lastImpact, 10.0f, 0.5f);
}

TEST_F(Physics2DTest, RaysAndCirclesRespectLayers) {
    auto* a = GameObject::Create("Near");
    a->layer = LayerMask::NameToLayer("CantDrawOver");
    a->transform().SetPosition({3, 0, 0});
    a->AddComponent<BoxCollider2D>(Vec2{1, 1});
    auto* b = GameObject::Create("Far");
    b->transform().SetPosition({8, 0, 0});
    b->AddComponent<CircleCollider2D>(1.0f);
    // No mask is given, so the nearer box is found: its centre at 3 less half its width puts the
    // face at 2.5, with the normal pointing back along the ray.
    RaycastHit2D hit = Physics2D::Raycast({0, 0}, {1, 0}, 100);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit.collider->gameObject()->name, "Near");
    EXPECT_NEAR(hit.distance, 2.5f, 1e-3f);
    EXPECT_NEAR(hit.normal.x, -1.0f, 1e-4f);
    // The mask has one bit for each layer. Near is on another layer, so the ray passes through it
    // and meets the circle at 8 - 1 = 7.
    hit = Physics2D::Raycast({0, 0}, {1, 0}, 100, 1 << LayerMask::Default);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit.collider->gameObject()->name, "Far");
    EXPECT_NEAR(hit.point.x, 7.0f, 1e-3f);
    EXPECT_FALSE(Physics2D::Raycast({0, 0}, {0, 1}, 100));
    int cantDraw = LayerMask::GetMask({"CantDrawOver"});
    // A circle put down where drawing is refused: the zero-length cast asks what it touches.
    EXPECT_TRUE(Physics2D::CircleCast({3.4f, 0.4f}, 0.2f, {0, 0}, 1, cantDraw));
    EXPECT_FALSE(Physics2D::CircleCast({5, 0}, 0.2f, {0, 0}, 1, cantDraw));
    // The circle reaches down to y 0.4 and would clip Near's top at 0.5, but the mask leaves Near
    // out. Against Far the centres must be 1.5 apart; with 0.9 of that in y, 1.2 remains in x, so
    // the centre stops near 6.8.
    RaycastHit2D swept = Physics2D::CircleCast({0, 0.9f}, 0.5f, {1, 0}, 20, 1 << LayerMask::Default);
    ASSERT_TRUE(swept);
    EXPECT_EQ(swept.collider->gameObject()->name, "Far");
    EXPECT_LT(swept.centroid.x, 7.6f);
    EXPECT_GT(swept.centroid.x, 6.5f);
    EXPECT_EQ(Physics2D::OverlapCircle({8, 0.5f}, 0.1f)->gameObject()->name, "Far");
}

TEST_F(Physics2DTest, KinematicLineBecomesSolidAndFalls) {
    GameObject* line = Line({{0, 5}, {4, 5}, {8, 6}});
    auto* rb = line->AddComponent<Rigidbody2D>();
    rb->SetKinematic(true);
    Run(50);
    // This reads the object's origin, not its points at y 5, so it starts at 0 and goes below 0
    // once the line falls.
    EXPECT_NEAR(P(line).y, 0.0f, 1e-5f);  // held while being drawn
    rb->SetKinematic(false);
    rb->useAutoMass = true;
    Run(30);
    EXPECT_LT(P(line).y, -0.5f);
}

// The draw-line car: a body on two sprung wheels driven by the rear wheel's motor.
TEST_F(Physics2DTest, WheelJointCarDrivesAlongADrawnLine) {
    std::vector<Vec2> road;
    // Points lie 0.2 apart from x -10 to 70: gentle waves, with a steady climb added after 30. The
    // finish at 60 leaves road to spare.
    for (int i = 0; i <= 400; ++i) {
        float x = -10 + static_cast<float>(i) * 0.2f;
        road.push_back({x, 0.6f * std::sin(x * 0.35f) + (x > 30 ? (x - 30) * 0.15f : 0)});
    }
    Line(road, "Road");
    auto* car = GameObject::Create("Car");
    car->transform().SetPosition({0, 1.6f, 0});
    auto* body = car->AddComponent<Rigidbody2D>();
    body->mass = 20;
    car->AddComponent<BoxCollider2D>(Vec2{2.4f, 0.5f});
    WheelJoint2D* drive = nullptr;
    for (float x : {-0.9f, 0.9f}) {
        auto* w = GameObject::Create(x < 0 ? "RearWheel" : "FrontWheel");
        w->transform().SetPosition({x, 1.0f, 0});
        auto* wrb = w->AddComponent<Rigidbody2D>();
        wrb->mass = 2;
        auto* wc = w->AddComponent<CircleCollider2D>(0.4f);
        wc->sharedMaterial.friction = 1.0f;
        auto* j = car->AddComponent<WheelJoint2D>();
        j->connectedBody = wrb;
        // The anchor is in the car's local space and must meet the wheel's centre: the car stands
        // at 1.6, and 1.6 - 0.6 is the wheel's 1.0. If one height changes, so must the others.
        j->anchor = {x, -0.6f};
        j->suspension.frequency = 4;
        j->suspension.dampingRatio = 0.7f;
        j->useMotor = x < 0;
        j->motor.maxMotorTorque = 200;
        if (x < 0) drive = j;
    }
    Run(50);
    EXPECT_NEAR(P(car).x, 0.0f, 0.3f);  // settled, not driving
    drive->motor.motorSpeed = -1400;     // clockwise: forward to the right
    float lowest = 10;
    ASSERT_TRUE(StepUntil([&] {
        Vec2 p = P(car);
        // Repeats the formula the road was built from; the two must stay the same for the
        // clearance to mean anything. The lowest value is updated on each check, so a brief dip
        // through the line is caught too.
        float ground = 0.6f * std::sin(p.x * 0.35f) + (p.x > 30 ? (p.x - 30) * 0.15f : 0);
        lowest = std::min(lowest, p.y - ground);
        return p.x > 60;
    }, 3000, 0.02));
    EXPECT_GT(lowest, 0.2f);  // always riding on the line, never through it
    float angle = car->transform().eulerAngles().z;
    // The angle may be given as 350 for a tilt of 10 the other way, so it is compared as a
    // difference from 0 instead of directly.
    EXPECT_LT(std::fabs(mathf::DeltaAngle(0, angle)), 45.0f);
    EXPECT_LT(drive->jointSpeed(), -100.0f);
}

}  // namespace
