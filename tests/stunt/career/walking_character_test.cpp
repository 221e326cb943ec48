/*
 * Checks walking on foot by stepping the scene and reading back where the walker ended up.
 * Movement reaches the motor in two ways: some tests call it directly, others set virtual input
 * axes that an on-foot driver turns into movement relative to a following camera. The last test
 * builds the career drivers from their templates and checks their parts, leg swing and view.
 * Results show only after stepping, at 60 steps to the second.
 */
#include <gtest/gtest.h>

#include "platform/character/character_motor.h"
#include "stunt/car_fixture.h"
#include "stunt/career/character_camera.h"
#include "stunt/career/on_foot_driver.h"

using namespace orin;
using namespace orin::testing;

namespace {

// The walker starts with a motor but no driver or camera, so it stands still until a test moves it
// or adds them.
class WalkingCharacterTest : public SceneTest {
protected:
    void SetUp() override {
        SceneTest::SetUp();
        // The slab is centred on the origin, so its edges lie 30 m out.
        MakeGround(0, 60);
        walker = GameObject::Create("Walker");
        walker->tag = "Character";
        walker->layer = LayerMask::IgnoreRaycast;
        motor = CharacterMotor::AddTo(walker);
        // Lets the walker settle, since the first test expects it grounded without further
        // stepping.
        Step(10);
    }
    GameObject* walker = nullptr;
    CharacterMotor* motor = nullptr;
};

TEST_F(WalkingCharacterTest, StandsOnTheGroundAndWalksWhereToldFacingItsWay) {
    EXPECT_TRUE(motor->grounded());
    EXPECT_NEAR(walker->transform().position().y, 0, 0.05f);
    motor->Move({1, 0, 0});
    Step(120);  // 2 s
    Vec3 p = walker->transform().position();
    EXPECT_NEAR(p.x, 2 * 3.4f, 0.8f);  // speeds up in a fraction of a second, then walks
    EXPECT_NEAR(p.z, 0, 0.05f);
    EXPECT_NEAR(motor->speed(), motor->walkSpeed, 0.05f);
    EXPECT_GT(Vec3::Dot(walker->transform().forward(), Vec3::Right()), 0.99f);
    EXPECT_GT(walker->transform().up().y, 0.999f);  // never tips over
    // Sampled while still walking, so the later comparison shows that the stride moved on during
    // the slowdown.
    float phase = motor->stridePhase();
    motor->Stop();
    Step(30);
    EXPECT_LT(motor->speed(), 0.01f);
    EXPECT_NE(motor->stridePhase(), phase);
    EXPECT_NEAR(walker->transform().position().x, p.x + 0.4f, 0.3f);  // slows within a step or two
}

TEST_F(WalkingCharacterTest, WalkingOffTheEdgeFallsAndTeleportStopsIt) {
    // The edge is 2 m ahead, well under a second's walk, which leaves the rest of the 1.5 s for
    // falling.
    motor->Teleport({28, 0.05f, 0}, Quat::Identity());
    motor->Move({1, 0, 0});
    Step(90);
    EXPECT_FALSE(motor->grounded());
    EXPECT_LT(walker->transform().position().y, -2);
    motor->Teleport({0, 0.05f, 0}, Quat::Euler(0, 90, 0));
    // A leftover move would carry the walker out of the 0.1 m tolerance during the next half
    // second.
    EXPECT_EQ(motor->wanted(), Vec3::Zero());
    Step(30);
    EXPECT_TRUE(motor->grounded());
    EXPECT_LT(Vec3::Distance(walker->transform().position(), {0, 0, 0}), 0.1f);
}

TEST_F(WalkingCharacterTest, InputWalksAgainstTheOnFootViewAndTheViewFollowsFromBehind) {
    auto* camObj = GameObject::Create("CharacterCamera");
    auto* view = camObj->AddComponent<CharacterCamera>();
    view->target = walker;
    motor->Teleport({0, 0.05f, 0}, Quat::Euler(0, 90, 0));  // facing +X: the view snaps in behind
    auto* driver = walker->AddComponent<OnFootDriver>();
    driver->view = view;
    Input::SetVirtualAxis("Vertical", 1);
    Step(90);
    EXPECT_GT(walker->transform().position().x, 3);  // "up" walks away from the camera
    EXPECT_NEAR(walker->transform().position().z, 0, 0.4f);  // the view settles in behind
    Vec3 behind = walker->transform().position() - camObj->transform().position();
    EXPECT_GT(behind.x, 3);  // the camera is behind the walker
    EXPECT_GT(camObj->transform().position().y, walker->transform().position().y + 1.5f);
    Input::SetVirtualAxis("Vertical", 0);
    Input::SetVirtualAxis("Horizontal", -1);
    Step(60);
    EXPECT_GT(walker->transform().position().z, 1.5f);  // left of a view along +X is +Z
    Input::SetVirtualAxis("Horizontal", 0);
    // No step runs after the axis is zeroed, so the cleared movement comes from disabling the
    // driver.
    driver->SetEnabled(false);
    EXPECT_EQ(motor->wanted(), Vec3::Zero());
}

}  // namespace

#include "content/career_characters.h"
#include "stunt/career/character_body.h"
#include "stunt/career/character_view.h"

namespace {

TEST_F(WalkingCharacterTest, EveryCareerDriverWalksOnACapsuleTaggedCharacterWithItsOwnView) {
    // The templates must exist before they are instantiated by name below.
    EnsureCharacterTemplates();
    const auto& looks = CareerCharacters();
    ASSERT_GE(looks.size(), 4u);
    for (size_t i = 0; i < looks.size(); ++i) {
        // Spaced 3 m apart along X so that the capsules don't touch.
        GameObject* c = Templates::Instantiate(looks[i].templateName, {3.0f * i, 0.05f, 10}, Quat::Identity());
        ASSERT_TRUE(c) << looks[i].name;
        EXPECT_EQ(c->tag, "Character");
        EXPECT_TRUE(c->GetComponent<CharacterMotor>());
        EXPECT_TRUE(c->GetComponent<CharacterView>()->view());
        for (const char* limb : {"Model/LegL", "Model/LegR", "Model/ArmL", "Model/ArmR"})
            EXPECT_TRUE(c->transform().Find(limb)) << looks[i].name << " " << limb;
    }
    Step(30);
    // A walking driver swings its legs.
    GameObject* first = GameObject::Find(looks[0].templateName);
    ASSERT_TRUE(first);
    Input::SetVirtualAxis("Vertical", 1);  // the drivers walk by the on-foot input
    Step(30);
    Input::SetVirtualAxis("Vertical", 0);
    // Read before another step, so the leg still has its walking pose.
    float swing = first->transform().Find("Model/LegL")->localEulerAngles().x;
    // DeltaAngle handles wrapped angles: 350 degrees counts as a swing of -10, not 350.
    EXPECT_GT(std::fabs(mathf::DeltaAngle(0, swing)), 3.0f);
    first->SetActive(false);  // hiding the walker hides its view
    EXPECT_FALSE(first->GetComponent<CharacterView>()->view()->gameObject()->activeSelf());
}

}  // namespace
