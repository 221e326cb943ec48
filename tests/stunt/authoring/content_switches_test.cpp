/*
 * These tests drive small scene components that switch, rename or spawn objects, mostly when they
 * are enabled. The fixture registers a track template and builds inactive holders, so a component
 * can be added and filled in before it first wakes. Each scene test then turns the holder or the
 * component on and off and looks at which children are active or which copies exist. The random
 * pickers share the global random generator, and the player switch reads the chosen vehicle from
 * the game manager, so both must be set before waking where the outcome depends on them.
 */
#include <gtest/gtest.h>

#include "core/game_manager.h"
#include "stunt/authoring/activate_player.h"
#include "stunt/authoring/ai_cars_spawner.h"
#include "stunt/authoring/child_renaming.h"
#include "stunt/authoring/random_activate.h"
#include "stunt/authoring/random_object_activator.h"
#include "stunt/authoring/spawn_track.h"
#include "test_support.h"

using namespace orin;

namespace {

class ContentSwitchTest : public orin::testing::SceneTest {
protected:
    void SetUp() override {
        SceneTest::SetUp();
        // The spawn tests ask for this template by name. The child Deck gives a copy some depth,
        // so counting a spawner's direct children counts copies and not their parts.
        Templates::Register("TestTrack", [] {
            auto* t = GameObject::Create("TestTrack");
            GameObject::Create("Deck", t);
            return t;
        });
    }
    // An inactive holder with n inactive children, so components can be set up before they wake.
    GameObject* Holder(int n, std::vector<Ref<GameObject>>* children = nullptr) {
        auto* h = GameObject::Create("Holder");
        h->SetActive(false);
        for (int i = 0; i < n; ++i) {
            auto* c = GameObject::Create("Item" + std::to_string(i), h);
            // Children start switched off, so a child found active later was turned on by the
            // component or by the test itself.
            c->SetActive(false);
            if (children) children->emplace_back(c);
        }
        return h;
    }
    // Reads each object's own switch, not whether its parents are active, so the count stays
    // meaningful while the holder is off. Empty references count as inactive.
    static int ActiveCount(const std::vector<Ref<GameObject>>& v) {
        int n = 0;
        for (auto& o : v) n += o && o->activeSelf();
        return n;
    }
};

// Checks the name rules on a plain object, with no scene. OneZero pads to two digits and
// DoubleZero to three, and a longer number is kept whole: 123 under OneZero stays 123.
TEST(ChildRenamingRules, NumbersWithTheChosenPaddingAroundTheMarker) {
    ChildRenaming r;
    struct Case {
        std::string pattern;
        NameRules rule;
        int index;
        std::string expected;
    } cases[] = {
        {"Level-%d", NameRules::NoZero, 1, "Level-1"},
        {"Level-%d", NameRules::NoZero, 12, "Level-12"},
        {"Level-%d", NameRules::OneZero, 1, "Level-01"},
        {"Level-%d", NameRules::OneZero, 123, "Level-123"},
        {"Level-%d", NameRules::DoubleZero, 1, "Level-001"},
        {"Level-%d", NameRules::DoubleZero, 42, "Level-042"},
        {"Stage %d of 9", NameRules::OneZero, 3, "Stage 03 of 9"},
        {"Ramp%d_%d", NameRules::NoZero, 2, "Ramp2_"},   // only the first two parts count
        {"Checkpoint", NameRules::NoZero, 5, "Checkpoint5"},  // no marker: the number ends the name
        {"Level-%d", static_cast<NameRules>(7), 4, "Level-"},  // unknown rule: the prefix alone
    };
    // The marker list is left at its default for the whole table; only the pattern and the rule
    // change from case to case.
    for (const auto& c : cases) {
        r.Name = c.pattern;
        r._rule = c.rule;
        EXPECT_EQ(r.NameFor(c.index), c.expected) << c.pattern << " #" << c.index;
    }
    // With '#' as the marker the pattern falls into "Lap" and "A", and the number 7 goes between
    // them.
    r.Name = "Lap#A";
    r.split = {"", "#"};  // empty markers are skipped
    r._rule = NameRules::NoZero;
    EXPECT_EQ(r.NameFor(7), "Lap7A");
}

TEST_F(ContentSwitchTest, RenameNumbersDirectChildrenInOrderFromOne) {
    auto* holder = GameObject::Create("Levels");
    // The names are deliberately out of alphabetical order: numbering by name would give the
    // second child Level-01 and fail the checks below.
    for (const char* n : {"c", "a", "b"}) GameObject::Create(n, holder);
    auto* grand = GameObject::Create("keep", holder->transform().GetChild(0)->gameObject());
    // Only the rule is set, so the expected "Level-" prefix comes from the component's default
    // pattern.
    auto* r = holder->AddComponent<ChildRenaming>();
    r->_rule = NameRules::OneZero;
    r->Rename();
    EXPECT_EQ(holder->transform().GetChild(0)->gameObject()->name, "Level-01");
    EXPECT_EQ(holder->transform().GetChild(1)->gameObject()->name, "Level-02");
    EXPECT_EQ(holder->transform().GetChild(2)->gameObject()->name, "Level-03");
    EXPECT_EQ(grand->name, "keep");
}

TEST_F(ContentSwitchTest, RandomObjectActivatorLeavesExactlyOneActiveAcrossDisableAndEnable) {
    for (uint32_t seed = 1; seed <= 20; ++seed) {
        // A fixed seed makes each round repeatable, and the seed is printed with a failure.
        Random::InitState(seed);
        std::vector<Ref<GameObject>> items;
        GameObject* h = Holder(5, &items);
        auto* roa = h->AddComponent<RandomObjectActivator>();
        // The list has to be filled while the holder is still inactive, because the first pick
        // happens as it becomes active on the next line.
        roa->objects = items;
        h->SetActive(true);
        EXPECT_EQ(ActiveCount(items), 1) << seed;
        for (int cycle = 0; cycle < 4; ++cycle) {
            roa->SetEnabled(false);
            EXPECT_EQ(ActiveCount(items), 0) << seed;
            roa->SetEnabled(true);
            EXPECT_EQ(ActiveCount(items), 1) << seed;
        }
        h->SetActive(false);  // the object going inactive counts as disabling
        EXPECT_EQ(ActiveCount(items), 0);
        GameObject::Destroy(h);
        Step(1);
    }
    // Every entry gets picked sometimes.
    std::vector<Ref<GameObject>> items;
    GameObject* h = Holder(3, &items);
    auto* roa = h->AddComponent<RandomObjectActivator>();
    roa->objects = items;
    // Disabled before the holder wakes, so that every pick counted below comes from the loop's own
    // enabling.
    roa->SetEnabled(false);
    h->SetActive(true);
    std::vector<int> picks(3);
    for (int i = 0; i < 300; ++i) {
        roa->SetEnabled(true);
        for (int k = 0; k < 3; ++k) picks[static_cast<size_t>(k)] += items[static_cast<size_t>(k)]->activeSelf();
        roa->SetEnabled(false);
    }
    // 300 picks over 3 entries average 100 each. A floor of 60 leaves wide room for chance but
    // still catches an entry that is rarely drawn.
    for (int p : picks) EXPECT_GT(p, 60);
}

TEST_F(ContentSwitchTest, RandomActivateShowsOneAndHidesTheRestEmptySlotsIncluded) {
    std::vector<Ref<GameObject>> items;
    GameObject* h = Holder(3, &items);
    // All items start active, so the first draw has to hide the others and not merely show one.
    for (auto& o : items) o->SetActive(true);
    items.insert(items.begin() + 1, Ref<GameObject>());  // an empty slot
    auto* ra = h->AddComponent<RandomActivate>();
    ra->btnsList = items;
    // Counts the draws that landed on the empty slot, seen as rounds where no item is active.
    int emptyDraws = 0;
    for (int i = 0; i < 200; ++i) {
        // Turning the component off and on forces a new draw in each round. In the first round
        // this also keeps it from drawing when the holder wakes.
        ra->SetEnabled(false);
        h->SetActive(true);
        ra->SetEnabled(true);
        int n = ActiveCount(items);
        EXPECT_LE(n, 1);
        emptyDraws += n == 0;
    }
    // One of the four slots is empty, so 200 draws should hit it about 50 times; the bounds of 20
    // and 90 allow for chance.
    EXPECT_GT(emptyDraws, 20);
    EXPECT_LT(emptyDraws, 90);
    ra->btnsList.clear();
    ra->SetEnabled(false);
    ra->SetEnabled(true);  // nothing to draw from
}

TEST_F(ContentSwitchTest, ActivatePlayerShowsTheChosenVehiclesChild) {
    std::vector<Ref<GameObject>> items;
    GameObject* h = Holder(6, &items);
    h->AddComponent<ActivatePlayer>();
    // The choice must be in place before the holder wakes, since the component reads it then. It
    // is a child index from zero, so 3 means the fourth item.
    GameManager::Instance().CurrentPlayer = 3;
    h->SetActive(true);
    for (int i = 0; i < 6; ++i) EXPECT_EQ(items[static_cast<size_t>(i)]->activeSelf(), i == 3) << i;
    items[1]->SetActive(true);  // others are left as they are
    h->SetActive(false);
    GameManager::Instance().CurrentPlayer = 9;  // beyond the list: nothing happens
    h->SetActive(true);
    EXPECT_TRUE(items[1]->activeSelf());
    EXPECT_TRUE(items[3]->activeSelf());
}

TEST_F(ContentSwitchTest, SpawnTrackBuildsACopyAtItsOriginEachTimeItIsEnabled) {
    auto* h = GameObject::Create("TrackSpawner");
    h->SetActive(false);
    // The spawner is moved and turned away from the world origin, so a copy placed in world space
    // instead of under its parent would be noticed.
    h->transform().SetPositionAndRotation({5, 1, 9}, Quat::Euler(0, 45, 0));
    auto* st = h->AddComponent<SpawnTrack>();
    st->_Track = "TestTrack";
    h->SetActive(true);
    h->SetActive(false);
    h->SetActive(true);
    // Two enablings give two copies: switching off does not remove the first one.
    ASSERT_EQ(h->transform().childCount(), 2);
    for (Transform* c : h->transform().children()) {
        EXPECT_EQ(c->gameObject()->name, "TestTrack");
        EXPECT_EQ(c->localPosition(), Vec3::Zero());
        EXPECT_NEAR(Quat::Angle(c->rotation(), h->transform().rotation()), 0, 1e-3f);
    }
    // Without a track name a further enabling adds nothing, and the two earlier copies stay.
    st->_Track.clear();
    h->SetActive(false);
    h->SetActive(true);
    EXPECT_EQ(h->transform().childCount(), 2);
}

TEST_F(ContentSwitchTest, AiCarsSpawnerPlacesEachEntryOnceAtTheSceneRoot) {
    auto* p1 = GameObject::Create("Slot1");
    p1->transform().SetPositionAndRotation({3, 0, 10}, Quat::Euler(0, 90, 0));
    auto* p2 = GameObject::Create("Slot2", p1);
    // Slot2 hangs under a moved and turned parent, so its local position differs from its world
    // position and the distance check below can tell which one was used.
    p2->transform().SetLocalPosition({0, 0, 5});
    auto* spawner = GameObject::Create("Spawner")->AddComponent<AiCarsSpawner>();
    // Four entries go in and only the first two are spawned, in list order; an entry without a
    // place is skipped.
    spawner->ObjectsSpawnInfo = {{"TestTrack", p1}, {"TestTrack", p2}, {"TestTrack", nullptr}, {"", p1}};
    Step(1);
    // The second step would reveal a spawner that places its entries again on every frame.
    Step(1);
    ASSERT_EQ(spawner->spawned.size(), 2u);
    EXPECT_EQ(spawner->spawned[1]->parentObject(), nullptr);
    EXPECT_NEAR(Vec3::Distance(spawner->spawned[1]->transform().position(), p2->transform().position()), 0, 1e-4f);
    EXPECT_NEAR(Quat::Angle(spawner->spawned[0]->transform().rotation(), p1->transform().rotation()), 0, 1e-3f);
}

}  // namespace
