#include "core/orin_save_load.h"

#include <openssl/evp.h>

#include <filesystem>

#include "core/game_manager.h"
#include "core/save_data.h"
#include "core/storage_warning.h"
#include "platform/engine/application.h"
#include "platform/engine/engine_core.h"
#include "platform/engine/files.h"
#include "platform/engine/json_read.h"
#include "platform/engine/log.h"

namespace orin {

namespace {
// A save file is a few kilobytes; anything far larger is not one (and must not exhaust memory).
constexpr size_t kMaxSaveBytes = size_t{8} << 20;

// Set when an unreadable save file could not be moved aside: writing over it would lose it,
// so saving stays off for the rest of the run.
bool g_savesBlocked = false;
// Whether this process has read or written the save file. A save before that would replace
// a player's progress with a record that never saw it: a copy of the file found is kept first.
bool g_fileKnown = false;
const bool kResetRegistered = [] {
    Engine::AddResetHook([] {
        g_savesBlocked = false;
        g_fileKnown = false;
    });
    return true;
}();

bool PathPresent(const std::string& path) {
    std::error_code ec;
    return std::filesystem::exists(std::filesystem::symlink_status(path, ec));
}

void MendAfterLoad(SaveData& d) {
    // Levels index the best-time arrays by level - 1: an older, shorter array grows with zeros
    // (never shrinks) so every level of the mode has a slot.
    auto grow = [](std::vector<float>& v, int total) {
        if (total > 0 && v.size() < static_cast<size_t>(total)) v.resize(static_cast<size_t>(total), 0.0f);
    };
    grow(d.careerLevelBestTime, GameManager::totalCareerLevelsCount);
    grow(d.multiplayerLevelBestTime, GameManager::totalMutiplayerLevelsCount);
}
}  // namespace

std::string Orin_SaveLoad::GetSavePath() {
    (void)kResetRegistered;
    return (Application::persistentDataPath() / "SavedGame.json").string();
}

std::string Orin_SaveLoad::HashGenerator(const std::string& saveContent) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int len = 0;
    if (EVP_Digest(saveContent.data(), saveContent.size(), digest, &len, EVP_sha256(), nullptr) != 1) {
        Log::Error("SHA-256 digest failed");
        return {};
    }
    static const char* kHex = "0123456789abcdef";
    std::string out;
    out.reserve(len * 2);
    for (unsigned int i = 0; i < len; ++i) {
        out += kHex[digest[i] >> 4];
        out += kHex[digest[i] & 0x0f];
    }
    return out;
}

std::string Orin_SaveLoad::Serialize(const SaveData& record) {
    // One serializer, one set of settings, for saving and for checking: the hash is taken over
    // this exact text. Invalid UTF-8 in a name is replaced rather than failing the save.
    return record.ToJson().dump(2, ' ', false, nlohmann::ordered_json::error_handler_t::replace) + "\n";
}

std::string Orin_SaveLoad::ComputeHash(const SaveData& record) {
    SaveData copy = record;
    copy.hashOfSaveData.clear();
    return HashGenerator(Serialize(copy));
}

std::optional<Orin_SaveLoad::FileCheck> Orin_SaveLoad::CheckFileText(const std::string& text, SaveData* out) {
    auto j = json_read::ParseLenient(text);
    if (j.is_discarded() || !j.is_object()) return std::nullopt;
    SaveData record;
    FileCheck c;
    c.skipped = record.MergeFrom(j);
    c.storedHash = record.hashOfSaveData;
    c.computedHash = ComputeHash(record);
    if (out) *out = std::move(record);
    return c;
}

bool Orin_SaveLoad::SaveProgress() {
    auto path = GetSavePath();
    if (g_savesBlocked) {
        Log::Error("Progress not saved: the unreadable save file at " + path + " could not be moved aside");
        StorageWarning::ReportFailure("the old save file is in the way");
        return false;
    }
    if (!g_fileKnown && PathPresent(path)) {
        // A copy, not a move: should the write below fail, the file found is still the save.
        std::string why;
        auto aside = files::CopyAside(path, &why);
        if (aside.empty()) {
            Log::Error("Progress not saved: the save file found at " + path + " was never loaded in this run and " +
                       "a copy of it could not be kept (" + why + "); it stays as it is");
            StorageWarning::ReportFailure(why);
            return false;
        }
        Log::Warning("Progress saved before the save file was loaded; a copy of the file found is kept as " +
                     aside.string());
        g_fileKnown = true;
    }
    SaveData& data = SaveData::Instance();
    data.hashOfSaveData = ComputeHash(data);
    std::string why;
    if (!files::WriteFileAtomic(path, Serialize(data), &why)) {
        Log::Error("Progress could not be saved to " + path + " (" + why + "); " +
                   (PathPresent(path) ? "the previous save file is kept unchanged" : "no save file has been written yet"));
        StorageWarning::ReportFailure(why);
        return false;
    }
    g_fileKnown = true;
    StorageWarning::ReportSuccess();
    return true;
}

void Orin_SaveLoad::LoadProgress() {
    auto path = GetSavePath();
    g_fileKnown = true;
    if (PathPresent(path)) {
        std::string why;
        auto text = files::ReadFile(path, kMaxSaveBytes, &why);
        nlohmann::json j;
        int overflowed = 0;
        if (text) {
            // A number too large to read costs its member only, not the whole file.
            j = json_read::ParseLenient(*text, &overflowed);
            if (j.is_discarded()) why = "not JSON";
            else if (!j.is_object()) why = "not a JSON object";
        }
        if (!why.empty()) {
            // Text that is not a save is copied aside (the file stays until the new game's file
            // replaces it); anything that is not a file of its own (a FIFO, a device) is moved.
            std::string copyWhy;
            auto aside = text ? files::CopyAside(path, &copyWhy) : files::KeepAside(path);
            if (aside.empty()) {
                g_savesBlocked = true;
                Log::Error("Save file " + path + " cannot be read (" + why + ") and could not be moved aside; " +
                           "progress will not be saved in this run so the file is not lost");
                StorageWarning::ReportFailure("the old save file is in the way");
                return;
            }
            Log::Warning("Save file " + path + " cannot be read; kept aside as " + aside.string() +
                         " and a new game is started (" + why + ")");
        } else {
            SaveData& data = SaveData::Instance();
            auto skipped = data.MergeFrom(j);
            for (auto& name : skipped)
                Log::Warning("Save file member " + name + " has a value of the wrong type; it keeps " +
                             "the value it had");
            std::string loadedHash = data.hashOfSaveData;
            bool hashMatches = ComputeHash(data) == loadedHash;
            // Values no game could have written (a level counter of 0, negative coins) would lock
            // the player out: each is brought into its range, and said so.
            auto clamped = data.ClampToValidRanges();
            for (auto& line : clamped) Log::Warning("Save file member " + line);
            MendAfterLoad(data);
            // The file is written again when its hash does not match or a member could not be
            // used as it stands. Either way a copy of the file as found is kept first, so nothing
            // of it is lost, and the file itself is replaced only once the new one is written whole.
            bool rewrite = !hashMatches || !clamped.empty() || overflowed > 0 || !skipped.empty();
            if (rewrite) {
                std::string copyWhy;
                auto aside = files::CopyAside(path, &copyWhy);
                std::string kept = aside.empty() ? " (no copy of the file as found could be kept: " + copyWhy + ")"
                                                 : ", and a copy of the file as found is kept as " + aside.string();
                if (!hashMatches) Log::Info("Save file hash does not match its content; the progress it holds is kept" + kept);
                else Log::Info("Save file is written again with its mended members" + kept);
                SaveProgress();
                // The progress just read stays in force (the warning's wording is the game's own).
                if (!hashMatches) Log::Warning("Save file modification detected, Resetting your progress !");
            }
            Log::Info("Game Load Successful --> " + path);
            return;
        }
    }
    Log::Info("New Game Creation Successful --> " + path);
    SaveProgress();
}

void Orin_SaveLoad::DeleteProgress() {
    auto path = GetSavePath();
    g_fileKnown = true;
    std::error_code ec;
    if (std::filesystem::exists(path, ec)) {
        std::filesystem::remove(path, ec);
        if (ec) Log::Error("Could not delete the save file " + path + ": " + ec.message());
    }
}

}  // namespace orin
