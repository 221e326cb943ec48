#include "core/orin_save_load.h"

#include <openssl/evp.h>

#include <filesystem>

#include "core/game_manager.h"
#include "core/save_data.h"
#include "platform/engine/application.h"
#include "platform/engine/engine_core.h"
#include "platform/engine/files.h"
#include "platform/engine/log.h"

namespace orin {

namespace {
// Set when an unreadable save file could not be moved aside: writing over it would lose it,
// so saving stays off for the rest of the run.
bool g_savesBlocked = false;
// Whether this process has read or written the save file. A save before that would replace
// a player's progress with a record that never saw it: the file found is kept aside first.
bool g_fileKnown = false;
const bool kResetRegistered = [] {
    Engine::AddResetHook([] {
        g_savesBlocked = false;
        g_fileKnown = false;
    });
    return true;
}();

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

bool Orin_SaveLoad::SaveProgress() {
    auto path = GetSavePath();
    if (g_savesBlocked) {
        Log::Error("Progress not saved: the unreadable save file at " + path + " could not be moved aside");
        return false;
    }
    std::error_code ec;
    if (!g_fileKnown && std::filesystem::exists(path, ec)) {
        auto aside = files::KeepAside(path);
        Log::Warning("Progress saved before the save file was loaded; the file found is kept as " +
                     (aside.empty() ? std::string("(could not be moved)") : aside.string()));
        if (aside.empty()) return false;
    }
    SaveData& data = SaveData::Instance();
    data.hashOfSaveData = ComputeHash(data);
    if (!files::WriteFileAtomic(path, Serialize(data))) {
        Log::Error("Progress could not be saved to " + path + "; the previous save file is kept");
        return false;
    }
    g_fileKnown = true;
    return true;
}

void Orin_SaveLoad::LoadProgress() {
    auto path = GetSavePath();
    g_fileKnown = true;
    std::error_code ec;
    bool exists = std::filesystem::exists(path, ec);
    if (exists) {
        auto text = files::ReadFile(path);
        nlohmann::json j;
        if (text) j = nlohmann::json::parse(*text, nullptr, false);
        if (!text || j.is_discarded() || !j.is_object()) {
            auto aside = files::KeepAside(path);
            if (aside.empty()) {
                g_savesBlocked = true;
                Log::Error("Save file " + path + " cannot be read and could not be moved aside; " +
                           "progress will not be saved in this run so the file is not lost");
                return;
            }
            Log::Warning("Save file " + path + " cannot be read; kept aside as " + aside.string() +
                         " and a new game is started");
            exists = false;
        } else {
            SaveData& data = SaveData::Instance();
            auto skipped = data.MergeFrom(j);
            for (auto& name : skipped)
                Log::Warning("Save file member " + name + " has a value of the wrong type; it keeps " +
                             "the value it had");
            std::string loadedHash = data.hashOfSaveData;
            if (ComputeHash(data) != loadedHash) {
                // The progress just read stays in force; the file as found is kept aside so
                // nothing of it is lost, then the record is saved with a fresh hash.
                auto aside = files::KeepAside(path);
                Log::Info("Save file hash does not match its content; the progress it holds is kept" +
                          (aside.empty() ? std::string() : ", and the file as found is kept as " + aside.string()));
                SaveProgress();
                Log::Warning("Save file modification detected, Resetting your progress !");
            }
            MendAfterLoad(data);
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
