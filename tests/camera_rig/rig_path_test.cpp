// Rig paths and the dolly cart riding them.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/camera_rig/dolly_cart.h"
#include "platform/camera_rig/rig_path.h"
#include "test_support.h"

using namespace orin;

namespace {

class RigPathTest : public orin::testing::SceneTest {
protected:
    RigPath* Path(std::vector<Vec3> pts, Vec3 at = {}) {
        auto* g = GameObject::Create("Path");
        g->transform().SetPosition(at);
        auto* p = g->AddComponent<RigPath>();
        p->SetPoints(std::move(pts));
        return p;
    }
};

// The curve passes through every point, is measured along its length, and follows its object.
TEST_F(RigPathTest, CurveThroughThePointsMeasuredAlongItsLength) {
    RigPath* line = Path({{0, 0, 0}, {0, 0, 10}, {0, 0, 30}}, {5, 1, 0});
    EXPECT_NEAR(line->Length(), 30.0f, 0.05f);
    for (float d : {0.0f, 10.0f, 17.5f, 30.0f}) {
        Vec3 p = line->PositionAt(d);
        EXPECT_NEAR(p.x, 5.0f, 1e-3f);
        EXPECT_NEAR(p.y, 1.0f, 1e-3f);
        EXPECT_NEAR(p.z, d, 0.05f) << d;
    }
    EXPECT_NEAR(line->TangentAt(12).z, 1.0f, 1e-3f);
    // Beyond the ends the cart stays on them.
    EXPECT_NEAR(line->PositionAt(-5).z, 0.0f, 1e-3f);
    EXPECT_NEAR(line->PositionAt(99).z, 30.0f, 1e-3f);
    EXPECT_NEAR(line->NearestDistance({9, 4, 12}), 12.0f, 0.2f);

    // A bend: through its corner point, longer than the straight chord, turning smoothly.
    RigPath* bend = Path({{0, 0, 0}, {0, 0, 20}, {20, 0, 20}});
    EXPECT_GT(bend->Length(), std::sqrt(800.0f));
    float best = 1e9f;
    for (float d = 0; d <= bend->Length(); d += 0.1f) best = std::min(best, Vec3::Distance(bend->PositionAt(d), {0, 0, 20}));
    EXPECT_LT(best, 0.05f);
    // A looped path wraps round.
    RigPath* ring = Path({{0, 0, 0}, {10, 0, 0}, {10, 0, 10}, {0, 0, 10}});
    ring->looped = true;
    ring->SetPoints(ring->points());
    EXPECT_LT(Vec3::Distance(ring->PositionAt(ring->Length() + 3), ring->PositionAt(3)), 1e-3f);
    // No points: nothing to ride, nothing breaks.
    RigPath* empty = Path({});
    EXPECT_EQ(empty->Length(), 0.0f);
    EXPECT_LT(Vec3::Distance(empty->PositionAt(4), Vec3::Zero()), 1e-6f);
}

// The cart rides at its speed on game time, faces along the path, stops at the end and says so
// once; a pause holds it.
TEST_F(RigPathTest, CartRidesAtItsSpeedAndStopsAtTheEnd) {
    RigPath* p = Path({{0, 0, 0}, {0, 0, 10}, {0, 0, 20}});
    auto* g = GameObject::Create("Cart");
    auto* cart = g->AddComponent<DollyCart>();
    cart->path = p;
    cart->speed = 10;
    int ends = 0;
    cart->onReachedEnd = [&] { ++ends; };
    cart->Restart(0);
    Step(60);
    EXPECT_NEAR(cart->position, 10.0f, 0.3f);
    EXPECT_NEAR(g->transform().position().z, 10.0f, 0.3f);
    EXPECT_NEAR((g->transform().rotation() * Vec3::Forward()).z, 1.0f, 1e-3f);
    Time::SetTimeScale(0);
    Step(60);
    EXPECT_NEAR(cart->position, 10.0f, 0.3f);
    Time::SetTimeScale(1);
    Step(120);
    EXPECT_TRUE(cart->reachedEnd());
    EXPECT_EQ(ends, 1);
    EXPECT_NEAR(g->transform().position().z, 20.0f, 1e-3f);

    // Eased: slower near the ends than in the middle, and it still arrives.
    cart->easeDistance = 5;
    cart->Restart(0);
    Step(6);
    float early = cart->position;
    cart->Restart(10);
    Step(6);
    EXPECT_LT(early, cart->position - 10.0f);
    Step(240);
    EXPECT_EQ(ends, 2);
}

}  // namespace
