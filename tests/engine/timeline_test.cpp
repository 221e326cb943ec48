// Timelines (cut scenes laid out in time) and the animation player's float parameters.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/animation/animation_clip.h"
#include "platform/animation/animation_player.h"
#include "platform/animation/timeline.h"
#include "test_support.h"

using namespace orin;

namespace {

using TimelineTest = orin::testing::SceneTest;

// Clips show their object for their stretch only; signals are called once each, in order, as
// the play head passes them, on game time; the end stops it.
TEST_F(TimelineTest, ClipsAndSignalsFollowThePlayHead) {
    auto* host = GameObject::Create("Cut");
    host->SetActive(false);
    auto* tl = host->AddComponent<Timeline>();
    auto* shot = GameObject::Create("Shot");
    tl->AddActivation(shot, 1.0f, 2.0f);
    std::vector<std::string> calls;
    tl->AddSignal(1.5f, "b", [&] { calls.push_back("b"); });
    tl->AddSignal(0.5f, "a", [&] { calls.push_back("a"); });
    tl->AddSignal(1.5f, "c", [&] { calls.push_back("c"); });
    int stopped = 0;
    tl->onStopped = [&] { ++stopped; };
    EXPECT_FLOAT_EQ(tl->duration, 2.0f);
    host->SetActive(true);  // plays from the start
    EXPECT_FALSE(shot->activeSelf());
    Step(45);  // 0.75 s
    EXPECT_EQ(calls, (std::vector<std::string>{"a"}));
    EXPECT_FALSE(shot->activeSelf());
    Step(30);  // 1.25 s
    EXPECT_TRUE(shot->activeSelf());
    Time::SetTimeScale(0);
    Step(120);  // a pause holds it
    EXPECT_EQ(calls.size(), 1u);
    Time::SetTimeScale(1);
    Step(30);  // 1.75 s
    EXPECT_EQ(calls, (std::vector<std::string>{"a", "b", "c"}));
    Step(30);
    EXPECT_FALSE(tl->isPlaying());
    EXPECT_FALSE(shot->activeSelf());
    EXPECT_EQ(stopped, 1);
    EXPECT_EQ(calls.size(), 3u);
}

// Skipping calls what is left once, in order, even when a call hides the timeline itself.
TEST_F(TimelineTest, JumpToEndCallsWhatIsLeftOnce) {
    auto* host = GameObject::Create("Cut");
    auto* tl = host->AddComponent<Timeline>();
    auto* caption = GameObject::Create("Caption");
    tl->AddActivation(caption, 0.0f, 5.0f);
    std::vector<std::string> calls;
    tl->AddSignal(0.1f, "early", [&] { calls.push_back("early"); });
    tl->AddSignal(4.0f, "hide", [&] {
        calls.push_back("hide");
        host->SetActive(false);
    });
    tl->AddSignal(5.0f, "last", [&] { calls.push_back("last"); });
    tl->Play();
    EXPECT_TRUE(caption->activeSelf());
    Step(12);
    tl->JumpToEnd();
    tl->JumpToEnd();
    EXPECT_EQ(calls, (std::vector<std::string>{"early", "hide", "last"}));
    EXPECT_FALSE(caption->activeSelf());
    EXPECT_FALSE(tl->isPlaying());
}

// A state whose speed parameter is set plays at speed × the parameter (1 while unset, held at 0).
TEST_F(TimelineTest, AnimationSpeedParameterScalesTheState) {
    auto* g = GameObject::Create("Turntable");
    auto* anim = g->AddComponent<AnimationPlayer>();
    auto ctl = std::make_shared<AnimationController>();
    AnimationClip clip;
    clip.name = "Turn";
    clip.loop = true;
    clip.speedParameter = "TurnSpeed";
    AnimationTrack track;
    track.keys = {{0, {0, 0, 0}, Quat::Identity()}, {10, {10, 0, 0}, Quat::Identity()}};
    track.smooth = false;
    clip.tracks.push_back(track);
    ctl->states.push_back(clip);
    anim->controller = ctl;
    anim->Play("Turn");
    Step(60);
    EXPECT_NEAR(anim->stateTime(), 1.0f, 0.05f);
    anim->SetFloat("TurnSpeed", 2.5f);
    Step(60);
    EXPECT_NEAR(anim->stateTime(), 3.5f, 0.05f);
    anim->SetFloat("TurnSpeed", -1);
    Step(60);
    EXPECT_NEAR(anim->stateTime(), 3.5f, 0.05f);
    EXPECT_FLOAT_EQ(anim->GetFloat("Missing", 7), 7.0f);
}

}  // namespace
