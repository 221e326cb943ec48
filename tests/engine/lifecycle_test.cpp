/*
 * Pins down the order and timing of component callbacks, and what happens to them when objects are
 * created, disabled or destroyed. Recorder components append "id:Callback" to the shared g_log,
 * and a test builds objects, clears the log, steps frames of a chosen length and compares the
 * list. Awake and OnEnable come as soon as a component is added to an active object, while Start
 * and the update calls wait for a frame. Frame lengths matter: a fixed step is 0.02 s, so shorter
 * frames leave FixedUpdate out of the expected lists. The last tests cover look-ups and templates.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "test_support.h"

using namespace orin;
using orin::testing::SceneTest;

namespace {

// Shared by all recorders and by the tests. It is cleared between building and stepping so that a
// list holds just the calls of interest.
std::vector<std::string> g_log;

// Logs each callback with its id, so that calls from several components can be compared in one
// sequence.
struct Recorder : Component {
    std::string id;
    explicit Recorder(std::string i = "r") : id(std::move(i)) {}
    void Awake() override { g_log.push_back(id + ":Awake"); }
    void OnEnable() override { g_log.push_back(id + ":OnEnable"); }
    void Start() override { g_log.push_back(id + ":Start"); }
    void FixedUpdate() override { g_log.push_back(id + ":FixedUpdate"); }
    void Update() override { g_log.push_back(id + ":Update"); }
    void LateUpdate() override { g_log.push_back(id + ":LateUpdate"); }
    void OnDisable() override { g_log.push_back(id + ":OnDisable"); }
    void OnDestroy() override { g_log.push_back(id + ":OnDestroy"); }
};

class LifecycleTest : public SceneTest {
protected:
    void SetUp() override {
        SceneTest::SetUp();
        // The log is global and outlives a test, so entries left by an earlier one are dropped
        // here.
        g_log.clear();
    }
};

TEST_F(LifecycleTest, FrameOrderAndStartOnce) {
    auto* go = GameObject::Create("a");
    auto* r = go->AddComponent<Recorder>("a");
    // The component is passed as a parameter, not captured. A coroutine copies its parameters into
    // its own frame, but captures live in the lambda object, which is a temporary and is gone
    // before the first resume.
    r->StartCoroutine([](Recorder* self) -> Routine {
        for (;;) {
            co_await Wait::NextFrame();
            g_log.push_back(self->id + ":Routine");
        }
    }(r));
    // No frame has run yet: both calls came from inside AddComponent. The routine has run to its
    // first wait and logged nothing.
    EXPECT_EQ(g_log, (std::vector<std::string>{"a:Awake", "a:OnEnable"}));
    g_log.clear();
    Step(1, 0.02);  // exactly one fixed step
    // Waiting routines resume between Update and LateUpdate.
    EXPECT_EQ(g_log, (std::vector<std::string>{"a:Start", "a:FixedUpdate", "a:Update", "a:Routine", "a:LateUpdate"}));
    g_log.clear();
    Step(1, 0.02);
    EXPECT_EQ(g_log, (std::vector<std::string>{"a:FixedUpdate", "a:Update", "a:Routine", "a:LateUpdate"}));
    g_log.clear();
    GameObject::Destroy(go);
    Step(1, 0.0);  // no fixed step at zero frame time
    // Destroy requested: no more updates or routines, the notices at the end of the frame.
    EXPECT_EQ(g_log, (std::vector<std::string>{"a:OnDisable", "a:OnDestroy"}));
}

// Creates one recorder from inside its own Update. The null check keeps later frames from adding
// more.
struct Spawner : Component {
    GameObject* spawned = nullptr;
    void Update() override {
        if (!spawned) {
            spawned = GameObject::Create("child");
            spawned->AddComponent<Recorder>("late");
        }
    }
};

TEST_F(LifecycleTest, ObjectCreatedDuringUpdateStartsNextFrame) {
    GameObject::Create("spawner")->AddComponent<Spawner>();
    // Two frames of 0.005 s stay below the 0.02 s fixed step, so FixedUpdate does not appear in
    // either list.
    Step(1, 0.005);
    // Created during the walk: awake and enabled at once, but no Start or Update this frame.
    EXPECT_EQ(g_log, (std::vector<std::string>{"late:Awake", "late:OnEnable"}));
    g_log.clear();
    Step(1, 0.005);
    EXPECT_EQ(g_log, (std::vector<std::string>{"late:Start", "late:Update", "late:LateUpdate"}));
}

// Destroys another object from inside Update. The Ref turns false once the victim is gone, so
// later updates skip the call.
struct Killer : Component {
    Ref<GameObject> victim;
    int updates = 0;
    void Update() override {
        ++updates;
        if (victim) GameObject::Destroy(victim.get());
    }
};

TEST_F(LifecycleTest, DestroyDuringWalkIsDeferredAndSkipsLaterCallbacks) {
    // Created before the victim so that its Update comes first in the walk. In the other order the
    // victim would be updated before it was destroyed.
    auto* killerObj = GameObject::Create("killer");
    auto* killer = killerObj->AddComponent<Killer>();
    auto* victim = GameObject::Create("victim");
    auto* child = GameObject::Create("victimChild", victim);
    child->AddComponent<Recorder>("c");
    victim->AddComponent<Recorder>("v");
    killer->victim = victim;
    // These are read after the objects are gone, when the raw pointers would dangle. A Ref can
    // still be tested then.
    Ref<GameObject> victimRef(victim), childRef(child);
    g_log.clear();
    Step(1, 0.01);
    // The victim was destroyed by an earlier component in the same Update walk: it gets no
    // Update or LateUpdate, only the disable and destroy notices at the end of the frame.
    for (auto& e : g_log) {
        // The search text also matches FixedUpdate and LateUpdate, so one check covers all three.
        EXPECT_EQ(e.find("Update"), std::string::npos) << e;
    }
    EXPECT_NE(std::find(g_log.begin(), g_log.end(), "v:OnDestroy"), g_log.end());
    EXPECT_NE(std::find(g_log.begin(), g_log.end(), "c:OnDestroy"), g_log.end());
    EXPECT_FALSE(victimRef);
    EXPECT_FALSE(childRef);
    EXPECT_EQ(GameObject::Find("victim"), nullptr);
}

TEST_F(LifecycleTest, InactiveParentBlocksChildrenAndFiresNotices) {
    auto* parent = GameObject::Create("p");
    auto* child = GameObject::Create("c", parent);
    child->AddComponent<Recorder>("c");
    Step(1, 0.01);
    g_log.clear();
    parent->SetActive(false);
    // The notice comes from inside SetActive, before any frame is stepped.
    EXPECT_EQ(g_log, (std::vector<std::string>{"c:OnDisable"}));
    // The child keeps its own flag. Only its state in the hierarchy changes with the parent.
    EXPECT_TRUE(child->activeSelf());
    EXPECT_FALSE(child->activeInHierarchy());
    g_log.clear();
    Step(3, 0.02);
    EXPECT_TRUE(g_log.empty());
    parent->SetActive(true);
    // Coming back gives OnEnable alone, because Awake and Start have already run.
    EXPECT_EQ(g_log, (std::vector<std::string>{"c:OnEnable"}));
}

TEST_F(LifecycleTest, ObjectCreatedInactiveAwakesOnFirstActivation) {
    auto* parent = GameObject::Create("p");
    parent->SetActive(false);
    auto* child = GameObject::Create("c", parent);
    child->AddComponent<Recorder>("c");
    Step(2, 0.01);
    // Under an inactive parent even Awake is held back, not just the updates.
    EXPECT_TRUE(g_log.empty());
    parent->SetActive(true);
    Step(1, 0.01);
    // The two frames before used up their 0.02 s in one fixed step. The third gathers just 0.01 s,
    // so the list has no FixedUpdate.
    EXPECT_EQ(g_log, (std::vector<std::string>{"c:Awake", "c:OnEnable", "c:Start", "c:Update", "c:LateUpdate"}));
}

TEST_F(LifecycleTest, DisabledComponentGetsNoUpdatesAndStartsWhenEnabled) {
    auto* go = GameObject::Create("g");
    auto* r = go->AddComponent<Recorder>("r");
    // Awake and OnEnable already ran in AddComponent, which is why the log is cleared next. Start
    // is still owed and comes after the second OnEnable.
    r->SetEnabled(false);
    g_log.clear();
    Step(2, 0.01);
    EXPECT_TRUE(g_log.empty());
    r->SetEnabled(true);
    Step(1, 0.01);
    EXPECT_EQ(g_log, (std::vector<std::string>{"r:OnEnable", "r:Start", "r:Update", "r:LateUpdate"}));
}

TEST_F(LifecycleTest, FixedStepsFollowAccumulatorWithCap) {
    auto* go = GameObject::Create("g");
    go->AddComponent<Recorder>("r");
    // A frame of no length gets Start out of the way without adding to the fixed-step accumulator.
    Step(1, 0.0);
    g_log.clear();
    Step(1, 0.05);  // 2 steps, 0.01 left over
    EXPECT_EQ(std::count(g_log.begin(), g_log.end(), "r:FixedUpdate"), 2);
    g_log.clear();
    Step(1, 0.01);  // 0.02 accumulated: one step
    EXPECT_EQ(std::count(g_log.begin(), g_log.end(), "r:FixedUpdate"), 1);
    g_log.clear();
    // The cap limits a long frame: 0.3 s at 0.02 s a step asks for 15 steps and gets 3.
    Time::SetMaxStepsPerFrame(3);
    Step(1, 0.3);  // would be 15 steps; capped
    EXPECT_EQ(std::count(g_log.begin(), g_log.end(), "r:FixedUpdate"), 3);
    g_log.clear();
    Time::SetTimeScale(0);
    Step(5, 0.05);
    // With no game time passing, a backlog of the capped steps would show up here. None runs, so
    // the excess is not carried over.
    EXPECT_EQ(std::count(g_log.begin(), g_log.end(), "r:FixedUpdate"), 0);
    // Update still runs once a frame at time scale 0.
    EXPECT_EQ(std::count(g_log.begin(), g_log.end(), "r:Update"), 5);
}

TEST_F(LifecycleTest, LookUpsByNameTagTypeParentAndChildren) {
    auto* root = GameObject::Create("Root");
    root->tag = "Player";
    auto* mid = GameObject::Create("Mid", root);
    auto* leaf = GameObject::Create("Leaf", mid);
    auto* rec = leaf->AddComponent<Recorder>("leaf");
    EXPECT_EQ(GameObject::Find("Leaf"), leaf);
    EXPECT_EQ(GameObject::FindWithTag("Player"), root);
    EXPECT_EQ(GameObject::FindObjectOfType<Recorder>(), rec);
    EXPECT_EQ(root->GetComponentInChildren<Recorder>(), rec);
    // The search upwards starts at the component's own object, so it finds itself.
    EXPECT_EQ(rec->GetComponentInParent<Recorder>(), rec);
    EXPECT_EQ(root->transform().Find("Mid/Leaf"), &leaf->transform());
    // Leaf's own flag stays set, but an inactive ancestor hides it from the searches below unless
    // they are passed true.
    mid->SetActive(false);
    EXPECT_EQ(GameObject::Find("Leaf"), nullptr);
    EXPECT_EQ(root->GetComponentInChildren<Recorder>(), nullptr);
    EXPECT_EQ(root->GetComponentInChildren<Recorder>(true), rec);
    EXPECT_EQ(GameObject::FindObjectOfType<Recorder>(), nullptr);
    EXPECT_EQ(GameObject::FindObjectOfType<Recorder>(true), rec);
}

TEST_F(LifecycleTest, TemplatesBuildCopiesAtPoseUnderParent) {
    // The registered function builds a new object on each call. Instantiate then places the
    // result.
    Templates::Register("Crate", [] {
        auto* g = GameObject::Create("Crate");
        g->AddComponent<Recorder>("crate");
        return g;
    });
    auto* parent = GameObject::Create("Holder");
    parent->transform().SetPosition({10, 0, 0});
    auto* copy = Templates::Instantiate("Crate", Vec3{1, 2, 3}, Quat::Euler(0, 90, 0), parent);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->transform().parent(), &parent->transform());
    EXPECT_NEAR(copy->transform().position().x, 1, 1e-4);
    // The pose is given in world space: with the parent at x = 10, world x = 1 becomes local 1 -
    // 10 = -9.
    EXPECT_NEAR(copy->transform().localPosition().x, -9, 1e-4);
    EXPECT_NEAR(copy->transform().eulerAngles().y, 90, 1e-3);
    Log::StartCapture();
    EXPECT_EQ(Templates::Instantiate("NoSuchThing"), nullptr);
    EXPECT_TRUE(Log::CapturedContains("NoSuchThing"));
    Log::StopCapture();
}

}  // namespace
