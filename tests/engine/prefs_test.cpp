/*
 * Checks that preferences survive a reload and that a damaged file or a failed write does not lose
 * more than it must. Values are set in memory, written by Save or at the end of a frame, and read
 * back after Prefs::Reload, which replaces what is in memory with the file's contents.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "test_support.h"

using namespace orin;
using orin::testing::SceneTest;

namespace {

class PrefsTest : public SceneTest {};

TEST_F(PrefsTest, ValuesSurviveARestartWithTheirTypes) {
    Prefs::SetInt("MASTER_VOLUME_INT", 7);
    Prefs::SetFloat("MASTER_VOLUME", 0.35f);
    // Quotes and a two-byte UTF-8 letter test that text is escaped and decoded without change.
    Prefs::SetString("PlayerName", "Speedy \"Q\" \xc3\xa9");
    Step(1);  // written at the end of the frame
    EXPECT_FALSE(Prefs::dirty());
    Prefs::Reload();  // as a new process would
    EXPECT_EQ(Prefs::GetInt("MASTER_VOLUME_INT"), 7);
    EXPECT_FLOAT_EQ(Prefs::GetFloat("MASTER_VOLUME"), 0.35f);
    EXPECT_EQ(Prefs::GetString("PlayerName"), "Speedy \"Q\" \xc3\xa9");
    // A key read with another type gives the default.
    EXPECT_EQ(Prefs::GetInt("MASTER_VOLUME", -1), -1);
    EXPECT_TRUE(Prefs::HasKey("PlayerName"));
    Prefs::DeleteKey("PlayerName");
    // The removal must reach the file first, or Reload would bring the key back.
    EXPECT_TRUE(Prefs::Save());
    Prefs::Reload();
    EXPECT_FALSE(Prefs::HasKey("PlayerName"));
    EXPECT_EQ(Prefs::GetString("PlayerName", "none"), "none");
}

TEST_F(PrefsTest, CorruptFileIsKeptAsideAndDefaultsTakeOver) {
    {
        // The inner block closes the stream, so the text is on disk before Reload reads it.
        std::ofstream out(dataDir / "prefs.json");
        out << "{ this is not json";
    }
    Log::StartCapture();
    Prefs::Reload();
    auto lines = Log::StopCapture();
    EXPECT_EQ(Prefs::GetInt("Controls", 3), 3);
    bool warned = false;
    for (auto& l : lines) warned |= l.level == LogLevel::Warning && l.text.find("kept aside") != std::string::npos;
    EXPECT_TRUE(warned);
    int aside = 0;
    // The files are matched by prefix because the rest of the name is not fixed.
    for (auto& e : std::filesystem::directory_iterator(dataDir))
        if (e.path().filename().string().rfind("prefs.json.corrupt-", 0) == 0) {
            ++aside;
            EXPECT_EQ(*files::ReadFile(e.path()), "{ this is not json");
        }
    EXPECT_EQ(aside, 1);
    // After the damaged file is set aside, saving and loading work as usual.
    Prefs::SetInt("Controls", 1);
    EXPECT_TRUE(Prefs::Save());
    Prefs::Reload();
    EXPECT_EQ(Prefs::GetInt("Controls"), 1);
}

TEST_F(PrefsTest, FailedWriteKeepsThePreviousFile) {
    Prefs::SetInt("LEFT_HANDED", 1);
    ASSERT_TRUE(Prefs::Save());
    Prefs::SetInt("LEFT_HANDED", 0);
    files::SimulateWriteFailures(1);
    Log::StartCapture();
    EXPECT_FALSE(Prefs::Save());
    Log::StopCapture();
    EXPECT_TRUE(Prefs::dirty());  // still to be written
    // Reload drops the unsaved 0 and reads the file, where the earlier 1 is intact.
    Prefs::Reload();
    EXPECT_EQ(Prefs::GetInt("LEFT_HANDED"), 1);
    EXPECT_FALSE(std::filesystem::exists(dataDir / "prefs.json.tmp"));
}

TEST(PrefsParse, RejectsNonDocumentsAndOddValues) {
    EXPECT_FALSE(Prefs::ParseForTest(""));
    EXPECT_FALSE(Prefs::ParseForTest("[1,2]"));
    EXPECT_TRUE(Prefs::ParseForTest("{}"));
    // Odd values do not reject the document: an integer too big for 32 bits, text in place of a
    // float, and an entry that is not an object. The top level just has to be an object.
    EXPECT_TRUE(Prefs::ParseForTest(R"({"a":{"int":99999999999},"b":{"float":"x"},"c":3})"));
}

}  // namespace
