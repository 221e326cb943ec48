/*
 * Checks the physics queries (rays, sphere casts and overlaps) and the layer rules that filter
 * both queries and contacts. The query tests place still walls or meshes and compare the hit's
 * collider, distance, normal and texture coordinate with values worked out by hand. The last two
 * tests run moving bodies to show that layers also decide what collides, even when they are
 * changed while bodies exist.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/physics/box_collider.h"
#include "platform/physics/layer_mask.h"
#include "platform/physics/mesh_collider.h"
#include "platform/physics/physics.h"
#include "platform/physics/rigidbody.h"
#include "platform/physics/sphere_collider.h"
#include "test_support.h"

using namespace orin;

namespace {

class QueriesTest : public orin::testing::SceneTest {
protected:
    GameObject* Wall(const std::string& name, float z, int layer, bool trigger = false) {
        auto* w = GameObject::Create(name);
        w->layer = layer;
        w->transform().SetPosition({0, 0, z});
        // One unit thick and centred on z, so a ray from the origin meets the front face at z -
        // 0.5. It reaches 2 to each side in x and y.
        auto* c = w->AddComponent<BoxCollider>(Vec3{4, 4, 1});
        c->isTrigger = trigger;
        return w;
    }
};

TEST_F(QueriesTest, LayerNamesAndMasks) {
    EXPECT_EQ(LayerMask::NameToLayer("Default"), 0);
    EXPECT_EQ(LayerMask::NameToLayer("IgnoreCollision"), LayerMask::IgnoreCollision);
    EXPECT_EQ(LayerMask::NameToLayer("Ground"), LayerMask::Ground);
    // An unknown name gives -1, which must not be used as a shift count; GetMask below skips such
    // names, leaving 64 | 128 = 192.
    EXPECT_EQ(LayerMask::NameToLayer("NoSuchLayer"), -1);
    EXPECT_EQ(LayerMask::GetMask({"Player", "Enemy", "NoSuchLayer"}), (1 << 6) | (1 << 7));
    EXPECT_EQ(LayerMask::LayerToName(LayerMask::Ground), "Ground");
    ASSERT_TRUE(LayerMask::SetLayerName(30, "Portal"));
    EXPECT_EQ(LayerMask::NameToLayer("Portal"), 30);
}

TEST_F(QueriesTest, RaysSeeOnlyTheLayersAskedFor) {
    Wall("Near", 5, LayerMask::Player);
    Wall("Far", 10, LayerMask::Ground);
    // The nearest wall, yet on a layer that the default mask leaves out, so it turns up only when
    // all layers are asked for.
    Wall("Hidden", 2, LayerMask::IgnoreRaycast);
    struct Case {
        int mask;
        const char* expect;  // nullptr: no hit
        // Also the expected z of the hit point, since the ray starts at the origin and runs along
        // +z.
        float distance;
    } cases[] = {
        {LayerMask::kDefaultRaycastLayers, "Near", 4.5f},
        {1 << LayerMask::Ground, "Far", 9.5f},
        {LayerMask::kAllLayers, "Hidden", 1.5f},
        {1 << LayerMask::Enemy, nullptr, 0},
    };
    for (const Case& c : cases) {
        RaycastHit hit;
        bool got = Physics::Raycast({0, 0, 0}, {0, 0, 1}, 50, hit, c.mask);
        ASSERT_EQ(got, c.expect != nullptr) << c.mask;
        if (!got) continue;
        EXPECT_EQ(hit.collider->gameObject()->name, c.expect);
        EXPECT_NEAR(hit.distance, c.distance, 1e-3f);
        // The normal points back towards the ray's start.
        EXPECT_NEAR(hit.normal.z, -1.0f, 1e-4f);
        EXPECT_NEAR(hit.point.z, c.distance, 1e-3f);
    }
    RaycastHit hit;
    // The length of 3 ends before "Near" at 4.5. "Hidden" at 1.5 is within reach, so this also
    // shows that a call without a mask uses the default layers.
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 3.0f, hit));  // too short to reach
    // Hits are expected nearest first, although the walls were created in another order.
    auto all = Physics::RaycastAll({0, 0, 0}, {0, 0, 1}, 50, LayerMask::kAllLayers);
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(all[0].collider->gameObject()->name, "Hidden");
    EXPECT_EQ(all[2].collider->gameObject()->name, "Far");
}

TEST_F(QueriesTest, TriggersAreSeenOnlyWhenAsked) {
    Wall("Volume", 3, 0, true);
    Wall("Solid", 6, 0);
    RaycastHit hit;
    // The volume stands in front of the solid wall, so whichever is reported tells whether
    // triggers were counted.
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 50, hit, ~0, QueryTriggerInteraction::Ignore));
    EXPECT_EQ(hit.collider->gameObject()->name, "Solid");
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 50, hit, ~0, QueryTriggerInteraction::Collide));
    EXPECT_EQ(hit.collider->gameObject()->name, "Volume");
    // The global switch decides for calls that name no trigger interaction of their own, like the
    // next one.
    Physics::queriesHitTriggers = false;
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 50, hit));
    EXPECT_EQ(hit.collider->gameObject()->name, "Solid");
}

TEST_F(QueriesTest, MeshHitReportsTextureCoordinate) {
    // A 10 x 10 quad in the XZ plane with uv (0,0) at one corner and (1,1) at the other, scaled x2.
    auto* floor = GameObject::Create("Floor");
    floor->transform().SetLocalScale({2, 1, 2});
    auto* mc = floor->AddComponent<MeshCollider>();
    // The index order makes both triangles face up, towards the rays. With the scale the quad
    // spans -10 to 10, so u = x / 20 + 0.5 and v = z / 20 + 0.5: the point (5, -2) gives 0.75 and
    // 0.4.
    mc->SetMesh({{-5, 0, -5}, {5, 0, -5}, {5, 0, 5}, {-5, 0, 5}}, {0, 2, 1, 0, 3, 2}, {{0, 0}, {1, 0}, {1, 1}, {0, 1}});
    struct Case {
        Vec3 at;
        Vec2 uv;
    } cases[] = {{{0, 5, 0}, {0.5f, 0.5f}}, {{-9, 5, -9}, {0.05f, 0.05f}}, {{5, 5, -2}, {0.75f, 0.4f}}};
    for (const Case& c : cases) {
        RaycastHit hit;
        ASSERT_TRUE(Physics::Raycast(c.at, {0, -1, 0}, 10, hit));
        EXPECT_EQ(hit.collider, mc);
        EXPECT_NEAR(hit.textureCoord.x, c.uv.x, 1e-3f);
        EXPECT_NEAR(hit.textureCoord.y, c.uv.y, 1e-3f);
        EXPECT_NEAR(hit.normal.y, 1.0f, 1e-4f);
        RaycastHit own;
        // The collider's own ray test must agree with the one through the whole world; note that
        // it takes the length last.
        ASSERT_TRUE(mc->Raycast(c.at, {0, -1, 0}, own, 10));
        EXPECT_NEAR(own.textureCoord.x, c.uv.x, 1e-3f);
    }
    RaycastHit hit;
    EXPECT_FALSE(Physics::Raycast({11, 5, 0}, {0, -1, 0}, 10, hit));  // beyond the scaled quad
}

TEST_F(QueriesTest, ScaledMeshSlopeReportsTheNormalOfTheScaledSurface) {
    // A 45-degree slope (rise 10 over 10), stretched to three times its length: 1 in 3 in the world.
    auto* ramp = GameObject::Create("Ramp");
    ramp->transform().SetLocalScale({1, 1, 3});
    auto* mc = ramp->AddComponent<MeshCollider>();
    mc->SetMesh({{-5, 0, 0}, {5, 0, 0}, {5, 10, 10}, {-5, 10, 10}}, {0, 2, 1, 0, 3, 2});
    // Normals scale by the inverse: the local (0, 1, -1) becomes (0, 1, -1/3), that is (0, 3, -1).
    // Multiplying by the scale would give (0, 1, -3), far too steep.
    Vec3 expected = Vec3{0, 3, -1}.Normalized();
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 20, 15}, {0, -1, 0}, 30, hit));
    // In the world the ramp rises as y = z / 3, so z = 15 gives 5.
    EXPECT_NEAR(hit.point.y, 5.0f, 1e-3f);
    EXPECT_NEAR(Vec3::Dot(hit.normal, expected), 1.0f, 1e-4f);
    RaycastHit own;
    ASSERT_TRUE(mc->Raycast({0, 20, 15}, {0, -1, 0}, own, 30));
    EXPECT_NEAR(Vec3::Dot(own.normal, expected), 1.0f, 1e-4f);
    // Turned half round, the slope falls the other way.
    ramp->transform().SetRotation(Quat::Euler(0, 180, 0));
    // Lets the physics take up the new rotation before it is queried. The ramp now runs towards
    // -z, hence the ray at -15 and the flipped z of the normal.
    Step(3);
    ASSERT_TRUE(Physics::Raycast({0, 20, -15}, {0, -1, 0}, 30, hit));
    EXPECT_NEAR(Vec3::Dot(hit.normal, Vec3{0, 3, 1}.Normalized()), 1.0f, 1e-4f);
}

TEST_F(QueriesTest, SphereCastAndOverlap) {
    Wall("Post", 10, 0);
    RaycastHit hit;
    ASSERT_TRUE(Physics::SphereCast({1.8f, 0, 0}, 0.5f, {0, 0, 1}, hit, 50));  // grazes the post's side
    EXPECT_EQ(hit.collider->gameObject()->name, "Post");
    // The distance is how far the sphere's centre travels: the face is at 9.5, less the radius of
    // 0.5.
    EXPECT_NEAR(hit.distance, 9.0f, 0.05f);
    // At x = 2.2 a thin ray passes the wall's edge at 2, though the sphere above reached out to
    // 2.3.
    EXPECT_FALSE(Physics::Raycast({2.2f, 0, 0}, {0, 0, 1}, 50, hit));
    // Reaches from z = 6 to 10 and so into the face at 9.5; the same sphere around the origin ends
    // at 2.
    auto near = Physics::OverlapSphere({0, 0, 8}, 2.0f);
    ASSERT_EQ(near.size(), 1u);
    EXPECT_EQ(near[0]->gameObject()->name, "Post");
    EXPECT_TRUE(Physics::OverlapSphere({0, 0, 0}, 2.0f).empty());
}

// Two sleds head for each other; the layer of the colliders decides whether they meet.
TEST_F(QueriesTest, IgnoreCollisionLayerPassesThroughOthersButKeepsTheGround) {
    auto* ground = GameObject::Create("Ground");
    ground->layer = LayerMask::Ground;
    ground->transform().SetPosition({0, -0.5f, 0});
    ground->AddComponent<BoxCollider>(Vec3{200, 1, 20});
    auto sled = [&](const char* name, float x, float vx) {
        auto* root = GameObject::Create(name);
        root->transform().SetPosition({x, 0.5f, 0});
        auto* rb = root->AddComponent<Rigidbody>();
        rb->mass = 1000;
        auto* body = GameObject::Create("Body", root);
        auto* c = body->AddComponent<BoxCollider>(Vec3{4, 1, 2});
        c->material.dynamicFriction = 0;
        // Taking the smaller friction of the pair makes the zero count whatever the ground has, so
        // the sleds are not slowed by sliding.
        c->material.frictionCombine = PhysicMaterialCombine::Minimum;
        Step(1, 0.02);
        rb->SetVelocity({vx, 0, 0});
        return rb;
    };
    struct Case {
        int layerA;
        bool passes;
    } cases[] = {{LayerMask::Default, false}, {LayerMask::IgnoreCollision, true}};
    for (const Case& c : cases) {
        Rigidbody* a = sled("A", -10, 10);
        Rigidbody* b = sled("B", 10, -10);
        // The layer is set on the child with the collider, after the body exists, and on A alone:
        // one side is enough to let the two pass.
        a->transform().Find("Body")->gameObject()->layer = c.layerA;  // what a respawn does to the car's parts
        // Two seconds at speed 10 are 20 units, so a free sled ends near the other's start, beyond
        // 5. Blocked ones meet with their centres about 4 apart around x = 0 and do not get that
        // far.
        Step(100, 0.02);
        EXPECT_EQ(a->transform().position().x > 5, c.passes) << c.layerA;
        EXPECT_EQ(b->transform().position().x < -5, c.passes) << c.layerA;
        EXPECT_NEAR(a->transform().position().y, 0.5f, 0.05f);  // still on the ground
        GameObject::Destroy(a->gameObject());
        GameObject::Destroy(b->gameObject());
        // A step of no length lets the removals take effect, so the next pair finds the lane
        // empty.
        Step(1, 0.0);
    }
    EXPECT_TRUE(Physics::GetIgnoreLayerCollision(LayerMask::IgnoreCollision, LayerMask::Default));
    EXPECT_FALSE(Physics::GetIgnoreLayerCollision(LayerMask::IgnoreCollision, LayerMask::Ground));
}

TEST_F(QueriesTest, LayerMatrixCanBeChangedAtRunTime) {
    Physics::SetGravity({0, -9.81f, 0});
    auto* ground = GameObject::Create("Ground");
    ground->transform().SetPosition({0, -0.5f, 0});
    ground->AddComponent<BoxCollider>(Vec3{20, 1, 20});
    auto* ball = GameObject::Create("Ball");
    ball->layer = LayerMask::Player;
    ball->transform().SetPosition({0, 0.5f, 0});
    ball->AddComponent<SphereCollider>(0.5f);
    auto* rb = ball->AddComponent<Rigidbody>();
    // The ball first comes to rest, so the rule changed below has to release a contact that
    // already exists, not just prevent new ones.
    Step(30);
    EXPECT_NEAR(rb->transform().position().y, 0.5f, 0.05f);
    Physics::IgnoreLayerCollision(LayerMask::Player, LayerMask::Default);
    Step(30);
    EXPECT_LT(rb->transform().position().y, -0.5f);  // the floor no longer holds it
}

}  // namespace
