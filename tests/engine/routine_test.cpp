/*
 * Checks coroutines and timed calls that run on a component: how they wait, how they are stopped,
 * and what ends them along with their host. Host offers one routine for each kind of wait, and
 * each bumps a counter after its wait, so a test starts some, steps a known number of frames and
 * compares the counters. Most steps are 1/60 s, so frame counts convert directly to seconds. Game
 * waits and timed calls follow the time scale, and real waits do not.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "test_support.h"

using namespace orin;
using orin::testing::SceneTest;

namespace {

// The two looping waits have no end of their own, so they run until something stops them or their
// host.
struct Host : Component {
    int gameTicks = 0, realTicks = 0, untilDone = 0, endOfFrame = 0, nestedDone = 0;
    bool flag = false;
    std::vector<std::string> order;
    Routine GameWait() {
        for (;;) {
            co_await Wait::Seconds(1.0);
            ++gameTicks;
        }
    }
    Routine RealWait() {
        for (;;) {
            co_await Wait::RealSeconds(1.0);
            ++realTicks;
        }
    }
    Routine UntilFlag() {
        // The condition is looked at again as frames pass, so setting the flag from outside is
        // enough to let the routine go on.
        co_await Wait::Until([this] { return flag; });
        ++untilDone;
    }
    Routine EndOfFrameOnce() {
        co_await Wait::EndOfFrame();
        ++endOfFrame;
    }
    Routine Inner() {
        order.push_back("inner-start");
        co_await Wait::Seconds(0.5);
        order.push_back("inner-end");
    }
    Routine Outer() {
        order.push_back("outer-start");
        // The outer routine stays suspended until the inner one has finished, including its wait.
        co_await Inner();
        order.push_back("outer-end");
        ++nestedDone;
    }
};

class RoutineTest : public SceneTest {
protected:
    Host* host = nullptr;
    GameObject* go = nullptr;
    void SetUp() override {
        SceneTest::SetUp();
        go = GameObject::Create("host");
        host = go->AddComponent<Host>();
    }
};

TEST_F(RoutineTest, TimeScaleZeroStopsGameWaitsButNotRealWaits) {
    host->StartCoroutine(host->GameWait(), "game");
    host->StartCoroutine(host->RealWait(), "real");
    Step(66, 1.0 / 60.0);  // 1.1 s
    EXPECT_EQ(host->gameTicks, 1);
    EXPECT_EQ(host->realTicks, 1);
    Time::SetTimeScale(0);
    // Real time reaches 3.1 s, giving ticks at 1, 2 and 3 s. Game time stays at 1.1 s.
    Step(120, 1.0 / 60.0);  // 2 more real seconds, no game time
    EXPECT_EQ(host->gameTicks, 1);
    EXPECT_EQ(host->realTicks, 3);
    Time::SetTimeScale(0.0001f);
    Step(60, 1.0 / 60.0);
    EXPECT_EQ(host->gameTicks, 1);  // game time crawls: 0.0001 s per real second
    Time::SetTimeScale(1);
    // Game time goes from 1.1 s to about 2.1 s and passes the second tick.
    Step(60, 1.0 / 60.0);
    EXPECT_EQ(host->gameTicks, 2);
}

TEST_F(RoutineTest, StopByNameAllAndWithHost) {
    host->StartCoroutine(host->GameWait(), "game");
    host->StartCoroutine(host->RealWait(), "real");
    EXPECT_TRUE(host->IsRoutineRunning("game"));
    host->StopCoroutine("game");
    // 70 frames are about 1.17 s, enough for one tick of whatever is still running.
    Step(70);
    EXPECT_EQ(host->gameTicks, 0);
    EXPECT_EQ(host->realTicks, 1);
    host->StopAllCoroutines();
    Step(70);
    EXPECT_EQ(host->realTicks, 1);
    EXPECT_EQ(host->RunningRoutineCount(), 0u);
}

TEST_F(RoutineTest, RoutinesEndWhenHostIsDeactivatedOrDestroyed) {
    host->StartCoroutine(host->GameWait(), "game");
    go->SetActive(false);
    // Switching the object back on does not revive the routine, or the 70 frames below would give
    // a tick.
    go->SetActive(true);
    Step(70);
    EXPECT_EQ(host->gameTicks, 0);
    // A routine on a host destroyed mid-wait is never resumed (ASan would catch a resume).
    auto* other = GameObject::Create("other")->AddComponent<Host>();
    other->StartCoroutine(other->GameWait());
    Ref<Host> ref(other);
    GameObject::Destroy(other->gameObject());
    Step(70);
    EXPECT_FALSE(ref);
    // Starting a routine on an inactive object does nothing.
    go->SetActive(false);
    EXPECT_FALSE(host->StartCoroutine(host->GameWait()).running());
}

TEST_F(RoutineTest, UntilEndOfFrameAndNestedRoutines) {
    host->StartCoroutine(host->UntilFlag());
    host->StartCoroutine(host->EndOfFrameOnce());
    host->StartCoroutine(host->Outer());
    // StartCoroutine runs the body at once up to its first real wait, through the nested call as
    // well.
    EXPECT_EQ(host->order, (std::vector<std::string>{"outer-start", "inner-start"}));
    Step(1);
    EXPECT_EQ(host->endOfFrame, 1);
    EXPECT_EQ(host->untilDone, 0);
    host->flag = true;
    Step(1);
    EXPECT_EQ(host->untilDone, 1);
    // With the two frames before, 32 frames make about 0.53 s, just past the inner wait of 0.5 s.
    Step(30);
    EXPECT_EQ(host->order, (std::vector<std::string>{"outer-start", "inner-start", "inner-end", "outer-end"}));
    EXPECT_EQ(host->nestedDone, 1);
}

struct SelfStopper : Component {
    int runs = 0;
    Routine Loop() {
        for (;;) {
            ++runs;
            // The call returns and the body carries on to the co_await below, where it is not
            // resumed. The coroutine's frame must therefore outlive the stop request, and the
            // count ends at 3.
            if (runs == 3) StopCoroutine("loop");  // stopping itself from inside
            co_await Wait::NextFrame();
        }
    }
};

TEST_F(RoutineTest, RoutineCanStopItself) {
    auto* s = GameObject::Create("s")->AddComponent<SelfStopper>();
    s->StartCoroutine(s->Loop(), "loop");
    Step(10);
    EXPECT_EQ(s->runs, 3);
    EXPECT_FALSE(s->IsRoutineRunning("loop"));
}

TEST_F(RoutineTest, TimedCallsOnceRepeatingAndCancel) {
    int once = 0, repeat = 0;
    host->Invoke("once", [&] { ++once; }, 0.5f);
    // The first number is the delay before the first call and the second is the gap between calls,
    // giving 0.1, 0.35, 0.6 and 0.85 s.
    host->InvokeRepeating("tick", [&] { ++repeat; }, 0.1f, 0.25f);
    EXPECT_TRUE(host->IsInvoking("once"));
    Step(31);  // ~0.52 s: once fired; repeat at 0.1, 0.35
    EXPECT_EQ(once, 1);
    EXPECT_FALSE(host->IsInvoking("once"));
    EXPECT_EQ(repeat, 2);
    Step(30);  // to ~1.02 s: 0.6, 0.85
    EXPECT_EQ(repeat, 4);
    host->CancelInvoke("tick");
    EXPECT_FALSE(host->IsInvoking("tick"));
    Step(60);
    EXPECT_EQ(repeat, 4);
    host->Invoke("a", [&] { ++once; }, 0.1f);
    host->Invoke("b", [&] { ++once; }, 0.1f);
    // Without a name it cancels all pending calls, so neither of the two adds to the count.
    host->CancelInvoke();
    EXPECT_FALSE(host->IsInvoking());
    Step(30);
    EXPECT_EQ(once, 1);
    // Game-time calls wait while the game is paused.
    host->Invoke("paused", [&] { ++once; }, 0.1f);
    Time::SetTimeScale(0);
    Step(60);
    EXPECT_EQ(once, 1);
    Time::SetTimeScale(1);
    // 10 frames are about 0.17 s of game time, past the 0.1 s delay that stood still during the
    // pause.
    Step(10);
    EXPECT_EQ(once, 2);
}

}  // namespace
