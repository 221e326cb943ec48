/*
 * Checks how a mode panel decides which game modes are open: by levels passed, videos watched,
 * coins paid, the unlock-all flag and the locks kept in the save record. The ModePanelTest cases
 * build a small panel with Make, change SaveData or Prefs, let the panel evaluate again, and read
 * its entries, texts and the record. Evaluation runs when the panel becomes active and on
 * CheckGameModesLockStatus, so data the first evaluation should see must be set before Make. The
 * panels of one test share SaveData. The GarageModesTest cases instead press buttons and keys in
 * the PlayerSelection scene.
 */
#include <gtest/gtest.h>

#include "../services/fake_ad_adapters.h"
#include "core/helper.h"
#include "frontend/mode_selection.h"
#include "frontend_fixture.h"
#include "platform/engine/prefs.h"
#include "platform/ui/button.h"
#include "platform/ui/text.h"
#include "services/remote_config_manager.h"

using namespace orin;
using orin::testing::FrontendTest;
using T = ModeUnlockType;
using L = LevelPassedType;

namespace {

// A mode panel of our own: each entry a button with "Lock" and "Description" children.
class ModePanelTest : public FrontendTest {
protected:
    // One button of the test panel. locked is only the starting state: evaluation may open the
    // mode at once if a rule is already met, or a matching saved lock may replace it. video adds
    // the button with the label that shows how many videos are left.
    struct ModeCase {
        GameMode mode;
        bool locked;
        std::vector<ModeUnlockMechanism> rules;
        bool video = false;
    };
    // Builds the panel with one button per case, in the order given. That order matters, since
    // saved locks are matched by position and the tests address modes by index.
    ModeSelection* Make(const std::vector<ModeCase>& cases) {
        GameObject* root = GameObject::Create("Modes");
        // The root stays inactive until every entry is in place. Activated earlier, the panel
        // would evaluate an empty or half-filled list of modes.
        root->SetActive(false);
        auto* m = root->AddComponent<ModeSelection>();
        m->InfoText = GameObject::Create("Info", root)->AddComponent<Text>();
        m->modesCoinsText = GameObject::Create("Coins", root)->AddComponent<Text>();
        for (auto& s : cases) {
            GameObject* b = GameObject::Create(ToString(s.mode), root);
            GameModeEntry e;
            e.mode = s.mode;
            e.modeBtn = b->AddComponent<Button>();
            // Lock and Description are found by child name, here and in the two readers below, so
            // these strings must match on both sides.
            GameObject::Create("Lock", b);
            GameObject::Create("Description", b)->AddComponent<Text>();
            if (s.video) {
                GameObject* v = GameObject::Create("Video", b);
                GameObject::Create("Label", v)->AddComponent<Text>();
                e.rewardedVideoButton = v;
            }
            e.isLocked = s.locked;
            e.unlockMechanisms = s.rules;
            m->_gameModes.push_back(e);
        }
        // This activation triggers the first evaluation, so locks, texts and save record are
        // already up to date when Make returns.
        root->SetActive(true);
        return m;
    }
    static std::string Description(ModeSelection* m, int i) {
        return Helper::FindChildByName(m->_gameModes[i].modeBtn->gameObject(), "Description")->GetComponent<Text>()->text;
    }
    // Reads the lock picture's own active flag, apart from the entry's isLocked, so a test can
    // catch the two drifting apart.
    static bool LockShown(ModeSelection* m, int i) {
        return Helper::FindChildByName(m->_gameModes[i].modeBtn->gameObject(), "Lock")->activeSelf();
    }
};

// The saved counter is the next level to play, so the levels passed are one less. At 5 only 4 are
// passed and a rule of 5 stays shut; at 6 there are 5 passed and it opens.
TEST_F(ModePanelTest, ALevelRuleOfFiveOpensOnceTheCounterIsSix) {
    SaveData::Instance().CareerModeLevel = 5;
    auto* m = Make({{GameMode::CAREER, false, {}},
                    {GameMode::MOUNTAIN_CLIMB, true, {{T::LevelPassed, L::CareerModeLevels, 5}}}});
    EXPECT_TRUE(m->_gameModes[1].isLocked);
    EXPECT_TRUE(LockShown(m, 1));
    EXPECT_FALSE(m->_gameModes[1].modeBtn->interactable);
    EXPECT_EQ(Description(m, 1), "Unlocks after\n level 5 of\nCareer Mode");
    EXPECT_FALSE(LockShown(m, 0));
    EXPECT_EQ(Description(m, 0), "");

    SaveData::Instance().CareerModeLevel = 6;
    // Changing the counter does not touch the panel by itself; the locks, buttons and texts follow
    // only when the panel evaluates again.
    m->CheckGameModesLockStatus();
    EXPECT_FALSE(m->_gameModes[1].isLocked);
    EXPECT_FALSE(LockShown(m, 1));
    EXPECT_TRUE(m->_gameModes[1].modeBtn->interactable);
    EXPECT_EQ(Description(m, 1), "");
    // Written to the save record in button order.
    const auto& saved = SaveData::Instance().gameModes;
    ASSERT_EQ(saved.size(), 2u);
    EXPECT_EQ(saved[1].modeName, "MOUNTAIN_CLIMB");
    EXPECT_FALSE(saved[1].isLocked);
}

// The text names the mode of the counter in the rule, not the mode being locked: TIME_TRIAL
// waiting on the career counter reads "Career Mode".
TEST_F(ModePanelTest, ALockNamesTheModeWhoseLevelsOpenIt) {
    struct Case { GameMode locked; L counter; const char* text; };
    const Case cases[] = {
        {GameMode::TIME_TRIAL, L::CareerModeLevels, "Unlocks after\n level 2 of\nCareer Mode"},
        {GameMode::MULTIPLAYER, L::MultiplayerModeLevels, "Unlocks after\n level 2 of\nMultiplayer Mode"},
        {GameMode::RACING, L::MountainClimbModeLevels, "Unlocks after\n level 2 of\nMountain Climb Mode"},
        {GameMode::GT_STUNTS, L::GTStuntsModeLevels, "Unlocks after\n level 2 of\nGT Stunt Mode"},
        {GameMode::PARKING, L::RacingModeLevels, "Unlocks after\n level 2 of\nRacing Mode"},
        {GameMode::ENDLESS, L::ParkingModeLevels, "Unlocks after\n level 2 of\nParking Mode"},
    };
    for (const Case& c : cases) {
        // A fresh record for each case, so that neither progress nor locks written by the panel
        // before can reach the next one.
        SaveData::Instance() = SaveData();
        GameManager::Instance().Initialized = true;
        auto* m = Make({{c.locked, true, {{T::LevelPassed, c.counter, 2}}}});
        EXPECT_EQ(Description(m, 0), c.text);
        GameObject::Destroy(m->gameObject());
        Frames(1);
    }
}

TEST_F(ModePanelTest, EachLevelRuleReadsItsOwnCounter) {
    // Pairs a rule type with a pointer to the SaveData field it should read, so one loop body can
    // raise just that counter.
    struct Case { L type; int SaveData::*counter; };
    for (Case c : {Case{L::CareerModeLevels, &SaveData::CareerModeLevel},
                   Case{L::MountainClimbModeLevels, &SaveData::MountainClimbModeLevel},
                   Case{L::RacingModeLevels, &SaveData::RacingModeLevel},
                   Case{L::GTStuntsModeLevels, &SaveData::GtStuntsModeLevel},
                   Case{L::ParkingModeLevels, &SaveData::ParkingModeLevel},
                   Case{L::MultiplayerModeLevels, &SaveData::MultiplayerModeLevel}}) {
        // Needed because every pass uses the same mode at the same position. The pass before left
        // RACING saved as open, and the new panel would restore that and fail the locked check
        // below.
        SaveData::Instance() = SaveData();
        GameManager::Instance().Initialized = true;
        auto* m = Make({{GameMode::RACING, true, {{T::LevelPassed, c.type, 2}}}});
        EXPECT_TRUE(m->_gameModes[0].isLocked);
        // Member access binds tighter than the pointer-to-member operator, so this sets the field
        // that c.counter points to. A value of 3 means 2 levels passed, just enough for the rule
        // of 2.
        SaveData::Instance().*c.counter = 3;
        m->CheckGameModesLockStatus();
        EXPECT_FALSE(m->_gameModes[0].isLocked) << static_cast<int>(c.type);
        GameObject::Destroy(m->gameObject());
        Frames(1);
    }
    // A counter the game does not know counts as nothing passed.
    auto* m = Make({{GameMode::RACING, true, {{T::LevelPassed, static_cast<L>(9), 0}}}});
    EXPECT_FALSE(m->_gameModes[0].isLocked);  // 0 levels needed, 0 passed
    // The first panel has recorded RACING as open. Without clearing the list, the second panel
    // would take over that lock state and the last check would say nothing about the rule.
    SaveData::Instance().gameModes.clear();
    auto* n = Make({{GameMode::RACING, true, {{T::LevelPassed, static_cast<L>(9), 1}}}});
    // A high career counter shows that an unknown type does not fall back to career progress:
    // still 0 passed, with 1 needed.
    SaveData::Instance().CareerModeLevel = 50;
    n->CheckGameModesLockStatus();
    EXPECT_TRUE(n->_gameModes[0].isLocked);
}

// A mode with two rules opens as soon as one is met: the level rule stays unmet throughout, yet
// the third video unlocks it. The level rule gives the description, the video rule the label on
// the button. The level type inside the video rule plays no part.
TEST_F(ModePanelTest, ThreeWatchedVideosUnlockAMode) {
    auto* m = Make({{GameMode::PARKING, true,
                     {{T::LevelPassed, L::GTStuntsModeLevels, 4}, {T::RewardedVideo, L::CareerModeLevels, 3}},
                     true}});
    GameObject* video = m->_gameModes[0].rewardedVideoButton.get();
    // The true argument includes inactive objects, so the label is found whether or not the video
    // button is showing.
    Text* label = video->GetComponentInChildren<Text>(true);
    EXPECT_TRUE(video->activeSelf());
    EXPECT_EQ(label->text, "WATCH <color=red>3</color> VIDEOS\nTO UNLOCK");
    EXPECT_EQ(Description(m, 0), "Unlocks after\n level 4 of\nGT Stunt Mode");
    // Each call takes one off the rule's own value, which doubles as the number of videos left: 3,
    // 2, 1, then 0 and the mode opens. The save record carries the same number.
    m->ConsumeRewardedVideoForMode(0);
    m->ConsumeRewardedVideoForMode(0);
    EXPECT_TRUE(m->_gameModes[0].isLocked);
    EXPECT_EQ(label->text, "WATCH <color=red>1</color> VIDEOS\nTO UNLOCK");
    EXPECT_EQ(SaveData::Instance().gameModes[0].rewardedVideosToWatch, 1);
    m->ConsumeRewardedVideoForMode(0);
    EXPECT_FALSE(m->_gameModes[0].isLocked);
    EXPECT_FALSE(video->activeSelf());
    EXPECT_EQ(SaveData::Instance().gameModes[0].rewardedVideosToWatch, 0);
    // An open mode counts no more videos.
    m->ConsumeRewardedVideoForMode(0);
    EXPECT_EQ(m->_gameModes[0].unlockMechanisms[1].value, 0);

    // The count survives a new launch: the panel restores it when it is made.
    Relaunch();
    // The record is filled by hand with 2 videos left, while the panel below is built with 3.
    // Reading 2 afterwards proves the saved count replaces the one in the rule.
    SaveData::Instance().gameModes = {{"PARKING", true, 2}};
    GameManager::Instance().Initialized = true;
    auto* again = Make({{GameMode::PARKING, true,
                         {{T::LevelPassed, L::GTStuntsModeLevels, 4}, {T::RewardedVideo, L::CareerModeLevels, 3}},
                         true}});
    EXPECT_EQ(again->_gameModes[0].unlockMechanisms[1].value, 2);
}

// Tests both sides of the price. With 2499 coins the purchase is refused, nothing is taken and a
// note is shown; with exactly 2500 it goes through and leaves 0.
TEST_F(ModePanelTest, CoinsUnlockOnlyWithEnoughCoins) {
    SaveData::Instance().Coins = 2499;
    auto* m = Make({{GameMode::CAREER, false, {}},
                    {GameMode::MULTIPLAYER, true, {{T::Coins, L::CareerModeLevels, 2500}}}});
    EXPECT_EQ(Description(m, 1), "Unlocks with 2500 coins");
    m->UnlockModeWithCoins(1);
    EXPECT_TRUE(m->_gameModes[1].isLocked);
    EXPECT_EQ(SaveData::Instance().Coins, 2499);
    EXPECT_EQ(m->InfoText->text, "You don't have enough coins yet!");
    // Coin modes are never opened by the evaluation alone.
    SaveData::Instance().CareerModeLevel = 99;
    m->CheckGameModesLockStatus();
    EXPECT_TRUE(m->_gameModes[1].isLocked);

    SaveData::Instance().Coins = 2500;
    m->UnlockModeWithCoins(1);
    EXPECT_FALSE(m->_gameModes[1].isLocked);
    EXPECT_EQ(SaveData::Instance().Coins, 0);
    EXPECT_EQ(m->modesCoinsText->text, "0");
    EXPECT_EQ(m->InfoText->text, "Congratulations! You have unlocked this mode");
    // The test never saves by itself, so finding the spent coins and the open lock after loading
    // shows that the purchase stored them.
    Relaunch();
    Orin_SaveLoad::LoadProgress();
    EXPECT_EQ(SaveData::Instance().Coins, 0);
    ASSERT_EQ(SaveData::Instance().gameModes.size(), 2u);
    EXPECT_FALSE(SaveData::Instance().gameModes[1].isLocked);
}

// All eight entries use the same mode and the same price, so position is the only thing that can
// tell them apart. The 10 coins could not pay for any of them and must remain untouched.
TEST_F(ModePanelTest, UnlockingEverythingOpensTheCoinModesAtPositionsOneAndSevenFree) {
    SaveData::Instance().Coins = 10;
    std::vector<ModeCase> cases;
    for (int i = 0; i < 8; ++i) cases.push_back({GameMode::CAREER, i > 0, {{T::Coins, L::CareerModeLevels, 1000}}});
    auto* m = Make(cases);
    // The panel is hidden while the flag is set, because the flag takes effect when the panel is
    // next shown.
    m->gameObject()->SetActive(false);
    Prefs::SetInt("UnlockedAllModes", 1);
    m->gameObject()->SetActive(true);  // shown again
    EXPECT_FALSE(m->_gameModes[1].isLocked);
    EXPECT_FALSE(m->_gameModes[7].isLocked);
    EXPECT_TRUE(m->_gameModes[2].isLocked);
    EXPECT_EQ(SaveData::Instance().Coins, 10);
}

TEST_F(ModePanelTest, AFirstLaunchGivesThirtyRacingTracksWithOnlyTheFirstOpen) {
    ASSERT_TRUE(SaveData::Instance().careerTracksInfo.empty());
    // The panel is made only for its side effect: with no tracks in the record, it fills the list
    // and saves it.
    Make({{GameMode::CAREER, false, {}}});
    const auto& tracks = SaveData::Instance().careerTracksInfo;
    ASSERT_EQ(tracks.size(), 30u);
    EXPECT_FALSE(tracks[0].isLocked);
    for (size_t i = 1; i < tracks.size(); ++i) EXPECT_TRUE(tracks[i].isLocked) << i;
    Relaunch();
    Orin_SaveLoad::LoadProgress();
    EXPECT_EQ(SaveData::Instance().careerTracksInfo.size(), 30u);
}

// The record starts with three locked tracks and the unlock-all flag set. The panel opens those
// three and extends the list to 30, and the 27 it adds stay locked despite the flag.
TEST_F(ModePanelTest, TracksOwnedBeforeAnUnlockAllStayOpenAndNewOnesStayLocked) {
    SaveData::Instance().careerTracksInfo = {{true}, {true}, {true}};
    GameManager::Instance().Initialized = true;
    Prefs::SetInt("UnlockedAllModes", 1);
    Make({{GameMode::CAREER, false, {}}});
    const auto& tracks = SaveData::Instance().careerTracksInfo;
    ASSERT_EQ(tracks.size(), 30u);
    for (size_t i = 0; i < 3; ++i) EXPECT_FALSE(tracks[i].isLocked) << i;
    for (size_t i = 3; i < 30; ++i) EXPECT_TRUE(tracks[i].isLocked) << i;
}

// A saved lock applies only if the mode name at that position agrees. RACING matches and opens
// although its rule of 9 levels is unmet; ENDLESS meets a saved PARKING entry, so it keeps its own
// lock.
TEST_F(ModePanelTest, SavedLocksAreRestoredByPositionWhenTheModesMatch) {
    SaveData::Instance().gameModes = {{"CAREER", false, 0}, {"RACING", false, 0}, {"PARKING", false, 0}};
    GameManager::Instance().Initialized = true;
    // The third button is now a different mode: its saved lock is not applied to it.
    auto* m = Make({{GameMode::CAREER, false, {}},
                    {GameMode::RACING, true, {{T::LevelPassed, L::MountainClimbModeLevels, 9}}},
                    {GameMode::ENDLESS, true, {{T::Coins, L::CareerModeLevels, 4000}}}});
    EXPECT_FALSE(m->_gameModes[1].isLocked);
    EXPECT_TRUE(m->_gameModes[2].isLocked);
}

// The result is often another mode's name: RACING gives "Mountain Climb Mode" and GT_STUNTS gives
// "Racing Mode". Do not expect the argument's own name here; callers and tests depend on this
// exact mapping.
TEST_F(ModePanelTest, DisplayNamesOfTheModes) {
    EXPECT_EQ(ModeSelection::GetDisplayableModeName(GameMode::CAREER), "Career Mode");
    EXPECT_EQ(ModeSelection::GetDisplayableModeName(GameMode::GT_STUNTS), "Racing Mode");
    EXPECT_EQ(ModeSelection::GetDisplayableModeName(GameMode::MOUNTAIN_CLIMB), "Career Mode");
    EXPECT_EQ(ModeSelection::GetDisplayableModeName(GameMode::TIME_TRIAL), "Time Trial Mode");
    EXPECT_EQ(ModeSelection::GetDisplayableModeName(GameMode::MULTIPLAYER), "Parking Mode");
    EXPECT_EQ(ModeSelection::GetDisplayableModeName(GameMode::RACING), "Mountain Climb Mode");
    EXPECT_EQ(ModeSelection::GetDisplayableModeName(GameMode::PARKING), "GT Stunt Mode");
    EXPECT_EQ(ModeSelection::GetDisplayableModeName(GameMode::FREE), "");
    EXPECT_EQ(ModeSelection::GetDisplayableModeName(GameMode::ENDLESS), "");
    EXPECT_EQ(ModeSelection::GetDisplayableModeName(GameMode::LobbyMode), "");
}

TEST_F(ModePanelTest, TheUnlockUtilitiesRefreshAnOpenPanel) {
    auto* m = Make({{GameMode::CAREER, false, {}},
                    {GameMode::MULTIPLAYER, true, {{T::Coins, L::CareerModeLevels, 2500}}},
                    {GameMode::RACING, true, {{T::LevelPassed, L::MountainClimbModeLevels, 2}}}});
    // No evaluation is requested here, so the changed locks show that the utility itself reaches a
    // panel that is already open.
    Helper::UnlockAllLevels();
    EXPECT_FALSE(m->_gameModes[1].isLocked);
    EXPECT_FALSE(m->_gameModes[2].isLocked);
}

// The garage's own panel, as the player uses it.
class GarageModesTest : public FrontendTest {};

// Play first shows the loading screen, and the mode panel is up once that has gone, hence the wait
// between the two checks. GT STUNTS can be pressed without any progress, while MOUNTAIN CLIMB is
// still shut.
TEST_F(GarageModesTest, SelectOpensThePanelAndGtStuntsGoesToItsLevels) {
    StartAnalytics();
    Open("PlayerSelection");
    Seconds(0.8);
    EXPECT_FALSE(Active("Canvas/ModeSelection"));
    ASSERT_TRUE(Press("Canvas/Screen/PlayButton"));
    EXPECT_TRUE(Active("Canvas/LoadingScreen"));
    Seconds(1.1);
    EXPECT_FALSE(Active("Canvas/LoadingScreen"));
    ASSERT_TRUE(Active("Canvas/ModeSelection"));
    const std::string content = "Canvas/ModeSelection/Panel/Modes/Viewport/Content/";
    Frames(2);
    EXPECT_FALSE(ui::FindByPath(content + "MOUNTAIN CLIMB")->GetComponent<Button>()->interactable);
    ASSERT_TRUE(Press(content + "GT STUNTS"));
    EXPECT_EQ(GameManager::Instance().currentGameMode, GameMode::GT_STUNTS);
    EXPECT_TRUE(HasEvent("gt_stunts_mode_selected", "GT_Stunts"));
    EXPECT_TRUE(WaitForScene("LevelSelection"));
}

// The same key does two things in turn: with the panel open it closes the panel and stays in the
// garage, and only the next press leaves for the main menu.
TEST_F(GarageModesTest, BackClosesThePanelBeforeLeavingTheGarage) {
    Open("PlayerSelection");
    Seconds(0.8);
    ASSERT_TRUE(Press("Canvas/Screen/PlayButton"));
    Seconds(1.1);
    ASSERT_TRUE(Active("Canvas/ModeSelection"));
    Input::FeedKey(Key::Escape, true);
    Frames(1);
    // The key has to be released before it is fed again, otherwise the second press would not
    // count as a new one.
    Input::FeedKey(Key::Escape, false);
    Seconds(1.1);
    EXPECT_FALSE(Active("Canvas/ModeSelection"));
    EXPECT_EQ(SceneManager::ActiveSceneName(), "PlayerSelection");
    Input::FeedKey(Key::Escape, true);
    Frames(1);
    Input::FeedKey(Key::Escape, false);
    EXPECT_TRUE(WaitForScene("MainMenu"));
}

}  // namespace
