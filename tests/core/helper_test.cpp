/*
 * Checks the helpers shared by the screens: searching children by name, real-time countdowns, text
 * formatting, saving and loading textures, the unlock calls, and a component that switches objects
 * on one after another. Timed helpers run on a component in the test scene, and Step moves the
 * clock, so the number and size of the steps decide which texts and events have appeared. The
 * unlock tests follow a change through three places: the SaveData record in memory, the Prefs
 * flags, and the save file read back from disk. A call may change the first two and leave the file
 * for a later save.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/enable_components_in_order.h"
#include "core/game_manager.h"
#include "core/helper.h"
#include "core/mode_unlock_listener.h"
#include "core/orin_save_load.h"
#include "core/save_data.h"
#include "platform/render/texture.h"
#include "test_support.h"

using namespace orin;
using orin::testing::SceneTest;

namespace {

class HelperTest : public SceneTest {};

TEST_F(HelperTest, FindChildByNameWalksParentFirstThenDepthFirstIncludingInactive) {
    auto* root = GameObject::Create("Panel");
    auto* a = GameObject::Create("A", root);
    auto* deep = GameObject::Create("Label", a);  // first in depth-first order
    auto* b = GameObject::Create("Label", root);
    auto* hidden = GameObject::Create("Hidden", b);
    a->SetActive(false);
    EXPECT_EQ(Helper::FindChildByName(root, "Panel"), root);
    // The first "Label" lies under an inactive parent and one level deeper than the other. It
    // still wins, because A's whole branch is searched before root's next child.
    EXPECT_EQ(Helper::FindChildByName(root, "Label"), deep);
    EXPECT_EQ(Helper::FindChildByName(root, "Hidden"), hidden);
    // The starting object is tested before its children, so a match on itself ends the search.
    EXPECT_EQ(Helper::FindChildByName(b, "Label"), b);
    EXPECT_EQ(Helper::FindChildByName(root, "label"), nullptr);  // exact case
    EXPECT_EQ(Helper::FindChildByName(root, "Missing"), nullptr);
    EXPECT_EQ(Helper::FindChildByName(nullptr, "Panel"), nullptr);
}

// The countdown is tied to a component. This one also stores what the callbacks deliver, so the
// lambdas need only the host pointer.
struct CountdownHost : Component {
    std::vector<std::string> shown;
    int ends = 0;
};

TEST_F(HelperTest, RealtimeCountdownTicksOnceASecondAndEnds) {
    auto* host = GameObject::Create("Daily")->AddComponent<CountdownHost>();
    // 10.9 minutes count as 10; 5 minutes have already passed.
    DateTime start = DateTime::Now().AddSeconds(-300);
    Helper::StartRealtimeCountdown(host, start, 10.9f, "Next reward in {0}",
                                   [host](const std::string& s) { host->shown.push_back(s); },
                                   [host] { ++host->ends; });
    ASSERT_EQ(host->shown.size(), 1u);
    // Ten whole minutes less the five already passed leave 300 seconds, and the first text shows
    // 299, or 0:4:59. It appears within the call, before any step.
    EXPECT_EQ(host->shown[0], "Next reward in 0:4:59");
    Time::SetTimeScale(0);  // real time: it keeps counting in a paused game
    // Sixty steps of a sixtieth make one second, which adds one text and not sixty.
    Step(60, 1.0 / 60.0);
    ASSERT_EQ(host->shown.size(), 2u);
    EXPECT_EQ(host->shown[1], "Next reward in 0:4:58");
    // Far more time than the 298 seconds left, so the countdown runs out inside these steps.
    Step(300, 1.0);
    EXPECT_EQ(host->ends, 1);
    EXPECT_EQ(host->shown.back(), "Next reward in 0:0:0");
    // One text for each second from 299 down to 0 makes 300, so none was skipped or shown twice.
    EXPECT_EQ(host->shown.size(), 300u);
    Step(5, 1.0);
    // Further time must not fire the end callback again.
    EXPECT_EQ(host->ends, 1);
}

TEST_F(HelperTest, RealtimeCountdownShowsHoursWithoutDays) {
    auto* host = GameObject::Create("Daily")->AddComponent<CountdownHost>();
    Helper::StartRealtimeCountdown(host, DateTime::Now(), 25 * 60 + 2, "{0}",
                                   [host](const std::string& s) { host->shown.push_back(s); }, nullptr);
    ASSERT_EQ(host->shown.size(), 1u);
    // 25 * 60 + 2 minutes is 25:02:00, and the first text is one second less, 25:01:59. The hours
    // wrap at 24, which leaves 1.
    EXPECT_EQ(host->shown[0], "1:1:59");  // 25 h 1 min 59 s left: the day is not shown
}

TEST_F(HelperTest, ExpiredCountdownEndsAtOnceAndAGoneHostStopsSilently) {
    auto* host = GameObject::Create("Daily")->AddComponent<CountdownHost>();
    Helper::StartRealtimeCountdown(host, DateTime::Now().AddSeconds(-3600), 30, "{0}",
                                   [host](const std::string& s) { host->shown.push_back(s); },
                                   [host] { ++host->ends; });
    // Half an hour counted from an hour ago is already over, so the end callback runs inside the
    // call and no text is shown.
    EXPECT_EQ(host->ends, 1);
    EXPECT_TRUE(host->shown.empty());

    auto* go = GameObject::Create("Other");
    auto* other = go->AddComponent<CountdownHost>();
    // A local counter, because the host is destroyed below and its own field could not be read
    // afterwards.
    int ends = 0;
    Helper::StartRealtimeCountdown(other, DateTime::Now(), 1, "{0}", nullptr, [&ends] { ++ends; });
    GameObject::Destroy(go);
    // Ninety seconds pass for a one-minute countdown, so the end would have been reported had the
    // host still been there.
    Step(90, 1.0);
    EXPECT_EQ(ends, 0);
}

TEST_F(HelperTest, FormatOneReplacesThePlaceholder) {
    EXPECT_EQ(Helper::FormatOne("In {0} ({0})", "1:2:3"), "In 1:2:3 (1:2:3)");
    // Doubled braces stand for literal ones: "{{0}}" comes out as "{0}" and only the single-braced
    // one is replaced.
    EXPECT_EQ(Helper::FormatOne("{{0}} {0}", "x"), "{0} x");
    EXPECT_EQ(Helper::FormatOne("none", "x"), "none");
}

// Coroutines are started on a component, and an empty one is enough.
struct Host : Component {};

TEST_F(HelperTest, TexturesAreSavedAsPngAndLoadedBack) {
    auto tex = Texture::Create(3, 2, Color::RGB255(10, 20, 30, 255));
    // One odd pixel in the far corner of a 3 by 2 picture shows swapped sides or flipped rows, and
    // its alpha of 128 shows whether transparency survives.
    tex->SetPixel(2, 1, Color::RGB255(200, 100, 50, 128));
    auto* host = GameObject::Create("Custom")->AddComponent<Host>();
    std::string folder = (dataDir / "cars" / "Falcon").string();  // does not exist yet
    Log::StartCapture();
    // No step follows, so the file has to be written while the coroutine starts, before it first
    // waits.
    host->StartCoroutine(Helper::SaveTextureToFile(tex, folder, "body.png"));
    EXPECT_TRUE(Log::CapturedContains("<color=orange>Texture Saved Successfully!</color>  " +
                                      (std::filesystem::path(folder) / "body.png").string()));
    Log::StopCapture();
    auto back = Helper::LoadTexture(folder, "body.png");
    ASSERT_TRUE(back);
    EXPECT_EQ(back->width(), 3);
    EXPECT_EQ(back->height(), 2);
    // PNG is lossless, so the pixels are compared exactly.
    EXPECT_EQ(back->pixels(), tex->pixels());
    EXPECT_EQ(Helper::LoadTexture(folder, "missing.png"), nullptr);
    {
        std::ofstream out(std::filesystem::path(folder) / "broken.png");
        out << "not a picture";
    }
    // A file that cannot be decoded gives the same null as a missing one, so callers need just one
    // check.
    EXPECT_EQ(Helper::LoadTexture(folder, "broken.png"), nullptr);
}

// Counts the refresh calls. The test does not register the screen anywhere: being in the scene is
// enough for the unlock to reach it.
struct ModeScreen : ModeUnlockListener {
    int refreshes = 0;
    void UpdateUIOnModesUnlocking() override { ++refreshes; }
};

class UnlockTest : public SceneTest {
protected:
    // Reads the file and not SaveData, so it shows what was really stored. Without a file it
    // returns a null value, and comparisons on its fields then fail.
    nlohmann::json SavedFile() {
        auto t = files::ReadFile(Orin_SaveLoad::GetSavePath());
        return t ? nlohmann::json::parse(*t) : nlohmann::json();
    }
};

TEST_F(UnlockTest, UnlockEverythingGrantsAllAndRecordsIt) {
    auto& d = SaveData::Instance();
    // Players and tracks start out locked, otherwise the unlocked flags below would prove nothing.
    d.players = {{"A", "#FFFFFFFF", "#00000", -1, true}, {"B", "#FFFFFFFF", "#00000", -1, true}};
    d.careerTracksInfo = {{true}, {true}};
    d.GtStuntsModeLevel = 75;  // above the total: never lowered
    auto* screen = GameObject::Create("ModeSelection")->AddComponent<ModeScreen>();
    Helper::UnlockEverything();
    EXPECT_EQ(d.CareerModeLevel, GameManager::totalCareerLevelsCount);
    EXPECT_EQ(d.GtStuntsModeLevel, 75);
    EXPECT_EQ(d.MountainClimbModeLevel, GameManager::totalMountainClimbLevelsCount);
    EXPECT_EQ(d.MultiplayerModeLevel, GameManager::totalMutiplayerLevelsCount);
    EXPECT_EQ(d.RacingModeLevel, GameManager::totalRacingLevelsCount);
    EXPECT_EQ(d.ParkingModeLevel, GameManager::totalParkingLevelsCount);
    EXPECT_EQ(d.drawLineLevel, GameManager::totalDrawlineLevelCount);
    EXPECT_FALSE(d.careerTracksInfo[0].isLocked || d.careerTracksInfo[1].isLocked);
    EXPECT_FALSE(d.players[0].Locked || d.players[1].Locked);
    EXPECT_TRUE(d.unlockPlayersOnInit);
    EXPECT_TRUE(d.RemoveAds);
    EXPECT_EQ(screen->refreshes, 1);
    // The full unlock also sets the flags of the narrower unlocks, so code asking for just one of
    // them gets its answer.
    for (const char* key : {"UnlockedAllModes", "UnlockAllPlayers", "UnlockEverything"})
        EXPECT_EQ(Prefs::GetInt(key), 1) << key;
    EXPECT_FALSE(Prefs::dirty());  // flushed
    auto saved = SavedFile();
    EXPECT_EQ(saved["CareerModeLevel"], GameManager::totalCareerLevelsCount);
    EXPECT_EQ(saved["RemoveAds"], true);
    EXPECT_EQ(saved["players"][1]["Locked"], false);
}

TEST_F(UnlockTest, UnlockAllPlayersWithoutSavingWritesNoFile) {
    SaveData::Instance().players = {{"A", "#FFFFFFFF", "#00000", -1, true}};
    // False holds back only the save file. The record in memory and the Prefs flag change all the
    // same.
    Helper::UnlockAllPlayers(false);
    EXPECT_FALSE(std::filesystem::exists(Orin_SaveLoad::GetSavePath()));
    EXPECT_EQ(Prefs::GetInt("UnlockAllPlayers"), 1);
    EXPECT_FALSE(SaveData::Instance().players[0].Locked);
    // The next save of any screen stores it.
    Orin_SaveLoad::SaveProgress();
    EXPECT_EQ(SavedFile()["players"][0]["Locked"], false);
    EXPECT_EQ(SavedFile()["unlockPlayersOnInit"], true);
}

TEST_F(UnlockTest, UnlockAllLevelsAndRemoveAds) {
    // A value of the test's own shows that the total is read when the unlock runs.
    GameManager::totalParkingLevelsCount = 12;  // as level selection configured it
    SaveData::Instance().careerTracksInfo = {{true}};
    Helper::UnlockAllLevels();
    EXPECT_EQ(SavedFile()["ParkingModeLevel"], 12);
    EXPECT_EQ(SavedFile()["careerTracksInfo"][0]["isLocked"], false);
    EXPECT_EQ(Prefs::GetInt("UnlockAllLevels"), 1);
    EXPECT_EQ(Prefs::GetInt("UnlockedAllModes"), 1);
    // Unlocking the levels is a part of the full unlock, not the whole: this flag stays 0 and ads
    // stay on until RemoveAds is called.
    EXPECT_EQ(Prefs::GetInt("UnlockEverything"), 0);
    EXPECT_FALSE(SaveData::Instance().RemoveAds);
    Helper::RemoveAds();
    EXPECT_EQ(SavedFile()["RemoveAds"], true);
}

TEST_F(HelperTest, EnableComponentsInOrderSwitchesObjectsOnOneByOne) {
    std::vector<GameObject*> items;
    for (int i = 0; i < 3; ++i) {
        items.push_back(GameObject::Create("Item" + std::to_string(i)));
        items.back()->SetActive(false);
    }
    auto* go = GameObject::Create("Enabler");
    auto* enabler = go->AddComponent<EnableComponentsInOrder>();
    enabler->delayValue = 0.5f;
    for (auto* it : items) enabler->componentsToEnableWithDelay.push_back(it);
    // The enabler destroys its own object at the end. The Ref then tests false, whereas the raw
    // pointer would be left dangling.
    Ref<GameObject> self(go);
    Time::SetTimeScale(0);  // real time
    auto activeCount = [&] {
        int n = 0;
        for (auto* it : items) n += it->activeSelf();
        return n;
    };
    Step(1, 0.1);  // starts
    EXPECT_EQ(activeCount(), 0);
    // Five steps of 0.1 make one delayValue of 0.5 seconds. The wait comes before each object, so
    // after the starting step none is on yet.
    Step(5, 0.1);
    EXPECT_EQ(activeCount(), 1);
    EXPECT_TRUE(items[0]->activeSelf());
    Step(5, 0.1);
    EXPECT_EQ(activeCount(), 2);
    Step(5, 0.1);
    EXPECT_EQ(activeCount(), 3);
    EXPECT_TRUE(self);
    // One more wait follows the third object, which is why the enabler is still alive just before
    // this. Six steps give that half second one step to spare.
    Step(6, 0.1);
    EXPECT_FALSE(self);  // gone after the last wait
}

}  // namespace
