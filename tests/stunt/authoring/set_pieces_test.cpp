// The composer of set pieces: its first levels teach one piece at a time, later levels build up
// to a peak with a breather after it, neighbours end on different peaks, and a whole list never
// repeats a sequence.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>

#include "stunt/authoring/set_pieces.h"

namespace orin::authoring {
namespace {

struct ListCase {
    const char* list;
    int count;
};
const ListCase kLists[] = {{"career", 100}, {"gt_stunts", 60}, {"mountain_climb", 20}, {"multiplayer", 15}};

bool Fits(const SetPieceInfo& i, const std::string& list) {
    return list == "career" ? i.career : list == "gt_stunts" ? i.gt : list == "mountain_climb" ? i.climb : i.race;
}

// A whole list as the generator draws it: each level takes the first sequence not yet used.
std::vector<Composition> ComposeList(Composer& c, int count) {
    std::vector<Composition> out;
    for (int n = 1; n <= count; ++n)
        for (int attempt = 0; attempt < 50; ++attempt) {
            Composition plan = c.Compose(n, attempt);
            if (c.Claim(plan)) {
                out.push_back(plan);
                break;
            }
        }
    return out;
}

class ComposerTest : public ::testing::TestWithParam<ListCase> {};

TEST_P(ComposerTest, TheFirstLevelsTeachOnePieceEachWithOnlyWhatWasTaughtBefore) {
    const ListCase& lc = GetParam();
    Composer composer(lc.list, lc.count);
    const auto& cur = composer.curriculum();
    ASSERT_FALSE(cur.empty());
    std::set<SetPiece> taught;
    for (size_t i = 0; i < cur.size(); ++i) {
        SCOPED_TRACE(std::string(lc.list) + " level " + std::to_string(i + 1));
        EXPECT_TRUE(Fits(InfoOf(cur[i]), lc.list)) << InfoOf(cur[i]).key << " does not belong in this list";
        EXPECT_EQ(taught.count(cur[i]), 0u) << "taught twice";
        Composition c = composer.Compose(static_cast<int>(i) + 1, 0);
        EXPECT_EQ(c.lesson, cur[i]);
        taught.insert(cur[i]);
        for (SetPiece p : c.sequence) EXPECT_EQ(taught.count(p), 1u) << InfoOf(p).key << " before its lesson";
        // The lesson is the peak, with open road after it.
        ASSERT_GE(c.peak, 0);
        EXPECT_TRUE(c.breatherAfter[static_cast<size_t>(c.peak)]);
        EXPECT_EQ(c.Key(), composer.Compose(static_cast<int>(i) + 1, 3).Key()) << "a lesson does not change with the attempt";
    }
    // Level 1 teaches a single thing.
    EXPECT_EQ(composer.Compose(1, 0).sequence.size(), 1u);
}

TEST_P(ComposerTest, AWholeListNeverRepeatsASequenceAndNeighboursEndOnDifferentPeaks) {
    const ListCase& lc = GetParam();
    Composer composer(lc.list, lc.count);
    auto levels = ComposeList(composer, lc.count);
    ASSERT_EQ(static_cast<int>(levels.size()), lc.count);
    std::set<std::string> keys;
    const size_t taught = composer.curriculum().size();
    for (size_t i = 0; i < levels.size(); ++i) {
        SCOPED_TRACE(std::string(lc.list) + " level " + std::to_string(i + 1) + " " + levels[i].Key());
        EXPECT_TRUE(keys.insert(levels[i].Key()).second);
        const auto& seq = levels[i].sequence;
        ASSERT_FALSE(seq.empty());
        for (SetPiece p : seq) EXPECT_TRUE(Fits(InfoOf(p), lc.list)) << InfoOf(p).key;
        // Every level jumps at least once.
        EXPECT_TRUE(std::any_of(seq.begin(), seq.end(), [](SetPiece p) {
            static const std::set<SetPiece> jumps = {SetPiece::Hop, SetPiece::SkiJump, SetPiece::Corkscrew,
                                                     SetPiece::LoopGap, SetPiece::RingJump, SetPiece::FlipRamp,
                                                     SetPiece::SweeperJump, SetPiece::MultiDeck};
            return jumps.count(p) != 0;
        }));
        if (i < taught) continue;
        // Past the lessons: the last piece is a big one, another than the level before ended on,
        // and the level opens easier than it ends.
        int biggest = 1;
        for (SetPiece p : composer.curriculum()) biggest = std::max(biggest, InfoOf(p).intensity);
        EXPECT_EQ(InfoOf(seq.back()).intensity, biggest);
        EXPECT_NE(seq.back(), levels[i - 1].sequence.back());
        EXPECT_LE(InfoOf(seq.front()).intensity, InfoOf(seq.back()).intensity);
        EXPECT_TRUE(levels[i].breatherAfter.back());
        for (size_t k = 0; k + 1 < seq.size(); ++k) EXPECT_NE(seq[k], seq[k + 1]) << "the same piece twice in a row";
    }
}

TEST_P(ComposerTest, LaterLevelsHoldMoreSetPieces) {
    const ListCase& lc = GetParam();
    Composer composer(lc.list, lc.count);
    auto levels = ComposeList(composer, lc.count);
    ASSERT_EQ(static_cast<int>(levels.size()), lc.count);
    const size_t fifth = std::max<size_t>(1, levels.size() / 5);
    auto mean = [&](size_t from) {
        double n = 0;
        for (size_t i = from; i < from + fifth; ++i) n += static_cast<double>(levels[i].sequence.size());
        return n / static_cast<double>(fifth);
    };
    EXPECT_GT(mean(levels.size() - fifth), mean(0));
}

INSTANTIATE_TEST_SUITE_P(Lists, ComposerTest, ::testing::ValuesIn(kLists),
                         [](const auto& info) { return std::string(info.param.list); });

TEST(SetPieces, KeysNameTheirPiecesBothWays) {
    std::set<std::string> keys;
    for (const SetPieceInfo& i : SetPieces()) {
        EXPECT_TRUE(keys.insert(i.key).second) << i.key;
        EXPECT_EQ(SetPieceFromKey(i.key), i.id);
        EXPECT_EQ(&InfoOf(i.id), &i);
        EXPECT_GE(i.intensity, 1);
        EXPECT_LE(i.intensity, 3);
    }
    EXPECT_EQ(SetPieces().size(), static_cast<size_t>(SetPiece::Count));
    EXPECT_EQ(SetPieceFromKey("no_such_piece"), SetPiece::Count);
}

}  // namespace
}  // namespace orin::authoring
