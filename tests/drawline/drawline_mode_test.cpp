// The draw-line mode end to end on the real scene: drawing, the car setting off, winning,
// rewards with and without the doubled reward, progress, pause, leaving the world, next level.
#include <gtest/gtest.h>

#include <cmath>

#include "drawline/drawline_level.h"
#include "drawline/finish.h"
#include "drawline_fixture.h"
#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_source.h"
#include "platform/physics/layer_mask.h"
#include "platform/physics2d/physics2d.h"
#include "platform/physics2d/rigidbody_2d.h"
#include "platform/ui/ui_automation.h"

using namespace orin;
using orin::testing::DrawLineTest;

namespace {

// Level numbers start at 1 while the list starts at 0, so level 1 reads levels[0]. A number out of
// range gives an empty stroke, for which Draw feeds nothing.
std::vector<Vec2> Solution(int level) {
    auto levels = DrawLineLevelData::LoadShipped();
    return level >= 1 && level <= static_cast<int>(levels.size()) ? levels[static_cast<size_t>(level - 1)].solution
                                                                    : std::vector<Vec2>{};
}

// The level has to lie between 1 and the shipped count, because the index is used unchecked.
std::vector<Vec2> Failing(int level) {
    auto levels = DrawLineLevelData::LoadShipped();
    return levels[static_cast<size_t>(level - 1)].failing;
}

TEST_F(DrawLineTest, ATapLeavesNoLineAndTheNextStrokeBecomesTheRoad) {
    ASSERT_TRUE(Open(1));
    GameObject* hand = game->UI.handPointer.get();
    ASSERT_TRUE(hand && hand->activeSelf());  // the drawing hint of the first level
    Draw({{3.0f, 0.5f}});
    EXPECT_TRUE(Lines().empty());
    // A tap must not use up the single stroke a level allows; were this flag set, the road drawn
    // next would be refused.
    EXPECT_FALSE(game->linesDrawer->oneTimeDrawFlag);
    EXPECT_FALSE(Car()->forceInput);
    EXPECT_FALSE(hand->activeSelf());
    EXPECT_EQ(game->phase(), Drawline_GamePlay::Phase::Waiting);

    auto road = Solution(1);
    Draw(road);
    auto lines = Lines();
    ASSERT_EQ(lines.size(), 1u);
    // Draw feeds one point per frame, so equal counts mean that no point of the stored solution
    // was merged or dropped on the way.
    EXPECT_EQ(lines[0]->pointsCount, static_cast<int>(road.size()));
    EXPECT_EQ(lines[0]->gameObject()->layer, LayerMask::NameToLayer("CantDrawOver"));
    // The finished line has to be a dynamic body on its own layer, and the car gets its forced
    // input in the same step.
    EXPECT_FALSE(lines[0]->rigidBody->isKinematic());
    EXPECT_TRUE(game->linesDrawer->oneTimeDrawFlag);
    EXPECT_TRUE(Car()->forceInput);
    EXPECT_EQ(game->phase(), Drawline_GamePlay::Phase::Driving);
}

TEST_F(DrawLineTest, WinningPaysTheLevelUnlocksTheNextAndReportsIt) {
    // Without a rewarded video the game takes the plain reward path, which ends in the
    // interstitial counted at the end of the test.
    RewardedReady(false);
    direct->interstitialReady = mediation->interstitialReady = true;
    ASSERT_TRUE(Open(1));
    EXPECT_EQ(game->UI.levelText->text, "Level 1");
    EXPECT_EQ(EventCount("DrawLine_mode_level_started", "1"), 1);
    Draw(Solution(1));
    ASSERT_TRUE(WaitForPanel());
    EXPECT_FALSE(game->playerCar->activeSelf());
    EXPECT_EQ(EventCount("DrawLine_mode_level_complete", "1"), 1);
    Seconds(3.0);  // the counters count up
    GameObject* panel = game->UI.completePanel.get();
    EXPECT_EQ(TextOf(panel, "RewardValue"), "100");
    EXPECT_EQ(TextOf(panel, "TotalCoinsValue"), "100");
    EXPECT_EQ(SaveData::Instance().drawLineLevel, 2);
    // The file is read as well as the live data, since progress held only in memory would be lost
    // when the game closes.
    auto file = SaveFile();
    EXPECT_EQ(file["Coins"], 100);
    EXPECT_EQ(file["drawLineLevel"], 2);
    EXPECT_EQ(Shown("DrawLine"), 1);  // the interstitial after a plain reward
}

// One way through the reward step: whether the doubling video is available and watched, and the
// coins the level should then pay.
struct RewardCase {
    bool watchVideo;
    int paid;
};

TEST_F(DrawLineTest, LevelThreePaysThreeHundredOrSixHundredAfterTheVideo) {
    for (RewardCase rc : {RewardCase{false, 300}, RewardCase{true, 600}}) {
        SCOPED_TRACE(rc.watchVideo ? "with the video" : "without a video");
        // Coins start at 50 so that adding can be told from overwriting: the file has to show 350
        // without the video and 650 with it.
        SaveData::Instance().Coins = 50;
        RewardedReady(rc.watchVideo);
        direct->interstitialReady = mediation->interstitialReady = true;
        // The adapters live through both rounds, so calls recorded in the first would otherwise be
        // counted in the second.
        direct->calls.clear();
        mediation->calls.clear();
        ASSERT_TRUE(Open(3));
        Draw(Solution(3));
        if (rc.watchVideo) {
            ASSERT_TRUE(StepUntil([&] { return game->CountdownForRewardedInterAd->activeSelf(); }, 60 * 12));
            EXPECT_EQ(game->CountdownText->text, "Ad Starting In 03");
            Seconds(1.0);
            EXPECT_EQ(game->CountdownText->text, "Ad Starting In 02");
            // Together with the second above this makes 3.1 seconds, just past a countdown from 3,
            // so the video must have been requested by now.
            Seconds(2.1);
            EXPECT_EQ(Shown("DoubleRereward"), 1);
            ASSERT_TRUE(PayReward());
            Frames(1);
            ASSERT_TRUE(game->rewardedInterSuccessPopUp->activeSelf());
            EXPECT_FALSE(game->completionShown());  // the player collects first
            ASSERT_TRUE(ui::PressByPath("Canvas/DrawLineScreen/RewardedInterSuccessPopUp/Card/CloseBtn"));
        }
        ASSERT_TRUE(WaitForPanel());
        Seconds(3.0);
        EXPECT_EQ(game->paidCoins(), rc.paid);
        EXPECT_EQ(TextOf(game->UI.completePanel.get(), "RewardValue"), std::to_string(rc.paid));
        EXPECT_EQ(SaveFile()["Coins"], 50 + rc.paid);
        // A player who watched the video is spared the interstitial, so its count is 0 in that
        // round and 1 in the other.
        EXPECT_EQ(Shown("DrawLine"), rc.watchVideo ? 0 : 1);
    }
}

TEST_F(DrawLineTest, ProgressRisesOnlyFromTheHighestUnlockedLevel) {
    struct Case {
        int level, before, after;
    };
    RewardedReady(false);
    // Finishing level 2 with 2 unlocked opens 3; replaying level 1 with 3 unlocked changes
    // nothing; a stored 40, beyond the 30 shipped levels, is brought down to 30.
    for (Case c : {Case{2, 2, 3}, Case{1, 3, 3}, Case{2, 40, 30}}) {
        SCOPED_TRACE("level " + std::to_string(c.level) + " with " + std::to_string(c.before) + " unlocked");
        SaveData::Instance().drawLineLevel = c.before;
        ASSERT_TRUE(Open(c.level));
        Draw(Solution(c.level));
        ASSERT_TRUE(WaitForPanel());
        EXPECT_EQ(SaveData::Instance().drawLineLevel, c.after);
        EXPECT_EQ(SaveFile()["drawLineLevel"], c.after);
    }
}

TEST_F(DrawLineTest, ACarLeavingTheWorldOffersARestartAndSavesNothing) {
    SaveData::Instance().Coins = 70;
    // Writes a file first, so the comparison after the failure has real contents to match.
    Orin_SaveLoad::SaveProgress();
    auto before = SaveFile();
    ASSERT_TRUE(Open(1));
    Draw(Failing(1));
    ASSERT_TRUE(StepUntil([&] { return game->UI.failPanel->activeSelf(); }, 60 * 10));
    EXPECT_EQ(game->phase(), Drawline_GamePlay::Phase::Failed);
    EXPECT_EQ(game->UI.failReason->text, "The car fell out of the world");
    // Leaves time for a late completion or save to show up before checking that neither happened.
    Seconds(2.0);
    EXPECT_FALSE(game->completionShown());
    EXPECT_EQ(SaveFile(), before);
    EXPECT_EQ(SaveData::Instance().drawLineLevel, 1);
    ASSERT_TRUE(ui::PressByPath("Canvas/DrawLineScreen/TryAgainPanel/Card/RestartBtn"));
    // No frame has run since the press, so this still refers to the outgoing controller. The
    // reference turns empty once that object is destroyed; waiting for this as well as for a new
    // instance keeps the test from picking up the old level again.
    Ref<Drawline_GamePlay> old(game);
    ASSERT_TRUE(StepUntil([&] { return !old && Drawline_GamePlay::instance; }, 120));
    game = Drawline_GamePlay::instance;
    ASSERT_TRUE(StepUntil([&] { return game->phase() == Drawline_GamePlay::Phase::Waiting; }, 60));
    EXPECT_EQ(game->UI.levelText->text, "Level 1");
}

TEST_F(DrawLineTest, NoPointLandsOnTheCarAndALineThroughTheFinishWinsNothing) {
    ASSERT_TRUE(Open(1));
    // From the middle of the car out over the gap, then on through the finish zone in the air.
    auto stroke = Straight({-0.5f, 0.6f}, {4.0f, 0.6f});
    auto through = Straight({4.0f, 0.6f}, {12.5f, 1.2f});
    // Skips the first point of the second part, since {4.0, 0.6} already ends the first part and
    // would be fed twice.
    stroke.insert(stroke.end(), through.begin() + 1, through.end());
    Draw(stroke);
    auto lines = Lines();
    ASSERT_EQ(lines.size(), 1u);
    int carMask = LayerMask::GetMask({"Player"});
    float r = game->linesDrawer->lineWidth / 3;
    for (const Vec2& p : lines[0]->points) EXPECT_FALSE(Physics2D::OverlapCircle(p, r, carMask)) << p.x << "," << p.y;
    EXPECT_GT(lines[0]->points.front().x, 0.9f);  // the first point is past the car's nose
    // The car drives off its ledge under a road in the air and falls; the line crossed the zone.
    ASSERT_TRUE(StepUntil([&] { return game->phase() == Drawline_GamePlay::Phase::Failed; }, 60 * 10));
    // The drawn line crossed the zone but the car did not, so no finish may have been triggered.
    for (Finish* f : GameObject::FindObjectsOfType<Finish>()) EXPECT_FALSE(f->flag);
}

TEST_F(DrawLineTest, ASecondStrokeWhileTheCarDrivesDrawsNothing) {
    ASSERT_TRUE(Open(2));
    Draw(Solution(2));
    ASSERT_EQ(Lines().size(), 1u);
    // Long enough to make a line if drawing were still allowed. The checks cover both ways it
    // could go wrong: a second line, or points added to the road.
    Draw(Straight({3, 2}, {6, 3}));
    EXPECT_EQ(Lines().size(), 1u);
    EXPECT_EQ(Lines()[0]->pointsCount, static_cast<int>(Solution(2).size()));
}

TEST_F(DrawLineTest, AStrokeAtTheInkLimitEndsByItselfAndTheCarSetsOff) {
    ASSERT_TRUE(Open(1));
    // Back and forth over the gap without lifting: far more points than the ink allows.
    std::vector<Vec2> scribble;
    // A row has 17 points and whole rows are added until 620 is reached: 36 rows give 612, so a
    // 37th makes 629. With the limit at 501, 128 of them must be left out.
    for (int row = 0; static_cast<int>(scribble.size()) < 620; ++row)
        for (int k = 0; k <= 16; ++k) {
            // Odd rows run backwards, so the pen turns at the same x where the last row ended:
            // from 5.2 on row 0 to 5.2 on row 1, just 0.4 lower, with no jump across the gap.
            float x = 2.0f + 0.2f * static_cast<float>(row % 2 == 0 ? k : 16 - k);
            scribble.push_back({x, row % 2 == 0 ? -1.0f : -1.4f});
        }
    // The finger stays down, so whatever ends the stroke must be the limit and not a lift.
    Draw(scribble, false);
    auto lines = Lines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0]->pointsCount, game->linesDrawer->maxPoints);
    EXPECT_EQ(game->linesDrawer->maxPoints, 501);
    EXPECT_TRUE(game->linesDrawer->oneTimeDrawFlag);
    EXPECT_TRUE(Car()->forceInput);
    EXPECT_FLOAT_EQ(game->linesDrawer->InkLeft(), 0.0f);
    // The late lift belongs to a stroke that is already over; it must not add a point or start
    // another line.
    Input::FeedTouch(1, TouchPhase::Ended, DrawLineAutoplay::WorldToScreen(scribble.back()));
    Frames(2);
    EXPECT_EQ(Lines()[0]->pointsCount, 501);
}

TEST_F(DrawLineTest, PauseDropsTheStrokeAndStopsTimeUntilResumed) {
    ASSERT_TRUE(Open(1));
    // Pausing has to happen in mid-stroke, so the finger is kept down.
    Draw(Straight({1.0f, -0.05f}, {3.0f, -0.05f}), false);
    ASSERT_TRUE(game->linesDrawer->currentLine);
    AudioSource* pen = game->linesDrawer->currentLine->audioSource.get();
    ASSERT_TRUE(pen && pen->clip);
    EXPECT_EQ(pen->clip->name(), "Marker");  // the pen scratches as it draws
    ASSERT_TRUE(ui::PressByPath("Canvas/DrawLineScreen/HUD/PauseBtn"));
    Frames(1);
    EXPECT_TRUE(game->isPaused);
    EXPECT_EQ(Time::timeScale(), 0.0f);
    EXPECT_TRUE(game->UI.pausePanel->activeSelf());
    // The drawer lets go of the line while the line object itself stays in the scene, which is why
    // Lines() still finds one below.
    EXPECT_FALSE(game->linesDrawer->currentLine);
    auto lines = Lines();
    ASSERT_EQ(lines.size(), 1u);  // left as drawn so far, not solid
    EXPECT_FALSE(lines[0]->rigidBody->simulated);
    EXPECT_FALSE(Car()->forceInput);
    // Lifting the finger during the pause must not complete the dropped stroke, or the car would
    // set off on half a road.
    Input::FeedTouch(1, TouchPhase::Ended, DrawLineAutoplay::WorldToScreen({3.0f, -0.05f}));
    Frames(2);
    ASSERT_TRUE(ui::PressByPath("Canvas/DrawLineScreen/PausePanel/Card/ResumeBtn"));
    Frames(1);
    EXPECT_FALSE(game->isPaused);
    EXPECT_EQ(Time::timeScale(), 1.0f);
    EXPECT_FALSE(game->UI.pausePanel->activeSelf());
    // A fresh stroke replaces the dropped one and becomes the road.
    Draw(Solution(1));
    lines = Lines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_TRUE(lines[0]->rigidBody->simulated);
    EXPECT_TRUE(Car()->forceInput);
}

TEST_F(DrawLineTest, NextGoesOnAndWrapsAfterTheLastLevel) {
    int count = static_cast<int>(DrawLineLevelData::LoadShipped().size());
    ASSERT_EQ(count, 30);
    // An ordinary step from 4 to 5, then the wrap from the last level, 30, back to 1. The count is
    // asserted first so that the second pair really starts at the last level.
    for (auto [from, to] : {std::pair{4, 5}, std::pair{count, 1}}) {
        ASSERT_TRUE(Open(from));
        game->Next();
        Ref<Drawline_GamePlay> old(game);
        ASSERT_TRUE(StepUntil([&] { return !old && Drawline_GamePlay::instance; }, 120));
        game = Drawline_GamePlay::instance;
        ASSERT_TRUE(StepUntil([&] { return game->phase() == Drawline_GamePlay::Phase::Waiting; }, 60));
        EXPECT_EQ(GameManager::Instance().CurrentLevel, to);
        EXPECT_EQ(game->UI.levelText->text, "Level " + std::to_string(to));
        // Levels is indexed from 0, so level 5 is the object at index 4.
        EXPECT_TRUE(game->Levels[static_cast<size_t>(to - 1)]->activeSelf());
    }
}

}  // namespace

namespace {

// Joins the names from the root down to the object with slashes, the form ui::PressByPath takes,
// as in "Canvas/DrawLineScreen/HUD/PauseBtn". Grid buttons are found by name at run time, so their
// paths are built instead of written out.
std::string PathOf(GameObject* g) {
    std::string path = g->name;
    for (GameObject* p = g->parentObject(); p; p = p->parentObject()) path = p->name + "/" + path;
    return path;
}

// As a player gets there: the level grid of the mode opens the level, and the completion panel's
// home button leads back to the main menu.
TEST_F(DrawLineTest, TheLevelGridOpensALevelAndHomeLeadsBackToTheMenu) {
    RewardedReady(false);
    // Set and saved before the scene loads, so that the grid comes up with level 2 open and level
    // 3 locked.
    SaveData::Instance().drawLineLevel = 2;
    Orin_SaveLoad::SaveProgress();
    auto& gm = GameManager::Instance();
    gm.sessionStatus = 1;
    gm.Initialized = true;
    gm.currentGameMode = GameMode::DrawLine;
    SceneManager::LoadScene("LevelSelection");
    GameObject* button = nullptr;
    // Grid and button are looked up again at each check, because they may not exist in the first
    // frames. An empty answer from WhyNotPressable means that a press would go through.
    ASSERT_TRUE(StepUntil([&] {
        sdk::Worker::DrainAll();
        GameObject* grid = GameObject::Find("DrawLineLevels");
        button = grid ? Helper::FindChildByName(grid, "2") : nullptr;
        return button && button->activeInHierarchy() && ui::WhyNotPressable(PathOf(button)).empty();
    }, 600));
    GameObject* locked = Helper::FindChildByName(GameObject::Find("DrawLineLevels"), "3");
    EXPECT_FALSE(ui::WhyNotPressable(PathOf(locked)).empty());  // not unlocked yet
    ASSERT_TRUE(ui::PressByPath(PathOf(button)));
    ASSERT_TRUE(StepUntil([&] {
        sdk::Worker::DrainAll();
        // The instance is tested before its phase is read, since it can be null while the scenes
        // change.
        return SceneManager::ActiveSceneName() == "DrawLine" && Drawline_GamePlay::instance &&
               Drawline_GamePlay::instance->phase() == Drawline_GamePlay::Phase::Waiting;
    }, 600));
    // Open was not used here, so game is set by hand; WaitForPanel reads it.
    game = Drawline_GamePlay::instance;
    EXPECT_EQ(game->UI.levelText->text, "Level 2");
    Draw(Solution(2));
    ASSERT_TRUE(WaitForPanel());
    ASSERT_TRUE(ui::PressByPath("Canvas/DrawLineScreen/CompletePanel/Card/HomeBtn"));
    ASSERT_TRUE(StepUntil([&] {
        sdk::Worker::DrainAll();
        return SceneManager::ActiveSceneName() == "MainMenu";
    }, 600));
    EXPECT_EQ(SaveData::Instance().drawLineLevel, 3);
}

}  // namespace

namespace {

// Keyboard or pad only: the arrows (d-pad) move the pen, Space (A) held down draws.
TEST_F(DrawLineTest, TheKeyboardOrPadPenDrawsARoadWhileItsButtonIsHeld) {
    for (bool pad : {false, true}) {
        SCOPED_TRACE(pad ? "pad" : "keyboard");
        // The two lambdas hide the device, so both passes run the same steps and differ only in
        // which input they feed.
        auto right = [pad](bool down) {
            if (pad) Input::FeedGamepadButton(GamepadButton::DPadRight, down);
            else Input::FeedKey(Key::Right, down);
        };
        auto draw = [pad](bool down) {
            if (pad) Input::FeedGamepadButton(GamepadButton::A, down);
            else Input::FeedKey(Key::Space, down);
        };
        ASSERT_TRUE(Open(1));
        // Moving first brings up the pen cursor, so the checks below see it before the draw button
        // goes down.
        right(true);
        Frames(1);
        ASSERT_TRUE(game->linesDrawer->penActive());
        EXPECT_TRUE(game->linesDrawer->penCursor->activeSelf());
        draw(true);
        float carX = Car()->transform().position().x;
        Seconds(1.2);  // 5 units a second to the right
        EXPECT_TRUE(game->linesDrawer->currentLine);
        EXPECT_NEAR(Car()->transform().position().x, carX, 0.05f);  // the arrows moved the pen, not the car
        draw(false);
        right(false);
        Frames(2);
        auto lines = Lines();
        ASSERT_EQ(lines.size(), 1u);
        // At 5 units a second, 1.2 seconds cover about 6 units; asking for more than 5 leaves room
        // for the start and end of the stroke.
        EXPECT_GT(lines[0]->points.back().x - lines[0]->points.front().x, 5.0f);
        EXPECT_TRUE(Car()->forceInput);
        EXPECT_FALSE(game->linesDrawer->penCursor->activeSelf());
        // Driving through to the finish shows that a road drawn this way carries the car just as a
        // finger's does.
        ASSERT_TRUE(StepUntil([&] { return game->phase() == Drawline_GamePlay::Phase::Finished; }, 60 * 8));
    }
}

}  // namespace

namespace {

// The pause and reset actions (P and R unless remapped) pause the level and start it again.
TEST_F(DrawLineTest, ThePauseAndResetKeysPauseAndRestartTheLevel) {
    ASSERT_TRUE(Open(2));
    // Press and release get a frame each, so that a second tap of the same key counts as a new
    // press; P is tapped twice below.
    auto tap = [this](Key k) {
        Input::FeedKey(k, true);
        Frames(1);
        Input::FeedKey(k, false);
        Frames(1);
    };
    tap(Key::P);
    EXPECT_TRUE(game->isPaused);
    EXPECT_TRUE(game->UI.pausePanel->activeSelf());
    tap(Key::P);
    EXPECT_FALSE(game->isPaused);
    EXPECT_FALSE(game->UI.pausePanel->activeSelf());
    // Taken before the tap, because the tap runs two frames and the restart may already replace
    // the controller within them.
    Ref<Drawline_GamePlay> old(game);
    tap(Key::R);
    ASSERT_TRUE(StepUntil([&] { return !old && Drawline_GamePlay::instance; }, 120));
    game = Drawline_GamePlay::instance;
    ASSERT_TRUE(StepUntil([&] { return game->phase() == Drawline_GamePlay::Phase::Waiting; }, 60));
    EXPECT_EQ(game->UI.levelText->text, "Level 2");
}

}  // namespace

TEST_F(DrawLineTest, SwitchingAwayFromTheWindowPausesTheLevel) {
    ASSERT_TRUE(Open(1));
    // The broadcast takes effect at once: the pause is checked without running a frame in between.
    Engine::Get().BroadcastApplicationFocus(false);
    EXPECT_TRUE(game->isPaused);
    EXPECT_TRUE(game->UI.pausePanel->activeSelf());
    EXPECT_EQ(Time::timeScale(), 0.0f);
    Engine::Get().BroadcastApplicationFocus(true);
    EXPECT_TRUE(game->isPaused);  // it waits for RESUME
}
