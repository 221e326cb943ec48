/*
 * Checks engine basics on their own: rotation and angle math, parenting of transforms, the address
 * filter, log markup, input states and the clock. The plain tests call functions and compare
 * results, while the fixtures built on SceneTest work with live objects and frames. Input tests
 * share one order: feed an event, call Step, then read the state, because the states they check
 * are the ones a frame has taken in.
 */
#include <gtest/gtest.h>

#include "test_support.h"

using namespace orin;
using orin::testing::SceneTest;

namespace {

TEST(Math, EulerAnglesRoundTripInZeroTo360) {
    for (Vec3 e : {Vec3{0, 0, 0}, Vec3{10, 20, 30}, Vec3{350, 270, 5}, Vec3{45, 181, 359}, Vec3{80, 0, 90}}) {
        Vec3 back = Quat::Euler(e).EulerAngles();
        for (int i = 0; i < 3; ++i) {
            EXPECT_GE(back[i], 0.0f);
            EXPECT_LT(back[i], 360.0f);
        }
        // The rotations are compared, not the angles, since different Euler triples can describe
        // the same turn.
        Quat a = Quat::Euler(e), b = Quat::Euler(back);
        EXPECT_LT(Quat::Angle(a, b), 0.05f) << e.x << "," << e.y << "," << e.z;
    }
    // Heading turns forward towards +X; pitch down is positive X.
    Vec3 f = Quat::Euler(0, 90, 0) * Vec3::Forward();
    EXPECT_NEAR(f.x, 1, 1e-5);
    Vec3 d = Quat::Euler(30, 0, 0) * Vec3::Forward();
    EXPECT_LT(d.y, 0);
    // -90 comes back as 270, the same heading brought into the 0 to 360 range.
    EXPECT_NEAR(Quat::Euler(0, -90, 0).EulerAngles().y, 270, 1e-3);
}

TEST(Math, AngleHelpers) {
    // The result is the signed shorter way from the first angle to the second: 10 - 350 = -340,
    // plus a full turn gives 20.
    EXPECT_FLOAT_EQ(mathf::DeltaAngle(350, 10), 20);
    EXPECT_FLOAT_EQ(mathf::DeltaAngle(10, 350), -20);
    EXPECT_FLOAT_EQ(mathf::DeltaAngle(0, 180), 180);
    // Half of the 20 degree way is added to 350, and the result is left at 360, not wrapped to 0.
    EXPECT_FLOAT_EQ(mathf::LerpAngle(350, 10, 0.5f), 360);
    EXPECT_FLOAT_EQ(mathf::WrapAngle360(-90), 270);
}

class TransformTest : public SceneTest {};

TEST_F(TransformTest, WorldAndLocalSpaceAndParenting) {
    auto* parent = GameObject::Create("P");
    parent->transform().SetPosition({10, 0, 0});
    parent->transform().SetEulerAngles({0, 90, 0});
    parent->transform().SetLocalScale({2, 2, 2});
    auto* child = GameObject::Create("C", parent);
    child->transform().SetLocalPosition({0, 0, 1});
    Vec3 p = child->transform().position();
    // The parent's 90 degree heading turns local +Z into world +X and its scale doubles the
    // offset: 10 + 2 * 1 = 12.
    EXPECT_NEAR(p.x, 12, 1e-4);
    EXPECT_NEAR(p.z, 0, 1e-4);
    EXPECT_NEAR(child->transform().forward().x, 1, 1e-5);
    // Re-parenting with the world pose kept.
    auto* other = GameObject::Create("O");
    child->transform().SetParent(&other->transform(), true);
    EXPECT_NEAR(child->transform().position().x, 12, 1e-4);
    EXPECT_NEAR(child->transform().lossyScale().x, 2, 1e-4);
    // LookAt points +Z at the target.
    child->transform().LookAt(Vec3{12, 0, 10});
    // The child stands at x = 12, so this target lies straight along world +Z.
    EXPECT_NEAR(child->transform().forward().z, 1, 1e-4);
    // No cycles.
    other->transform().SetParent(&child->transform());
    // The child already hangs under this object, so the request would close a loop; it is refused
    // and the object stays a root.
    EXPECT_EQ(other->transform().parent(), nullptr);
}

TEST(Application, OnlyWebAndStoreAddressesOpen) {
    struct Case { const char* url; bool ok; };
    const Case cases[] = {
        {"https://example.org/privacy", true}, {"http://example.org", true},
        {"market://details?id=com.example", true}, {"itms-apps://apps.example/app", true},
        {"file:///etc/passwd", false}, {"javascript:alert(1)", false}, {"https://a b", false},
        {"https://x\n--help", false}, {"-https://x", false}, {"https://", false}, {"", false},
    };
    // An accepted scheme is not enough: a space, a line break, a leading dash or nothing after the
    // scheme also gets an address refused.
    for (auto& c : cases) EXPECT_EQ(Application::IsSafeUrl(c.url), c.ok) << c.url;
}

TEST(LogMarkup, ColourRunsBecomeAnsiOrVanish) {
    EXPECT_EQ(Log::StripMarkup("<color=orange>Ad</color> <b>shown</b>"), "Ad shown");
    // Angle brackets that form no tag are ordinary text and must survive.
    EXPECT_EQ(Log::StripMarkup("a < b and c > d"), "a < b and c > d");
    std::string ansi = Log::ToAnsi("<color=red>x</color>y");
    // This escape sequence is the ANSI code for red text.
    EXPECT_NE(ansi.find("\x1b[31m"), std::string::npos);
    EXPECT_NE(ansi.find("y"), std::string::npos);
    EXPECT_EQ(ansi.find("<color"), std::string::npos);
}

class InputTest : public SceneTest {};

TEST_F(InputTest, KeyStatesPerFrameAndQuickTaps) {
    Input::FeedKey(Key::Space, true);
    Step(1);
    EXPECT_TRUE(Input::GetKeyDown(Key::Space));
    EXPECT_TRUE(Input::GetKey(Key::Space));
    Step(1);
    // Down holds for the single frame of the press, while GetKey lasts as long as the key is held.
    EXPECT_FALSE(Input::GetKeyDown(Key::Space));
    EXPECT_TRUE(Input::GetKey(Key::Space));
    Input::FeedKey(Key::Space, false);
    Step(1);
    EXPECT_TRUE(Input::GetKeyUp(Key::Space));
    // Pressed and released between two frames: still one press, then a release.
    Input::FeedKey(Key::Escape, true);
    // Both events arrive before one Step, so the release has to wait for the next frame or the tap
    // would go unseen.
    Input::FeedKey(Key::Escape, false);
    Step(1);
    EXPECT_TRUE(Input::GetKeyDown(Key::Escape));
    Step(1);
    EXPECT_TRUE(Input::GetKeyUp(Key::Escape));
    // Virtual buttons and axes.
    Input::SetVirtualButton("NOS", true);
    Step(1);
    EXPECT_TRUE(Input::GetButtonDown("NOS"));
    Step(1);
    EXPECT_TRUE(Input::GetButton("NOS"));
    EXPECT_FALSE(Input::GetButtonDown("NOS"));
    Input::SetVirtualButton("NOS", false);
    Step(1);
    EXPECT_TRUE(Input::GetButtonUp("NOS"));
    Input::FeedKey(Key::Right, true);
    Input::SetVirtualAxis("Horizontal", 0.5f);
    Step(1);
    // The held key gives 1 and the virtual axis 0.5; their sum of 1.5 is cut to 1.
    EXPECT_FLOAT_EQ(Input::GetAxis("Horizontal"), 1.0f);  // clamped sum
}

TEST_F(InputTest, MouseActsAsOneTouch) {
    Input::FeedMouseButton(0, true, {100, 200});
    Step(1);
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    Input::FeedMouseMove({110, 200});
    Step(1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
    EXPECT_FLOAT_EQ(Input::GetTouch(0).deltaPosition.x, 10);
    Input::FeedMouseButton(0, false, {110, 200});
    Step(1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    // An ended touch is still listed for the frame that reports it and is gone a frame later.
    Step(1);
    EXPECT_EQ(Input::touchCount(), 0);
}

TEST_F(InputTest, InjectedClockMovesDates) {
    auto before = Time::Now();
    clock->AdvanceDays(1);
    auto after = Time::Now();
    // The cast drops part hours, so a little time passing between the two readings would still
    // give 24.
    EXPECT_EQ(std::chrono::duration_cast<std::chrono::hours>(after - before).count(), 24);
}

}  // namespace
