/*
 * Checks loading scenes by name: at once, in the background, and on top of the current scene. The
 * fixture registers two scenes whose builders create marker objects and count their runs, and Beta
 * also has four preparation steps. A test requests a load, steps frames so that it can take
 * effect, then looks for the markers and the active name. Keeper shows an object that outlives
 * scene changes and guards against its own duplicates.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "test_support.h"

using namespace orin;
using orin::testing::SceneTest;

namespace {

int g_builds = 0;
int g_prepared = 0;

// The keep-alive pattern: the first instance registers itself; later copies destroy themselves.
struct Keeper : Component {
    // A Ref, so it reads as false once the kept object is destroyed and a later instance can
    // register.
    static Ref<Keeper> Instance;
    bool original = false;
    void Awake() override {
        if (Instance && Instance.get() != this) {
            GameObject::Destroy(gameObject());
            // Destroy takes effect later, so without this return the copy would go on to replace
            // the registered instance.
            return;
        }
        Instance = this;
        original = true;
        GameObject::DontDestroyOnLoad(gameObject());
    }
};
Ref<Keeper> Keeper::Instance;

class SceneLoadTest : public SceneTest {
protected:
    void SetUp() override {
        SceneTest::SetUp();
        g_builds = 0;
        g_prepared = 0;
        // The static reference and the counters outlive a test, so each one starts by clearing
        // them.
        Keeper::Instance.reset();
        SceneManager::Register("Alpha", [] {
            ++g_builds;
            GameObject::Create("AlphaThing");
            GameObject::Create("Keeper")->AddComponent<Keeper>();
        });
        // The list after the builder holds the preparation steps. They are counted apart from the
        // build, so a test can see both.
        SceneManager::Register("Beta", [] {
            ++g_builds;
            GameObject::Create("BetaThing");
        }, {[] { ++g_prepared; }, [] { ++g_prepared; }, [] { ++g_prepared; }, [] { ++g_prepared; }});
    }
};

TEST_F(SceneLoadTest, LoadReplacesObjectsExceptKeptOnes) {
    SceneManager::LoadScene("Alpha");
    Step(1);
    EXPECT_EQ(SceneManager::ActiveSceneName(), "Alpha");
    ASSERT_NE(GameObject::Find("AlphaThing"), nullptr);
    // A second reference to the first keeper, to tell later whether the same object is still
    // registered.
    Ref<Keeper> first = Keeper::Instance;
    SceneManager::LoadScene("Beta");
    Step(1);
    EXPECT_EQ(SceneManager::ActiveSceneName(), "Beta");
    EXPECT_EQ(GameObject::Find("AlphaThing"), nullptr);
    EXPECT_NE(GameObject::Find("BetaThing"), nullptr);
    EXPECT_TRUE(first);
    EXPECT_EQ(g_prepared, 4);  // a direct load runs the preparation at once
    // Back to Alpha: its new Keeper copy removes itself, the first stays.
    SceneManager::LoadScene("Alpha");
    Step(2);
    EXPECT_EQ(Keeper::Instance.get(), first.get());
    int keepers = 0;
    // Walks all objects, because Find returns a single match and would not reveal a leftover copy.
    Engine::Get().ForEachObject([&](GameObject* g) { keepers += g->name == "Keeper"; });
    EXPECT_EQ(keepers, 1);
}

TEST_F(SceneLoadTest, BackgroundLoadReportsProgressAndActivatesOnce) {
    SceneManager::LoadScene("Alpha");
    Step(1);
    auto op = SceneManager::LoadSceneAsync("Beta");
    ASSERT_TRUE(op);
    std::vector<float> progress;
    // The limit of 20 frames turns a load that does not finish into a failed check instead of an
    // endless loop.
    for (int i = 0; i < 20 && !op->isDone; ++i) {
        Step(1);
        progress.push_back(op->progress);
    }
    ASSERT_TRUE(op->isDone);
    EXPECT_EQ(op->progress, 1.0f);
    EXPECT_GE(progress.size(), 4u);  // spread over frames, one preparation step each
    // Progress may stand still between frames but must not go back.
    for (size_t i = 1; i < progress.size(); ++i) EXPECT_GE(progress[i], progress[i - 1]);
    EXPECT_EQ(g_prepared, 4);
    int before = g_builds;
    Step(5);
    EXPECT_EQ(g_builds, before);  // activated exactly once
    EXPECT_EQ(SceneManager::ActiveSceneName(), "Beta");
}

TEST_F(SceneLoadTest, BackgroundLoadWaitsForActivationPermission) {
    auto op = SceneManager::LoadSceneAsync("Beta");
    // Set before the first step, so the load cannot activate before it is held back.
    op->allowSceneActivation = false;
    Step(20);
    EXPECT_FALSE(op->isDone);
    // 20 frames are more than the four preparation steps need, so the load is waiting for
    // permission alone and reports 0.9.
    EXPECT_FLOAT_EQ(op->progress, 0.9f);
    EXPECT_EQ(GameObject::Find("BetaThing"), nullptr);
    op->allowSceneActivation = true;
    Step(1);
    EXPECT_TRUE(op->isDone);
    EXPECT_NE(GameObject::Find("BetaThing"), nullptr);
}

TEST_F(SceneLoadTest, AdditiveLoadKeepsCurrentScene) {
    SceneManager::LoadScene("Beta");
    Step(1);
    // The second argument makes the load additive: Alpha's objects join the scene while Beta stays
    // the active one.
    SceneManager::LoadScene("Alpha", true);
    Step(1);
    EXPECT_EQ(SceneManager::ActiveSceneName(), "Beta");
    EXPECT_NE(GameObject::Find("BetaThing"), nullptr);
    EXPECT_NE(GameObject::Find("AlphaThing"), nullptr);
    EXPECT_TRUE(SceneManager::IsLoaded("Alpha"));
    // The next single load removes both.
    SceneManager::LoadScene("Beta");
    Step(1);
    EXPECT_EQ(GameObject::Find("AlphaThing"), nullptr);
    EXPECT_FALSE(SceneManager::IsLoaded("Alpha"));
}

TEST_F(SceneLoadTest, UnknownSceneLogsAndChangesNothing) {
    // A loaded scene is needed first, so that a failed request has something it could wrongly
    // remove.
    SceneManager::LoadScene("Beta");
    Step(1);
    Log::StartCapture();
    SceneManager::LoadScene("Nowhere");
    // The background form reports an unknown name by returning null, so a caller must check the
    // result before using it.
    EXPECT_EQ(SceneManager::LoadSceneAsync("Nowhere"), nullptr);
    Step(2);
    auto lines = Log::StopCapture();
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines[0].level, LogLevel::Error);
    EXPECT_NE(lines[0].text.find("Nowhere"), std::string::npos);
    EXPECT_EQ(SceneManager::ActiveSceneName(), "Beta");
    EXPECT_NE(GameObject::Find("BetaThing"), nullptr);
}

}  // namespace
