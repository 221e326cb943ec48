#pragma once
// The save file: "SavedGame.json" in the data folder, the whole SaveData record as one
// pretty-printed JSON object, guarded by a SHA-256 hash of its own text.
//
// Hash rule: write the record exactly as SaveProgress writes it, but with "hashOfSaveData"
// empty; the hash is the SHA-256 of that text in lowercase hex. So replacing the stored hash
// by "" in the file and hashing the file reproduces it.
//
// Saving never leaves a half-written file: the text goes to a temporary file that is synced
// and renamed over the old one; a failed save is logged and the previous file stays.
#include <optional>
#include <string>
#include <vector>

namespace orin {

class SaveData;

class Orin_SaveLoad {
public:
    // Hashes and writes the in-memory record. False (and logged) when the file could not be
    // written; the previous file is then intact and the record in memory keeps the changes.
    // A save before the file was loaded in this process keeps the file found aside first.
    static bool SaveProgress();
    // Reads the save file into the in-memory record, member by member, or writes the first
    // file when there is none. A file that is not a readable JSON object is kept aside under a
    // new name and the game starts as for a missing file.
    static void LoadProgress();
    // Deletes the save file; the record in memory is not touched.
    static void DeleteProgress();
    static std::string HashGenerator(const std::string& saveContent);
    static std::string GetSavePath();

    // The file text for a record, exactly as SaveProgress writes it (hash member as it is).
    static std::string Serialize(const SaveData& record);
    // The hash of a record: Serialize with the hash member empty, then HashGenerator.
    static std::string ComputeHash(const SaveData& record);

    // The loader's own check of a file's text, for tools: the record it would load (over a new
    // player's values), the stored hash and the hash of that record. Nothing when the text is
    // not a save file at all.
    struct FileCheck {
        std::string storedHash, computedHash;
        std::vector<std::string> skipped;  // members of the wrong type
        bool Matches() const { return storedHash == computedHash && skipped.empty(); }
    };
    static std::optional<FileCheck> CheckFileText(const std::string& text, SaveData* record = nullptr);
};

}  // namespace orin
