// Player files under faults: writers that overlap, a second game on the same data folder, and a
// disk that refuses every write of the preferences.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "core/storage_warning.h"
#include "platform/ui/text.h"
#include "test_support.h"

using namespace orin;
using orin::testing::SceneTest;

namespace {

class StorageFaultsTest : public SceneTest {
protected:
    void TearDown() override {
        files::SimulateWriteFailures(0);
        SceneTest::TearDown();
    }
    std::vector<std::string> Names() const {
        std::vector<std::string> out;
        for (auto& e : std::filesystem::directory_iterator(dataDir)) out.push_back(e.path().filename().string());
        return out;
    }
};

// Two writers replacing one file at once (two copies of the game, or a save and a copy kept
// aside): each must land whole, never one record followed by the tail of the other.
TEST_F(StorageFaultsTest, OverlappingWritesNeverTearTheFile) {
    std::filesystem::create_directories(dataDir);
    const auto path = dataDir / "SavedGame.json";
    const std::string a = "{\"who\": \"a\", \"pad\": \"" + std::string(300000, 'a') + "\"}\n";
    const std::string b = "{\"who\": \"b\", \"pad\": \"" + std::string(100000, 'b') + "\"}\n";
    auto writer = [&](const std::string& content) {
        for (int i = 0; i < 60; ++i) files::WriteFileAtomic(path, content);
    };
    for (int round = 0; round < 3; ++round) {
        std::thread t1(writer, a), t2(writer, b);
        t1.join();
        t2.join();
        auto text = files::ReadFile(path);
        ASSERT_TRUE(text.has_value());
        EXPECT_TRUE(*text == a || *text == b) << "torn file of " << text->size() << " bytes";
    }
    for (auto& n : Names()) EXPECT_EQ(n.find(".tmp"), std::string::npos) << n;
}

TEST_F(StorageFaultsTest, OneGamePerDataFolder) {
    std::string error;
    auto first = files::FolderLock::Acquire(dataDir, &error);
    ASSERT_NE(first, nullptr) << error;
    bool inUse = false;
    auto second = files::FolderLock::Acquire(dataDir, &error, &inUse);
    EXPECT_EQ(second, nullptr);
    EXPECT_TRUE(inUse);
    EXPECT_NE(error.find("another copy of the game (process " + std::to_string(::getpid()) + ")"), std::string::npos)
        << error;
    // Other folders are free: tests and engineers run many games side by side.
    auto other = files::FolderLock::Acquire(dataDir / "other", &error);
    EXPECT_NE(other, nullptr) << error;
    // A folder that cannot hold a lock file is not "in use": the game plays on there and says
    // that progress cannot be saved.
    std::ofstream(dataDir / "plainfile") << "x";
    EXPECT_EQ(files::FolderLock::Acquire(dataDir / "plainfile" / "sub", &error, &inUse), nullptr);
    EXPECT_FALSE(inUse);
    // Released with its holder (and by the system when a process dies).
    first.reset();
    EXPECT_NE(files::FolderLock::Acquire(dataDir, &error), nullptr) << error;
}

TEST_F(StorageFaultsTest, TemporariesOfKilledWritersAreClearedOnlyByTheLockHolder) {
    std::filesystem::create_directories(dataDir);
    for (const char* n : {"SavedGame.json.tmp-123-4", "prefs.json.tmp", "SavedGame.json.corrupt-5.tmp-9-1"}) {
        std::ofstream(dataDir / n) << "half";
    }
    std::ofstream(dataDir / "SavedGame.json") << "{}";
    std::ofstream(dataDir / "notes.tmp-x") << "not ours";
    EXPECT_EQ(files::RemoveStaleTemporaries(dataDir), 3);
    auto names = Names();
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"SavedGame.json", "notes.tmp-x"}));
}

// A disk that refuses every write: the preferences are not rewritten every frame, the reason is
// logged once, and the player is told once that progress cannot be saved.
TEST_F(StorageFaultsTest, AFailingPreferencesWriteBacksOffLogsOnceAndTellsThePlayer) {
    Prefs::SetInt("MASTER_VOLUME_INT", 3);
    Step(1);
    ASSERT_FALSE(Prefs::dirty());
    const int budget = 100000;
    files::SimulateWriteFailures(budget);
    Log::StartCapture();
    Prefs::SetInt("MASTER_VOLUME_INT", 4);
    Step(60 * 60);  // a minute of play
    Prefs::SetInt("Controls", 2);  // more changes while the disk is refusing
    Step(60 * 60);
    auto lines = Log::StopCapture();
    int attempts = budget - files::SimulatedWriteFailuresLeft();
    EXPECT_GE(attempts, 3);
    EXPECT_LE(attempts, 12) << "retried with a growing pause, not every frame";
    int errors = 0;
    for (auto& l : lines)
        if (l.level == LogLevel::Error) {
            ++errors;
            EXPECT_NE(l.text.find("No space left on device"), std::string::npos) << l.text;
        }
    EXPECT_EQ(errors, 1);
    ASSERT_NE(StorageWarning::Instance(), nullptr);
    EXPECT_EQ(StorageWarning::message(), "Progress cannot be saved: No space left on device");
    EXPECT_TRUE(Prefs::dirty());
    // The disk recovers: the pending change is written within the pause, and says so.
    files::SimulateWriteFailures(0);
    Log::StartCapture();
    EXPECT_TRUE(StepUntil([] { return !Prefs::dirty(); }, 60 * 70));
    EXPECT_TRUE(Log::CapturedContains("Stored preferences are written again"));
    Log::StopCapture();
    Prefs::Reload();
    EXPECT_EQ(Prefs::GetInt("MASTER_VOLUME_INT"), 4);
    EXPECT_EQ(Prefs::GetInt("Controls"), 2);
}

TEST_F(StorageFaultsTest, PreferencesThatAreNotAFileOrHoldAHugeNumberDoNotStopTheGame) {
    std::filesystem::create_directories(dataDir);
    ASSERT_EQ(::mkfifo((dataDir / "prefs.json").c_str(), 0644), 0);
    Log::StartCapture();
    Prefs::Reload();
    EXPECT_EQ(Prefs::GetInt("Controls", 9), 9);
    EXPECT_TRUE(Log::CapturedContains("not a regular file"));
    Log::StopCapture();
    EXPECT_TRUE(Prefs::Save());
    EXPECT_TRUE(std::filesystem::is_regular_file(dataDir / "prefs.json"));
    // One unreadable number costs that value only.
    std::ofstream(dataDir / "prefs.json") << R"({"A": {"float": 1e400}, "Controls": {"int": 2}})";
    Prefs::Reload();
    EXPECT_EQ(Prefs::GetInt("Controls"), 2);
    EXPECT_FALSE(Prefs::HasKey("A"));
}

}  // namespace
