// Checks a save file by the hash rule: the stored "hashOfSaveData" must be the SHA-256 of the
// file's text with that value replaced by "". Also writes a new player's save for reference.
//
//   save_check SavedGame.json          exit 0 when the hash matches, 1 when not, 2 when unreadable
//   save_check --sample OUT.json       writes the save file of a new player
#include <cstdio>
#include <regex>
#include <string>

#include "core/orin_save_load.h"
#include "core/save_data.h"
#include "platform/engine/files.h"

using namespace orin;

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
    if (argc != 2) {
        std::fprintf(stderr, "usage: save_check SavedGame.json | save_check --sample OUT.json\n");
        return 2;
    }
    auto text = files::ReadFile(argv[1]);
    if (!text) {
        std::fprintf(stderr, "save_check: cannot read %s\n", argv[1]);
        return 2;
    }
    std::regex member("\"hashOfSaveData\"(\\s*):(\\s*)\"([^\"]*)\"");
    std::smatch m;
    if (!std::regex_search(*text, m, member)) {
        std::fprintf(stderr, "save_check: %s has no hashOfSaveData member\n", argv[1]);
        return 2;
    }
    std::string stored = m[3];
    std::string emptied = m.prefix().str() + "\"hashOfSaveData\"" + m[1].str() + ":" + m[2].str() + "\"\"" + m.suffix().str();
    std::string computed = Orin_SaveLoad::HashGenerator(emptied);
    std::printf("stored   %s\ncomputed %s\n%s\n", stored.c_str(), computed.c_str(),
                stored == computed ? "hash matches" : "hash does NOT match: the file was changed outside the game");
    return stored == computed ? 0 : 1;
}
