// Draw-line level files: what the reader refuses, and that a level survives writing and reading.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "drawline/drawline_level.h"
#include "platform/engine/log.h"
#include "platform/engine/resources.h"

using namespace orin;

namespace {

// Smallest document these tests need with both strokes present. It is parsed directly and also
// written out as shipped levels 1 and 3 further down.
const char* kGood = R"({"car":[0,0.6],"finish":{"center":[9,1],"size":[2,2]},
  "shapes":[{"kind":"ground","points":[[-8,-9],[1.5,-9],[1.5,0],[-8,0]]}],
  "solution":[[1,0],[6,0]],"failing":[[1,0],[2,0]]})";

TEST(DrawLineLevelFile, BadDocumentsAreRefusedWithAReason) {
    struct Case {
        std::string text, reason;
    };
    // The brackets are never closed, so this is broken JSON as well; the expected reason shows
    // that the depth limit is reported ahead of the syntax error.
    std::string deep(200, '[');
    // A reason starts with the path of the offending field, with indices from zero: in
    // [[0,0],[1,"x"],[1,1]] the second point is bad, hence shapes[0].points[1]. Keep the rest of a
    // new document valid, or another check may answer first. The 1e9 case shows that a number can
    // be refused for its size alone.
    const Case cases[] = {
        {"not json", "document: not valid JSON"},
        {"[1,2]", "document: expected an object"},
        {deep, "document: nested too deeply"},
        {R"({"finish":{"center":[9,1],"size":[2,2]},"shapes":[]})", "car: expected [x, y]"},
        {R"({"car":[0,0],"finish":{"center":[9,1],"size":[-2,2]},"shapes":[]})", "finish.size: expected two positive numbers"},
        {R"({"car":[0,1e9],"finish":{"center":[9,1],"size":[2,2]},"shapes":[]})", "car: expected [x, y]"},
        {R"({"car":[0,0],"finish":{"center":[9,1],"size":[2,2]},"shapes":[{"kind":"lava","points":[[0,0],[1,0],[1,1]]}]})",
         "shapes[0].kind: expected ground, block or nodraw"},
        {R"({"car":[0,0],"finish":{"center":[9,1],"size":[2,2]},"shapes":[{"points":[[0,0],[1,0]]}]})",
         "shapes[0].points: a shape needs three corners or more"},
        {R"({"car":[0,0],"finish":{"center":[9,1],"size":[2,2]},"shapes":[{"points":[[0,0],[1,"x"],[1,1]]}]})",
         "shapes[0].points[1]: expected [x, y]"},
        {R"({"car":[0,0],"finish":{"center":[9,1],"size":[2,2]},"shapes":[],"solution":{"a":1}})",
         "solution: expected a list of points"},
    };
    for (const Case& c : cases) {
        // Declared inside the loop so that a reason left by the previous case cannot satisfy this
        // one.
        std::string why;
        EXPECT_FALSE(DrawLineLevelData::Parse(c.text, &why)) << c.text;
        EXPECT_EQ(why, c.reason) << c.text;
    }
}

TEST(DrawLineLevelFile, ALevelReadsBackAsWritten) {
    std::string why;
    auto level = DrawLineLevelData::Parse(kGood, &why);
    ASSERT_TRUE(level) << why;
    // The quotes inside the title check that the writer escapes them; unescaped, they would end
    // the string early and the second parse would fail.
    level->title = "Bridge \"one\"";
    level->shapes.push_back({"nodraw", {{3, -1}, {4, -1}, {4, 1}}});
    auto again = DrawLineLevelData::Parse(level->ToJsonText(), &why);
    ASSERT_TRUE(again) << why;
    EXPECT_EQ(again->title, level->title);
    // Stops the test before shapes[1] is read from a list that is too short.
    ASSERT_EQ(again->shapes.size(), 2u);
    EXPECT_EQ(again->shapes[1].kind, "nodraw");
    EXPECT_FALSE(again->shapes[1].solid());
    EXPECT_EQ(again->solution.size(), 2u);
    EXPECT_FLOAT_EQ(again->finishCenter.x, 9.0f);
    EXPECT_FLOAT_EQ(again->car.y, 0.6f);
}

}  // namespace

namespace {

// A broken file among the shipped levels ends the list there (logged); the levels before it
// still load and the game goes on.
TEST(DrawLineLevelFile, ABrokenFileEndsTheListWithoutStoppingTheGame) {
    // The process id keeps test processes running at the same time out of each other's directory.
    auto root = std::filesystem::temp_directory_path() / ("orin-drawline-levels-" + std::to_string(::getpid()));
    std::filesystem::create_directories(root / "levels" / "drawline");
    auto write = [&](int n, const std::string& text) {
        // The temporary stream closes at the end of the statement, so the text is on disk before
        // the loader reads it.
        std::ofstream(root / DrawLineLevelData::FileName(n)) << text;
    };
    write(1, kGood);
    write(2, "{\"car\": [0, 0], \"finish\": ");  // cut off mid-write
    // Level 3 is valid on purpose: a loader that merely skipped the broken file would return two
    // levels, and the size check below expects one.
    write(3, kGood);
    auto previous = Resources::dataRoot();
    Resources::SetDataRoot(root);
    Log::StartCapture();
    auto levels = DrawLineLevelData::LoadShipped();
    auto lines = Log::StopCapture();
    // The old root is restored and the directory removed before the first assertion, because a
    // failing ASSERT returns at once and would leave later tests pointing at this directory.
    Resources::SetDataRoot(previous);
    std::filesystem::remove_all(root);
    ASSERT_EQ(levels.size(), 1u);
    EXPECT_EQ(levels[0].number, 1);
    bool logged = false;
    for (auto& l : lines) logged = logged || l.text.find("Draw-line level 2 is unreadable") != std::string::npos;
    EXPECT_TRUE(logged);
}

}  // namespace
