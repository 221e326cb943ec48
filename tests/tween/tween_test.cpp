/*
 * Runs tweens through a simulated scene in fixed frames of 1/60 s and checks the values they
 * write, the order of their callbacks and when they die. Most tests work out a frame count from a
 * duration, step that far, and compare the result with a hand-computed position, often with a
 * frame or so of slack. The float tweens made by the fixture share one value and one call log, so
 * a test that runs several in turn lets each finish or kills it, and clears the log where old
 * entries would count.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/tween/tween_animation.h"
#include "platform/tween/tweens.h"
#include "test_support.h"

using namespace orin;
using orin::testing::SceneTest;

namespace {

class TweenTest : public SceneTest {
protected:
    float value = 0;
    std::vector<std::string> calls;
    // The setter writes into the fixture's value, so two of these running at once would overwrite
    // each other.
    TweenPtr FloatTween(float from, float to, float d) {
        return Tweens::Float(from, to, d, [this](float v) { value = v; });
    }
    // Each event holds a single callback: a test that sets OnStepComplete again after this
    // replaces the "step" logger, and must push "step" itself if it wants it counted.
    void Record(const TweenPtr& t) {
        t->OnStart([this] { calls.push_back("start"); })
            ->OnStepComplete([this] { calls.push_back("step"); })
            ->OnComplete([this] { calls.push_back("complete"); });
    }
    int Count(const std::string& s) const { return static_cast<int>(std::count(calls.begin(), calls.end(), s)); }
};

TEST_F(TweenTest, ReachesItsEndValueExactlyWithEveryEaseAndCallsBackOnce) {
    for (Ease e : {Ease::Linear, Ease::OutQuad, Ease::InOutBack, Ease::OutElastic, Ease::OutBounce, Ease::InExpo}) {
        SCOPED_TRACE(EaseName(e));
        calls.clear();
        // Clears the 7 left by the previous ease, which would otherwise satisfy the end value
        // check without this tween writing anything.
        value = -1;
        int updates = 0;
        auto t = FloatTween(2, 7, 0.5f)->SetEase(e)->OnUpdate([&] { ++updates; });
        Record(t);
        // 10 of the 30 frames that 0.5 s takes, so the tween is a third of the way through.
        Step(10, 1.0 / 60);
        EXPECT_FALSE(t->IsComplete());
        EXPECT_NE(value, 7.0f);
        Step(40, 1.0 / 60);
        EXPECT_EQ(value, 7.0f);
        EXPECT_TRUE(t->IsComplete());
        EXPECT_FALSE(t->IsActive());  // auto-killed
        // A tween without loops still reports one step, just before it completes.
        EXPECT_EQ(calls, (std::vector<std::string>{"start", "step", "complete"}));
        // 0.5 s at 60 frames a second is 30 updates; one either way allows for rounding in the
        // summed frame times.
        EXPECT_GE(updates, 29);
        EXPECT_LE(updates, 31);
    }
}

TEST_F(TweenTest, GameTimeStopsAtTimeScaleZeroButRealTimeRuns) {
    float game = 0, real = 0;
    auto g = Tweens::Float(0, 1, 1.0f, [&](float v) { game = v; })->SetEase(Ease::Linear);
    auto r = Tweens::Float(0, 1, 1.0f, [&](float v) { real = v; })->SetEase(Ease::Linear)->SetRealTime(true);
    bool realDone = false;
    r->OnComplete([&] { realDone = true; });
    Time::SetTimeScale(0);
    Step(30, 1.0 / 60);
    EXPECT_EQ(game, 0.0f);
    EXPECT_NEAR(real, 0.5f, 0.02f);
    // Frame 61 in all, one past the 60 that the real-time tween needs.
    Step(31, 1.0 / 60);
    EXPECT_TRUE(realDone);
    EXPECT_EQ(real, 1.0f);
    EXPECT_EQ(game, 0.0f);
    Time::SetTimeScale(2);  // slow motion and fast forward scale game tweens only
    // 15 frames at double speed are 0.5 s of game time. The 61 frames at scale zero added nothing.
    Step(15, 1.0 / 60);
    EXPECT_NEAR(game, 0.5f, 0.02f);
}

TEST_F(TweenTest, AKilledTweenNeverCallsBackAgain) {
    auto t = FloatTween(0, 10, 1.0f)->SetLoops(3);
    int updates = 0;
    t->OnUpdate([&] { ++updates; });
    Record(t);
    Step(20, 1.0 / 60);
    // Proves the tween was running, so the silence checked after the kill means something.
    ASSERT_EQ(Count("start"), 1);
    t->Kill();
    calls.clear();
    int before = updates;
    float held = value;
    // Five seconds, longer than all three loops would have taken.
    Step(300, 1.0 / 60);
    EXPECT_TRUE(calls.empty());
    EXPECT_EQ(updates, before);
    EXPECT_EQ(value, held);
    t->Restart();  // a dead tween stays dead
    t->Play();
    Step(100, 1.0 / 60);
    EXPECT_TRUE(calls.empty());
    EXPECT_EQ(Tweens::ActiveCount(), 0u);
}

TEST_F(TweenTest, KillFromItsOwnCallbackStopsTheRestAndKillWithCompleteFinishesFirst) {
    // Five loops would last 1 s and the test steps for 2 s, so without the kill there would be
    // five steps and a "complete".
    auto t = FloatTween(0, 1, 0.2f)->SetLoops(5);
    Record(t);
    // Replaces the logger set by Record. Killing from inside the callback must drop the remaining
    // loops and the "complete" call.
    t->OnStepComplete([&] {
        calls.push_back("step");
        t->Kill();
    });
    Step(120, 1.0 / 60);
    EXPECT_EQ(calls, (std::vector<std::string>{"start", "step"}));

    calls.clear();
    auto u = FloatTween(0, 4, 1.0f);
    Record(u);
    Step(3, 1.0 / 60);
    // Jumps to the end value and calls "complete" within this call, with no frame in between and
    // no "step" logged. A plain Kill() does neither.
    u->Kill(true);
    EXPECT_EQ(value, 4.0f);
    EXPECT_EQ(calls, (std::vector<std::string>{"start", "complete"}));
    // Runs past the tween's natural end at 60 frames to show that completion is not reported a
    // second time.
    Step(80, 1.0 / 60);
    EXPECT_EQ(Count("complete"), 1);
}

TEST_F(TweenTest, ATweenDiesSilentlyWithItsObject) {
    GameObject* go = GameObject::Create("mover");
    auto t = Tweens::Move(go->transform(), {10, 0, 0}, 1.0f)->SetEase(Ease::Linear);
    Record(t);
    Step(30, 1.0 / 60);
    EXPECT_NEAR(go->transform().position().x, 5.0f, 0.2f);
    GameObject::Destroy(go);
    Step(1, 1.0 / 60);  // destroyed at the end of this frame
    // Cleared after the destroying frame, as "start" was logged long before; whatever appears from
    // here on would come from a dead tween.
    calls.clear();
    Step(60, 1.0 / 60);
    EXPECT_TRUE(calls.empty());
    EXPECT_FALSE(t->IsActive());

    // A value tween linked to a component ends with it too; its setter is never called after.
    GameObject* holder = GameObject::Create("holder");
    struct Dummy : Component {};
    auto* d = holder->AddComponent<Dummy>();
    int sets = 0;
    // A float tween has no target object to follow, so SetLink gives it one to die with.
    Tweens::Float(0, 1, 1.0f, [&](float) { ++sets; })->SetLink(d);
    Step(5, 1.0 / 60);
    int seen = sets;
    EXPECT_GT(seen, 0);
    GameObject::Destroy(holder);
    Step(30, 1.0 / 60);
    EXPECT_EQ(sets, seen + 1);  // the frame of the destroy request still runs, none after
}

TEST_F(TweenTest, UnlinkedTweensEndWhenTheSceneIsReplaced) {
    SceneManager::Register("TweenSceneA", [] { GameObject::Create("a"); });
    int sets = 0;
    Tweens::Float(0, 1, 5.0f, [&](float) { ++sets; });
    GameObject* kept = GameObject::Create("kept");
    GameObject::DontDestroyOnLoad(kept);
    auto keptTween = Tweens::MoveX(kept->transform(), 100, 5.0f);
    // Both tweens last 5 s and the test runs 23 frames in all, so neither can end by itself; the
    // scene load is what separates them.
    Step(2, 1.0 / 60);
    SceneManager::LoadScene("TweenSceneA");
    Step(1, 1.0 / 60);
    // Counted after the load frame, which may still have run the setter.
    int seen = sets;
    Step(20, 1.0 / 60);
    EXPECT_LE(sets, seen);
    EXPECT_TRUE(keptTween->IsPlaying());  // linked to an object that survives the load
}

TEST_F(TweenTest, LoopsRestartAndYoyoWithStepCallbacks) {
    // Three loops of 0.25 s are 45 frames, well inside the 70 stepped below.
    auto r = FloatTween(0, 1, 0.25f)->SetLoops(3, LoopType::Restart)->SetEase(Ease::Linear);
    Record(r);
    std::vector<float> atSteps;
    r->OnStepComplete([&] { atSteps.push_back(value); calls.push_back("step"); });
    Step(70, 1.0 / 60);
    EXPECT_EQ(Count("step"), 3);
    EXPECT_EQ(Count("complete"), 1);
    // The step callback sees the exact end value of its loop, before the restart sets it back to
    // 0.
    EXPECT_EQ(atSteps, (std::vector<float>{1, 1, 1}));

    calls.clear();
    atSteps.clear();
    auto y = FloatTween(0, 1, 0.25f)->SetLoops(2, LoopType::Yoyo)->SetEase(Ease::InQuad);
    Record(y);
    y->OnStepComplete([&] { atSteps.push_back(value); });
    // 10 of the 15 frames of the first loop: InQuad at two thirds is about 0.44.
    Step(10, 1.0 / 60);
    float goingUp = value;
    Step(10, 1.0 / 60);  // 20 frames: a third of the way back
    EXPECT_GT(goingUp, 0);
    EXPECT_LT(value, 1);
    Step(20, 1.0 / 60);
    // The first loop ends at the top and the second back at the start, so the step values are 1
    // and then 0.
    EXPECT_EQ(atSteps, (std::vector<float>{1, 0}));
    EXPECT_EQ(value, 0.0f);  // a yoyo of two loops ends where it began

    calls.clear();
    auto forever = FloatTween(0, 1, 0.1f)->SetLoops(-1);
    Record(forever);
    Step(200, 1.0 / 60);
    EXPECT_EQ(Count("complete"), 0);
    // A loop of 0.1 s takes 6 frames, so 200 frames hold about 33 loops; 30 leaves room for
    // rounding.
    EXPECT_GE(Count("step"), 30);
    forever->Complete();  // endless loops cannot be completed
    EXPECT_TRUE(forever->IsPlaying());
}

TEST_F(TweenTest, DelayReadsStartValueWhenItStarts) {
    GameObject* go = GameObject::Create("o");
    auto t = Tweens::LocalMoveY(go->transform(), 10, 0.5f)->SetDelay(0.5f)->SetEase(Ease::Linear);
    Step(15, 1.0 / 60);
    go->transform().SetLocalPosition({0, 4, 0});  // moved before the tween starts
    // Frame 29, one short of the 30 that the delay lasts, so the object must still be where it was
    // put.
    Step(14, 1.0 / 60);
    EXPECT_FLOAT_EQ(go->transform().localPosition().y, 4.0f);
    Step(16, 1.0 / 60);  // half way through the movement
    // Frame 45 is 0.25 s into the 0.5 s movement. It runs from the 4 read at the start, not the 0
    // at creation: 4 + 6 * 0.5 = 7. One frame moves 0.2, so the tolerance allows for one frame.
    EXPECT_NEAR(go->transform().localPosition().y, 7.0f, 0.25f);
    Step(20, 1.0 / 60);
    EXPECT_FLOAT_EQ(go->transform().localPosition().y, 10.0f);
    EXPECT_FALSE(t->IsActive());
}

TEST_F(TweenTest, FromRelativePauseRestartAndGoto) {
    value = 5;
    // From() swaps the ends: the tween starts at the given 20 and runs to the 5 that the getter
    // returned.
    auto from = Tweens::To([this] { return value; }, [this](float v) { value = v; }, 20.0f, 0.5f)->From();
    EXPECT_EQ(value, 20.0f);  // jumps to the from value at once
    Step(40, 1.0 / 60);
    EXPECT_EQ(value, 5.0f);

    value = 3;
    // A relative end value is added to the start value: 3 + 4 = 7. The 20 frames below outlast its
    // 15, so it has stopped writing to value before the next tween begins.
    Tweens::To([this] { return value; }, [this](float v) { value = v; }, 4.0f, 0.25f)->SetRelative();
    Step(20, 1.0 / 60);
    EXPECT_EQ(value, 7.0f);

    // Without auto-kill off, the tween would be dead on completion and the Restart below would do
    // nothing.
    auto t = FloatTween(0, 1, 1.0f)->SetEase(Ease::Linear)->SetAutoKill(false);
    Step(30, 1.0 / 60);
    t->Pause();
    float paused = value;
    Step(30, 1.0 / 60);
    EXPECT_EQ(value, paused);
    t->Play();
    // 30 frames before the pause and 40 after make 70, past the 60 needed; the paused frames do
    // not count.
    Step(40, 1.0 / 60);
    EXPECT_TRUE(t->IsComplete());
    EXPECT_TRUE(t->IsActive());  // kept for a restart
    t->Restart();
    EXPECT_EQ(value, 0.0f);  // back to its start values at once
    Step(30, 1.0 / 60);
    EXPECT_NEAR(value, 0.5f, 0.02f);
    // Moves there at once and leaves the tween paused. With a 1 s duration and a linear ease, 0.9
    // gives the value 0.9.
    t->Goto(0.9f);
    EXPECT_NEAR(value, 0.9f, 1e-4f);
    EXPECT_FALSE(t->IsPlaying());
}

TEST_F(TweenTest, SequencesPlayInOrderWithJoinsAndCallbacks) {
    GameObject* go = GameObject::Create("s");
    std::vector<std::string> order;
    auto seq = Tweens::NewSequence();
    // Join starts the scale together with the move appended before it, so its shorter 0.25 s adds
    // nothing to the sequence's length.
    seq->Append(Tweens::LocalMoveX(go->transform(), 10, 0.5f)->OnComplete([&] { order.push_back("x"); }))
        ->Join(Tweens::Scale(go->transform(), 2.0f, 0.25f)->OnComplete([&] { order.push_back("scale"); }))
        ->AppendCallback([&] { order.push_back("call"); })
        ->AppendInterval(0.25f)
        ->Append(Tweens::LocalMoveY(go->transform(), 5, 0.5f)->OnComplete([&] { order.push_back("y"); }));
    seq->OnComplete([&] { order.push_back("done"); });
    // 0.5 for the x move, 0.25 for the interval and 0.5 for the y move; the callback takes no
    // time.
    EXPECT_FLOAT_EQ(seq->Duration(), 1.25f);
    Step(20, 1.0 / 60);  // 0.33 s: scale done, x still moving, y not started
    EXPECT_FLOAT_EQ(go->transform().localScale().x, 2.0f);
    EXPECT_GT(go->transform().localPosition().x, 0.0f);
    EXPECT_LT(go->transform().localPosition().x, 10.0f);
    EXPECT_EQ(go->transform().localPosition().y, 0.0f);
    Step(70, 1.0 / 60);
    // The scale ends at 0.25 s and x at 0.5 s, with the callback right behind it; y ends at 1.25
    // s, and its own callback comes before the sequence's.
    EXPECT_EQ(order, (std::vector<std::string>{"scale", "x", "call", "y", "done"}));
    EXPECT_FLOAT_EQ(go->transform().localPosition().x, 10.0f);
    EXPECT_FLOAT_EQ(go->transform().localPosition().y, 5.0f);
    EXPECT_EQ(Tweens::ActiveCount(), 0u);
}

TEST_F(TweenTest, PathsPassThroughTheirPointsAndFaceAlongThem) {
    PathCurve line({{0, 0, 0}, {10, 0, 0}, {10, 0, 10}}, PathType::Linear, false);
    // Two legs of 10. Half way is therefore the corner, and 0.75 is 15 along, 5 into the second
    // leg.
    EXPECT_FLOAT_EQ(line.Length(), 20.0f);
    EXPECT_NEAR(Vec3::Distance(line.PointAt(0.5f), {10, 0, 0}), 0, 1e-4f);
    EXPECT_NEAR(Vec3::Distance(line.PointAt(0.75f), {10, 0, 5}), 0, 1e-4f);
    // The closed flag joins the last point to the first, so progress 1 is back at the origin.
    PathCurve loop({{0, 0, 0}, {10, 0, 0}, {10, 0, 10}, {0, 0, 10}}, PathType::CatmullRom, true);
    EXPECT_NEAR(Vec3::Distance(loop.PointAt(1.0f), {0, 0, 0}), 0, 1e-3f);
    // A smooth curve still goes through every point.
    for (const Vec3& p : loop.points()) {
        float best = 1e9f;
        // Samples need not land exactly on a point, so the nearest one is compared with a small
        // tolerance.
        for (int k = 0; k <= 400; ++k) best = std::min(best, Vec3::Distance(loop.PointAt(k / 400.0f), p));
        EXPECT_LT(best, 0.1f);
    }

    GameObject* car = GameObject::Create("car");
    PathOptions o;
    o.type = PathType::Linear;
    o.orientToPath = true;
    // The path begins at the car's current position, the origin, which is not in the list. That
    // makes two legs of 20, first along Z and then along X.
    Tweens::Path(car->transform(), {{0, 0, 20}, {20, 0, 20}}, 1.0f, o)->SetEase(Ease::Linear);
    Step(15, 1.0 / 60);  // first leg: heading along +Z
    EXPECT_NEAR(car->transform().position().x, 0.0f, 1e-3f);
    EXPECT_GT(Vec3::Dot(car->transform().forward(), Vec3::Forward()), 0.99f);
    // Frame 45 is 30 of the 40 units, 10 into the second leg.
    Step(30, 1.0 / 60);  // second leg: heading along +X
    EXPECT_GT(Vec3::Dot(car->transform().forward(), Vec3::Right()), 0.99f);
    Step(30, 1.0 / 60);
    EXPECT_NEAR(Vec3::Distance(car->transform().position(), {20, 0, 20}), 0.0f, 1e-3f);
}

TEST_F(TweenTest, RotationsTheShortWayAndAddedAboutOwnAxis) {
    GameObject* a = GameObject::Create("a");
    a->transform().SetEulerAngles({0, 350, 0});
    // From 350 to 10 is 20 degrees forward or 340 back. Half of the short way is 360, which reads
    // as 0.
    Tweens::Rotate(a->transform(), {0, 10, 0}, 0.5f)->SetEase(Ease::Linear);
    Step(15, 1.0 / 60);  // half way the short way: through 0
    float h = a->transform().eulerAngles().y;
    // Rounding can leave the angle on either side of the wrap, so both ends of the circle are
    // accepted.
    EXPECT_TRUE(h < 1.0f || h > 359.0f) << h;
    Step(20, 1.0 / 60);
    EXPECT_NEAR(mathf::DeltaAngle(a->transform().eulerAngles().y, 10), 0, 0.05f);

    GameObject* b = GameObject::Create("b");
    b->transform().SetEulerAngles({0, 90, 0});
    float maxRoll = 0;
    // Adds a turn of 359 degrees about the object's own Z, about 6 degrees a frame.
    auto spin = Tweens::LocalRotate(b->transform(), {0, 0, 359}, 1.0f, RotateMode::LocalAxisAdd)->SetEase(Ease::Linear);
    spin->OnUpdate([&] { maxRoll = std::max(maxRoll, b->transform().localEulerAngles().z); });
    Step(70, 1.0 / 60);
    EXPECT_GT(maxRoll, 300.0f);  // it really went round, not the short way back
    EXPECT_NEAR(mathf::DeltaAngle(b->transform().localEulerAngles().z, 359), 0, 0.1f);
    // A roll about its own Z leaves the heading of 90 as it was.
    EXPECT_NEAR(mathf::DeltaAngle(b->transform().localEulerAngles().y, 90), 0, 0.1f);
}

TEST_F(TweenTest, TweenAnimationReplaysWhenASceneEventRestartsIt) {
    GameObject* platform = GameObject::Create("platform");
    auto* anim = platform->AddComponent<TweenAnimation>();
    anim->animationType = TweenAnimation::Kind::LocalMove;
    anim->endValueV3 = {0, 0, 8};
    anim->duration = 0.5f;
    anim->ease = Ease::Linear;
    anim->autoPlay = false;
    int completes = 0;
    anim->onComplete.AddListener([&] { ++completes; });
    // Longer than the 0.5 s duration, so a tween that had started by itself would show at its end.
    Step(40, 1.0 / 60);
    EXPECT_EQ(platform->transform().localPosition().z, 0.0f);  // waits for its event
    anim->Restart();
    Step(40, 1.0 / 60);
    EXPECT_FLOAT_EQ(platform->transform().localPosition().z, 8.0f);
    EXPECT_EQ(completes, 1);
    anim->Restart();  // the trigger fires again: from the start once more
    // No frame has run since Restart, so the move back to the start happens inside that call.
    EXPECT_EQ(platform->transform().localPosition().z, 0.0f);
    Step(40, 1.0 / 60);
    EXPECT_EQ(completes, 2);

    // A prop whose tween component is switched on by a trigger starts moving then.
    GameObject* prop = GameObject::Create("prop");
    auto* spin = prop->AddComponent<TweenAnimation>();
    spin->animationType = TweenAnimation::Kind::LocalMove;
    spin->endValueV3 = {3, 0, 0};
    spin->duration = 1.0f;
    spin->ease = Ease::Linear;
    // Switched off before its first frame, so the tween does not begin until it is enabled.
    spin->SetEnabled(false);
    Step(30, 1.0 / 60);
    EXPECT_EQ(prop->transform().localPosition().x, 0.0f);
    spin->SetEnabled(true);
    Step(30, 1.0 / 60);
    float half = prop->transform().localPosition().x;
    EXPECT_NEAR(half, 1.5f, 0.1f);
    spin->SetEnabled(false);  // switched off: it holds still
    Step(30, 1.0 / 60);
    EXPECT_EQ(prop->transform().localPosition().x, half);
    spin->SetEnabled(true);
    // Enabling resumes from the held position: 30 frames before and 40 now pass the 60 needed.
    // Starting over, 40 frames would reach only 2.
    Step(40, 1.0 / 60);
    EXPECT_FLOAT_EQ(prop->transform().localPosition().x, 3.0f);
    GameObject::Destroy(prop);
    GameObject::Destroy(platform);
    Step(2, 1.0 / 60);
    EXPECT_EQ(Tweens::ActiveCount(), 0u);
}

TEST_F(TweenTest, DelayedCallsInRealTimeRunDuringAPause) {
    int game = 0, real = 0;
    Tweens::DelayedCall(0.5f, [&] { ++game; });
    // The last argument selects real time; without it the call waits on scaled game time.
    Tweens::DelayedCall(0.5f, [&] { ++real; }, true);
    Time::SetTimeScale(0);
    Step(40, 1.0 / 60);
    EXPECT_EQ(real, 1);
    EXPECT_EQ(game, 0);
    Time::SetTimeScale(1);
    // The game call had gained no time during the pause, so its 0.5 s runs out in these 40 frames.
    // The real-time call has already fired and must not repeat.
    Step(40, 1.0 / 60);
    EXPECT_EQ(game, 1);
    EXPECT_EQ(real, 1);
}

}  // namespace
