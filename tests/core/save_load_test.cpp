/*
 * These tests save, load, hash and delete against a real file in the test's data folder, then
 * check three places: the bytes on disk, the record in memory and the captured log. The record is
 * the process-wide SaveData::Instance(), so a test that wants to prove something came from the
 * file must drop the memory with Restart first, while the folder stays as it is. Damaged or edited
 * files are made by writing text straight to the save path before LoadProgress runs. Log capture
 * starts before the call under test and is read before StopCapture.
 */
#include <gtest/gtest.h>

#include <cfloat>
#include <filesystem>
#include <fstream>
#include <functional>
#include <regex>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/game_manager.h"
#include "core/orin_save_load.h"
#include "core/save_data.h"
#include "test_support.h"

using namespace orin;
using orin::testing::SceneTest;
using nlohmann::json;
using nlohmann::ordered_json;

namespace {

// The helpers reach the file by its path and not through the loader, so a test can compare what
// the game wrote with what it holds in memory. ReadText gives an empty string when the file cannot
// be read, and WriteText replaces the whole content.
class SaveLoadTest : public SceneTest {
protected:
    std::string Path() const { return Orin_SaveLoad::GetSavePath(); }
    std::string ReadText() const {
        auto t = files::ReadFile(Path());
        return t ? *t : std::string();
    }
    void WriteText(const std::string& text) const {
        std::ofstream out(Path(), std::ios::binary);
        out << text;
    }
    // A new process on the same data folder: everything in memory is gone.
    void Restart() {
        // The reset goes first because it clears engine state; the clock and the data folder are
        // then given again, and Prefs is reloaded last, once the folder is known. Without this
        // call a later LoadProgress would run in a process that has already loaded or written the
        // file, which changes how saves treat it.
        Engine::ResetAll();
        Engine::Get().SetClock(clock);
        Application::SetPersistentDataPath(dataDir);
        Prefs::Reload();
    }
    // Finds the copies by the start of their name: rfind with position 0 matches only a prefix.
    // Folder order is unspecified, so tests assert that there is one entry before they use index
    // 0.
    std::vector<std::filesystem::path> KeptAside() const {
        std::vector<std::filesystem::path> out;
        for (auto& e : std::filesystem::directory_iterator(dataDir))
            if (e.path().filename().string().rfind("SavedGame.json.corrupt-", 0) == 0) out.push_back(e.path());
        return out;
    }
    // Recomputes the hash from the members merged into a new record, not from the text, so layout
    // does not matter and members the file lacks count with their new-player values. Text that is
    // not JSON, or that has no hash member, throws here instead of returning false.
    static bool HashMatches(const std::string& text) {
        auto j = json::parse(text);
        SaveData d;
        d.MergeFrom(j);
        return Orin_SaveLoad::ComputeHash(d) == j["hashOfSaveData"].get<std::string>();
    }
};

// A record with every list filled and every member away from its new-player value.
SaveData FullRecord() {
    SaveData d;
    // The quotes need escaping in JSON and the two bytes \xc3\xb6 are one UTF-8 letter, so both
    // escaping and encoding take part in the round trip and in the hash.
    d.playerName = "Rita \"Ramp\" R\xc3\xb6ssler";
    d.playerAvatarIndex = 3;
    d.RemoveAds = true;
    d.unlockPlayersOnInit = true;
    d.CareerModeLevel = 17;
    // LobbyModePortal counts from 1 and returns a pointer to the counter, so portals 1 to 15 get 2
    // to 16, each a different value; two swapped portals would show up in a comparison.
    for (int k = 1; k <= 15; ++k) *d.LobbyModePortal(k) = 1 + k;
    d.GtStuntsModeLevel = 5;
    d.MountainClimbModeLevel = 6;
    d.MultiplayerModeLevel = 7;
    d.ParkingModeLevel = 8;
    d.RacingModeLevel = 9;
    d.LevelsUnlocked = 4;
    d.drawLineLevel = 11;
    d.Coins = 123456;
    d.players = {{"Falcon", "#FF8800FF", "#00000", -1, false}, {"Brute", "#102030AA", "#00000", 2, true}};
    d.AutoAcceleration = false;
    // Values chosen to strain number formatting: 0.1f has no exact binary form, FLT_MAX is the top
    // of the range and 1e-40f lies below the smallest normal float. Writing with too few digits
    // would lose some of them.
    d.bestTimes = {61.25f, 0.1f, 1e-7f, 99.99f, FLT_MAX, 1e-40f, 3.3333333f};
    d.careerTracksInfo = {{false}, {true}, {true}};
    d.gameModes = {{"CAREER", false, 0}, {"RACING", true, 3}};
    d.environments = {{"NIGHT", true}, {"CITY", false}};
    // Writes the first and last slots, which relies on a new record already having 100 career and
    // 15 multiplayer slots. A test that lowers the totals in GameManager must not use this record.
    d.careerLevelBestTime[0] = 42.123f;
    d.careerLevelBestTime[99] = 0.333f;
    d.multiplayerLevelBestTime[14] = 12.5f;
    d.dailyRewardsData.rewards = {{"1", true}, {"2", false}};
    d.dailyRewardsData.lastRewardClaimTime = "2026-12-31 23:59:58";
    return d;
}

TEST_F(SaveLoadTest, FirstLaunchWritesTheNewPlayerFileWithAValidHash) {
    Log::StartCapture();
    Orin_SaveLoad::LoadProgress();
    EXPECT_TRUE(Log::CapturedContains("New Game Creation Successful --> " + Path()));
    Log::StopCapture();
    std::string text = ReadText();
    ASSERT_FALSE(text.empty());
    EXPECT_TRUE(HashMatches(text));
    auto j = json::parse(text);
    EXPECT_EQ(j["playerName"], "You");
    EXPECT_EQ(j["CareerModeLevel"], 1);
    EXPECT_EQ(j["Coins"], 0);
    EXPECT_EQ(j["AutoAcceleration"], true);
    EXPECT_EQ(j["careerLevelBestTime"].size(), 100u);
    EXPECT_EQ(j["multiplayerLevelBestTime"].size(), 15u);
    EXPECT_TRUE(j["gameModes"].is_array() && j["gameModes"].empty());
    EXPECT_EQ(j["dailyRewardsData"]["lastRewardClaimTime"], "0001-01-01 00:00:00");
    // A finished save must leave nothing behind under the temporary name.
    EXPECT_FALSE(std::filesystem::exists(Path() + ".tmp"));
}

TEST_F(SaveLoadTest, FileHoldsEveryMemberInOrderPrettyPrinted) {
    Orin_SaveLoad::SaveProgress();
    std::vector<std::string> expected = {"playerName", "playerAvatarIndex", "RemoveAds", "unlockPlayersOnInit",
                                         "CareerModeLevel"};
    for (int k = 1; k <= 15; ++k) expected.push_back("LobbyModePortal_" + std::to_string(k));
    for (const char* n : {"GtStuntsModeLevel", "MountainClimbModeLevel", "MultiplayerModeLevel", "ParkingModeLevel",
                          "RacingModeLevel", "LevelsUnlocked", "drawLineLevel", "Coins", "players",
                          "AutoAcceleration", "bestTimes", "careerTracksInfo", "gameModes", "environments",
                          "careerLevelBestTime", "multiplayerLevelBestTime", "dailyRewardsData", "hashOfSaveData"})
        expected.push_back(n);
    std::string text = ReadText();
    // ordered_json keeps members in file order. Plain json sorts its keys, so with it this
    // comparison could not see the order in the file.
    auto j = ordered_json::parse(text);
    std::vector<std::string> keys;
    for (auto& [k, v] : j.items()) keys.push_back(k);
    EXPECT_EQ(keys, expected);
    // 5 members before the portals, 15 portals and 18 after them. A new member in the record must
    // be added to the expected list at its place and raises this count.
    EXPECT_EQ(keys.size(), 38u);
    EXPECT_NE(text.find("\n  \"playerName\": \"You\",\n"), std::string::npos);  // one member a line, indented
}

TEST_F(SaveLoadTest, RoundTripKeepsEveryMemberIncludingFloats) {
    SaveData::Instance() = FullRecord();
    ASSERT_TRUE(Orin_SaveLoad::SaveProgress());
    // Copied after the save, because saving also puts the new hash into the record in memory. A
    // copy taken earlier would hold the old hash.
    SaveData saved = SaveData::Instance();
    Restart();
    Log::StartCapture();
    Orin_SaveLoad::LoadProgress();
    EXPECT_TRUE(Log::CapturedContains("Game Load Successful --> " + Path()));
    EXPECT_FALSE(Log::CapturedContains("Save file modification detected"));
    Log::StopCapture();
    EXPECT_TRUE(SaveData::Instance() == saved);
    EXPECT_EQ(SaveData::Instance().bestTimes.speedTrackBestTime, FLT_MAX);
    EXPECT_EQ(SaveData::Instance().bestTimes.checkPointBestTime, 1e-40f);
    EXPECT_EQ(SaveData::Instance().careerLevelBestTime[0], 42.123f);
    EXPECT_TRUE(KeptAside().empty());
    // Floats are written in their short form.
    EXPECT_NE(ReadText().find("\"circuitBestTime\": 61.25,"), std::string::npos);
    // Widened to double, 0.1f would print as 0.10000000149011612; the file must hold the shortest
    // text that still reads back as the same float.
    EXPECT_NE(ReadText().find("\"eliminationBestTime\": 0.1,"), std::string::npos);
}

TEST_F(SaveLoadTest, HashIsTheSha256OfTheFileWithTheHashValueEmptied) {
    // The digest itself, against the standard test vectors.
    EXPECT_EQ(Orin_SaveLoad::HashGenerator("abc"), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
    EXPECT_EQ(Orin_SaveLoad::HashGenerator(""), "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");

    SaveData::Instance() = FullRecord();
    Orin_SaveLoad::SaveProgress();
    std::string text = ReadText();
    std::smatch m;
    std::regex hashMember("\"hashOfSaveData\": \"([0-9a-f]{64})\"");
    ASSERT_TRUE(std::regex_search(text, m, hashMember));
    std::string stored = m[1];
    // A hash cannot cover its own value, so the rule is to empty the 64 digits, keep the key and
    // the quotes, and digest everything else as it stands in the file, whitespace included.
    // Changing the indentation or member order of the writer therefore changes the hash of every
    // save.
    std::string emptied = std::regex_replace(text, hashMember, "\"hashOfSaveData\": \"\"");
    EXPECT_EQ(Orin_SaveLoad::HashGenerator(emptied), stored);
    EXPECT_EQ(SaveData::Instance().hashOfSaveData, stored);
}

// Every leaf of the file: bools flipped, numbers moved, texts changed.
void ForEachLeaf(ordered_json& j, const std::string& path, const std::function<void(ordered_json&, const std::string&)>& fn) {
    // Walks depth first and builds each path in JSON pointer form, such as /players/0/Name, so the
    // caller can find the same leaf again in another copy. An empty object or array has no leaf
    // and causes no call. Keys are not escaped, which holds as long as no member name contains a
    // slash or a tilde.
    if (j.is_object()) {
        for (auto& [k, v] : j.items()) ForEachLeaf(v, path + "/" + k, fn);
    } else if (j.is_array()) {
        for (size_t i = 0; i < j.size(); ++i) ForEachLeaf(j[i], path + "/" + std::to_string(i), fn);
    } else {
        fn(j, path);
    }
}

TEST_F(SaveLoadTest, ChangingAnySingleMemberChangesTheHash) {
    SaveData original = FullRecord();
    std::string originalHash = Orin_SaveLoad::ComputeHash(original);
    ordered_json doc = original.ToJson();
    std::vector<std::string> paths;
    ForEachLeaf(doc, "", [&](ordered_json&, const std::string& p) {
        // The hash member is left out because its value is emptied before hashing, so changing it
        // could not change the result.
        if (p != "/hashOfSaveData") paths.push_back(p);
    });
    // The best-time lists alone give 115 leaves and the portals 15 more. The bound keeps the loop
    // below from passing just because the walk found little.
    ASSERT_GT(paths.size(), 150u);
    for (const auto& p : paths) {
        ordered_json mutated = doc;
        auto& leaf = mutated[ordered_json::json_pointer(p)];
        // Each kind of leaf gets a change that keeps its type, so the merge accepts it. The float
        // rule moves every value but 0.5, which the record does not hold: 0 becomes 0.25, and
        // FLT_MAX is halved and so stays in range.
        if (leaf.is_boolean()) leaf = !leaf.get<bool>();
        else if (leaf.is_number_integer()) leaf = leaf.get<int64_t>() + 1;
        else if (leaf.is_number_float()) leaf = leaf.get<double>() * 0.5 + 0.25;
        else if (leaf.is_string()) leaf = leaf.get<std::string>() + "x";
        SaveData changed = original;
        // The text round trip turns the ordered document into the plain json that MergeFrom takes.
        // An empty result means no member was refused; a refused one would keep its old value and
        // make the hash check below misleading.
        EXPECT_TRUE(changed.MergeFrom(json::parse(mutated.dump())).empty()) << p;
        EXPECT_NE(Orin_SaveLoad::ComputeHash(changed), originalHash) << p;
    }
    // Each level counter, named.
    for (int SaveData::*counter : {&SaveData::CareerModeLevel, &SaveData::GtStuntsModeLevel,
                                   &SaveData::MountainClimbModeLevel, &SaveData::MultiplayerModeLevel,
                                   &SaveData::ParkingModeLevel, &SaveData::RacingModeLevel, &SaveData::drawLineLevel}) {
        SaveData changed = original;
        changed.*counter += 1;
        EXPECT_NE(Orin_SaveLoad::ComputeHash(changed), originalHash);
    }
}

TEST_F(SaveLoadTest, AHandEditedFileIsDetectedAndItsProgressKept) {
    SaveData::Instance().Coins = 100;
    Orin_SaveLoad::SaveProgress();
    std::string text = ReadText();
    auto at = text.find("\"Coins\": 100");
    ASSERT_NE(at, std::string::npos);
    // 12 is the length of "Coins": 100 with its quotes and space. Only the number changes and the
    // stored hash stays, which is what makes the file look edited.
    text.replace(at, 12, "\"Coins\": 999999");
    WriteText(text);
    Restart();
    Log::StartCapture();
    Orin_SaveLoad::LoadProgress();
    EXPECT_TRUE(Log::CapturedContains("Save file modification detected, Resetting your progress !"));
    EXPECT_TRUE(Log::CapturedContains("Game Load Successful --> "));
    Log::StopCapture();
    // The player keeps what the file held; the file is saved again with a hash that matches,
    // and the file as found is kept aside.
    EXPECT_EQ(SaveData::Instance().Coins, 999999);
    EXPECT_TRUE(HashMatches(ReadText()));
    ASSERT_EQ(KeptAside().size(), 1u);
    EXPECT_EQ(*files::ReadFile(KeptAside()[0]), text);
}

TEST_F(SaveLoadTest, MissingMembersKeepTheirNewPlayerValues) {
    // No hash member here, and most members are absent, also inside the player entry and the best
    // times. Merging works at every depth: what is present is taken, the rest keeps its default.
    WriteText(R"({"playerName": "Ace", "Coins": 40, "CareerModeLevel": 3,
                  "players": [{"Name": "Falcon", "Locked": true}],
                  "bestTimes": {"driftBestTime": 8.5}})");
    Orin_SaveLoad::LoadProgress();
    auto& d = SaveData::Instance();
    EXPECT_EQ(d.playerName, "Ace");
    EXPECT_EQ(d.Coins, 40);
    EXPECT_EQ(d.CareerModeLevel, 3);
    EXPECT_EQ(d.GtStuntsModeLevel, 1);
    EXPECT_TRUE(d.AutoAcceleration);
    EXPECT_TRUE(d.gameModes.empty());
    EXPECT_EQ(d.dailyRewardsData.lastRewardClaimTime, "0001-01-01 00:00:00");
    EXPECT_TRUE(d.dailyRewardsData.rewards.empty());
    EXPECT_EQ(d.careerLevelBestTime.size(), 100u);
    ASSERT_EQ(d.players.size(), 1u);
    EXPECT_EQ(d.players[0].Name, "Falcon");
    EXPECT_TRUE(d.players[0].Locked);
    EXPECT_EQ(d.players[0].ExhaustColor, "#00000");  // a new entry's values for what the file lacks
    EXPECT_EQ(d.players[0].SelectedWheelIndex, -1);
    EXPECT_EQ(d.bestTimes.driftBestTime, 8.5f);
    EXPECT_EQ(d.bestTimes.circuitBestTime, 0.0f);
    // The file lacked a hash: it is saved again with one, keeping the values read.
    EXPECT_TRUE(HashMatches(ReadText()));
    EXPECT_EQ(json::parse(ReadText())["Coins"], 40);
}

TEST_F(SaveLoadTest, MembersOfTheWrongTypeKeepTheirValues) {
    // The line between accepted and refused: 5.0 is a whole number and loads as 5, while 1e12 does
    // not fit an int, so that counter stays at 1. A number is no bool, so RemoveAds stays false.
    WriteText(R"({"Coins": "lots", "CareerModeLevel": 5.0, "RemoveAds": 1, "MultiplayerModeLevel": 1e12,
                  "players": [{"Name": "A", "Locked": "yes"}, 7], "careerLevelBestTime": [1.5, "x", null],
                  "playerName": null, "somethingNew": {"a": 1}})");
    Log::StartCapture();
    Orin_SaveLoad::LoadProgress();
    EXPECT_TRUE(Log::CapturedContains("Save file member Coins has a value of the wrong type"));
    Log::StopCapture();
    auto& d = SaveData::Instance();
    EXPECT_EQ(d.Coins, 0);
    EXPECT_EQ(d.CareerModeLevel, 5);
    EXPECT_FALSE(d.RemoveAds);
    EXPECT_EQ(d.MultiplayerModeLevel, 1);
    ASSERT_EQ(d.players.size(), 2u);
    EXPECT_EQ(d.players[0].Name, "A");
    EXPECT_FALSE(d.players[0].Locked);
    // The entry 7 is no object, yet it still takes a place in the list with default values, so the
    // entries after a bad one keep their index.
    EXPECT_EQ(d.players[1].Name, "");
    // A loaded best-time list shorter than the level total grows so every level has a slot.
    ASSERT_EQ(d.careerLevelBestTime.size(), 100u);
    EXPECT_EQ(d.careerLevelBestTime[0], 1.5f);
    EXPECT_EQ(d.careerLevelBestTime[1], 0.0f);
    // A null text loads as empty and not as the new-player name "You", unlike the other members
    // here.
    EXPECT_EQ(d.playerName, "");
}

TEST_F(SaveLoadTest, AnInterruptedSaveLeavesThePreviousFileLoadable) {
    SaveData::Instance().Coins = 10;
    ASSERT_TRUE(Orin_SaveLoad::SaveProgress());
    std::string before = ReadText();
    SaveData::Instance().Coins = 20;
    files::SimulateWriteFailures(1);
    Log::StartCapture();
    EXPECT_FALSE(Orin_SaveLoad::SaveProgress());
    EXPECT_TRUE(Log::CapturedContains("Progress could not be saved to " + Path()));
    Log::StopCapture();
    EXPECT_EQ(ReadText(), before);
    EXPECT_FALSE(std::filesystem::exists(Path() + ".tmp"));
    // The record in memory keeps the change; the next save stores it.
    EXPECT_EQ(SaveData::Instance().Coins, 20);
    Restart();
    Log::StartCapture();
    Orin_SaveLoad::LoadProgress();
    // The old file still carries the hash of its own content, so the failed save does not look
    // like an edit at the next launch.
    EXPECT_FALSE(Log::CapturedContains("modification detected"));
    Log::StopCapture();
    EXPECT_EQ(SaveData::Instance().Coins, 10);
}

TEST_F(SaveLoadTest, AFileThatIsNotAJsonObjectIsKeptAsideAndANewGameStarts) {
    // Covers an empty file, plain text, an object cut off before its end, valid JSON that is not
    // an object, and binary data. The last one gives its length of 10 because the two zero bytes
    // would otherwise end the string early.
    const std::vector<std::string> cases = {"", "not json at all", "{\"Coins\": 5", "[1, 2, 3]", "\"text\"",
                                            std::string("\x89PNG\r\n\x1a\n\0\0", 10)};
    for (const auto& content : cases) {
        Restart();
        // Copies from the previous case are removed so that the count of one below belongs to this
        // case alone.
        for (auto& p : KeptAside()) std::filesystem::remove(p);
        WriteText(content);
        Log::StartCapture();
        Orin_SaveLoad::LoadProgress();
        EXPECT_TRUE(Log::CapturedContains("cannot be read; kept aside as")) << content;
        EXPECT_TRUE(Log::CapturedContains("New Game Creation Successful --> " + Path()));
        Log::StopCapture();
        auto aside = KeptAside();
        ASSERT_EQ(aside.size(), 1u) << content;
        EXPECT_EQ(*files::ReadFile(aside[0]), content);
        EXPECT_TRUE(HashMatches(ReadText()));
        EXPECT_EQ(SaveData::Instance().Coins, 0);
    }
}

TEST_F(SaveLoadTest, DeleteThenLoadWritesTheRecordInMemoryBack) {
    SaveData::Instance().Coins = 321;
    Orin_SaveLoad::SaveProgress();
    Orin_SaveLoad::DeleteProgress();
    EXPECT_FALSE(std::filesystem::exists(Path()));
    EXPECT_EQ(SaveData::Instance().Coins, 321);  // memory untouched
    Orin_SaveLoad::DeleteProgress();             // nothing to delete: no harm
    Log::StartCapture();
    Orin_SaveLoad::LoadProgress();
    EXPECT_TRUE(Log::CapturedContains("New Game Creation Successful"));
    Log::StopCapture();
    // With no file on disk, loading writes out the current record and not a fresh one, so deleting
    // the file does not by itself reset a player while the process runs.
    EXPECT_EQ(json::parse(ReadText())["Coins"], 321);
}

TEST_F(SaveLoadTest, ASaveBeforeTheFileWasLoadedKeepsThePlayersFile) {
    SaveData::Instance().Coins = 5000;
    Orin_SaveLoad::SaveProgress();
    std::string players = ReadText();
    Restart();
    // A screen that forgot the first-load rule saves a fresh record.
    SaveData::Instance().Coins = 10;
    Log::StartCapture();
    // The save succeeds, but since this process has not yet loaded the file it first keeps the one
    // it finds. Otherwise the 10 coins would overwrite the 5000.
    EXPECT_TRUE(Orin_SaveLoad::SaveProgress());
    EXPECT_TRUE(Log::CapturedContains("Progress saved before the save file was loaded"));
    Log::StopCapture();
    ASSERT_EQ(KeptAside().size(), 1u);
    EXPECT_EQ(*files::ReadFile(KeptAside()[0]), players);
    // Once loaded (or written) in a process, saves simply replace the file.
    Orin_SaveLoad::SaveProgress();
    EXPECT_EQ(KeptAside().size(), 1u);
}

TEST_F(SaveLoadTest, BestTimeArraysFollowTheTotalsWhenTheRecordIsMade) {
    // Both totals must be set before the first call of Instance(), which makes the record and
    // sizes its lists.
    GameManager::totalCareerLevelsCount = 12;
    GameManager::totalMutiplayerLevelsCount = 4;
    EXPECT_EQ(SaveData::Instance().careerLevelBestTime.size(), 12u);
    EXPECT_EQ(SaveData::Instance().multiplayerLevelBestTime.size(), 4u);
    EXPECT_EQ(SaveData::Instance().CareerLevelBestTime(13), 0.0f);  // outside: none
    // There are 15 portals, so 16 gives a null pointer; a caller with an unchecked number must
    // test the result before using it.
    EXPECT_EQ(SaveData::Instance().LobbyModePortal(16), nullptr);
}

}  // namespace
