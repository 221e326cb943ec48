// Checks save files by the game's own rule, and drives the crash-injection check.
//
//   save_check SavedGame.json            hash check: the record the game would load from the file,
//                                        hashed as the game hashes it, against "hashOfSaveData".
//                                        Exit 0 when it matches, 1 when not, 2 when unreadable.
//   save_check --sample OUT.json         writes the save file of a new player
//   save_check --verify DIR [--min N]    checks a data folder as the next launch would find it: the
//                                        save loads with a matching hash, holds at least N coins,
//                                        the preferences read (their hammer count at least N too),
//                                        and nothing was set aside. Prints
//                                        "coins C prefs P". Exit 0 when sound, 1 when not.
//   save_check --hammer DIR              saves progress in a loop through the game's own save and
//                                        preferences code (one coin and one count more each time)
//                                        and prints "saved N" once both are on disk, until killed.
//                                        tools/crash_saves.sh kills it at random moments.
#include <cstdio>
#include <cstring>
#include <string>

#include <nlohmann/json.hpp>

#include "core/orin_save_load.h"
#include "core/save_data.h"
#include "platform/engine/engine.h"
#include "platform/engine/json_read.h"

using namespace orin;

namespace {

// The file checked by the loader's own rule.
struct HashCheck {
    bool readable = false;
    std::string why;
    Orin_SaveLoad::FileCheck check;
    SaveData record;
};

HashCheck CheckFile(const std::string& file) {
    HashCheck c;
    auto text = files::ReadFile(file, size_t{8} << 20, &c.why);
    if (!text) return c;
    auto check = Orin_SaveLoad::CheckFileText(*text, &c.record);
    if (!check) {
        c.why = "not a JSON object";
        return c;
    }
    c.readable = true;
    c.check = *check;
    return c;
}

int Verify(const std::string& dir, long long minCoins) {
    Log::SetLevel(LogLevel::Off);
    bool sound = true;
    const auto savePath = std::filesystem::path(dir) / "SavedGame.json";
    std::error_code ec;
    bool present = std::filesystem::exists(std::filesystem::symlink_status(savePath, ec));
    auto save = CheckFile(savePath.string());
    if (!present && minCoins == 0) {
        // Killed before its first save: nothing had been saved, so nothing is lost.
        save.readable = true;
    } else if (!save.readable) {
        std::printf("save file unreadable: %s\n", save.why.c_str());
        sound = false;
    } else if (!save.check.Matches()) {
        std::printf("save file hash does not match its content\n");
        sound = false;
    } else if (save.record.Coins < minCoins) {
        std::printf("progress went backwards: %d coins, at least %lld were saved\n", save.record.Coins, minCoins);
        sound = false;
    }
    long long prefsCount = -1;
    auto prefsPath = std::filesystem::path(dir) / "prefs.json";
    if (std::filesystem::exists(prefsPath, ec)) {
        auto text = files::ReadFile(prefsPath);
        if (!text || !Prefs::ParseForTest(*text)) {
            std::printf("preferences unreadable\n");
            sound = false;
        } else {
            auto j = json_read::ParseLenient(*text);
            if (j.contains("HammerCount") && j["HammerCount"].is_object() && j["HammerCount"].contains("int"))
                prefsCount = j["HammerCount"]["int"].get<long long>();
        }
    }
    // The hammer counts its saves in the preferences too, written after each save.
    if (prefsCount >= 0 && prefsCount < minCoins) {
        std::printf("preferences went backwards: count %lld, at least %lld were saved\n", prefsCount, minCoins);
        sound = false;
    }
    for (auto& e : std::filesystem::directory_iterator(dir, ec))
        if (e.path().filename().string().find(".corrupt-") != std::string::npos) {
            std::printf("a file was set aside: %s\n", e.path().filename().c_str());
            sound = false;
        }
    std::printf("coins %d prefs %lld\n", save.readable ? save.record.Coins : -1, prefsCount);
    return sound ? 0 : 1;
}

int Hammer(const std::string& dir) {
    Log::SetLevel(LogLevel::Warning);
    Application::isHeadless = true;
    Application::SetPersistentDataPath(dir);
    std::string lockError;
    auto lock = files::FolderLock::Acquire(dir, &lockError);
    if (!lock) {
        std::fprintf(stderr, "save_check: %s\n", lockError.c_str());
        return 3;
    }
    files::RemoveStaleTemporaries(dir);
    Prefs::Reload();
    Orin_SaveLoad::LoadProgress();
    auto& data = SaveData::Instance();
    for (;;) {
        data.AddCoins(1);
        data.playerName = "Hammer " + std::to_string(data.Coins);
        if (!Orin_SaveLoad::SaveProgress()) return 1;
        Prefs::SetInt("HammerCount", data.Coins);
        if (!Prefs::Save()) return 1;
        std::printf("saved %d\n", data.Coins);
        std::fflush(stdout);
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 3 && std::string(argv[1]) == "--sample") {
        SaveData record;
        record.hashOfSaveData = Orin_SaveLoad::ComputeHash(record);
        if (!files::WriteFileAtomic(argv[2], Orin_SaveLoad::Serialize(record))) {
            std::fprintf(stderr, "save_check: cannot write %s\n", argv[2]);
            return 2;
        }
        std::printf("wrote %s\n", argv[2]);
        return 0;
    }
    if (argc == 3 && std::string(argv[1]) == "--hammer") return Hammer(argv[2]);
    if ((argc == 3 || argc == 5) && std::string(argv[1]) == "--verify") {
        long long minCoins = 0;
        if (argc == 5) {
            if (std::string(argv[3]) != "--min") return 2;
            char* end = nullptr;
            minCoins = std::strtoll(argv[4], &end, 10);
            if (!end || *end) return 2;
        }
        return Verify(argv[2], minCoins);
    }
    if (argc != 2 || argv[1][0] == '-') {
        std::fprintf(stderr,
                     "usage: save_check SavedGame.json | --sample OUT.json | --verify DIR [--min N] | --hammer DIR\n");
        return 2;
    }
    Log::SetLevel(LogLevel::Off);
    auto c = CheckFile(argv[1]);
    if (!c.readable) {
        std::fprintf(stderr, "save_check: cannot read %s: %s\n", argv[1], c.why.c_str());
        return 2;
    }
    for (auto& name : c.check.skipped) std::printf("member %s has a value of the wrong type\n", name.c_str());
    bool match = c.check.Matches();
    std::printf("stored   %s\ncomputed %s\n%s\n", c.check.storedHash.c_str(), c.check.computedHash.c_str(),
                match ? "hash matches" : "hash does NOT match: the file was changed outside the game");
    return match ? 0 : 1;
}
