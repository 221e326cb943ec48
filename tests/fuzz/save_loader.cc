// Arbitrary bytes as the save file: loading never crashes or hangs, writes only in the data
// folder, always leaves a readable save whose hash matches, and never loses the bytes it found
// (they are either the save file itself or kept aside under a new name).
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/orin_save_load.h"
#include "core/save_data.h"
#include "fuzz_support.h"

using namespace orin;

namespace {
std::vector<std::string> g_seeds;
}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::InitSandbox("save");
    SaveData full;
    full.playerName = "Seed";
    full.Coins = 42;
    full.players = {{"Falcon", "#FF8800FF", "#00000", 1, true}};
    full.bestTimes.driftBestTime = 12.5f;
    full.gameModes = {{"CAREER", false, 2}};
    full.dailyRewardsData.rewards = {{"1", true}};
    // Computed last, once the other fields are set, so the seed's hash belongs to the contents it
    // is saved with.
    full.hashOfSaveData = Orin_SaveLoad::ComputeHash(full);
    g_seeds.push_back(Orin_SaveLoad::Serialize(full));
    g_seeds.push_back(Orin_SaveLoad::Serialize(SaveData()));
    g_seeds.push_back(R"({"Coins": 5, "players": [{"Name": "A"}], "careerLevelBestTime": [1.5, 2]})");
    return 0;
}

extern "C" size_t OrinFuzzSeedCount() { return g_seeds.size(); }
extern "C" const char* OrinFuzzSeed(size_t i, size_t* len) {
    *len = g_seeds[i].size();
    return g_seeds[i].data();
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::ResetSandbox();
    const std::string input(reinterpret_cast<const char*>(data), size);
    const std::string path = Orin_SaveLoad::GetSavePath();
    if (!files::WriteFileAtomic(path, input)) fuzz::Fail("could not write the input");
    Orin_SaveLoad::LoadProgress();

    auto text = files::ReadFile(path);
    if (!text) fuzz::Fail("no save file after loading");
    // With exceptions off, bad JSON comes back as a discarded value. The order of the tests below
    // matters: contains guards the lookup, which would otherwise insert a null, and is_string
    // guards the get further down, which would throw on another type.
    auto j = nlohmann::json::parse(*text, nullptr, false);
    if (j.is_discarded() || !j.is_object() || !j.contains("hashOfSaveData") || !j["hashOfSaveData"].is_string())
        fuzz::Fail("the save file left behind is not a save");
    // Starts from a default save and merges in the file, so the hash is recomputed from what is on
    // disk and not from the loader's state in memory.
    SaveData reread;
    reread.MergeFrom(j);
    if (Orin_SaveLoad::ComputeHash(reread) != j["hashOfSaveData"].get<std::string>())
        fuzz::Fail("the save file left behind does not match its hash");

    // An input left byte for byte in place counts as kept; one the loader replaced must turn up in
    // a file set aside.
    bool kept = *text == input;
    std::error_code ec;
    // rfind with position 0 can match only at the start, so this is a prefix test on the name.
    for (auto& e : std::filesystem::directory_iterator(fuzz::DataDir(), ec))
        if (e.path().filename().string().rfind("SavedGame.json.corrupt-", 0) == 0) {
            auto aside = files::ReadFile(e.path());
            kept = kept || (aside && *aside == input);
        }
    if (!kept) fuzz::Fail("the file found was lost");
    fuzz::CheckNothingOutsideDataFolder();
    return 0;
}
