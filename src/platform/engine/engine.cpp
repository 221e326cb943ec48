// The frame, in order (one call of Engine::Tick):
//
//  1. Time: real frame time from the clock; scaled time = min(real, maximumDeltaTime) * timeScale.
//  2. Input: events fed since the last frame become this frame's key/button/touch states.
//  3. Scene loads requested since the last frame are applied (old objects get OnDisable and
//     OnDestroy, the new scene's builder creates its objects: Awake and OnEnable at creation).
//     Background loads advance one preparation step.
//  4. Start, once, for every enabled component of an active object that has not started.
//     Components created later in this frame start next frame and get no callbacks before.
//  5. Fixed steps from the accumulator (0.02 s each, capped per frame): FixedUpdate on every
//     started component, the physics step, then trigger and collision notices, then routines
//     waiting for the fixed step. Then systems place interpolated poses (AfterFixedSteps).
//  6. Update: components, then systems (tweens).
//  7. Routines (their waits checked in the order the components were created) and timed calls.
//  8. LateUpdate.
//  9. Systems render (scene, then UI).
// 10. Routines waiting for the end of the frame.
// 11. Destroy requests: OnDisable (if enabled) and OnDestroy for the object and its children,
//     then they are deleted. Stored preferences that changed are written.
#include "platform/engine/engine_core.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "platform/engine/game_object.h"
#include "platform/engine/input.h"
#include "platform/engine/log.h"
#include "platform/engine/scene_manager.h"

namespace orin {

namespace {
// A function-local static, so hooks can be registered during static initialisation, before this
// file's own variables would be ready.
std::vector<std::function<void()>>& ResetHooks() {
    static std::vector<std::function<void()>> hooks;
    return hooks;
}
// Uses the steady clock directly rather than clock_, so timings stay real even when the game's
// clock has been replaced.
double MsSince(std::chrono::steady_clock::time_point t0) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
}
}  // namespace

// The starting point of steady_clock is arbitrary; only differences between two readings mean
// something.
double SystemClock::Seconds() {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

Engine::Engine() : clock_(std::make_shared<SystemClock>()) {}

Engine& Engine::Get() {
    static Engine* engine = new Engine();  // never destroyed: components may outlive static teardown
    return *engine;
}

void Engine::AddResetHook(std::function<void()> hook) { ResetHooks().push_back(std::move(hook)); }

void Engine::ResetAll() { Get().DoReset(); }

// Objects go first, while the systems and clock still exist for their OnDisable and OnDestroy. The
// queues are cleared after that, which also drops requests those callbacks made. The registered
// hooks run last, when the engine is back in its initial state.
void Engine::DoReset() {
    // Destroy every object, kept ones included.
    std::vector<GameObject*> roots;
    for (auto& o : objects_)
        if (!o->transform().parent()) roots.push_back(o.get());
    DestroyNow(roots, {});
    Compact();
    destroyQueue_.clear();
    componentDestroyQueue_.clear();
    delayedDestroys_.clear();
    pendingStart_.clear();
    loads_.clear();
    systemOrder_.clear();
    systems_.clear();
    time_ = TimeState{};
    clock_ = std::make_shared<SystemClock>();
    activeScene_ = 0;
    nextSceneHandle_ = 1;
    // -2 means no scene is being built; CreateObject then files new objects under the active
    // scene.
    buildingScene_ = -2;
    activeSceneName_.clear();
    history_.clear();
    frame_ = last_ = FrameRecord{};
    quit_ = false;
    Input::Reset();
    // By index and by copy: a hook may register another one (state made on first use while
    // being cleared), which must not invalidate the walk.
    for (size_t i = 0; i < ResetHooks().size(); ++i) {
        auto hook = ResetHooks()[i];
        hook();
    }
}

// The reset reading makes the next Tick use a frame time of 0 instead of the difference between
// two unrelated clocks.
void Engine::SetClock(std::shared_ptr<Clock> clock) {
    clock_ = std::move(clock);
    time_.lastClock = -1;
}

// The engine owns the object and the caller only borrows the pointer. A parent's scene overrides
// the one being built, so a child created under a kept object is kept too. engineIndex_ remembers
// the slot, which lets DestroyNow find the object without a search.
GameObject* Engine::CreateObject(const std::string& name, GameObject* parent) {
    auto obj = std::make_unique<GameObject>(name);
    GameObject* raw = obj.get();
    raw->scene_ = buildingScene_ != -2 ? buildingScene_ : activeScene_;
    raw->engineIndex_ = objects_.size();
    objects_.push_back(std::move(obj));
    if (parent) {
        raw->transform_.SetParent(&parent->transform_, false);
        raw->scene_ = parent->scene_;
    }
    return raw;
}

// The order of components_ is the order in which Tick makes its callbacks; pendingStart_ holds the
// component until RunStarts can start it.
void Engine::RegisterComponent(Component* c) {
    components_.push_back(c);
    pendingStart_.push_back(c);
}

// Marks the whole tree from its root, not only the object passed in. ActivateScene decides by the
// scene of the root, so a kept child under an unmarked root would be destroyed with it.
void Engine::KeepAcrossLoads(GameObject* go) {
    if (!go) return;
    GameObject* root = go->transform_.root()->gameObject();
    std::function<void(GameObject*)> mark = [&](GameObject* g) {
        g->scene_ = kKeptScene;
        for (Transform* c : g->transform_.children()) mark(c->gameObject());
    };
    mark(root);
}

// The count is fixed at the start, so objects created by fn are not visited. Slots of destroyed
// objects stay null until Compact, hence the test.
void Engine::ForEachObject(const std::function<void(GameObject*)>& fn) {
    size_t n = objects_.size();
    for (size_t i = 0; i < n && i < objects_.size(); ++i)
        if (objects_[i]) fn(objects_[i].get());
}

std::vector<GameObject*> Engine::RootObjects(int sceneHandle) const {
    std::vector<GameObject*> out;
    for (auto& o : objects_)
        if (o && !o->transform().parent() && o->scene_ == sceneHandle) out.push_back(o.get());
    return out;
}

// Marks the target at once but leaves deletion to ProcessDestroys, so pointers held by others last
// until then. A delay counts in game time and therefore stretches or stops with timeScale.
void Engine::RequestDestroy(Object* obj, float delay) {
    if (!obj) return;
    if (delay > 0) {
        if (auto* g = dynamic_cast<GameObject*>(obj)) {
            // The Ref is tested when the delay ends, because the object may be gone by then.
            Ref<GameObject> r(g);
            delayedDestroys_.emplace_back(time_.time + delay, [r] { if (r) Engine::Get().RequestDestroy(r.get(), 0); });
        } else if (auto* c = dynamic_cast<Component*>(obj)) {
            Ref<Component> r(c);
            delayedDestroys_.emplace_back(time_.time + delay, [r] { if (r) Engine::Get().RequestDestroy(r.get(), 0); });
        }
        return;
    }
    // A repeated request is dropped here, which keeps the same target from being queued twice.
    if (obj->destroyRequested_) return;
    if (auto* g = dynamic_cast<GameObject*>(obj)) {
        // The whole subtree is marked, which ends its Update and other frame callbacks
        // immediately, while only the top object enters the queue. A child requested earlier may
        // be queued as well; ProcessDestroys sorts that out.
        std::function<void(GameObject*)> mark = [&](GameObject* o) {
            o->destroyRequested_ = true;
            for (auto& c : o->components_) c->destroyRequested_ = true;
            for (Transform* ch : o->transform_.children()) mark(ch->gameObject());
        };
        mark(g);
        destroyQueue_.push_back(g);
    } else if (auto* c = dynamic_cast<Component*>(obj)) {
        c->destroyRequested_ = true;
        componentDestroyQueue_.push_back(c);
    }
}

// Collects and marks the whole batch, runs the callbacks, and only then deletes. No root may lie
// beneath another, and no component in comps may belong to a collected object, or it would be
// handled twice.
void Engine::DestroyNow(std::vector<GameObject*> roots, std::vector<Component*> comps) {
    // Callbacks first (they may look at objects of the same batch), deletion after.
    std::vector<GameObject*> all;
    std::function<void(GameObject*)> collect = [&](GameObject* g) {
        all.push_back(g);
        for (Transform* ch : g->transform_.children()) collect(ch->gameObject());
    };
    for (GameObject* r : roots) collect(r);
    for (GameObject* g : all) {
        g->destroyRequested_ = true;
        for (auto& c : g->components_) c->destroyRequested_ = true;
    }
    // OnDisable goes only to components that had OnEnable, and OnDestroy only to those that had
    // Awake. Routines and timed calls are dropped in between, so none is left when OnDestroy runs.
    auto finish = [](Component* c) {
        if (c->enabledNotified_) {
            c->enabledNotified_ = false;
            c->OnDisable();
        }
        c->StopAllCoroutines();
        c->timedCalls_.clear();
        if (c->awoken_) c->OnDestroy();
    };
    // Walked by index with the size read anew, because a callback may add a component to the
    // object.
    for (GameObject* g : all)
        for (size_t i = 0; i < g->components_.size(); ++i) finish(g->components_[i].get());
    for (Component* c : comps) finish(c);

    // Delete components removed on their own.
    for (Component* c : comps) {
        GameObject* g = c->gameObject_;
        auto it = std::find(components_.begin(), components_.end(), c);
        // The slot becomes null instead of being erased, so other positions hold still; walks skip
        // it until Compact removes it.
        if (it != components_.end()) *it = nullptr;
        auto& v = g->components_;
        v.erase(std::remove_if(v.begin(), v.end(), [c](auto& p) { return p.get() == c; }), v.end());
    }
    // Delete objects: children are owned by the engine list too, unlink them first.
    for (auto it = all.rbegin(); it != all.rend(); ++it) {
        GameObject* g = *it;
        for (auto& c : g->components_) {
            auto cit = std::find(components_.begin(), components_.end(), c.get());
            if (cit != components_.end()) *cit = nullptr;
        }
        g->transform_.Unlink();
        g->transform_.children_.clear();
        size_t idx = g->engineIndex_;
        // The slot is checked to hold this object before it is reset. Resetting deletes the object
        // but leaves the slot, so the engineIndex_ of the others stays right.
        if (idx < objects_.size() && objects_[idx].get() == g) objects_[idx].reset();
    }
    // Deleted components no longer appear in components_, so they drop out here. Only addresses
    // are compared; the pointers must not be followed any more.
    pendingStart_.erase(std::remove_if(pendingStart_.begin(), pendingStart_.end(),
                                       [&](Component* c) {
                                           return std::find(components_.begin(), components_.end(), c) ==
                                                  components_.end();
                                       }),
                        pendingStart_.end());
    needsCompact_ = true;
}

// Closes the null slots and renumbers engineIndex_ to match. Positions shift, so this must not run
// while a walk by index is under way.
void Engine::Compact() {
    if (!needsCompact_) return;
    components_.erase(std::remove(components_.begin(), components_.end(), nullptr), components_.end());
    objects_.erase(std::remove(objects_.begin(), objects_.end(), nullptr), objects_.end());
    for (size_t i = 0; i < objects_.size(); ++i) objects_[i]->engineIndex_ = i;
    needsCompact_ = false;
}

// First turns delayed requests that are due into ordinary ones, then works through the queues in
// rounds. An object and its component requested in the same frame end up in one DestroyNow call.
void Engine::ProcessDestroys() {
    for (size_t i = 0; i < delayedDestroys_.size();) {
        if (delayedDestroys_[i].first <= time_.time) {
            auto fn = std::move(delayedDestroys_[i].second);
            // After the erase, i already points at the next entry, so it advances only in the
            // other branch.
            delayedDestroys_.erase(delayedDestroys_.begin() + static_cast<long>(i));
            fn();
        } else {
            ++i;
        }
    }
    // Callbacks may request more destruction: repeat until quiet.
    for (int guard = 0; guard < 64 && (!destroyQueue_.empty() || !componentDestroyQueue_.empty()); ++guard) {
        // The queues are emptied before any callback runs, so new requests land in fresh queues
        // and form the next round.
        auto roots = std::move(destroyQueue_);
        auto comps = std::move(componentDestroyQueue_);
        destroyQueue_.clear();
        componentDestroyQueue_.clear();
        // Skip roots whose ancestor is also queued, and components of queued objects.
        std::vector<GameObject*> top;
        // If A and its grandchild C are both queued, only A is kept: DestroyNow reaches C through
        // A, and listing both would delete C twice.
        for (GameObject* g : roots) {
            bool nested = false;
            for (Transform* p = g->transform_.parent(); p; p = p->parent())
                if (std::find(roots.begin(), roots.end(), p->gameObject()) != roots.end()) nested = true;
            if (!nested && std::find(top.begin(), top.end(), g) == top.end()) top.push_back(g);
        }
        std::vector<Component*> ownComps;
        // A component beneath a departing object is left out, since it is finished and deleted
        // with that object.
        for (Component* c : comps) {
            bool ownerGoing = false;
            for (GameObject* g : top)
                if (c->gameObject_->transform_.IsChildOf(&g->transform_)) ownerGoing = true;
            if (!ownerGoing) ownComps.push_back(c);
        }
        DestroyNow(top, ownComps);
    }
    Compact();
}

// Works on a batch taken from the list, so a component created inside a Start waits for the next
// frame. Those not yet enabled and active go back on the list; those marked for destruction are
// dropped.
void Engine::RunStarts() {
    if (pendingStart_.empty()) return;
    auto batch = std::move(pendingStart_);
    pendingStart_.clear();
    for (Component* c : batch) {
        if (c->destroyRequested_ || c->started_) continue;
        if (c->enabled_ && c->gameObject_->activeInHierarchy_) {
            // Set before the call, so the component already counts as started while its Start
            // runs.
            c->started_ = true;
            c->Start();
        } else {
            pendingStart_.push_back(c);  // starts when it is first enabled and active
        }
    }
}

// Only records the wish; ProcessSceneLoads acts on it in a later step. A null op means the load
// completes in one go.
void Engine::QueueSceneLoad(const std::string& name, bool additive, std::shared_ptr<AsyncOperation> op) {
    loads_.push_back(PendingLoad{name, additive, std::move(op), 0});
}

// An unknown name returns before anything is touched. A plain load destroys every root outside the
// kept scene and makes the new scene the active one; an additive load leaves both objects and
// active scene as they are.
void Engine::ActivateScene(const std::string& name, bool additive) {
    const SceneDefinition* def = SceneManager::Definition(name);
    if (!def) return;
    if (!additive) {
        std::vector<GameObject*> roots;
        // Additive loads can leave objects of several scenes, so each distinct handle is gathered
        // for the unload notices.
        std::vector<int> handles;
        for (auto& o : objects_)
            if (o && !o->transform().parent() && o->scene_ != kKeptScene) {
                roots.push_back(o.get());
                if (std::find(handles.begin(), handles.end(), o->scene_) == handles.end())
                    handles.push_back(o->scene_);
            }
        // Destroy requests still pending for these objects are covered by this.
        DestroyNow(roots, {});
        Compact();
        destroyQueue_.erase(std::remove_if(destroyQueue_.begin(), destroyQueue_.end(),
                                           [&](GameObject* g) {
                                               return std::find(roots.begin(), roots.end(), g) != roots.end();
                                           }),
                            destroyQueue_.end());
        for (int h : handles)
            for (EngineSystem* s : systemOrder_) s->OnSceneUnloaded(h);
        // Covers an active scene that had no root objects left. If it had some, its handle was
        // already reported above, so systems must accept the same notice twice.
        for (EngineSystem* s : systemOrder_) s->OnSceneUnloaded(activeScene_);
    }
    int handle = nextSceneHandle_++;
    detail::SceneState().loaded.push_back({name, handle});
    if (!additive) {
        auto& loaded = detail::SceneState().loaded;
        loaded.erase(std::remove_if(loaded.begin(), loaded.end(), [&](auto& p) { return p.second != handle; }),
                     loaded.end());
        activeScene_ = handle;
        activeSceneName_ = name;
    }
    // While the builder runs, new root objects are tagged with this handle, which matters for
    // additive loads because activeScene_ stays the old one. Restoring the former value allows one
    // build to run inside another.
    int prevBuilding = buildingScene_;
    buildingScene_ = handle;
    def->build();
    buildingScene_ = prevBuilding;
}

void Engine::ProcessSceneLoads() {
    if (loads_.empty()) return;
    std::vector<PendingLoad> keep;
    // Taken out first, so loads requested by callbacks or builders wait for the next Tick.
    auto current = std::move(loads_);
    loads_.clear();
    for (auto& l : current) {
        const SceneDefinition* def = SceneManager::Definition(l.name);
        if (!def) continue;
        if (l.op) {
            size_t steps = def->prepareSteps.size();
            // A background load takes at least two steps, one per Tick. With three prepare steps
            // progress goes 0.3, 0.6, 0.9; with none it goes 0.45, 0.9. Activation follows in a
            // later Tick and sets 1.0.
            size_t minSteps = std::max<size_t>(steps, 2);
            if (l.stepsDone < minSteps) {
                if (l.stepsDone < steps) def->prepareSteps[l.stepsDone]();
                ++l.stepsDone;
                l.op->progress = 0.9f * static_cast<float>(l.stepsDone) / static_cast<float>(minSteps);
                keep.push_back(std::move(l));
                continue;
            }
            // Fully prepared, but held at 0.9 until the game allows activation; the check repeats
            // each Tick.
            if (!l.op->allowSceneActivation) {
                l.op->progress = 0.9f;
                keep.push_back(std::move(l));
                continue;
            }
            ActivateScene(l.name, l.additive);
            l.op->progress = 1.0f;
            l.op->isDone = true;
            // Called once the scene is built and isDone is set, so a callback can look up the new
            // objects.
            for (auto& cb : l.op->completed) cb();
        } else {
            for (auto& step : def->prepareSteps) step();
            ActivateScene(l.name, l.additive);
        }
    }
    for (auto& k : keep) loads_.push_back(std::move(k));
}

void Engine::Tick() {
    auto frameStart = std::chrono::steady_clock::now();
    // Copied at the start of the next frame, so it includes the present times that RecordPresent
    // adds after Tick.
    last_ = frame_;
    frame_ = FrameRecord{};

    // 1. Time.
    double now = clock_->Seconds();
    // The first frame and the one after SetClock get 0, and a clock that steps back also counts as
    // 0.
    double realDt = time_.lastClock < 0 ? 0.0 : std::max(0.0, now - time_.lastClock);
    time_.lastClock = now;
    time_.unscaledDeltaTime = static_cast<float>(realDt);
    time_.unscaledTime += realDt;
    // The cap touches only scaled time. With a cap of 0.1 and timeScale 0.5, a stall of 2 s adds 2
    // to unscaledTime but 0.05 to time.
    float capped = std::min(static_cast<float>(realDt), time_.maximumDeltaTime);
    time_.deltaTime = capped * time_.timeScale;
    time_.time += time_.deltaTime;

    // 2. Input.
    Input::BeginFrame();
    for (EngineSystem* s : systemOrder_) s->BeginFrame();

    // 3. Scene loads.
    ProcessSceneLoads();

    // 4. Start.
    auto t0 = std::chrono::steady_clock::now();
    RunStarts();
    double updateMs = MsSince(t0);

    // 5. Fixed steps.
    t0 = std::chrono::steady_clock::now();
    // Leftover time carries over: with a step of 0.02, a deltaTime of 0.05 from an empty
    // accumulator runs two steps and leaves 0.01, which fixedAlpha reports as 0.5.
    time_.accumulator += time_.deltaTime;
    int steps = 0;
    const double fixed = time_.fixedDeltaTime;
    while (time_.accumulator + 1e-9 >= fixed && steps < time_.maxStepsPerFrame) {
        time_.inFixedStep = true;
        // Components created during the walk lie beyond n and are skipped. Indexing also survives
        // the list being reallocated as it grows.
        size_t n = components_.size();
        for (size_t i = 0; i < n; ++i) {
            Component* c = components_[i];
            if (c && c->started_ && c->enabled_ && !c->destroyRequested_ && c->gameObject_->activeInHierarchy_)
                c->FixedUpdate();
        }
        for (EngineSystem* s : systemOrder_) s->FixedStep(static_cast<float>(fixed));
        for (EngineSystem* s : systemOrder_) s->DispatchNotices();
        n = components_.size();
        for (size_t i = 0; i < n; ++i) {
            Component* c = components_[i];
            // enabled_ is not tested, so routines of a disabled component carry on.
            if (c && !c->routines_.empty() && !c->destroyRequested_) c->ResumeRoutines(2);
        }
        time_.inFixedStep = false;
        time_.accumulator -= fixed;
        // Advanced after the callbacks, so during a step Time::time() gives the time at which the
        // step began.
        time_.fixedTime += fixed;
        ++steps;
    }
    // When the step limit is hit, the backlog is cut to just under one step, 0.01998 for a step of
    // 0.02. Slow frames thus lose simulated time instead of piling up more work for the next one.
    if (steps == time_.maxStepsPerFrame && time_.accumulator > fixed) time_.accumulator = fixed * 0.999;
    // Systems that interpolate between physics states do it here, so Update, LateUpdate (cameras)
    // and the renderer all see the same poses.
    for (EngineSystem* s : systemOrder_) s->AfterFixedSteps();
    frame_.physicsMs += MsSince(t0);

    // 6. Update.
    t0 = std::chrono::steady_clock::now();
    size_t n = components_.size();
    for (size_t i = 0; i < n; ++i) {
        Component* c = components_[i];
        if (c && c->started_ && c->enabled_ && !c->destroyRequested_ && c->gameObject_->activeInHierarchy_)
            c->Update();
    }
    for (size_t i = 0; i < systemOrder_.size(); ++i) systemOrder_[i]->Update();  // may create systems
    // 7. Routines and timed calls.
    n = components_.size();
    for (size_t i = 0; i < n; ++i) {
        Component* c = components_[i];
        if (!c || c->destroyRequested_) continue;
        // One component's routines and timed calls both run before the next component's turn.
        if (!c->routines_.empty()) c->ResumeRoutines(0);
        if (!c->timedCalls_.empty()) c->RunTimedCalls();
    }
    // 8. LateUpdate.
    n = components_.size();
    for (size_t i = 0; i < n; ++i) {
        Component* c = components_[i];
        if (c && c->started_ && c->enabled_ && !c->destroyRequested_ && c->gameObject_->activeInHierarchy_)
            c->LateUpdate();
    }
    updateMs += MsSince(t0);
    frame_.updateMs += updateMs;

    // 9. Render (systems record their own render and UI times).
    for (EngineSystem* s : systemOrder_) s->PreRender();
    // A separate pass, so every system has finished PreRender before the first one renders.
    for (EngineSystem* s : systemOrder_) s->Render();

    // 10. End of frame routines.
    n = components_.size();
    for (size_t i = 0; i < n; ++i) {
        Component* c = components_[i];
        if (c && !c->routines_.empty() && !c->destroyRequested_) c->ResumeRoutines(1);
    }
    for (EngineSystem* s : systemOrder_) s->EndFrame();

    // 11. Destruction, then end-of-frame hooks.
    ProcessDestroys();
    // The hooks run after destruction but before hasChanged is cleared, so they can still see
    // which transforms changed.
    for (auto& h : endHooks_) h();
    for (size_t i = 0; i < objects_.size(); ++i) objects_[i]->transform_.hasChanged = false;
    ++time_.frameCount;
    frame_.totalMs = MsSince(frameStart);
    frame_.swapMs = frame_.totalMs;  // until a host presents it
    frame_.gameTime = time_.time;
    if (recordFrames_) history_.push_back(frame_);
}

// Meant to follow Tick, which has already pushed its copy of the frame into history_; hence both
// records are filled in.
void Engine::RecordPresent(double presentMs, double swapMs) {
    frame_.presentMs = presentMs;
    frame_.swapMs = swapMs;
    if (recordFrames_ && !history_.empty()) {
        history_.back().presentMs = presentMs;
        history_.back().swapMs = swapMs;
    }
}

// Goes to every component not marked for destruction, including disabled, inactive and not yet
// started ones. Components created by a handler are not told. The focus and quit notices work the
// same way.
void Engine::BroadcastApplicationPause(bool paused) {
    size_t n = components_.size();
    for (size_t i = 0; i < n; ++i)
        if (components_[i] && !components_[i]->destroyRequested_) components_[i]->OnApplicationPause(paused);
}
void Engine::BroadcastApplicationFocus(bool focused) {
    size_t n = components_.size();
    for (size_t i = 0; i < n; ++i)
        if (components_[i] && !components_[i]->destroyRequested_) components_[i]->OnApplicationFocus(focused);
}
void Engine::BroadcastApplicationQuit() {
    size_t n = components_.size();
    for (size_t i = 0; i < n; ++i)
        if (components_[i] && !components_[i]->destroyRequested_) components_[i]->OnApplicationQuit();
}

// ---- Time ----
float Time::deltaTime() {
    auto& t = Engine::Get().time();
    // Inside a fixed step this gives the step length, as Time::time() gives the fixed time, so the
    // same code works in Update and FixedUpdate.
    return t.inFixedStep ? t.fixedDeltaTime : t.deltaTime;
}
float Time::unscaledDeltaTime() { return Engine::Get().time().unscaledDeltaTime; }
float Time::timeScale() { return Engine::Get().time().timeScale; }
// 0 pauses game time; negative values become 0, so it cannot run backwards.
void Time::SetTimeScale(float s) { Engine::Get().time().timeScale = std::max(0.0f, s); }
float Time::fixedDeltaTime() { return Engine::Get().time().fixedDeltaTime; }
// The floor keeps the step above zero, since Tick could not drain its accumulator with a step of 0
// and fixedAlpha divides by it.
void Time::SetFixedDeltaTime(float s) { Engine::Get().time().fixedDeltaTime = std::max(0.001f, s); }
double Time::time() {
    auto& t = Engine::Get().time();
    return t.inFixedStep ? t.fixedTime : t.time;
}
double Time::unscaledTime() { return Engine::Get().time().unscaledTime; }
// Moves once per Tick, so two readings within a frame are equal.
double Time::realtimeSinceStartup() { return Engine::Get().time().unscaledTime; }
double Time::fixedTime() { return Engine::Get().time().fixedTime; }
int64_t Time::frameCount() { return Engine::Get().time().frameCount; }
// With a limit of 0 the loop in Tick would never take a fixed step.
void Time::SetMaxStepsPerFrame(int n) { Engine::Get().time().maxStepsPerFrame = std::max(1, n); }
void Time::SetMaximumDeltaTime(float s) { Engine::Get().time().maximumDeltaTime = std::max(0.001f, s); }
float Time::fixedAlpha() {
    auto& t = Engine::Get().time();
    // The share of the next step already accumulated, for blending physics poses: 0.005 of 0.02
    // gives 0.25.
    return static_cast<float>(std::clamp(t.accumulator / t.fixedDeltaTime, 0.0, 1.0));
}
Clock& Time::clock() { return Engine::Get().clock(); }
std::chrono::system_clock::time_point Time::Now() { return Engine::Get().clock().Now(); }
std::tm Time::LocalNow() {
    std::time_t tt = std::chrono::system_clock::to_time_t(Now());
    std::tm out{};
    // localtime_r fills the caller's own struct instead of the static one that localtime shares.
    localtime_r(&tt, &out);
    return out;
}

}  // namespace orin
