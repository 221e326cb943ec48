/*
 * Drives the level-selection screen and the race-track chooser through three groups of tests. The
 * first builds a small grid by hand, the second opens the real scene by its object paths, and the
 * third builds a chooser from invented tracks. What the screens show comes from two shared
 * singletons: SaveData holds progress, times and coins, and GameManager holds the mode and the
 * chosen level. Tests therefore set those before the screen is switched on, then let simulated
 * time pass, since the screens open and fill over several frames.
 */
#include <gtest/gtest.h>

#include "frontend/level_tile_picture.h"
#include "frontend/orin_level_selection.h"
#include "frontend/setting_racing_tracks.h"
#include "frontend_fixture.h"
#include "ui/fit_check.h"
#include "platform/ui/button.h"
#include "platform/ui/event_system.h"
#include "platform/ui/scroll_rect.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"

using namespace orin;
using orin::testing::FrontendTest;

namespace {

// A level selection of our own: one grid of `count` buttons named by their numbers, each with
// "LevelNo", "Lock" and "BestTime" children, created switched off as a scene holds them.
class LevelGridTest : public FrontendTest {
protected:
    // Sets the mode, builds the whole grid under a switched-off root, fills in the component's
    // fields and only then switches the root on. SaveData must be set before the call, because the
    // screen has already read it when this returns. `count` is how many buttons exist and
    // `playable` how many the screen offers, so the two can differ; `names` replaces the numbered
    // names and then `count` is not used.
    Orin_LevelSelection* Make(GameMode mode, int count, int playable, bool locked = true,
                              std::vector<std::string> names = {}) {
        GameManager::Instance().currentGameMode = mode;
        GameManager::Instance().Initialized = true;
        GameObject* root = GameObject::Create("LevelSelection");
        // Held off until the fields below are assigned, so the component first runs with its
        // panels and counts in place.
        root->SetActive(false);
        GameObject* panel = GameObject::Create("Panel", root);
        if (names.empty())
            for (int i = 1; i <= count; ++i) names.push_back(std::to_string(i));
        for (auto& n : names) {
            GameObject* b = GameObject::Create(n, panel);
            b->AddComponent<Button>();
            GameObject::Create("LevelNo", b)->AddComponent<Text>();
            GameObject::Create("Lock", b);
            GameObject::Create("BestTime", b)->AddComponent<Text>();
            b->SetActive(false);
        }
        auto* s = root->AddComponent<Orin_LevelSelection>();
        s->Locked = locked;
        // The three panel fields share one grid, so the same helper serves every mode tested here;
        // the mode set above decides which counters and times fill it.
        s->careerModeLevelsPanel = panel;
        s->gtStuntModeLevelsPanel = panel;
        s->multiplayerModeLevelsPanel = panel;
        s->careerModePlayableLevels = s->gtStuntsModePlayableLevels = s->multiplayerModePlayableLevels = playable;
        root->SetActive(true);
        // Past the 0.25 s opening delay, so LevelButtons is filled when the caller gets the
        // component back.
        Seconds(0.4);
        return s;
    }
    // `i` counts from zero in the sorted order, so index 2 is the third level whatever its object
    // is called.
    static GameObject* ButtonAt(Orin_LevelSelection* s, int i) { return s->LevelButtons[i]->gameObject(); }
    // A level counts as open when the button can be pressed and its lock is hidden as well; one
    // without the other reads as closed. This name also hides the fixture's Open that loads a
    // scene, so tests of this class cannot call that one unqualified.
    static bool Open(Orin_LevelSelection* s, int i) {
        GameObject* b = ButtonAt(s, i);
        return b->GetComponent<Button>()->interactable && !b->transform().Find("Lock")->gameObject()->activeSelf();
    }
    static std::string Child(Orin_LevelSelection* s, int i, const char* name) {
        return ButtonAt(s, i)->transform().Find(name)->gameObject()->GetComponent<Text>()->text;
    }
};

// A counter of N opens levels 1 to N: at 1 just index 0 is open, at 2 indexes 0 and 1. The counter
// names the next level to win, not the number already won.
TEST_F(LevelGridTest, LevelsOpenUpToTheModesCounter) {
    SaveData::Instance().GtStuntsModeLevel = 1;
    auto* s = Make(GameMode::GT_STUNTS, 6, 6);
    ASSERT_EQ(s->LevelButtons.size(), 6u);
    EXPECT_TRUE(Open(s, 0));
    for (int i = 1; i < 6; ++i) EXPECT_FALSE(Open(s, i)) << i;
    EXPECT_EQ(Child(s, 3, "LevelNo"), "4");
    EXPECT_EQ(GameManager::totalGtStuntLevelsCount, 6);

    SaveData::Instance().GtStuntsModeLevel = 2;  // level 1 won
    // The counter is read when the grid is initialised, so changing SaveData alone would leave the
    // locks as they were; this call refreshes them on the existing buttons.
    s->LevelsInit();
    EXPECT_TRUE(Open(s, 0));
    EXPECT_TRUE(Open(s, 1));
    EXPECT_FALSE(Open(s, 2));
}

// The number open is the smaller of the counter and the offered levels: with a counter of 40, 7
// offered and 10 buttons, indexes 0 to 6 open and index 7 stays shut.
TEST_F(LevelGridTest, ACounterAboveTheOfferedLevelsOpensOnlyThoseOffered) {
    SaveData::Instance().CareerModeLevel = 40;
    auto* s = Make(GameMode::CAREER, 10, 7);
    int open = 0;
    for (int i = 0; i < 10; ++i) open += Open(s, i);
    EXPECT_EQ(open, 7);
    EXPECT_FALSE(Open(s, 7));
}

// With Locked off the saved counter no longer matters: it stands at 1, yet all five offered levels
// open. Buttons past the offered count stay closed and their labels are blank, as index 6, the
// seventh button, shows.
TEST_F(LevelGridTest, UnlockedGridsOpenEveryOfferedLevel) {
    SaveData::Instance().CareerModeLevel = 1;
    auto* s = Make(GameMode::CAREER, 8, 5, /*locked=*/false);
    for (int i = 0; i < 8; ++i) EXPECT_EQ(Open(s, i), i < 5) << i;
    EXPECT_EQ(Child(s, 6, "LevelNo"), "");
    EXPECT_EQ(Child(s, 6, "BestTime"), "");
}

TEST_F(LevelGridTest, ButtonsAreOrderedByTheNumbersInTheirNames) {
    // As text "10" would come before "2", so these three names tell a numeric sort from an
    // alphabetical one. They are created in descending order, so leaving the input untouched would
    // fail too.
    auto sorted = Orin_LevelSelection::SortByLevelNumber([] {
        std::vector<Button*> v;
        for (const char* n : {"10", "2", "1"}) v.push_back(GameObject::Create(n)->AddComponent<Button>());
        return v;
    }());
    ASSERT_EQ(sorted.size(), 3u);
    EXPECT_EQ(sorted[0]->gameObject()->name, "1");
    EXPECT_EQ(sorted[1]->gameObject()->name, "2");
    EXPECT_EQ(sorted[2]->gameObject()->name, "10");

    // And in a grid built in that order, the label and the level pressed follow the numbers.
    SaveData::Instance().GtStuntsModeLevel = 10;
    // The names have gaps on purpose of the check: the button called "10" sorts to index 2 and is
    // labelled "3". The label comes from the position in the sorted list, not from the name.
    auto* s = Make(GameMode::GT_STUNTS, 3, 10, true, {"10", "2", "1"});
    EXPECT_EQ(ButtonAt(s, 2)->name, "10");
    EXPECT_EQ(Child(s, 2, "LevelNo"), "3");
}

TEST_F(LevelGridTest, BestTimesShowOnTimeTrialAndMultiplayerGrids) {
    // Whole seconds are kept and the fraction is dropped: 75.4 s is 1 minute and 15 seconds.
    EXPECT_EQ(Orin_LevelSelection::BestTimeText(75.4f), "BEST: 01:15");
    EXPECT_EQ(Orin_LevelSelection::BestTimeText(0.0f), "BEST: 00:00");
    // 3725 s is 1 hour, 2 minutes and 5 seconds; the hour is left out, which gives 02:05.
    EXPECT_EQ(Orin_LevelSelection::BestTimeText(3725.0f), "BEST: 02:05");  // minutes below the hour
    SaveData::Instance().CareerModeLevel = 3;
    // Two times for three open levels and one locked level give four separate cases. A stored zero
    // still prints as 00:00, whereas a level with no entry in the list shows nothing, so the
    // length of the list matters as well as its values.
    SaveData::Instance().careerLevelBestTime = {75.4f, 0.0f};
    // Time trial has no progress of its own here: it uses the career counter and the career times.
    auto* s = Make(GameMode::TIME_TRIAL, 4, 4);
    EXPECT_EQ(Child(s, 0, "BestTime"), "BEST: 01:15");
    EXPECT_EQ(Child(s, 1, "BestTime"), "BEST: 00:00");
    EXPECT_EQ(Child(s, 2, "BestTime"), "");  // beyond the stored times
    EXPECT_EQ(Child(s, 3, "BestTime"), "");  // locked
    EXPECT_EQ(Orin_LevelSelection::GameplaySceneFor(GameMode::TIME_TRIAL), "GamePlay");

    // Starts the second half afresh, so the multiplayer grid is built without the time-trial one
    // beside it.
    Relaunch();
    SaveData::Instance().MultiplayerModeLevel = 2;
    SaveData::Instance().multiplayerLevelBestTime = {61.0f};
    auto* m = Make(GameMode::MULTIPLAYER, 3, 3);
    EXPECT_EQ(Child(m, 0, "BestTime"), "BEST: 01:01");
    // Level 2 is open at a counter of 2, but the list holds a single time, so its label is empty.
    EXPECT_EQ(Child(m, 1, "BestTime"), "");
}

// Career and time trial share the stored times, so the mode has to decide whether they are shown:
// 75.4 is present for level 1 and still must not appear.
TEST_F(LevelGridTest, CareerGridsShowNoBestTimes) {
    SaveData::Instance().CareerModeLevel = 3;
    SaveData::Instance().careerLevelBestTime = {75.4f, 12.0f};
    auto* s = Make(GameMode::CAREER, 3, 3);
    EXPECT_EQ(Child(s, 0, "BestTime"), "");
}

// Builds its grid by hand because Make lets 0.4 s pass before returning, which would hide the
// first step. The buttons here have no "LevelNo", "Lock" or "BestTime" children, so the screen
// must also manage without them.
TEST_F(LevelGridTest, ButtonsSwitchOnTenAtATime) {
    SaveData::Instance().CareerModeLevel = 1;
    GameManager::Instance().currentGameMode = GameMode::CAREER;
    GameManager::Instance().Initialized = true;
    GameObject* root = GameObject::Create("LevelSelection");
    root->SetActive(false);
    GameObject* panel = GameObject::Create("Panel", root);
    for (int i = 1; i <= 25; ++i) {
        GameObject* b = GameObject::Create(std::to_string(i), panel);
        b->AddComponent<Button>();
        b->SetActive(false);
    }
    auto* s = root->AddComponent<Orin_LevelSelection>();
    s->careerModeLevelsPanel = panel;
    s->careerModePlayableLevels = 25;
    root->SetActive(true);
    // Counts the buttons' own switches under the panel, which were all off when the grid was
    // built.
    auto activeCount = [&] {
        int n = 0;
        for (Transform* t : panel->transform().children()) n += t->gameObject()->activeSelf();
        return n;
    };
    Seconds(0.3);  // the screen opens after 0.25 s
    EXPECT_EQ(activeCount(), 10);
    // Another batch has arrived by 0.5 s. The one after it has just five buttons left to switch
    // on, so 25 buttons take three batches: 10, 10 and 5.
    Seconds(0.2);
    EXPECT_EQ(activeCount(), 20);
    Seconds(0.2);
    EXPECT_EQ(activeCount(), 25);
}

TEST_F(LevelGridTest, PressingALevelStoresItAndLoadsTheModesScene) {
    StartAnalytics();
    SaveData::Instance().GtStuntsModeLevel = 3;
    auto* s = Make(GameMode::GT_STUNTS, 6, 6);
    // Leaves time for the grid to finish opening before a button is pressed.
    Seconds(1.0);
    // Index 2 is level 3, the highest one open at a counter of 3. The stored CurrentLevel is the
    // level number counted from one, not the index.
    s->LevelButtons[2]->Press();
    EXPECT_EQ(GameManager::Instance().CurrentLevel, 3);
    EXPECT_TRUE(HasEvent("level_selection_ended", "ended"));
    // Loading is flagged straight after the press, before any frame has run; the outcome of the
    // load is looked at later.
    EXPECT_TRUE(s->isLoading());
    Seconds(0.3);
    // The stunt scenes come with their own branch; a build without one stays here.
    if (!SceneManager::Exists("GamePlay_GT")) {
        // When the scene does not exist the screen must drop its loading state and stay alive, or
        // the player would be stuck on it.
        EXPECT_FALSE(s->isLoading());
        EXPECT_FALSE(s->DestroyRequested());
    } else {
        EXPECT_TRUE(WaitForScene("GamePlay_GT"));
    }
}

// Free and career share one scene, as does time trial, which is checked with the best times. The
// names are compared as text and no scene is loaded, so this passes even in a build that lacks
// some of them.
TEST_F(LevelGridTest, EachModeLoadsItsGameplayScene) {
    EXPECT_EQ(Orin_LevelSelection::GameplaySceneFor(GameMode::FREE), "GamePlay");
    EXPECT_EQ(Orin_LevelSelection::GameplaySceneFor(GameMode::CAREER), "GamePlay");
    EXPECT_EQ(Orin_LevelSelection::GameplaySceneFor(GameMode::GT_STUNTS), "GamePlay_GT");
    EXPECT_EQ(Orin_LevelSelection::GameplaySceneFor(GameMode::MOUNTAIN_CLIMB), "GamePlay_MountainClimb");
    EXPECT_EQ(Orin_LevelSelection::GameplaySceneFor(GameMode::MULTIPLAYER), "GamePlay_Multiplayer");
    EXPECT_EQ(Orin_LevelSelection::GameplaySceneFor(GameMode::RACING), "MyGamePlay");
    EXPECT_EQ(Orin_LevelSelection::GameplaySceneFor(GameMode::PARKING), "MyParkingMode");
    EXPECT_EQ(Orin_LevelSelection::GameplaySceneFor(GameMode::DrawLine), "DrawLine");
}

// The level-selection scene itself.
class LevelSceneTest : public FrontendTest {};

TEST_F(LevelSceneTest, ShowsOnlyTheGridOfTheModeAndOpensByProgress) {
    StartAnalytics();
    // Time trial is shown on the career grid and follows the career counter, so at 2 levels 1 and
    // 2 are open and level 3 is the first with its lock showing.
    GameManager::Instance().currentGameMode = GameMode::TIME_TRIAL;
    SaveData::Instance().CareerModeLevel = 2;
    SaveData::Instance().careerLevelBestTime = {75.4f};
    Open("LevelSelection");
    Seconds(1.5);
    EXPECT_TRUE(HasEvent("level_selection_started", "started"));
    EXPECT_TRUE(Active("Canvas/Screen/CareerLevels"));
    EXPECT_FALSE(Active("Canvas/Screen/GtStuntLevels"));
    EXPECT_FALSE(Active("Canvas/Screen/RacingTracks"));
    const std::string grid = "Canvas/Screen/CareerLevels/Viewport/Content/";
    EXPECT_EQ(ui::FindByPath(grid + "1/BestTime")->GetComponent<Text>()->text, "BEST: 01:15");
    EXPECT_TRUE(ui::FindByPath(grid + "2")->GetComponent<Button>()->interactable);
    EXPECT_FALSE(ui::FindByPath(grid + "3")->GetComponent<Button>()->interactable);
    EXPECT_TRUE(ui::FindByPath(grid + "3/Lock")->activeSelf());
}

// The career's hundred levels: the grid opens on the player's level scrolled into sight, turns
// a page at a time from its edge badges down to level 100, and shows each level's picture.
TEST_F(LevelSceneTest, AHundredLevelGridOpensOnThePlayersLevelAndPagesToTheLast) {
    GameManager::Instance().currentGameMode = GameMode::CAREER;
    // Far enough down that level 57 cannot share the view with level 1; both are checked below, to
    // prove the grid really scrolled.
    SaveData::Instance().CareerModeLevel = 57;
    Open("LevelSelection");
    Seconds(3.5);  // the tiles switch on ten at a time
    const std::string root = "Canvas/Screen/CareerLevels";
    const std::string grid = root + "/Viewport/Content/";
    GameObject* view = ui::FindByPath(root + "/Viewport");
    ASSERT_TRUE(view);
    ASSERT_TRUE(ui::FindByPath(grid + "100"));
    ASSERT_TRUE(EventSystem::current());
    // The player's level must also be the selected object, so that moving by keys or pad starts
    // from it and not from the top.
    EXPECT_EQ(EventSystem::current()->currentSelectedGameObject(), ui::FindByPath(grid + "57"));
    EXPECT_TRUE(orin::testing::LiesInside(ui::FindByPath(grid + "57"), view)) << "the player's level is out of sight";
    EXPECT_FALSE(orin::testing::LiesInside(ui::FindByPath(grid + "1"), view));
    // Every tile switched on has read its picture.
    auto* picture = ui::FindByPath(grid + "57")->GetComponent<LevelTilePicture>();
    ASSERT_TRUE(picture);
    EXPECT_TRUE(picture->loaded());
    EXPECT_TRUE(ui::FindByPath(grid + "57/Preview")->activeSelf());

    // Up a page at a time to the top, then down to the end.
    auto* scroll = ui::FindByPath(root)->GetComponent<ScrollRect>();
    ASSERT_TRUE(scroll);
    // The badge hides itself at the top, which ends the loop. The bound of 12 keeps a badge that
    // never hides from hanging the test; the check on level 1 then fails instead.
    for (int i = 0; i < 12 && ui::FindByPath(root + "/MoreAbove")->activeSelf(); ++i) {
        ASSERT_TRUE(Press(root + "/MoreAbove"));
        Frames(2);
    }
    EXPECT_TRUE(orin::testing::LiesInside(ui::FindByPath(grid + "1"), view));
    int pages = 0;
    // The position falls as the view moves down, so every press must leave it lower than before.
    float last = scroll->verticalNormalizedPosition();
    while (ui::FindByPath(root + "/MoreBelow")->activeSelf() && pages < 20) {
        ASSERT_TRUE(Press(root + "/MoreBelow"));
        Frames(2);
        ++pages;
        EXPECT_LT(scroll->verticalNormalizedPosition(), last) << "a page press did not move the grid";
        last = scroll->verticalNormalizedPosition();
    }
    EXPECT_TRUE(orin::testing::LiesInside(ui::FindByPath(grid + "100"), view));
    // Three rows a page: twenty rows take six presses or so, never one per row.
    EXPECT_GE(pages, 5);
    EXPECT_LE(pages, 8);
    // Being scrolled into sight does not open a level: 100 is still above the counter of 57.
    EXPECT_FALSE(ui::FindByPath(grid + "100")->GetComponent<Button>()->interactable);
}

// A locked track is bought after a YES to its price, as cars and modes are.
TEST_F(LevelSceneTest, BuyingATrackAsksFirst) {
    GameManager::Instance().currentGameMode = GameMode::RACING;
    // Plenty for the price, so the purchase can only be held back by the question.
    SaveData::Instance().Coins = 9999999;
    Open("LevelSelection");
    Seconds(1.5);
    auto* tracks = SettingRacingTracks::instance;
    ASSERT_TRUE(tracks);
    tracks->NextArrow();  // the second track, locked
    Frames(1);
    ASSERT_TRUE(tracks->menuTracks[1].isLocked);
    // Read before buying, so the final balance is compared with the price that was on offer.
    const int price = tracks->menuTracks[1].price;
    const std::string buy = "Canvas/Screen/RacingTracks/RacingButtons/BuyButton";
    ASSERT_TRUE(Press(buy));
    ASSERT_TRUE(Active("Canvas/PurchaseConfirm"));
    // Pressing Buy merely opens the question; coins and lock change on YES. NO leaves the track
    // locked, and the second Buy has to ask again.
    EXPECT_EQ(SaveData::Instance().Coins, 9999999);
    ASSERT_TRUE(Press("Canvas/PurchaseConfirm/Panel/NoButton"));
    EXPECT_TRUE(tracks->menuTracks[1].isLocked);
    ASSERT_TRUE(Press(buy));
    ASSERT_TRUE(Press("Canvas/PurchaseConfirm/Panel/YesButton"));
    EXPECT_FALSE(tracks->menuTracks[1].isLocked);
    EXPECT_EQ(SaveData::Instance().Coins, 9999999 - price);
}

TEST_F(LevelSceneTest, BackGoesToTheGarage) {
    GameManager::Instance().currentGameMode = GameMode::CAREER;
    Open("LevelSelection");
    Seconds(1.5);
    ASSERT_TRUE(Press("Canvas/Screen/BackButton"));
    EXPECT_TRUE(Active("Canvas/LoadingScreen"));
    EXPECT_TRUE(WaitForScene("PlayerSelection"));
}

// Looks at the screen while a load is still running, so it steps single frames; waiting in seconds
// could carry it past the end of the load.
TEST_F(LevelSceneTest, ALoadShowsItsProgressAndATypedTip) {
    GameManager::Instance().currentGameMode = GameMode::CAREER;
    Open("LevelSelection");
    Seconds(1.5);
    auto* s = GameObject::FindObjectOfType<Orin_LevelSelection>();
    ASSERT_FALSE(s->tips.empty());
    s->BackBtn();
    Frames(1);  // the load has started and has not finished
    ASSERT_TRUE(s->loadOperation());
    EXPECT_FALSE(s->loadOperation()->isDone);
    EXPECT_FLOAT_EQ(s->FillBar->fillAmount, s->loadOperation()->progress);
    // The percentage is cut, not rounded: a progress of 0.456 reads 45%.
    EXPECT_EQ(s->pecentageText->text, std::to_string(static_cast<int>(s->loadOperation()->progress * 100)) + "%");
    EXPECT_TRUE(s->isLoadingTipShown);
    Frames(1);
    // The tip types out from its first characters.
    EXPECT_EQ(std::string("Tip: ").rfind(s->tipTextOnLoading->text.substr(0, 5), 0), 0u) << s->tipTextOnLoading->text;
}

// The race-track chooser.
class TrackChooserTest : public FrontendTest {
protected:
    // Builds a chooser with `tracks` invented entries. `savedLocks` goes into SaveData first, one
    // flag per track, and is what decides the locks once the chooser opens.
    SettingRacingTracks* Make(int tracks, std::vector<bool> savedLocks) {
        SaveData::Instance().careerTracksInfo.clear();
        for (bool l : savedLocks) SaveData::Instance().careerTracksInfo.push_back({l});
        GameManager::Instance().Initialized = true;
        GameObject* go = GameObject::Create("Tracks");
        go->SetActive(false);
        auto* c = go->AddComponent<SettingRacingTracks>();
        for (int i = 0; i < tracks; ++i) {
            MenuTrack t;
            t.name = "Track " + std::to_string(i + 1);
            // Types alternate from Circuit, and laps and opponents rise with the index, so
            // neighbouring tracks can be told apart: track 2 is an Elimination with 3 laps and 4
            // opponents.
            t.raceType = i % 2 ? RaceType::Elimination : RaceType::Circuit;
            t.aiDifficulty = AiDifficulty::Meduim;
            t.laps = 2 + i;
            t.aiCount = 3 + i;
            t.price = 1000;
            t.coinsRewardAfterCompletion = 1500;
            // Locked in the list itself, so a track found open later got that from the saved flags
            // or from a purchase.
            t.isLocked = true;
            c->menuTracks.push_back(t);
        }
        auto label = [&](const char* n) { return GameObject::Create(n, go)->AddComponent<Text>(); };
        c->levelNoText = label("No");
        c->trackName = label("Name");
        c->raceType = label("Type");
        c->aiDifficulty = label("Difficulty");
        c->bestTime = label("Best");
        c->coinsRewardText = label("Reward");
        c->playerCurrency = label("Coins");
        c->lapCount = label("Laps");
        c->trackLockedImage = GameObject::Create("LockImage", go);
        c->raceButton = GameObject::Create("Race", go)->AddComponent<Button>();
        // Switched on last, with labels, tracks and saved flags in place, since the chooser picks
        // its first track and fills the card as it opens.
        go->SetActive(true);
        Frames(1);
        return c;
    }
};

TEST_F(TrackChooserTest, OpensOnTheLastUnlockedTrackAndWrapsBothWays) {
    auto* c = Make(5, {false, false, true, false, true});
    // This is the number of the last unlocked track, not a count of open ones: tracks 1, 2 and 4
    // are open, which gives 4, and the index is one less.
    EXPECT_EQ(c->unlockedLevels, 4);
    EXPECT_EQ(c->trackIndex, 3);
    // The number is padded to two digits behind a leading space.
    EXPECT_EQ(c->levelNoText->text, " 04");
    c->NextArrow();
    c->NextArrow();
    EXPECT_EQ(c->trackIndex, 0);  // past the last comes the first
    c->PreviousArrow();
    EXPECT_EQ(c->trackIndex, 4);  // before the first comes the last
    EXPECT_EQ(c->trackName->text, "Track 5");
}

TEST_F(TrackChooserTest, WithNoTrackUnlockedItOpensOnTheFirst) {
    // With nothing unlocked the value is 0, and one less would be -1, so the index must be held at
    // 0.
    auto* c = Make(4, {true, true, true, true});
    EXPECT_EQ(c->unlockedLevels, 0);
    EXPECT_EQ(c->trackIndex, 0);
}

TEST_F(TrackChooserTest, TheCardShowsTheTrackAndItsLock) {
    // Best times are kept by race type, not by track: track 2 reads the elimination time, while
    // track 1, a circuit, has none and shows dashes.
    SaveData::Instance().bestTimes.eliminationBestTime = 83.456f;
    auto* c = Make(3, {false, true, true});
    c->NextArrow();  // track 2: locked, elimination
    EXPECT_EQ(c->raceType->text, "Elimination");
    EXPECT_EQ(c->aiDifficulty->text, "Meduim");
    EXPECT_EQ(c->lapCount->text, "3");
    EXPECT_EQ(c->coinsRewardText->text, "1,500");
    EXPECT_EQ(c->bestTime->text, "01:23:45");
    EXPECT_TRUE(c->trackLockedImage->activeSelf());
    // A locked track hides the race button altogether instead of merely disabling it.
    EXPECT_FALSE(c->raceButton->gameObject()->activeSelf());
    c->PreviousArrow();  // track 1: open circuit, no best time yet
    EXPECT_EQ(c->bestTime->text, "--:--:--");
    EXPECT_FALSE(c->trackLockedImage->activeSelf());
    EXPECT_TRUE(c->raceButton->gameObject()->activeSelf());
}

TEST_F(TrackChooserTest, BuyingATrackNeedsItsPriceAndSavesAtOnce) {
    auto* c = Make(3, {false, true, true});
    c->NextArrow();
    // One coin short of the price of 1000: the purchase is refused and nothing is taken. Exactly
    // 1000 is enough and leaves 0.
    SaveData::Instance().Coins = 999;
    c->Buy();
    EXPECT_TRUE(c->menuTracks[1].isLocked);
    EXPECT_EQ(SaveData::Instance().Coins, 999);
    SaveData::Instance().Coins = 1000;
    c->Buy();
    EXPECT_FALSE(c->menuTracks[1].isLocked);
    EXPECT_EQ(SaveData::Instance().Coins, 0);
    // The card follows the purchase at once, with no arrow pressed in between.
    EXPECT_TRUE(c->raceButton->gameObject()->activeSelf());
    EXPECT_EQ(c->playerCurrency->text, "0");
    EXPECT_EQ(c->unlockedLevels, 2);
    // The test never saves by itself, so the open track can only come back from storage if Buy
    // wrote it.
    Relaunch();
    Orin_SaveLoad::LoadProgress();
    EXPECT_FALSE(SaveData::Instance().careerTracksInfo[1].isLocked);
}

// The chooser opens on track 2, the last unlocked one, hence the step back. Track 1 has 2 laps and
// 3 opponents, and totalRacers takes that 3 as it is, with nothing added for the player.
TEST_F(TrackChooserTest, PlayHandsTheRaceSettingsOver) {
    auto* c = Make(3, {false, false, true});
    c->PreviousArrow();  // from track 2 to track 1
    c->Play();
    auto& gm = GameManager::Instance();
    EXPECT_EQ(gm.raceType, "Circuit");
    EXPECT_EQ(gm.difficultyType, "Meduim");
    EXPECT_EQ(gm.totalLaps, 2);
    EXPECT_EQ(gm.totalRacers, 3);
    EXPECT_EQ(gm.rewardCoins, 1500);
}

TEST_F(TrackChooserTest, ARaceStartsOnTheShownTrackWhenItIsOpen) {
    auto* c = Make(3, {false, false, true});
    GameObject* go = GameObject::Create("LevelSelection");
    go->SetActive(false);
    auto* sel = go->AddComponent<Orin_LevelSelection>();
    GameManager::Instance().currentGameMode = GameMode::RACING;
    go->SetActive(true);
    Seconds(0.5);
    // A marker value no track here would give, so an untouched CurrentLevel can be recognised.
    GameManager::Instance().CurrentLevel = 7;
    c->trackIndex = 2;  // locked
    // With a locked track shown, CurrentLevel keeps its 7, though the race scene is still loaded.
    sel->PlayLevel(1);
    EXPECT_EQ(GameManager::Instance().CurrentLevel, 7);
    ASSERT_TRUE(WaitForScene("MyGamePlay"));  // the race scene comes with the racing mode
    // Back in a level selection, an open track is the one raced.
    c = Make(3, {false, false, true});
    go = GameObject::Create("LevelSelection");
    go->SetActive(false);
    sel = go->AddComponent<Orin_LevelSelection>();
    go->SetActive(true);
    Seconds(0.5);
    c->trackIndex = 1;
    sel->PlayLevel(1);
    EXPECT_EQ(GameManager::Instance().CurrentLevel, 1);
}

TEST_F(TrackChooserTest, FormatTime) {
    // Minutes, seconds and hundredths, each cut and not rounded: 83.456 s is 1 minute, 23 seconds
    // and 45 hundredths. The grid's best times have no hundredths, so the two formats are not
    // interchangeable.
    EXPECT_EQ(SettingRacingTracks::FormatTime(83.456f), "01:23:45");
    EXPECT_EQ(SettingRacingTracks::FormatTime(0.0f), "00:00:00");
    EXPECT_EQ(SettingRacingTracks::FormatTime(600.5f), "10:00:50");
}

}  // namespace
