#pragma once
// The engine: owns every scene object, runs the frame, hosts the facility systems.
#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "platform/engine/time.h"

namespace orin {

class GameObject;
class Component;
class Object;
class AsyncOperation;

// A facility (physics, rendering, audio, UI) plugged into the frame.
class EngineSystem {
public:
    virtual ~EngineSystem() = default;
    virtual void FixedStep(float /*dt*/) {}
    virtual void DispatchNotices() {}   // trigger / collision notices, right after the step
    virtual void BeginFrame() {}        // before Start / fixed steps
    virtual void AfterFixedSteps() {}   // after this frame's fixed steps, before Update
    virtual void Update() {}            // after the components' Update (tweens run here)
    virtual void PreRender() {}         // after LateUpdate
    virtual void Render() {}
    virtual void EndFrame() {}
    virtual void OnSceneUnloaded(int /*sceneHandle*/) {}
};

// Time of one frame split by phase, plus what the renderer reports. totalMs is the engine's
// frame (Tick); the host's present (blit and swap in a window, the wait for the finished
// picture offscreen) comes after it, and swapMs is the time from the previous frame's present
// to this one's: what the player sees (frame-rate cap included).
struct FrameRecord {
    double totalMs = 0, updateMs = 0, physicsMs = 0, renderMs = 0, uiMs = 0;
    double presentMs = 0, swapMs = 0;
    double gameTime = 0;  // game seconds at the end of the frame
    int drawCalls = 0;
    int64_t triangles = 0;
    // Time the frame kept the main thread busy (engine frame and present, not the cap's wait).
    double busyMs() const { return totalMs + presentMs; }
};

class Engine {
public:
    static constexpr int kKeptScene = -1;  // scene handle of objects kept across loads

    static Engine& Get();
    // Destroys every object, clears time, input, stored-preference cache and all registered
    // process-wide state (see AddResetHook); scene and template registrations stay.
    static void ResetAll();
    // Game code that keeps process-wide state registers how to clear it for tests.
    static void AddResetHook(std::function<void()> hook);

    // One frame; real time advances by what the clock says since the previous frame.
    void Tick();
    bool quitRequested() const { return quit_; }
    void RequestQuit() { quit_ = true; }

    void SetClock(std::shared_ptr<Clock> clock);
    Clock& clock() { return *clock_; }
    TimeState& time() { return time_; }

    // Systems, created on first use and kept until ResetAll.
    template <class T> T& GetSystem() {
        auto it = systems_.find(std::type_index(typeid(T)));
        if (it != systems_.end()) return *static_cast<T*>(it->second.get());
        auto sys = std::make_unique<T>();
        T* raw = sys.get();
        systemOrder_.push_back(raw);
        systems_.emplace(std::type_index(typeid(T)), std::move(sys));
        return *raw;
    }
    template <class T> T* FindSystem() {
        auto it = systems_.find(std::type_index(typeid(T)));
        return it == systems_.end() ? nullptr : static_cast<T*>(it->second.get());
    }

    // Objects.
    GameObject* CreateObject(const std::string& name, GameObject* parent);
    void RequestDestroy(Object* obj, float delay);
    void KeepAcrossLoads(GameObject* go);
    void ForEachObject(const std::function<void(GameObject*)>& fn);
    size_t objectCount() const { return objects_.size(); }
    std::vector<GameObject*> RootObjects(int sceneHandle) const;

    // Scenes (used by SceneManager).
    int activeSceneHandle() const { return activeScene_; }
    const std::string& activeSceneName() const { return activeSceneName_; }
    void QueueSceneLoad(const std::string& name, bool additive, std::shared_ptr<AsyncOperation> op);
    int buildingScene() const { return buildingScene_; }

    // Application notices.
    void BroadcastApplicationPause(bool paused);
    void BroadcastApplicationFocus(bool focused);
    void BroadcastApplicationQuit();

    // Frame records for the frame-time report.
    FrameRecord& currentFrame() { return frame_; }
    // The frame before this one, present included (the current one is still running).
    const FrameRecord& lastFrame() const { return last_; }
    // The host presented the frame just ticked: its present time and the swap-to-swap interval.
    void RecordPresent(double presentMs, double swapMs);
    const std::vector<FrameRecord>& frameHistory() const { return history_; }
    void SetRecordFrames(bool on) { recordFrames_ = on; }

    // Called once a frame after the frame is complete (stored preferences flush here).
    void AddEndOfFrameHook(std::function<void()> hook) { endHooks_.push_back(std::move(hook)); }

private:
    friend class GameObject;
    friend class Component;
    Engine();
    void RegisterComponent(Component* c);
    void RunStarts();
    void ProcessSceneLoads();
    void ActivateScene(const std::string& name, bool additive);
    void ProcessDestroys();
    void DestroyNow(std::vector<GameObject*> roots, std::vector<Component*> comps);
    void Compact();
    void DoReset();

    std::shared_ptr<Clock> clock_;
    TimeState time_;
    std::vector<std::unique_ptr<GameObject>> objects_;
    std::vector<Component*> components_;   // creation order; null slots until compaction
    std::vector<Component*> pendingStart_;
    std::vector<GameObject*> destroyQueue_;
    std::vector<Component*> componentDestroyQueue_;
    struct DelayedDestroy;
    std::vector<std::pair<double, std::function<void()>>> delayedDestroys_;
    bool needsCompact_ = false;
    bool quit_ = false;

    std::unordered_map<std::type_index, std::unique_ptr<EngineSystem>> systems_;
    std::vector<EngineSystem*> systemOrder_;

    int activeScene_ = 0;
    int nextSceneHandle_ = 1;
    int buildingScene_ = -2;  // -2: not building
    std::string activeSceneName_;
    struct PendingLoad {
        std::string name;
        bool additive = false;
        std::shared_ptr<AsyncOperation> op;
        size_t stepsDone = 0;
    };
    std::vector<PendingLoad> loads_;

    FrameRecord frame_, last_;
    std::vector<FrameRecord> history_;
    bool recordFrames_ = false;
    std::vector<std::function<void()>> endHooks_;
};

}  // namespace orin
