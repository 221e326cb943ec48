// Every level the game ships, checked the way the course check sees it: drivable from spawn to
// finish, and harder along each list.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>

#include "core/game_manager.h"
#include "platform/engine/resources.h"
#include "stunt/authoring/set_pieces.h"
#include "stunt/course_check.h"
#include "stunt/level_table.h"

namespace orin {
namespace {

// One row drives the four parameterised tests below for one list: name goes to CheckCourse, the
// Composer and the test suffix, mode is the text the loaded table must carry, and gameMode is the
// number handed to LoadForMode.
struct List {
    const char* name;
    const char* mode;
    int gameMode;
    size_t atLeast;
};
// The names end up in test names, where GoogleTest accepts letters, digits and underscores, so a
// new row needs a unique name of that form. The mode numbers skip from 3 to 5.
const List kLists[] = {{"career", "CAREER", 1, 10}, {"gt_stunts", "GT_STUNTS", 2, 6}, {"mountain_climb", "MOUNTAIN_CLIMB", 3, 6},
                       {"multiplayer", "MULTIPLAYER", 5, 6}};

class ShippedLevels : public ::testing::TestWithParam<List> {};

TEST_P(ShippedLevels, EveryLevelCanBeDrivenToItsFinish) {
    const List& list = GetParam();
    auto table = LevelTable::LoadForMode(list.gameMode);
    // This has to be an ASSERT, because the next lines read through the optional and an empty one
    // must end the test here.
    ASSERT_TRUE(table.has_value());
    EXPECT_EQ(table->mode, list.mode);
    ASSERT_GE(table->levels.size(), list.atLeast);
    const PieceCatalogue& cat = PieceCatalogue::Shipped();
    ASSERT_FALSE(cat.empty());
    std::set<std::string> titles, layouts;
    for (size_t i = 0; i < table->levels.size(); ++i) {
        const Level_Data& L = table->levels[i];
        SCOPED_TRACE(std::string(list.name) + " level " + std::to_string(i + 1) + " \"" + L.title + "\"");
        // insert().second is false when the value is already in the set, so the second holder of a
        // title is the level reported. The sets start empty for each list, so the same title in
        // two different lists passes.
        EXPECT_TRUE(titles.insert(L.title).second) << "title used twice";
        EXPECT_TRUE(layouts.insert(L.LevelObject).second) << "layout used twice";
        auto layout = L.LoadLayout();
        // A layout that fails to load ends the whole test for this list, so the levels after it
        // are not checked in that run.
        ASSERT_TRUE(layout.has_value());
        auto rep = CheckCourse(L, *layout, cat, list.name);
        std::string problems;
        // The problems are joined into one text so that a failing level shows its full report in a
        // single message.
        for (auto& p : rep.problems) problems += "\n  " + p;
        EXPECT_TRUE(rep.ok()) << problems;
        EXPECT_LE(L.stars, 3);
        EXPECT_GT(L.coins, 0);
        EXPECT_TRUE(L.GiveReward);
        EXPECT_GE(L.Objectives.size(), 1u);
        if (std::string(list.name) == "multiplayer") {
            EXPECT_GE(L.opponentSpawnPoints.size(), 2u);
            EXPECT_LE(L.opponentSpawnPoints.size(), 4u);
        }
        if (std::string(list.name) == "mountain_climb") {
            // The climb comes from the CheckCourse report on the loaded layout, not from a field
            // of the level data.
            EXPECT_GE(rep.climb, 100.0f) << "a climb should end far above its start";
        }
    }
}

TEST_P(ShippedLevels, LevelsGetLongerAndPayMoreAlongTheList) {
    const List& list = GetParam();
    auto table = LevelTable::LoadForMode(list.gameMode);
    ASSERT_TRUE(table.has_value());
    auto& L = table->levels;
    auto jumps = [](const Level_Data& d) {
        int n = 0;
        // The comparison adds 0 or 1, so this counts the course entries linked by a jump.
        for (auto& c : d.course) n += c.link == "jump";
        return n;
    };
    for (size_t i = 1; i < L.size(); ++i) {
        SCOPED_TRACE(std::string(list.name) + " level " + std::to_string(i + 1));
        // Neighbouring levels may share a difficulty, but the reward must rise strictly: 500
        // followed by 500 fails.
        EXPECT_GE(L[i].difficulty, L[i - 1].difficulty);
        EXPECT_GT(L[i].coinsReward, L[i - 1].coinsReward);
        // Later levels hold at least as many jumps as the first.
        EXPECT_GE(jumps(L[i]), jumps(L[0]));
    }
    // A short showcase level may follow a long one, but along the list the levels grow: each
    // fifth of it is on average longer, with a longer clock and more set pieces, than the fifth
    // before.
    const size_t parts = std::min<size_t>(5, L.size());
    // Averages a value over the half-open slice [a, b) of the list. Integer division spreads the
    // remainder: 12 levels in 5 parts start at 0, 2, 4, 7 and 9, giving slices of 2, 2, 3, 2 and 3
    // levels, with no gap or overlap.
    auto mean = [&](size_t part, auto&& value) {
        size_t a = L.size() * part / parts, b = L.size() * (part + 1) / parts;
        double sum = 0;
        for (size_t i = a; i < b; ++i) sum += value(L[i]);
        return sum / static_cast<double>(std::max<size_t>(1, b - a));
    };
    for (size_t part = 1; part < parts; ++part) {
        SCOPED_TRACE(std::string(list.name) + " fifth " + std::to_string(part + 1));
        EXPECT_GE(mean(part, [](const Level_Data& d) { return d.pathLength; }),
                  mean(part - 1, [](const Level_Data& d) { return d.pathLength; }));
        EXPECT_GE(mean(part, [](const Level_Data& d) { return d.TimeLimitSeconds(); }),
                  mean(part - 1, [](const Level_Data& d) { return d.TimeLimitSeconds(); }));
        EXPECT_GE(mean(part, [](const Level_Data& d) { return d.setPieces.size(); }),
                  mean(part - 1, [](const Level_Data& d) { return d.setPieces.size(); }));
    }
    EXPECT_GT(L.back().pathLength, 1.5f * L.front().pathLength);
    // The road narrows: compare the usual width along the path.
    auto medianWidth = [](const Level_Data& d) {
        std::vector<float> w;
        for (auto& p : d.waypoints) w.push_back(p.width);
        // nth_element puts the middle element in place without a full sort; for an even count that
        // is the upper middle, so of 4 widths the third smallest is taken. It needs at least one
        // waypoint.
        std::nth_element(w.begin(), w.begin() + w.size() / 2, w.end());
        return w[w.size() / 2];
    };
    EXPECT_LT(medianWidth(L.back()), medianWidth(L.front()));
}

TEST_P(ShippedLevels, LaterLevelsUseMovingObstacles) {
    const List& list = GetParam();
    auto table = LevelTable::LoadForMode(list.gameMode);
    ASSERT_TRUE(table.has_value());
    auto moving = [](const Level_Data& d) {
        int n = 0;
        // Moving obstacles only: trick triggers (righting, stunt jumps) may come from the start.
        static const std::set<std::string> kMoving = {"GravityActivator", "DoMove", "DoMoveY", "Moving_Object",
                                                      "Spin", "Swing", "PlaneEnableDisable", "RampFlip"};
        // count() on a set gives 0 or 1, so each device adds at most one, and a component whose
        // name is not in kMoving adds nothing.
        for (auto& dev : d.devices) n += kMoving.count(dev.component) != 0;
        return n;
    };
    EXPECT_EQ(moving(table->levels.front()), 0) << "the first level stays simple";
    EXPECT_GT(moving(table->levels.back()), 0) << "the last level moves things";
}

TEST_P(ShippedLevels, EachLevelHasItsOwnSetPiecesAndTheFirstOnesTeachOneAtATime) {
    const List& list = GetParam();
    auto table = LevelTable::LoadForMode(list.gameMode);
    ASSERT_TRUE(table.has_value());
    // The composer is built from the same list name and level count as the table, so its
    // curriculum is the one that belongs to these levels.
    authoring::Composer composer(list.name, static_cast<int>(table->levels.size()));
    const auto& curriculum = composer.curriculum();
    std::set<std::string> sequences, seen;
    for (size_t i = 0; i < table->levels.size(); ++i) {
        const Level_Data& L = table->levels[i];
        SCOPED_TRACE(std::string(list.name) + " level " + std::to_string(i + 1));
        ASSERT_FALSE(L.setPieces.empty());
        std::string key;
        for (auto& p : L.setPieces) {
            EXPECT_NE(authoring::SetPieceFromKey(p), authoring::SetPiece::Count) << p;
            // Order matters in the key: pieces a, b give "a>b>" and pieces b, a give "b>a>", which
            // count as different sequences.
            key += p + ">";
        }
        EXPECT_TRUE(sequences.insert(key).second) << "the sequence " << key << " is another level's";
        if (i < curriculum.size()) {
            // Level n introduces the n-th piece of the curriculum and holds nothing not yet taught.
            std::string lesson = authoring::InfoOf(curriculum[i]).key;
            // The set holds the pieces of earlier levels alone, because this level's own are added
            // at the end of the loop body. Adding them sooner would make each lesson look already
            // met.
            EXPECT_EQ(seen.count(lesson), 0u) << lesson << " was met before its lesson";
            EXPECT_NE(std::find(L.setPieces.begin(), L.setPieces.end(), lesson), L.setPieces.end()) << lesson;
            for (auto& p : L.setPieces) {
                bool taught = false;
                // The bound includes i, so the level's own lesson counts as taught: the third
                // level (i = 2) may use curriculum entries 0, 1 and 2.
                for (size_t k = 0; k <= i; ++k) taught |= p == authoring::InfoOf(curriculum[k]).key;
                EXPECT_TRUE(taught) << p << " comes before it is taught";
            }
        }
        for (auto& p : L.setPieces) seen.insert(p);
    }
    // Every environment of the game appears in the long lists.
    if (table->levels.size() >= 60) {
        std::set<std::string> envs;
        for (auto& L : table->levels) envs.insert(L.environment);
        // Comparing whole sets fails both when an environment is missing and when a level names
        // one outside these five.
        EXPECT_EQ(envs, (std::set<std::string>{"SUNNY", "NIGHT", "MOUNTAINS", "CITY", "DESSERT"}));
    }
}

TEST(ShippedLevelLists, HoldTheGamesLevelTotals) {
    const std::pair<int, int> totals[] = {{1, GameManager::totalCareerLevelsCount},
                                          {2, GameManager::totalGtStuntLevelsCount},
                                          {3, GameManager::totalMountainClimbLevelsCount},
                                          {5, GameManager::totalMutiplayerLevelsCount}};
    for (auto [mode, total] : totals) {
        auto table = LevelTable::LoadForMode(mode);
        ASSERT_TRUE(table.has_value());
        // Unlike the atLeast minimum above, this is an exact match, so adding or removing a level
        // means changing the GameManager total with it.
        EXPECT_EQ(static_cast<int>(table->levels.size()), total) << "mode " << mode;
    }
}

// The lambda replaces the numeric suffix with the list's name, so a failure reads as
// Lists/ShippedLevels, the test and then, say, career.
INSTANTIATE_TEST_SUITE_P(Lists, ShippedLevels, ::testing::ValuesIn(kLists), [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace orin
