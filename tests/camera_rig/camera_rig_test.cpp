/*
 * Checks how virtual cameras drive the real one: which camera wins, how the view moves from one to
 * the next, how a camera follows a target, and how shakes are laid over the picture. The blending
 * and selection tests create virtual cameras plus a brain, step whole frames, and then read the
 * position and field of view that the brain wrote to its own object. A change of priority or
 * activity shows on screen only after a step, and a blend's first frame still shows the old view,
 * so those tests spend one step before they measure progress. The follow and shake tests need no
 * brain and ask the component directly.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/camera_rig/camera_brain.h"
#include "platform/camera_rig/camera_shake.h"
#include "platform/camera_rig/virtual_camera.h"
#include "platform/render/camera.h"
#include "test_support.h"

using namespace orin;

namespace {

class CameraRigTest : public orin::testing::SceneTest {
protected:
    // Takes position and lens as arguments so that each camera in a test can have its own values;
    // a test then knows which camera is on screen from the numbers alone.
    VirtualCamera* VCam(const char* name, Vec3 pos, int priority, float fov = 60) {
        auto* g = GameObject::Create(name);
        g->transform().SetPosition(pos);
        auto* v = g->AddComponent<VirtualCamera>();
        v->priority = priority;
        v->lens.fieldOfView = fov;
        return v;
    }
    // Puts the camera and the brain on one object, so the brain's transform is the camera's pose.
    // It also sets cam, which stays null until this has been called.
    CameraBrain* Brain() {
        auto* g = GameObject::Create("Main Camera");
        cam = g->AddComponent<Camera>();
        return g->AddComponent<CameraBrain>();
    }
    Vec3 Shown(CameraBrain* b) { return b->transform().position(); }
    Camera* cam = nullptr;
};

// The two cameras differ in place and lens, so x = 10 with a field of view of 70 can only be
// High's view. With no earlier view to blend from, the first frame cuts.
TEST_F(CameraRigTest, ShowsTheBestLiveCameraAndCutsToItWhenSwitchedOn) {
    VirtualCamera* low = VCam("Low", {0, 0, 0}, 5, 40);
    VirtualCamera* high = VCam("High", {10, 0, 0}, 20, 70);
    CameraBrain* brain = Brain();
    Step();
    EXPECT_EQ(brain->ActiveVirtualCamera(), high);
    EXPECT_FALSE(brain->IsBlending());
    EXPECT_NEAR(Shown(brain).x, 10, 1e-4);
    EXPECT_NEAR(cam->fieldOfView, 70, 1e-4);

    // Equal priority: the one made live last wins.
    low->priority = 20;
    low->gameObject()->SetActive(false);
    // Off and on again makes Low the newest live camera, which breaks the tie at priority 20. High
    // then wins it back without being switched off.
    low->gameObject()->SetActive(true);
    EXPECT_EQ(VirtualCamera::Best(0), low);
    high->MoveToTopOfPrioritySubqueue();
    EXPECT_EQ(VirtualCamera::Best(0), high);

    // A camera on another channel is never shown by this brain.
    VirtualCamera* other = VCam("Other", {50, 0, 0}, 99);
    // Priority 99 would beat both others if the channel were not compared first.
    other->channel = 1;
    Step();
    EXPECT_EQ(brain->ActiveVirtualCamera(), high);

    // Nothing live: the view stays where it was.
    low->SetEnabled(false);
    // One camera is switched off through its component and the other through its object; both ways
    // take it out of the choice. Other is still live on channel 1, yet the brain reports no
    // camera.
    high->gameObject()->SetActive(false);
    Step();
    EXPECT_EQ(brain->ActiveVirtualCamera(), nullptr);
    EXPECT_NEAR(Shown(brain).x, 10, 1e-4);
}

// The expected shares follow from t = 0.25: squared gives 0.0625, cubed gives 0.015625, and the
// Out curves mirror these, as in 1 - 0.75 * 0.75 = 0.4375. EaseInOut matches the cosine form, (1 -
// cos(pi / 4)) / 2 = 0.1464.
TEST_F(CameraRigTest, BlendsAlongTheCurveOverTheBlendTime) {
    struct Case { BlendCurve curve; float quarter; };  // share of the way covered at a quarter of the time
    const Case cases[] = {
        {BlendCurve::Linear, 0.25f},
        {BlendCurve::EaseInOut, 0.1464f},
        {BlendCurve::EaseIn, 0.0625f},
        {BlendCurve::EaseOut, 0.4375f},
        {BlendCurve::HardIn, 0.015625f},
        {BlendCurve::HardOut, 0.578125f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(BlendCurveName(c.curve));
        // Each curve needs an empty scene, or B from the previous round, at priority 20, would
        // still be the best camera. The reset engine has to be given the test's clock again before
        // the first tick.
        Engine::ResetAll();
        Engine::Get().SetClock(clock);
        Engine::Get().Tick();
        VCam("A", {0, 0, 0}, 10, 40);
        CameraBrain* brain = Brain();
        brain->defaultBlend = {c.curve, 2.0f};
        Step();
        VirtualCamera* b = VCam("B", {100, 0, 0}, 20, 80);
        Step(1, 0.02);  // the blend starts on the old view
        EXPECT_TRUE(brain->IsBlending());
        EXPECT_NEAR(Shown(brain).x, 0, 1e-3);
        Step(25, 0.02);  // 0.5 s of 2 s
        EXPECT_NEAR(Shown(brain).x, 100 * c.quarter, 0.05);
        EXPECT_NEAR(cam->fieldOfView, 40 + 40 * c.quarter, 0.05);
        EXPECT_NEAR(brain->BlendProgress(), 0.25f, 1e-3);
        // 25 + 76 steps of 0.02 s make 2.02 s, just past the 2 s blend, so rounding can't leave it
        // one frame short.
        Step(76, 0.02);
        EXPECT_FALSE(brain->IsBlending());
        EXPECT_EQ(brain->ActiveVirtualCamera(), b);
        EXPECT_NEAR(Shown(brain).x, 100, 1e-4);
    }
}

TEST_F(CameraRigTest, CustomBlendsPickedByCameraNames) {
    VirtualCamera* a = VCam("Bay", {0, 0, 0}, 10);
    CameraBrain* brain = Brain();
    // A rule applies in one direction, from the first name to the second, so Start to Bay falls
    // back to the default blend. The star stands for whichever camera is being left.
    brain->customBlends = {{"Bay", "Start", {BlendCurve::Linear, 5.1f}}, {"*", "Crash", {BlendCurve::Cut, 0}}};
    Step();
    // 51 units in 5.1 s is 10 units a second, which puts the view at x = 10 after one second.
    VirtualCamera* start = VCam("Start", {51, 0, 0}, 20);
    EXPECT_EQ(brain->BlendFor(a, start).time, 5.1f);
    EXPECT_EQ(brain->BlendFor(start, a).time, brain->defaultBlend.time);
    Step(1, 0.1);
    Step(10, 0.1);
    EXPECT_NEAR(Shown(brain).x, 10, 0.01);  // 1 s of 5.1 s, linear
    // The cut rule applies even while the Bay to Start blend is still running: the blend ends at
    // once instead of being blended onwards.
    VCam("Crash", {-40, 0, 0}, 30);
    Step();
    EXPECT_FALSE(brain->IsBlending());
    EXPECT_NEAR(Shown(brain).x, -40, 1e-4);
}

TEST_F(CameraRigTest, BlendHasNoJumpWhenTheOldCameraGoesOrTheBlendIsInterrupted) {
    VirtualCamera* bay = VCam("Bay", {0, 10, 0}, 10);
    CameraBrain* brain = Brain();
    brain->defaultBlend = {BlendCurve::Linear, 1.0f};
    Step();
    VirtualCamera* start = VCam("Start", {100, 10, 0}, 10);
    bay->gameObject()->SetActive(false);  // the old view is switched off as the new one comes
    Step(1, 0.02);
    Step(25, 0.02);
    EXPECT_NEAR(Shown(brain).x, 50, 0.01);
    // A third camera takes over mid-blend: the new blend starts from the view on screen.
    VCam("Side", {50, 110, 0}, 30);
    Step(1, 0.02);
    EXPECT_NEAR(Shown(brain).x, 50, 0.01);
    EXPECT_NEAR(Shown(brain).y, 10, 0.01);
    Step(25, 0.02);
    EXPECT_NEAR(Shown(brain).y, 60, 0.05);
    (void)start;
}

TEST_F(CameraRigTest, BlendFollowsGameTimeUnlessToldToIgnoreIt) {
    for (bool real : {false, true}) {
        SCOPED_TRACE(real ? "real time" : "game time");
        Engine::ResetAll();
        Engine::Get().SetClock(clock);
        Engine::Get().Tick();
        VCam("A", {0, 0, 0}, 10);
        CameraBrain* brain = Brain();
        brain->defaultBlend = {BlendCurve::Linear, 1.0f};
        brain->ignoreTimeScale = real;
        Step();
        VCam("B", {10, 0, 0}, 20);
        Step();
        // Time stops after the blend has begun. In real time the 30 steps are half of the
        // one-second blend, so x reaches 5 of 10; in game time it stays at 0.
        Time::SetTimeScale(0);
        Step(30);
        EXPECT_NEAR(Shown(brain).x, real ? 5.0f : 0.0f, 0.05);
        Time::SetTimeScale(1);
    }
}

TEST_F(CameraRigTest, FollowAndAimTargets) {
    auto* car = GameObject::Create("Car");
    car->transform().SetPosition({5, 0, 5});
    car->transform().SetRotation(Quat::Euler(0, 90, 0));  // facing +X
    VirtualCamera* chase = VCam("Chase", {0, 0, 0}, 10);
    chase->follow = car;
    // Six behind and two above in the car's own space. The car faces +X, so behind means lower x:
    // 5 - 6 = -1, with z still 5. In world space the same offset acts on z instead, 5 - 6 = -1.
    chase->followOffset = {0, 2, -6};
    chase->lookAt = car;
    chase->lookAtOffset = {0, 0, 0};
    CameraState s = chase->State();
    EXPECT_NEAR(s.position.x, -1, 1e-3);
    EXPECT_NEAR(s.position.y, 2, 1e-3);
    EXPECT_NEAR(s.position.z, 5, 1e-3);
    Vec3 fwd = s.rotation * Vec3::Forward();
    Vec3 want = (Vec3{5, 0, 5} - s.position).Normalized();
    EXPECT_GT(Vec3::Dot(fwd, want), 0.9999f);
    // A world-space offset ignores the car's heading.
    chase->offsetInTargetSpace = false;
    EXPECT_NEAR(chase->State().position.z, -1, 1e-3);
}

// Advance moves the shakes on by an exact time without running frames, so their strength can be
// compared at known moments.
TEST_F(CameraRigTest, ShakesAddUpDecayAndLeaveThePoseUntouched) {
    auto* g = GameObject::Create("Main Camera");
    Camera* c = g->AddComponent<Camera>();
    g->transform().SetPosition({1, 2, 3});
    auto* shake = g->AddComponent<CameraShake>();
    EXPECT_EQ(shake->CurrentAmplitude(), 0);
    EXPECT_EQ(shake->CurrentPositionOffset(), Vec3{});

    shake->Shake(1.0f, 1.0f, 10.0f);
    shake->Advance(0.1f);
    float one = shake->CurrentAmplitude();
    EXPECT_GT(one, 0.5f);
    EXPECT_LT(one, 1.0f);
    shake->Shake(1.0f, 1.0f, 10.0f);
    shake->Advance(0.05f);
    EXPECT_EQ(shake->ActiveShakes(), 2);
    EXPECT_GT(shake->CurrentAmplitude(), one * 1.5f);  // the second adds to the first

    // Dying away: weaker later, gone after the longest duration.
    float before = shake->CurrentAmplitude();
    shake->Advance(0.5f);
    EXPECT_LT(shake->CurrentAmplitude(), before);
    // The shakes are now 1.15 s and 1.05 s old, both past their one-second duration, so the offset
    // must be exactly zero and not merely small.
    shake->Advance(0.5f);
    EXPECT_EQ(shake->ActiveShakes(), 0);
    EXPECT_EQ(shake->CurrentAmplitude(), 0);
    EXPECT_EQ(shake->CurrentPositionOffset(), Vec3{});

    // Never more than the cap, whatever piles up; nonsense is ignored.
    for (int i = 0; i < 20; ++i) shake->Shake(5.0f, 2.0f, 8.0f);
    // A shake with a strength that is not a number or with a negative duration is dropped before
    // it is stored, so the count stays at the 20 good ones. A stored NaN would spread into the
    // summed amplitude and the camera's position.
    shake->Shake(std::numeric_limits<float>::quiet_NaN(), 1.0f);
    shake->Shake(1.0f, -1.0f);
    EXPECT_EQ(shake->ActiveShakes(), 20);
    shake->Advance(0.2f);
    EXPECT_LE(shake->CurrentAmplitude(), shake->maxAmplitude + 1e-4f);

    // The picture moves, the object does not: put on before drawing, taken off after.
    Vec3 off = shake->CurrentPositionOffset();
    ASSERT_GT(off.Length(), 0);
    shake->OnPreRender(*c);
    EXPECT_GT((g->transform().position() - Vec3{1, 2, 3}).Length(), 1e-4f);
    shake->OnPostRender(*c);
    // Compared exactly, because any remainder left after drawing would add up frame by frame and
    // make the camera drift.
    EXPECT_EQ(g->transform().position(), (Vec3{1, 2, 3}));
    // Through whole frames of the renderer, too.
    Step(10);
    EXPECT_EQ(g->transform().position(), (Vec3{1, 2, 3}));
    EXPECT_GT(shake->CurrentAmplitude(), 0);
    Step(200);
    EXPECT_EQ(shake->ActiveShakes(), 0);
}

}  // namespace
