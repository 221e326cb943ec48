// Arbitrary bytes as the stored preferences: parsing never crashes or hangs; loading such a
// file keeps it aside when it cannot be read, and what is saved afterwards reads back.
#include <string>
#include <vector>

#include "fuzz_support.h"

using namespace orin;

namespace {
// The second seed mixes plain entries with a fraction under int and an entry holding two types.
std::vector<std::string> g_seeds = {
    R"({"MASTER_VOLUME": {"float": 0.5}, "Controls": {"int": 2}, "PlayerName": {"string": "You"}})",
    R"({"HideAllAds": {"int": 0}, "CurrentVersion": {"int": 27}, "bad": {"int": 1.5}, "two": {"int": 1, "float": 2}})",
    "{}",
};
}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::InitSandbox("prefs");
    return 0;
}

extern "C" size_t OrinFuzzSeedCount() { return g_seeds.size(); }
extern "C" const char* OrinFuzzSeed(size_t i, size_t* len) {
    *len = g_seeds[i].size();
    return g_seeds[i].data();
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string input(reinterpret_cast<const char*>(data), size);
    // Kept for the check after loading, which only applies to input that does not parse.
    bool parses = Prefs::ParseForTest(input);

    fuzz::ResetSandbox();
    auto path = Application::persistentDataPath() / "prefs.json";
    if (!files::WriteFileAtomic(path, input)) fuzz::Fail("could not write the input");
    // ResetSandbox reloaded with the folder empty; this reload is the one that meets the input.
    Prefs::Reload();
    // Each key is read as all three types, so the first seed's Controls, an int, is also asked for
    // as a float and a string.
    for (const char* key : {"MASTER_VOLUME", "Controls", "PlayerName", "HideAllAds", "CurrentVersion"}) {
        (void)Prefs::GetInt(key, 1);
        (void)Prefs::GetFloat(key, 1.0f);
        (void)Prefs::GetString(key, "x");
    }
    std::error_code ec;
    // Must come before Save, which writes a file at this path again.
    if (!parses && std::filesystem::exists(path, ec)) fuzz::Fail("an unreadable preferences file was not kept aside");
    Prefs::SetInt("FirebaseNotifications", 1);
    if (!Prefs::Save()) fuzz::Fail("saving the preferences failed");
    auto text = files::ReadFile(path);
    if (!text || !Prefs::ParseForTest(*text)) fuzz::Fail("saved preferences do not read back");
    // Without this reload the value could come from memory and prove nothing about the file.
    Prefs::Reload();
    if (Prefs::GetInt("FirebaseNotifications") != 1) fuzz::Fail("a saved value was lost");
    fuzz::CheckNothingOutsideDataFolder();
    return 0;
}
