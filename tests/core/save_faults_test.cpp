// The save file under faults: a full disk while a file is set aside, numbers out of range, a
// number too large to read, a save path that is not a file, and the tools' hash rule.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <climits>
#include <filesystem>
#include <functional>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/orin_save_load.h"
#include "core/save_data.h"
#include "core/storage_warning.h"
#include "platform/ui/text.h"
#include "test_support.h"

using namespace orin;
using orin::testing::SceneTest;
using nlohmann::json;

namespace {

class SaveFaultsTest : public SceneTest {
protected:
    void TearDown() override {
        files::SimulateWriteFailures(0);
        SceneTest::TearDown();
    }

public:
    std::string Path() const { return Orin_SaveLoad::GetSavePath(); }
    std::string ReadText() const {
        auto t = files::ReadFile(Path());
        return t ? *t : std::string();
    }
    void WriteText(const std::string& text) const {
        std::ofstream out(Path(), std::ios::binary);
        out << text;
    }
    void Restart() {
        Engine::ResetAll();
        Engine::Get().SetClock(clock);
        Application::SetPersistentDataPath(dataDir);
        Prefs::Reload();
    }
    // The progress a player has: coins and a GT level, saved by the game.
    std::string SavedProgress() {
        SaveData::Instance().Coins = 5640;
        SaveData::Instance().GtStuntsModeLevel = 7;
        EXPECT_TRUE(Orin_SaveLoad::SaveProgress());
        return ReadText();
    }
    // What the next launch finds, with a healthy disk.
    SaveData NextLaunch() {
        files::SimulateWriteFailures(0);
        Restart();
        Orin_SaveLoad::LoadProgress();
        return SaveData::Instance();
    }
};

// Each way the loader sets a file aside and writes a new one, on a disk where every write fails:
// the save on disk must still hold the progress, and the log must tell the truth.
TEST_F(SaveFaultsTest, ARewriteOnAFullDiskNeverLeavesTheFolderWithoutTheProgress) {
    struct Case {
        const char* name;
        std::function<void(SaveFaultsTest&)> provoke;
    };
    const std::vector<Case> cases = {
        {"hash does not match", [](SaveFaultsTest& t) {
             std::string text = t.ReadText();
             auto at = text.find("\"hashOfSaveData\": \"");
             ASSERT_NE(at, std::string::npos);
             text.replace(at + 19, 64, "00");
             t.WriteText(text);
             t.Restart();
             files::SimulateWriteFailures(1000);
             Orin_SaveLoad::LoadProgress();
         }},
        {"a member of the wrong type", [](SaveFaultsTest& t) {
             std::string text = t.ReadText();
             auto at = text.find("\"playerAvatarIndex\": 0");
             ASSERT_NE(at, std::string::npos);
             text.replace(at, 22, "\"playerAvatarIndex\": \"x\"");
             t.WriteText(text);
             t.Restart();
             files::SimulateWriteFailures(1000);
             Orin_SaveLoad::LoadProgress();
         }},
        {"a save before the file was loaded", [](SaveFaultsTest& t) {
             t.Restart();
             files::SimulateWriteFailures(1000);
             SaveData::Instance().Coins = 10;
             EXPECT_FALSE(Orin_SaveLoad::SaveProgress());
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Restart();
        std::filesystem::remove_all(dataDir);
        std::string before = SavedProgress();
        Log::StartCapture();
        c.provoke(*this);
        auto lines = Log::StopCapture();
        EXPECT_TRUE(std::filesystem::exists(Path()));
        bool truthful = false;
        for (auto& l : lines) {
            EXPECT_EQ(l.text.find("the previous save file is kept") != std::string::npos &&
                          l.text.find("unchanged") == std::string::npos,
                      false)
                << l.text;
            truthful |= l.text.find("No space left on device") != std::string::npos;
        }
        EXPECT_TRUE(truthful) << "the reason of the failure is logged";
        SaveData next = NextLaunch();
        EXPECT_EQ(next.Coins, 5640);
        EXPECT_EQ(next.GtStuntsModeLevel, 7);
    }
}

TEST_F(SaveFaultsTest, AFailedSaveTellsThePlayerOnceOnScreen) {
    SavedProgress();
    files::SimulateWriteFailures(1000);
    EXPECT_FALSE(Orin_SaveLoad::SaveProgress());
    Step(30);
    ASSERT_NE(StorageWarning::Instance(), nullptr);
    Text* line = StorageWarning::Instance()->messageText.get();
    ASSERT_NE(line, nullptr);
    EXPECT_TRUE(line->gameObject()->activeInHierarchy());
    EXPECT_EQ(line->text, "Progress cannot be saved\nNo space left on device");
    EXPECT_EQ(StorageWarning::message(), "Progress cannot be saved: No space left on device");
    // It goes after its time.
    EXPECT_FALSE(Orin_SaveLoad::SaveProgress());
    Step(60 * 8);
    EXPECT_FALSE(line->gameObject()->activeSelf());
    // Told once: more failures do not bring it back...
    EXPECT_FALSE(Orin_SaveLoad::SaveProgress());
    Step(5);
    EXPECT_FALSE(line->gameObject()->activeSelf());
    // ...until a save has worked in between.
    files::SimulateWriteFailures(0);
    EXPECT_TRUE(Orin_SaveLoad::SaveProgress());
    EXPECT_TRUE(StorageWarning::message().empty());
    files::SimulateWriteFailures(1);
    EXPECT_FALSE(Orin_SaveLoad::SaveProgress());
    Step(5);
    EXPECT_TRUE(line->gameObject()->activeSelf());
}

TEST_F(SaveFaultsTest, CoinSumsSaturateInsteadOfWrapping) {
    struct Case {
        long long start, add, expected;
    };
    const Case cases[] = {
        {2147483600, 414, INT_MAX},      // a win on a nearly full purse
        {INT_MAX, INT_MAX, INT_MAX},     //
        {100, -30, 70},                  // a purchase
        {10, -2147483647, 0},            // never a debt
        {5, 0, 5},
    };
    for (const auto& c : cases) {
        SaveData d;
        d.Coins = static_cast<int>(c.start);
        d.AddCoins(c.add);
        EXPECT_EQ(d.Coins, c.expected) << c.start << " + " << c.add;
    }
    EXPECT_EQ(SaturatingAdd(INT_MAX, 1), INT_MAX);
    EXPECT_EQ(SaturatingAdd(INT_MIN, -1), INT_MIN);
    // And it is what reaches the file.
    SaveData::Instance().Coins = 2147483600;
    SaveData::Instance().AddCoins(414);
    ASSERT_TRUE(Orin_SaveLoad::SaveProgress());
    EXPECT_EQ(json::parse(ReadText())["Coins"], INT_MAX);
}

TEST_F(SaveFaultsTest, CountersOutOfRangeAreBroughtIntoRangeOnLoadAndLogged) {
    WriteText(R"({"Coins": -50, "GtStuntsModeLevel": 0, "CareerModeLevel": -3, "LobbyModePortal_4": 0,
                  "drawLineLevel": 6, "players": [{"Name": "A", "SelectedWheelIndex": -9}],
                  "bestTimes": {"driftBestTime": -2.5}, "careerLevelBestTime": [1.5, -1]})");
    Log::StartCapture();
    Orin_SaveLoad::LoadProgress();
    EXPECT_TRUE(Log::CapturedContains("Save file member GtStuntsModeLevel held 0, outside its range; set to 1"));
    EXPECT_TRUE(Log::CapturedContains("Save file member Coins held -50"));
    Log::StopCapture();
    auto& d = SaveData::Instance();
    EXPECT_EQ(d.Coins, 0);
    EXPECT_EQ(d.GtStuntsModeLevel, 1);
    EXPECT_EQ(d.CareerModeLevel, 1);
    EXPECT_EQ(d.LobbyModePortal_4, 1);
    EXPECT_EQ(d.drawLineLevel, 6);  // in range: untouched
    EXPECT_EQ(d.players[0].SelectedWheelIndex, -1);
    EXPECT_EQ(d.bestTimes.driftBestTime, 0.0f);
    EXPECT_EQ(d.careerLevelBestTime[0], 1.5f);
    EXPECT_EQ(d.careerLevelBestTime[1], 0.0f);
    // The mended values are what the file holds now.
    auto j = json::parse(ReadText());
    EXPECT_EQ(j["GtStuntsModeLevel"], 1);
    EXPECT_EQ(j["Coins"], 0);
}

TEST_F(SaveFaultsTest, ANumberTooLargeToReadCostsOnlyItsMember) {
    WriteText(R"({"playerName": "Ace", "Coins": 1e400, "CareerModeLevel": 7, "GtStuntsModeLevel": 4,
                  "bestTimes": {"driftBestTime": -1e999, "circuitBestTime": 8.5}})");
    Log::StartCapture();
    Orin_SaveLoad::LoadProgress();
    EXPECT_FALSE(Log::CapturedContains("cannot be read"));
    EXPECT_TRUE(Log::CapturedContains("Save file member Coins has a value of the wrong type"));
    Log::StopCapture();
    auto& d = SaveData::Instance();
    EXPECT_EQ(d.playerName, "Ace");
    EXPECT_EQ(d.CareerModeLevel, 7);
    EXPECT_EQ(d.GtStuntsModeLevel, 4);
    EXPECT_EQ(d.Coins, 0);
    EXPECT_EQ(d.bestTimes.circuitBestTime, 8.5f);
    EXPECT_EQ(d.bestTimes.driftBestTime, 0.0f);
}

// Whenever loading writes the file again (a member it could not use, a value out of range), the
// bytes found are kept first, even when the hash matched.
TEST_F(SaveFaultsTest, AFileWrittenAgainOnLoadIsCopiedFirst) {
    ASSERT_TRUE(Orin_SaveLoad::SaveProgress());
    std::string text = ReadText();
    auto at = text.find("\"AutoAcceleration\": true,");
    ASSERT_NE(at, std::string::npos);
    text.insert(at, "\"RemoveAds\": {\"a\": 1},\n  ");  // a second RemoveAds, of another type
    WriteText(text);
    Restart();
    Orin_SaveLoad::LoadProgress();
    int kept = 0;
    for (auto& e : std::filesystem::directory_iterator(dataDir))
        if (e.path().filename().string().rfind("SavedGame.json.corrupt-", 0) == 0) kept += *files::ReadFile(e.path()) == text;
    EXPECT_EQ(kept, 1);
    EXPECT_TRUE(Orin_SaveLoad::CheckFileText(ReadText())->Matches());
}

// A save path that is not a file of its own must neither hang the loader (a FIFO with no writer)
// nor exhaust memory (a link to an endless device): it is moved aside and a new game starts.
TEST_F(SaveFaultsTest, ASavePathThatIsNotARegularFileIsSetAsideWithAMessage) {
    struct Case {
        const char* name;
        std::function<bool(const std::string&)> make;
    };
    const std::vector<Case> cases = {
        {"FIFO", [](const std::string& p) { return ::mkfifo(p.c_str(), 0644) == 0; }},
        {"link to /dev/zero", [](const std::string& p) { return ::symlink("/dev/zero", p.c_str()) == 0; }},
        {"folder", [](const std::string& p) { return std::filesystem::create_directory(p); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Restart();
        std::filesystem::remove_all(dataDir);
        std::filesystem::create_directories(dataDir);
        ASSERT_TRUE(c.make(Path()));
        Log::StartCapture();
        Orin_SaveLoad::LoadProgress();
        EXPECT_TRUE(Log::CapturedContains("cannot be read; kept aside as"));
        EXPECT_TRUE(Log::CapturedContains("not a regular file"));
        EXPECT_TRUE(Log::CapturedContains("New Game Creation Successful"));
        Log::StopCapture();
        EXPECT_TRUE(std::filesystem::is_regular_file(std::filesystem::symlink_status(Path())));
        int aside = 0;
        for (auto& e : std::filesystem::directory_iterator(dataDir))
            aside += e.path().filename().string().rfind("SavedGame.json.corrupt-", 0) == 0;
        EXPECT_EQ(aside, 1);
    }
}

TEST_F(SaveFaultsTest, AFileFarLargerThanAnySaveIsNotReadIntoMemory) {
    {
        std::ofstream out(Path(), std::ios::binary);
        out.seekp((std::streamoff{9} << 20));  // sparse: 9 MiB of nothing
        out << '}';
    }
    Log::StartCapture();
    Orin_SaveLoad::LoadProgress();
    EXPECT_TRUE(Log::CapturedContains("larger than"));
    Log::StopCapture();
    EXPECT_LT(std::filesystem::file_size(Path()), 100000u);
}

// The save-checking tool uses the loader's rule: a file the game loads without complaint passes
// it, however the file is laid out.
TEST_F(SaveFaultsTest, TheToolsHashCheckAgreesWithTheLoader) {
    SaveData::Instance().Coins = 77;
    SaveData::Instance().playerName = "Tab\tby";
    ASSERT_TRUE(Orin_SaveLoad::SaveProgress());
    // Laid out by another JSON writer: compact, members reordered, "Coins" as 77.0.
    auto j = json::parse(ReadText());
    j["Coins"] = 77.0;
    std::string other = j.dump();
    WriteText(other);
    auto check = Orin_SaveLoad::CheckFileText(other);
    ASSERT_TRUE(check.has_value());
    EXPECT_TRUE(check->Matches());
    Restart();
    Log::StartCapture();
    Orin_SaveLoad::LoadProgress();
    EXPECT_FALSE(Log::CapturedContains("modification detected"));
    Log::StopCapture();
    // A changed member is still caught, and text that is no save is no check.
    j["Coins"] = 78;
    EXPECT_FALSE(Orin_SaveLoad::CheckFileText(j.dump())->Matches());
    EXPECT_FALSE(Orin_SaveLoad::CheckFileText("[1]").has_value());
}

}  // namespace
