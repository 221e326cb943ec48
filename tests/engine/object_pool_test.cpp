/*
 * Checks that ObjectPool hands out returned copies before it builds new ones, and that it refuses
 * objects it should not take back. The fixture registers a "Spark" factory that counts its calls,
 * so comparing that count before and after a spawn tells a reused copy from a new one. A copy goes
 * out through Spawn and comes back through Despawn or when its lifetime runs out. A copy destroyed
 * while it is out is dropped from the pool's list.
 */
#include "platform/engine/object_pool.h"

#include "../test_support.h"

namespace orin::testing {
namespace {

class ObjectPoolTest : public SceneTest {
protected:
    void SetUp() override {
        SceneTest::SetUp();
        // The pool is found later by the name of this object, not by the kinds it holds.
        pool = GameObject::Create("Effects")->AddComponent<ObjectPool>();
        pool->AddKind("Spark", [this] {
            ++built;
            return GameObject::Create("Spark");
        });
    }
    ObjectPool* pool = nullptr;
    int built = 0;
};

TEST_F(ObjectPoolTest, ReturnedCopiesAreReusedAndNothingIsBuiltOnceWarm) {
    pool->Prewarm("Spark", 4);
    EXPECT_EQ(built, 4);
    EXPECT_EQ(pool->AvailableCount("Spark"), 4);
    for (int round = 0; round < 50; ++round) {
        std::vector<GameObject*> out;
        // 50 rounds of 4 make 200 spawns, all served by the 4 prewarmed copies.
        for (int i = 0; i < 4; ++i) out.push_back(pool->Spawn("Spark", {1, 2, 3}, Quat::Identity()));
        for (GameObject* o : out) {
            ASSERT_NE(o, nullptr);
            EXPECT_TRUE(o->activeSelf());
            EXPECT_FLOAT_EQ(o->transform().position().z, 3.0f);
        }
        EXPECT_EQ(pool->ActiveCount("Spark"), 4);
        for (GameObject* o : out) EXPECT_TRUE(pool->Despawn(o));
    }
    EXPECT_EQ(built, 4);
    EXPECT_EQ(pool->CreatedCount("Spark"), 4);
    // A fifth at once: the pool grows by one, and only then.
    for (int i = 0; i < 5; ++i) pool->Spawn("Spark", {}, Quat::Identity());
    EXPECT_EQ(built, 5);
}

TEST_F(ObjectPoolTest, ForeignAndTwiceReturnedObjectsAreRefused) {
    GameObject* a = pool->Spawn("Spark", {}, Quat::Identity());
    GameObject* stranger = GameObject::Create("Stranger");
    EXPECT_FALSE(pool->Despawn(stranger));
    EXPECT_FALSE(pool->Despawn(nullptr));
    EXPECT_TRUE(pool->Despawn(a));
    // Accepting the same copy twice would list it twice and let two callers hold one object. The
    // available count below stays at 1.
    EXPECT_FALSE(pool->Despawn(a));
    EXPECT_FALSE(a->activeSelf());
    EXPECT_EQ(pool->AvailableCount("Spark"), 1);
    // Another pool's copy is not this pool's to take.
    auto* other = GameObject::Create("Other")->AddComponent<ObjectPool>();
    GameObject* b = other->Spawn("Spark2", {}, Quat::Identity());
    EXPECT_EQ(b, nullptr);  // no template and no factory: nothing built, nothing crashes
    other->AddKind("Spark2", [] { return GameObject::Create("Spark2"); });
    b = other->Spawn("Spark2", {}, Quat::Identity());
    ASSERT_NE(b, nullptr);
    EXPECT_FALSE(pool->Despawn(b));
    EXPECT_TRUE(other->Despawn(b));
}

TEST_F(ObjectPoolTest, TimedCopiesComeBackOnTheirOwnAndDestroyedOnesAreReplaced) {
    // The last number is a lifetime in seconds. The 0 given for the other copy means that it stays
    // out until it is returned.
    GameObject* fx = pool->Spawn("Spark", {}, Quat::Identity(), 0.5f);
    GameObject* parent = GameObject::Create("Patch");
    GameObject* kept = pool->Spawn("Spark", {0, 0, 5}, Quat::Identity(), 0, parent);
    EXPECT_EQ(kept->transform().parent(), &parent->transform());
    Step(20);  // 0.33 s
    EXPECT_TRUE(fx->activeSelf());
    // 40 frames in all, about 0.67 s, which is past the 0.5 s lifetime.
    Step(20);
    EXPECT_FALSE(fx->activeSelf());
    EXPECT_TRUE(kept->activeSelf());
    EXPECT_EQ(pool->ActiveCount("Spark"), 1);
    // Destroying the parent takes the copy with it; the pool builds another when asked.
    GameObject::Destroy(parent);
    // Destruction is carried out at the end of a frame, so the pool's list is checked after a
    // step.
    Step(1);
    EXPECT_EQ(pool->Copies("Spark").size(), 1u);
    int before = built;
    EXPECT_NE(pool->Spawn("Spark", {}, Quat::Identity()), nullptr);  // the returned timed copy
    EXPECT_EQ(built, before);
    // The one returned copy went out again just above, so this spawn has to build.
    EXPECT_NE(pool->Spawn("Spark", {}, Quat::Identity()), nullptr);
    EXPECT_EQ(built, before + 1);
    EXPECT_EQ(ObjectPool::Find("Effects"), pool);
    EXPECT_EQ(ObjectPool::Find("Nope"), nullptr);
}

}  // namespace
}  // namespace orin::testing
