// The command line refuses what it cannot honour, with a clear message and exit status 2, before
// anything is read or written; a second game on a data folder in use stops with status 3.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/launch_checks.h"
#include "app/runner.h"
#include "test_support.h"

using namespace orin;
using orin::testing::SceneTest;

namespace {

// Builds on SceneTest for its `dataDir`, which the tests pass to the game or inspect for files.
class CommandLineTest : public SceneTest {
protected:
    // Puts the common options in front, so a case's own arguments follow them. That matters for
    // the case that passes an empty --data-dir: its value comes after the valid folder given here.
    std::vector<std::string> With(std::vector<std::string> args) const {
        args.insert(args.begin(), {"--headless", "--frames", "1", "--data-dir", dataDir.string()});
        return args;
    }
};

TEST_F(CommandLineTest, BadValuesAreRefusedWithAMessageAndStatusTwo) {
    struct Case {
        std::vector<std::string> args;
        std::string message;  // part of what the player reads
    };
    // Several values sit right at a limit: 2147483648 is one more than a signed 32-bit integer
    // holds, and 4294967296 one more than an unsigned one. Others, such as "1e2", " 1" and "3s",
    // start with or contain a number but must be refused as a whole.
    const std::vector<Case> cases = {
        {{"--mode", "CAREER", "--level", "2147483648"}, "bad value for --level: '2147483648'"},
        {{"--mode", "CAREER", "--level", "0"}, "levels count from 1"},
        {{"--mode", "CAREER", "--level", "99999"}, "no level 99999 in mode CAREER; levels are 1 to"},
        {{"--mode", "GT_STUNTS", "--level", "-3"}, "bad value for --level"},
        {{"--mode", "CAREER", "--level", "1e2"}, "bad value for --level"},
        {{"--mode", "CAREER", "--car", "999"}, "no car 999; cars are 0 to"},
        {{"--mode", "CAREER", "--car", " 1"}, "bad value for --car"},
        {{"--mode", "XYZ"}, "unknown mode 'XYZ'"},
        {{"--mode", "99"}, "unknown mode '99'"},
        {{"--mode", "CAREER", "--scene", "GamePlay_GT"}, "mode CAREER is not played in scene 'GamePlay_GT'"},
        {{"--mode", "ENDLESS", "--level", "2"}, "has no numbered levels"},
        {{"--level", "3"}, "--level and --car need --mode or --scene"},
        {{"--scene", "MainMenu", "--car", "1"}, "is not a level"},
        {{"--data-dir", ""}, "--data-dir needs a folder"},
        {{"--seconds", "-5"}, "bad value for --seconds: '-5'"},
        {{"--seconds", "nan"}, "bad value for --seconds"},
        {{"--seconds", "inf"}, "bad value for --seconds"},
        {{"--seconds", "3s"}, "bad value for --seconds"},
        {{"--seed", "4294967296"}, "bad value for --seed"},
        {{"--frames", "-1"}, "bad value for --frames"},
    };
    for (const auto& c : cases) {
        auto args = With(c.args);
        std::string shown;
        for (auto& a : c.args) shown += a + " ";
        // Adds the case's arguments to any failure inside the loop, since the cases share the same
        // assertions.
        SCOPED_TRACE(shown);
        auto o = app::ParseArgs(args);
        // A refusal can come from either of two stages: parsing, or the check of mode, level, car
        // and scene together. The second is asked when parsing found nothing wrong.
        std::string message = o.error.empty() ? app::CheckDirectStart(o) : o.error;
        // Looks for a part of the message, so the end of a range such as "levels are 1 to" can
        // change with the data without breaking the test.
        EXPECT_NE(message.find(c.message), std::string::npos) << message;
        // Goes through the real entry point as well, which has to turn the same refusal into the
        // exit status.
        EXPECT_EQ(app::Run(app::ParseArgs(args)), 2);
    }
    // Nothing was written for any of them.
    std::error_code ec;
    // One check after the loop is enough because the cases share one folder. The error_code
    // overload reports trouble without throwing.
    EXPECT_FALSE(std::filesystem::exists(dataDir / "SavedGame.json", ec));
}

// Parses and checks without calling Run(), so these cases need neither the headless options nor a
// data folder.
TEST_F(CommandLineTest, SoundDirectStartsPassAndAModeAloneOpensItsScene) {
    struct Case {
        std::vector<std::string> args;
        std::string scene, mode;
    };
    // The expected scene and mode show what gets filled in: mode "2" becomes GT_STUNTS with its
    // scene, and a mountain climb scene brings its mode. MainMenu has no mode, and --seconds alone
    // leaves both empty.
    const std::vector<Case> cases = {
        {{"--mode", "CAREER", "--level", "3", "--car", "2"}, "GamePlay", "CAREER"},
        {{"--mode", "2"}, "GamePlay_GT", "GT_STUNTS"},
        {{"--scene", "GamePlay_MountainClimb", "--level", "1"}, "GamePlay_MountainClimb", "MOUNTAIN_CLIMB"},
        {{"--scene", "GamePlay", "--mode", "TIME_TRIAL"}, "GamePlay", "TIME_TRIAL"},
        {{"--scene", "MainMenu"}, "MainMenu", ""},
        {{"--seconds", "2.5"}, "", ""},
    };
    for (const auto& c : cases) {
        auto o = app::ParseArgs(c.args);
        // An ASSERT, since the remaining checks mean little once parsing has failed.
        ASSERT_TRUE(o.error.empty()) << o.error;
        EXPECT_EQ(app::CheckDirectStart(o), "");
        EXPECT_EQ(o.scene, c.scene);
        EXPECT_EQ(o.mode, c.mode);
    }
}

TEST_F(CommandLineTest, ASecondGameOnADataFolderInUseStopsBeforeTouchingIt) {
    std::string error;
    // Plays the first game by holding the folder's lock. `held` has to stay in scope until Run()
    // has returned, or the folder could be free again.
    auto held = files::FolderLock::Acquire(dataDir, &error);
    ASSERT_NE(held, nullptr) << error;
    EXPECT_EQ(app::Run(app::ParseArgs(With({}))), 3);
    std::error_code ec;
    EXPECT_FALSE(std::filesystem::exists(dataDir / "SavedGame.json", ec));
    EXPECT_FALSE(std::filesystem::exists(dataDir / "prefs.json", ec));
}

}  // namespace
