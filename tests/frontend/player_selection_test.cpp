/*
 * Checks the garage screen, where the player looks through the cars, buys one and picks a game
 * mode, and the turntable that shows them. One group of tests opens the real scene, presses its
 * buttons and compares labels, visible controls, coins and saved cars with the shipped vehicle
 * list. Another builds a bare garage with made-up cars, so that the saved list can be prepared
 * before the garage starts and the merging of the two can be seen. Analytics events serve as a
 * record of what was chosen and in which order.
 */
#include <gtest/gtest.h>

#include "content/frontend_widgets.h"
#include "frontend/orin_player_selection.h"
#include "frontend/screen_utils.h"
#include "frontend/showroom_turntable.h"
#include "frontend_fixture.h"
#include "platform/engine/prefs.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "stunt/vehicle_list.h"

using namespace orin;
using orin::testing::FrontendTest;

namespace {

class GarageTest : public FrontendTest {
protected:
    // Waits for the garage to finish opening. The check inside reports a failure but still
    // returns, so the pointer may be null when the scene did not open.
    Orin_PlayerSelection* OpenGarage() {
        Open("PlayerSelection");
        Seconds(0.8);
        auto* g = GameObject::FindObjectOfType<Orin_PlayerSelection>();
        EXPECT_TRUE(g && g->opened());
        return g;
    }
    // Gives null both when the path leads nowhere and when the object has no text on it.
    Text* Label(const std::string& path) {
        GameObject* go = ui::FindByPath(path);
        return go ? go->GetComponent<Text>() : nullptr;
    }
    // Cars are picked by their properties and not by a fixed index, so the tests keep working when
    // the shipped list is reordered. A result of -1 means no car fits, and callers rule it out
    // before they use the index.
    int IndexOfFirst(std::function<bool(const VehicleInfo&)> pred) {
        for (int i = 0; i < VehicleList::Count(); ++i)
            if (pred(VehicleList::At(i))) return i;
        return -1;
    }
    // Moves forward only: a car before the current one is not reached and the view stays where it
    // is. The index must be one of the listed cars.
    void ShowVehicle(Orin_PlayerSelection* g, int index) {
        while (g->current < index) g->Next();
        Frames(1);
    }
};

TEST_F(GarageTest, OpensOnTheChosenVehicleWithItsStatsAndSendsItsEvent) {
    // Analytics has to run before the garage opens, because the first event checked is sent during
    // the opening.
    StartAnalytics();
    auto* g = OpenGarage();
    EXPECT_TRUE(HasEvent("player_selection_started", "started"));
    ASSERT_EQ(static_cast<int>(g->Players.size()), VehicleList::Count());
    EXPECT_EQ(g->current, 0);
    Seconds(0.6);
    const VehicleInfo& v = VehicleList::At(0);
    EXPECT_EQ(g->Selection_UI.nameText->text, v.Name);
    // Each bar shows a share of a fixed full scale, 500 for speed and 360 for the other three, so
    // a speed of 250 would fill half the bar.
    EXPECT_NEAR(g->Selection_UI.Speed_Bar->fillAmount, v.Speed / 500.0f, 1e-3f);
    EXPECT_NEAR(g->Selection_UI.Handling_Bar->fillAmount, v.Handling / 360.0f, 1e-3f);
    EXPECT_NEAR(g->Selection_UI.Acceleration_Bar->fillAmount, v.Acceleration / 360.0f, 1e-3f);
    EXPECT_NEAR(g->Selection_UI.Grip_Bar->fillAmount, v.Grip / 360.0f, 1e-3f);
    int starsShown = 0;
    // Each comparison adds 0 or 1, so the sum is the number of stars switched on.
    for (auto& s : g->Selection_UI.stars) starsShown += s->activeSelf();
    EXPECT_EQ(starsShown, v.starsNbr);
    // Only the shown car stands on the turntable.
    for (size_t i = 0; i < g->Players.size(); ++i) EXPECT_EQ(g->Players[i].PlayerObject->activeSelf(), i == 0);
    // A new player's saved list is made from the vehicle list.
    ASSERT_EQ(SaveData::Instance().players.size(), g->Players.size());
    EXPECT_EQ(SaveData::Instance().players[1].Name, VehicleList::At(1).Name);
}

TEST_F(GarageTest, BuyingWithExactlyThePriceLeavesNothingAndOneCoinShortIsRefused) {
    StartAnalytics();
    // The car must be locked, have a price and have no level gate, so that coins are the only
    // thing that decides the purchase.
    const int car = IndexOfFirst([](const VehicleInfo& v) { return v.Locked && v.LevelRequired <= 0 && v.cashPrice > 0; });
    ASSERT_GE(car, 0);
    const int price = VehicleList::At(car).cashPrice;
    // One coin short is the closest balance that must still be refused; the exact price is tried
    // further down.
    SaveData::Instance().Coins = price - 1;
    auto* g = OpenGarage();
    ShowVehicle(g, car);
    EXPECT_TRUE(Active("Canvas/Screen/BuyButton"));
    EXPECT_TRUE(Active("Canvas/Screen/LockedIndicator"));
    EXPECT_FALSE(Active("Canvas/Screen/PlayButton"));
    ASSERT_TRUE(Press("Canvas/Screen/BuyButton"));
    EXPECT_EQ(SaveData::Instance().Coins, price - 1);
    EXPECT_TRUE(SaveData::Instance().players[car].Locked);
    EXPECT_EQ(Label("Canvas/Screen/InfoText")->text, "You don't have enough coins yet!");
    EXPECT_TRUE(Active("Canvas/Screen/BuyButton"));

    SaveData::Instance().Coins = price;
    EXPECT_FALSE(Active("Canvas/PurchaseConfirm")) << "short of coins, nothing is asked";
    // The balance was changed directly in the save data, so this press has to read it afresh and
    // not rely on what the garage knew when it opened.
    ASSERT_TRUE(Press("Canvas/Screen/BuyButton"));
    // The price is asked for first; NO keeps the coins.
    ASSERT_TRUE(Active("Canvas/PurchaseConfirm"));
    EXPECT_EQ(Label("Canvas/PurchaseConfirm/Panel/Question")->text,
              "Buy " + VehicleList::At(car).Name + " for " + frontend::GroupDigits(price) + " coins?");
    EXPECT_FALSE(Press("Canvas/Screen/BuyButton")) << "the question covers the garage";
    ASSERT_TRUE(Press("Canvas/PurchaseConfirm/Panel/NoButton"));
    EXPECT_FALSE(Active("Canvas/PurchaseConfirm"));
    EXPECT_EQ(SaveData::Instance().Coins, price);
    EXPECT_TRUE(SaveData::Instance().players[car].Locked);
    Log::StartCapture();
    // The question was closed with NO, so the purchase has to be started again from the button.
    ASSERT_TRUE(Press("Canvas/Screen/BuyButton"));
    ASSERT_TRUE(Press("Canvas/PurchaseConfirm/Panel/YesButton"));
    EXPECT_TRUE(Log::CapturedContains("Current player index: " + std::to_string(car)));
    Log::StopCapture();
    EXPECT_EQ(SaveData::Instance().Coins, 0);
    EXPECT_FALSE(SaveData::Instance().players[car].Locked);
    EXPECT_FALSE(Active("Canvas/Screen/BuyButton"));
    EXPECT_TRUE(Active("Canvas/Screen/PlayButton"));
    EXPECT_EQ(Label("Canvas/Screen/CoinCounter/Coins")->text, "0");
    // The car's index is part of the event's name and is also its value: car 2 would send
    // new_player_purchased_2 with the value 2.
    const std::string event = "new_player_purchased_" + std::to_string(car);
    EXPECT_TRUE(HasEvent(event, std::to_string(car)));
    // It is saved: the next launch finds it bought.
    Relaunch();
    // Loads the save file after the relaunch, so the checks below see what the purchase wrote and
    // not what was in memory.
    Orin_SaveLoad::LoadProgress();
    EXPECT_FALSE(SaveData::Instance().players[car].Locked);
    EXPECT_EQ(SaveData::Instance().Coins, 0);
}

TEST_F(GarageTest, ArrowsHideAtTheEndsOfTheListGatedCarsIncluded) {
    auto* g = OpenGarage();
    const int n = static_cast<int>(g->Players.size());
    ASSERT_GE(n, 2);
    EXPECT_FALSE(Active("Canvas/Screen/PrevButton"));
    EXPECT_TRUE(Active("Canvas/Screen/NextButton"));
    // Steps through the whole list, locked cars included, and checks at each step that the game
    // manager follows the garage. The next arrow must go exactly at the last car, neither one
    // earlier nor one later.
    for (int i = 1; i < n; ++i) {
        ASSERT_TRUE(Press("Canvas/Screen/NextButton")) << i;
        EXPECT_EQ(g->current, i);
        EXPECT_EQ(GameManager::Instance().CurrentPlayer, i);
        EXPECT_TRUE(Active("Canvas/Screen/PrevButton"));
        EXPECT_EQ(Active("Canvas/Screen/NextButton"), i != n - 1);
    }
    EXPECT_GT(VehicleList::At(n - 1).LevelRequired, 0);  // the last car is gated in the shipped list
    // Here i only counts presses and is not compared with the car on show. From n - 2 down to 0
    // makes n - 1 presses, so with 5 cars there are 4 steps forward and 4 back.
    for (int i = n - 2; i >= 0; --i) ASSERT_TRUE(Press("Canvas/Screen/PrevButton")) << i;
    EXPECT_EQ(g->current, 0);
    EXPECT_FALSE(Active("Canvas/Screen/PrevButton"));
}

TEST_F(GarageTest, ALevelGatedCarIsLockedUntilItsCareerLevel) {
    // A gate above 1 leaves room to stand one level short of it and still be at level 1 or higher.
    const int car = IndexOfFirst([](const VehicleInfo& v) { return v.LevelRequired > 1; });
    ASSERT_GE(car, 0);
    const VehicleInfo& v = VehicleList::At(car);
    SaveData::Instance().CareerModeLevel = v.LevelRequired - 1;
    // There are plenty of coins, so only the career level can be what keeps the car locked.
    SaveData::Instance().Coins = 1000000;
    auto* g = OpenGarage();
    ShowVehicle(g, car);
    EXPECT_TRUE(g->CurrentLocked());
    EXPECT_EQ(Label("Canvas/Screen/InfoText")->text, v.Info);
    EXPECT_TRUE(Active("Canvas/Screen/LockedIndicator"));
    EXPECT_FALSE(Active("Canvas/Screen/PlayButton"));
    EXPECT_FALSE(Active("Canvas/Screen/CustomizeButton"));
    EXPECT_FALSE(Active("Canvas/Screen/BuyButton"));  // not for sale until the gate is passed

    SaveData::Instance().CareerModeLevel = v.LevelRequired;
    // The level was changed directly in the save data, which no button press accompanied, so the
    // screen has to be refreshed by hand.
    g->UpdateUI();
    EXPECT_FALSE(g->CurrentLocked());
    EXPECT_FALSE(Active("Canvas/Screen/LockedIndicator"));
    EXPECT_TRUE(Active("Canvas/Screen/PlayButton"));
    EXPECT_TRUE(Active("Canvas/Screen/CustomizeButton"));
    // Reaching the level opens the car without payment, so the buy button stays hidden on both
    // sides of the gate.
    EXPECT_FALSE(Active("Canvas/Screen/BuyButton"));
}

// A garage of our own, with a vehicle list set by the test.
class GarageListTest : public FrontendTest {
protected:
    Orin_PlayerSelection* Make(int cars) {
        GameObject* go = GameObject::Create("Garage");
        // The object stays inactive while the cars are filled in, so that the garage does not
        // start on an empty list. Switching it on afterwards starts it with the list complete.
        go->SetActive(false);
        auto* g = go->AddComponent<Orin_PlayerSelection>();
        // Car 0 is unlocked and free, and the others are locked at 100 coins per step. The green
        // part of the colour grows by 16 per car, which makes each body colour different and easy
        // to predict.
        for (int i = 0; i < cars; ++i) {
            PlayerAttributes a;
            a.Name = "Car" + std::to_string(i);
            a.Locked = i > 0;
            a.cashPrice = 100 * i;
            a.defaultBodyColor = Color::RGB255(255, 16 * i, 0);
            g->Players.push_back(a);
        }
        go->SetActive(true);
        Seconds(0.8);
        return g;
    }
};

TEST_F(GarageListTest, ASavedListShorterThanTheSceneIsRebuiltFromTheScene) {
    // Saved: three cars, the second one bought.
    SaveData::Instance().players.resize(3);
    for (int i = 0; i < 3; ++i) SaveData::Instance().players[i].Name = "Car" + std::to_string(i);
    SaveData::Instance().players[1].Locked = false;
    SaveData::Instance().players[2].Locked = true;
    Orin_SaveLoad::SaveProgress();
    GameManager::Instance().Initialized = true;

    // The saved list has three entries and the garage has four cars, and this difference in length
    // is what sets off the rebuild.
    auto* g = Make(4);  // the game now has a fourth car
    const auto& saved = SaveData::Instance().players;
    ASSERT_EQ(saved.size(), 4u);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(saved[i].Name, "Car" + std::to_string(i));
        EXPECT_EQ(saved[i].Locked, i > 0) << i;  // back to the scene's locks
        // A rebuilt entry gets starting values for the look as well; a wheel index of -1 means
        // that no shop wheel is chosen.
        EXPECT_EQ(saved[i].ExhaustColor, "#00000");
        EXPECT_EQ(saved[i].SelectedWheelIndex, -1);
    }
    // Car 3 has a green part of 16 * 3 = 48, which is 30 in hex, and full alpha, so its default
    // colour is stored as this text.
    EXPECT_EQ(saved[3].BodyColor, "#FF3000FF");
    EXPECT_TRUE(g->Players[1].Locked);
}

TEST_F(GarageListTest, ASavedListAsLongAsTheSceneGivesItsLocksToTheScene) {
    SaveData::Instance().players.resize(3);
    // Make locks cars 1 and 2, so the unlocked car 2 is the entry that proves the saved lock has
    // replaced the scene's. Car 1 is locked in both and must simply stay so.
    SaveData::Instance().players[2].Locked = false;
    SaveData::Instance().players[1].Locked = true;
    GameManager::Instance().Initialized = true;
    auto* g = Make(3);
    EXPECT_TRUE(g->Players[1].Locked);
    EXPECT_FALSE(g->Players[2].Locked);
    EXPECT_EQ(SaveData::Instance().players.size(), 3u);
}

TEST_F(GarageListTest, UnlockPlayersOnInitMakesARebuildUnlockEveryCar) {
    // No saved list is filled in here, so four cars lead to a rebuild, and the flag must then
    // override the locks that Make puts on cars 1 to 3.
    SaveData::Instance().unlockPlayersOnInit = true;
    GameManager::Instance().Initialized = true;
    auto* g = Make(4);
    ASSERT_EQ(SaveData::Instance().players.size(), 4u);
    for (int i = 0; i < 4; ++i) {
        EXPECT_FALSE(SaveData::Instance().players[i].Locked) << i;
        EXPECT_FALSE(g->Players[i].Locked) << i;
    }
}

TEST_F(GarageListTest, EveryModeButtonSendsItsEventAndLoadsItsScene) {
    StartAnalytics();
    // One mode choice: the call that makes it, the mode it must set, and the event with its value
    // that must be sent.
    struct Case {
        std::function<void(Orin_PlayerSelection*)> press;
        GameMode mode;
        std::string event, value;
    };
    // GT stunts and time trial need a separate call to Play before the garage is left. The other
    // modes here leave it directly when they are selected.
    std::vector<Case> cases = {
        {[](auto* g) { g->SelectCareerMode(); }, GameMode::CAREER, "career_mode_selected", "Career"},
        {[](auto* g) { g->SelectGtStuntsMode(); g->Play(); }, GameMode::GT_STUNTS, "gt_stunts_mode_selected", "GT_Stunts"},
        {[](auto* g) { g->SelectMountainClimbMode(); }, GameMode::MOUNTAIN_CLIMB, "mountain_climb_mode_selected", "Mountain_Climb"},
        {[](auto* g) { g->SelectTimeTrialMode(); g->Play(); }, GameMode::TIME_TRIAL, "time_trial_mode_selected", "TimeTrial"},
        {[](auto* g) { g->SelectMultiplayerMode(); }, GameMode::MULTIPLAYER, "multiplayer_mode_selected", "Multiplayer"},
        {[](auto* g) { g->SelectRacingMode(); }, GameMode::RACING, "racing_mode_selected", "RacingMode"},
        {[](auto* g) { g->SelectParkingMode(); }, GameMode::PARKING, "parking_mode_selected", "ParkingMode"},
        {[](auto* g) { g->SelectDrawLineMode(); }, GameMode::DrawLine, "drawline_mode_selected", "drawlinw"},
    };
    for (auto& c : cases) {
        // The previous case ended in another scene, so each one starts again with a blank scene
        // and a new garage.
        OpenBlank();
        auto* g = Make(2);
        // Cleared after the garage is built, because its opening sends an event of its own that
        // would upset the count of two below.
        sdk::Analytics::ClearSink();
        c.press(g);
        EXPECT_EQ(GameManager::Instance().currentGameMode, c.mode) << c.event;
        auto names = EventNames();
        // This check must stop the test on failure, since the second name is read below. With
        // exactly two events and the end event in second place, the mode's event has to come
        // first.
        ASSERT_EQ(names.size(), 2u) << c.event;
        EXPECT_TRUE(HasEvent(c.event, c.value)) << c.event;
        EXPECT_EQ(names[1], "player_selection_ended");
        // The environment is checked only against its range: any value from 0 to 3 is accepted.
        int env = static_cast<int>(GameManager::Instance().currentSelectedEnvironment);
        EXPECT_GE(env, 0);
        EXPECT_LE(env, 3);
        EXPECT_TRUE(WaitForScene("LevelSelection")) << c.event;
    }
}

TEST_F(GarageListTest, FreeModeAloneLoadsNothingAndAnUnknownModeIsRefused) {
    StartAnalytics();
    auto* g = Make(2);
    sdk::Analytics::ClearSink();
    // A value other than 0 is set so that the reset checked below can be told from a counter that
    // was 0 all along.
    GameManager::Instance().freeModeCount = 4;
    g->SelectFreeMode();
    EXPECT_EQ(GameManager::Instance().currentGameMode, GameMode::FREE);
    EXPECT_EQ(GameManager::Instance().CurrentLevel, 1);
    EXPECT_EQ(GameManager::Instance().freeModeCount, 0);
    // Half a second passes so that a load started by the choice would have shown itself.
    Seconds(0.5);
    EXPECT_FALSE(g->isLoading());
    EXPECT_TRUE(EventNames().empty());

    // Play knows no scene for this mode, so it has to log the refusal and stay where it is.
    GameManager::Instance().currentGameMode = GameMode::BONUS;
    Log::StartCapture();
    g->Play();
    EXPECT_TRUE(Log::CapturedContains("Invalid Game Mode Selected"));
    Log::StopCapture();
    EXPECT_FALSE(g->isLoading());
    // The end event is sent even though the mode is refused, so it says that Play was called and
    // not that a scene was loaded.
    EXPECT_EQ(EventNames(), (std::vector<std::string>{"player_selection_ended"}));
}

TEST_F(GarageListTest, AModeWhoseSceneIsNotInTheBuildKeepsThePlayerInTheGarage) {
    auto* g = Make(2);
    Log::StartCapture();
    g->SelectLobbyMode();  // "Freemode" comes with the free-roam levels
    Seconds(0.5);
    // Whether the scene exists depends on the build, so the checks for a refused load run only
    // when it is absent.
    bool missing = !SceneManager::Exists("Freemode");
    if (missing) {
        EXPECT_TRUE(Log::CapturedContains("Freemode"));
    }
    // The capture ends between the two conditional blocks so that it is stopped in either case.
    Log::StopCapture();
    if (missing) {
        EXPECT_FALSE(g->isLoading());
        // No load operation may be left behind, or the garage would seem to be waiting for a scene
        // that cannot arrive.
        EXPECT_FALSE(g->async);
    }
}

TEST_F(GarageListTest, EndlessGoesStraightToItsScene) {
    StartAnalytics();
    auto* g = Make(2);
    sdk::Analytics::ClearSink();
    g->SelectEndLessMode();
    EXPECT_EQ(GameManager::Instance().currentGameMode, GameMode::ENDLESS);
    // Comparing the whole list checks the order too, and shows that no extra event was sent.
    // Selecting this mode is enough, without a call to Play.
    EXPECT_EQ(EventNames(), (std::vector<std::string>{"endLess_mode_selected", "player_selection_ended"}));
    // The names alone do not carry the value, so it needs a check of its own.
    EXPECT_TRUE(HasEvent("endLess_mode_selected", "endless"));
}

}  // namespace

namespace {

class TurntableTest : public orin::testing::FrontendTest {};

TEST_F(TurntableTest, TurnsOnItsOwnAndADragAcrossTheShowroomSpinsIt) {
    GameObject* go = GameObject::Create("Turntable");
    auto* t = go->AddComponent<ShowroomTurntable>();
    Frames(1);
    float before = t->heading();
    Seconds(1.0);
    // The heading wraps at 360, so the difference is shifted by a full turn and reduced again:
    // from 350 to 10 gives -340, then 20. After one second the result should equal the speed,
    // which holds while the table turns less than once a second.
    float turned = std::fmod(t->heading() - before + 360.0f, 360.0f);
    EXPECT_NEAR(turned, t->degreesPerSecond, 2.0f);

    // A finger dragged to the left turns it the other way from its own turning.
    ui::TouchDown({600, 400});
    // One frame lets the touch register before the starting heading is read, so the drag is
    // measured from the moment the finger holds the table.
    Frames(1);
    float start = t->heading();
    // Ten steps of 20 pixels take the finger from 600 to 400, which is 200 pixels in all.
    for (int i = 1; i <= 10; ++i) {
        ui::TouchMove({600.0f - 20.0f * i, 400});
        Frames(1);
    }
    float dragged = std::fmod(t->heading() - start + 360.0f, 360.0f);
    // The tolerance of one degree leaves almost no room for anything but the drag, so the table's
    // own turning must not add to it noticeably while the finger is down.
    EXPECT_NEAR(dragged, 200 * t->dragDegreesPerPixel, 1.0f);
    ui::TouchUp({400, 400});
    Frames(1);
    // It glides, then goes back to turning on its own.
    Seconds(3.0);
    // The heading is taken again only after the glide has had three seconds to die away; otherwise
    // its remaining speed would be counted in the last check.
    float a = t->heading();
    Seconds(1.0);
    EXPECT_NEAR(std::fmod(t->heading() - a + 360.0f, 360.0f), t->degreesPerSecond, 2.0f);
}

// The car chosen with SELECT is the player's car until another is chosen, across restarts
// (a stored preference); a locked car only looked at stays in the garage.
TEST_F(GarageTest, TheChosenCarIsKeptAcrossRestartsAndALockedCarLookedAtStaysInTheGarage) {
    const int car = IndexOfFirst([](const VehicleInfo& v) { return v.Locked && v.LevelRequired <= 0 && v.cashPrice > 0; });
    ASSERT_GE(car, 1);
    // The next car in the list must exist and be locked, because it is the one that is only looked
    // at later. A change to the shipped list that breaks this stops the test here.
    ASSERT_LT(car + 1, VehicleList::Count());
    ASSERT_TRUE(VehicleList::At(car + 1).Locked);
    SaveData::Instance().Coins = VehicleList::At(car).cashPrice;
    auto* g = OpenGarage();
    ShowVehicle(g, car);
    ASSERT_TRUE(Press("Canvas/Screen/BuyButton"));
    ASSERT_TRUE(Press("Canvas/PurchaseConfirm/Panel/YesButton"));
    ASSERT_TRUE(Press("Canvas/Screen/PlayButton"));  // SELECT
    // The fallback of -1 is returned when nothing is stored, so a missing preference cannot pass
    // for a car.
    EXPECT_EQ(Prefs::GetInt("SelectedVehicle", -1), car);
    Seconds(1.1);
    ASSERT_TRUE(Press("Canvas/ModeSelection/Panel/BackButton"));
    Seconds(1.1);
    ShowVehicle(g, car + 1);  // a locked one, only looked at
    // Looking at a car changes the current player at once, even for a locked one, which is why
    // leaving the garage has to put the chosen car back.
    EXPECT_EQ(GameManager::Instance().CurrentPlayer, car + 1);
    ASSERT_TRUE(Press("Canvas/Screen/BackButton"));
    EXPECT_EQ(GameManager::Instance().CurrentPlayer, car) << "the main menu shows the chosen car, not the locked one";
    ASSERT_TRUE(WaitForScene("MainMenu"));

    // The next launch starts with it.
    Relaunch();
    // The relaunch alone goes back to car 0, so the right car after the splash screen shows that
    // this scene restores the stored choice.
    EXPECT_EQ(GameManager::Instance().CurrentPlayer, 0);
    Open("SplashScreen");
    EXPECT_EQ(GameManager::Instance().CurrentPlayer, car);
    // A stored choice the save file does not back (a car no longer owned) is not used.
    Relaunch();
    // The preference is overwritten directly with the locked car, which the garage itself did not
    // store. The start then falls back to car 0, not to the car chosen before.
    Prefs::SetInt("SelectedVehicle", car + 1);
    Open("SplashScreen");
    EXPECT_EQ(GameManager::Instance().CurrentPlayer, 0);
}

}  // namespace

namespace {

// Every car stands on the turntable between the stats and the arrows: none is shown longer
// or taller than the showroom's room.
TEST_F(GarageTest, EveryCarFitsTheShowroom) {
    auto* g = OpenGarage();
    ASSERT_EQ(static_cast<int>(g->Players.size()), VehicleList::Count());
    for (int i = 0; i < VehicleList::Count(); ++i) {
        const VehicleInfo& v = VehicleList::At(i);
        // The width scale stands for the whole model and is applied to length and height alike.
        float k = g->Players[static_cast<size_t>(i)].PlayerObject->transform().localScale().x;
        // The car's real size times its scale must fit: a car 6 long at a scale of 0.75 is shown
        // 4.5 long. The small allowance covers rounding for a car scaled to fit exactly.
        EXPECT_LE(v.looks.length * k, content::kShowroomMaxLength + 1e-3f) << v.Name;
        EXPECT_LE(v.looks.height * k, content::kShowroomMaxHeight + 1e-3f) << v.Name;
        // The lower bound keeps the fit from being met by shrinking a car to half its size or
        // less.
        EXPECT_GT(k, 0.5f) << v.Name;
    }
}

}  // namespace
