/*
 * Checks that level layouts survive the trip to disk and back and that bad layout text is turned
 * away with a usable reason. Some tests hand JSON text straight to the parser; those on the file
 * fixture write files under a temporary resource folder and load them by resource name, so the
 * folder has to be set before any load. A layout is a start gate, an end gate and a list of
 * entries, each with parallel lists of positions, rotations and scales. The compact and the
 * indented text forms are compared as well.
 */
#include "stunt/level_json.h"
#include "stunt/level_layout.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <filesystem>
#include <string>
#include <unistd.h>

#include "platform/engine/files.h"
#include "platform/engine/log.h"
#include "platform/engine/resources.h"

namespace orin {
namespace {

// Points the resource folder at a fresh temporary folder for the test.
class LayoutFiles : public ::testing::Test {
protected:
    // The old root is kept for TearDown, as the resource folder is shared by the whole test
    // program. Process id and test name keep runs side by side out of each other's folder, and
    // anything left there by an earlier run with the same name is removed first.
    void SetUp() override {
        saved = Resources::dataRoot();
        dir = std::filesystem::temp_directory_path() / ("orin-layout-" + std::to_string(::getpid()) + "-" +
                                                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir / "levels" / "test");
        Resources::SetDataRoot(dir);
    }
    // The root goes back before the folder is deleted, so it does not point at a missing place.
    // The error code form keeps a failed deletion from throwing out of the teardown.
    void TearDown() override {
        Resources::SetDataRoot(saved);
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
    std::filesystem::path saved, dir;
};

// Covers things a round trip could lose: turned gates, uneven scales, coins added without a scale,
// and an entry of one piece. The entries hold 2 + 5 + 1 = 8 pieces, the number the round-trip test
// expects.
LevelDataScriptable Sample() {
    LevelDataScriptable l;
    l.canShowStartOrEndPoint = false;
    l.startPoint = "StartPoint";
    l.startPointPosition = {1.5f, 12, -3.25f};
    l.startPointRotation = Quat::Euler(0, 90, 0);
    l.startPointScale = {1.25f, 1, 1};
    l.endPoint = "FinishPoint";
    l.endPointPosition = {400, 30.125f, 812};
    l.endPointRotation = Quat::Euler(0, 211, 0);
    auto& road = l.Entry("RoadStraight");
    road.Add({0, 12, 0}, Quat::Euler(0, 0, 0), {1, 1, 5});
    road.Add({0, 12, 100}, Quat::Euler(0, 30, 0), {0.75f, 1, 2});
    auto& coin = l.Entry("Coin");
    for (int i = 0; i < 5; ++i) coin.Add({0, 13, 10.0f + 3 * i}, Quat::Euler(0, 45, 0));
    l.Entry("LevelFailTrigger").Add({0, 2, 50}, Quat{}, {40, 4, 300});
    return l;
}

// Lengths are compared with ASSERT before the loops, because the indexing relies on them; a
// mismatch leaves this helper but not the test that called it. Positions and rotations get a small
// tolerance, so the text need not carry every last digit.
void ExpectSame(const LevelDataScriptable& a, const LevelDataScriptable& b) {
    EXPECT_EQ(a.canShowStartOrEndPoint, b.canShowStartOrEndPoint);
    EXPECT_EQ(a.startPoint, b.startPoint);
    EXPECT_EQ(a.endPoint, b.endPoint);
    EXPECT_NEAR(Vec3::Distance(a.startPointPosition, b.startPointPosition), 0, 1e-3);
    EXPECT_NEAR(Vec3::Distance(a.endPointPosition, b.endPointPosition), 0, 1e-3);
    EXPECT_LT(Quat::Angle(a.endPointRotation, b.endPointRotation), 0.01f);
    ASSERT_EQ(a.levelData.size(), b.levelData.size());
    for (size_t i = 0; i < a.levelData.size(); ++i) {
        auto& x = a.levelData[i];
        auto& y = b.levelData[i];
        EXPECT_EQ(x.levelObject, y.levelObject);
        ASSERT_EQ(x.Count(), y.Count());
        for (size_t k = 0; k < x.Count(); ++k) {
            EXPECT_NEAR(Vec3::Distance(x.levelObjectPositions[k], y.levelObjectPositions[k]), 0, 1e-3);
            EXPECT_LT(Quat::Angle(x.levelObjectRotations[k], y.levelObjectRotations[k]), 0.01f);
            EXPECT_NEAR(Vec3::Distance(x.levelObjectScales[k], y.levelObjectScales[k]), 0, 1e-3);
        }
    }
}

TEST_F(LayoutFiles, SavedLayoutLoadsBackByResourceName) {
    LevelDataScriptable l = Sample();
    ASSERT_TRUE(l.Save(dir / "levels" / "test" / "level_01.json"));
    auto back = LevelDataScriptable::Load("levels/test/level_01");
    ASSERT_TRUE(back.has_value());
    ExpectSame(l, *back);
    EXPECT_EQ(back->PieceCount(), 8u);
    // Writing what was read gives the same text: regenerated files only change where content does.
    EXPECT_EQ(back->ToJson(), l.ToJson());
}

// The generated level files are written compact: the same document as the indented form, every
// number the same value, in less text.
TEST(LevelLayout, CompactTextHoldsTheSameDocumentAsThePrettyOne) {
    auto doc = level_json::Json::parse(R"({"a": [1.0, -2.5, 0.0, 3, 1e20, 0.125], "b": {"c": "x y", "d": [[1.0, 2.0], [3.5, 4.0]]},
                                          "e": [{"f": 1.0, "g": [0.0, 0.0, 0.0, 1.0]}, {"f": 2.25}], "h": true, "i": []})");
    std::string pretty = level_json::Pretty(doc), compact = level_json::Compact(doc);
    auto back = level_json::Json::parse(compact);
    // The compact text drops the .0 of whole numbers, so this needs 1 and 1.0 to compare equal by
    // value.
    EXPECT_EQ(back, doc);
    EXPECT_EQ(level_json::Json::parse(pretty), doc);
    EXPECT_LT(compact.size(), pretty.size());
    EXPECT_EQ(compact.find("  "), std::string::npos);
    EXPECT_EQ(compact.find(".0,"), std::string::npos);
    EXPECT_NE(compact.find("-2.5"), std::string::npos);
    EXPECT_NE(compact.find("1e+20"), std::string::npos);
    // One item of a long list a line, as in the indented form.
    EXPECT_EQ(std::count(compact.begin(), compact.end(), '\n'), std::count(pretty.begin(), pretty.end(), '\n'));
}

TEST(LevelLayout, HandWrittenRotationsMayBeEulerAngles) {
    auto l = LevelDataScriptable::Parse(R"({
        "startPoint": "StartPoint", "startPointRotation": {"euler": [0, 90, 0]},
        "levelData": [{"levelObject": "Coin", "levelObjectPositions": [[0, 1, 2]],
                       "levelObjectRotations": [{"euler": [0, 180, 0]}], "levelObjectScales": [[1, 1, 1]]}]})");
    ASSERT_TRUE(l.has_value());
    EXPECT_LT(Quat::Angle(l->startPointRotation, Quat::Euler(0, 90, 0)), 0.01f);
    // Half a turn about the y axis takes forward from +z to -z, so z reads -1.
    Vec3 fwd = l->levelData[0].levelObjectRotations[0] * Vec3::Forward();
    EXPECT_NEAR(fwd.z, -1.0f, 1e-4f);
    // Missing gate fields keep their defaults.
    EXPECT_TRUE(l->endPoint.empty());
    EXPECT_EQ(l->endPointScale, Vec3::One());
}

TEST(LevelLayout, ListsOfDifferentLengthsRefuseTheRecord) {
    struct Case {
        const char* what;
        const char* entry;
    } cases[] = {
        {"a rotation short", R"({"levelObject": "Coin", "levelObjectPositions": [[0,0,0],[1,0,0]], "levelObjectRotations": [[0,0,0,1]], "levelObjectScales": [[1,1,1],[1,1,1]]})"},
        {"a scale too many", R"({"levelObject": "Coin", "levelObjectPositions": [[0,0,0]], "levelObjectRotations": [[0,0,0,1]], "levelObjectScales": [[1,1,1],[1,1,1]]})"},
        {"no scales at all", R"({"levelObject": "Coin", "levelObjectPositions": [[0,0,0]], "levelObjectRotations": [[0,0,0,1]]})"},
        {"no positions", R"({"levelObject": "Coin", "levelObjectRotations": [[0,0,0,1]], "levelObjectScales": [[1,1,1]]})"},
    };
    for (auto& c : cases) {
        // The first entry has no lists at all and is valid, three lists of length zero being
        // equally long. The bad entry is thus at index 1, and the message has to name that one.
        std::string doc = std::string(R"({"levelData": [{"levelObject": "RoadStraight"}, )") + c.entry + "]}";
        std::string error;
        auto l = LevelDataScriptable::Parse(doc, &error);
        EXPECT_FALSE(l.has_value()) << c.what;
        EXPECT_NE(error.find("levelData[1]"), std::string::npos) << c.what << ": " << error;
        EXPECT_NE(error.find("equally long"), std::string::npos) << c.what << ": " << error;
    }
    // The same entry with matching lists is fine.
    EXPECT_TRUE(LevelDataScriptable::Parse(
        R"({"levelData": [{"levelObject": "Coin", "levelObjectPositions": [[0,0,0]], "levelObjectRotations": [[0,0,0,1]], "levelObjectScales": [[1,1,1]]}]})"));
}

TEST(LevelLayout, MalformedDocumentsAreRefusedWithAReason) {
    // The brackets are never closed, so this is broken JSON as well, but the depth has to be the
    // reason given: the limit must be met before the end of the text is.
    std::string deep(5000, '[');
    struct Case {
        const char* what;
        std::string doc;
        const char* says;
    } cases[] = {
        {"not JSON", "this is not a level", "not valid JSON"},
        {"cut short", R"({"levelData": [{"levelObject": "Coin", "levelObjectPositions": [[0,)", "not valid JSON"},
        {"a list", "[1, 2, 3]", "expected an object"},
        {"hostile nesting", deep, "nested deeper"},
        {"a position of two numbers", R"({"startPointPosition": [1, 2]})", "startPointPosition"},
        {"numbers as text", R"({"endPointScale": ["1", "1", "1"]})", "endPointScale"},
        {"a zero rotation", R"({"startPointRotation": [0, 0, 0, 0]})", "no length"},
        {"a huge number", R"({"startPointPosition": [1e300, 0, 0]})", "out of range"},
        {"an empty template", R"({"levelData": [{"levelObject": ""}]})", "empty template"},
        {"a template that is a number", R"({"levelData": [{"levelObject": 7}]})", "levelObject"},
        {"levelData not a list", R"({"levelData": {"levelObject": "Coin"}})", "expected a list"},
        {"a bad rotation deep inside", R"({"levelData": [{"levelObject": "Coin", "levelObjectPositions": [[0,0,0]], "levelObjectRotations": [[0,0,0]], "levelObjectScales": [[1,1,1]]}]})", "levelObjectRotations[0]"},
    };
    // Only a fragment of each message is matched. 1e300 is valid JSON and fits a double, but is
    // beyond the largest float, about 3.4e38; a rotation of four zeros cannot be scaled to unit
    // length.
    for (auto& c : cases) {
        std::string error;
        EXPECT_FALSE(LevelDataScriptable::Parse(c.doc, &error).has_value()) << c.what;
        EXPECT_NE(error.find(c.says), std::string::npos) << c.what << ": " << error;
    }
}

TEST_F(LayoutFiles, ABrokenOrMissingFileIsLoggedAndGivesNoLayout) {
    // Valid JSON with one position but no rotations or scales, so the refusal comes from the
    // length rule and not from the JSON parser.
    ASSERT_TRUE(files::WriteFileAtomic(dir / "levels" / "test" / "broken.json", R"({"levelData": [{"levelObject": "Coin", "levelObjectPositions": [[0,0,0]]}]})"));
    Log::StartCapture();
    auto broken = LevelDataScriptable::Load("levels/test/broken");
    auto missing = LevelDataScriptable::Load("levels/test/nothing_here");
    auto lines = Log::StopCapture();
    EXPECT_FALSE(broken.has_value());
    EXPECT_FALSE(missing.has_value());
    int errors = 0;
    bool namesBroken = false, namesMissing = false;
    for (auto& l : lines) {
        // One error a file, 2 in all: a second error line for the same failure would break the
        // count. The flags gather over the lines, so their order does not matter.
        if (l.level != LogLevel::Error) continue;
        ++errors;
        namesBroken |= l.text.find("levels/test/broken") != std::string::npos && l.text.find("equally long") != std::string::npos;
        namesMissing |= l.text.find("levels/test/nothing_here") != std::string::npos;
    }
    EXPECT_EQ(errors, 2);
    EXPECT_TRUE(namesBroken);
    EXPECT_TRUE(namesMissing);
}

TEST_F(LayoutFiles, AFailedSaveKeepsThePreviousFile) {
    auto file = dir / "levels" / "test" / "level_02.json";
    LevelDataScriptable l = Sample();
    ASSERT_TRUE(l.Save(file));
    LevelDataScriptable changed = l;
    // The star marks the new content: finding it after the failed save would mean the old file had
    // been replaced.
    changed.Entry("Star").Add({1, 2, 3}, Quat{});
    files::SimulateWriteFailures(1);
    EXPECT_FALSE(changed.Save(file));
    auto back = LevelDataScriptable::Load("levels/test/level_02");
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(back->FindEntry("Star"), nullptr);
}

}  // namespace
}  // namespace orin
