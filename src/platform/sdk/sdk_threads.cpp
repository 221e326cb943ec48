/*
 * Provides the two ways work moves between threads: a locked queue emptied on the main thread each
 * frame, and workers that each run their own jobs in order. Service code runs on a worker and
 * posts game-state changes to the main queue. Live workers are kept in a registry so that all of
 * them can be drained together. An engine reset empties the main queue and raises its generation,
 * which also stops a batch already running.
 */
#include "platform/sdk/sdk_threads.h"

#include <algorithm>
#include <vector>

#include "platform/engine/engine_core.h"
#include "platform/engine/log.h"
#include "platform/sdk/ad_network.h"

namespace orin::sdk {

namespace {
struct Queue {
    std::mutex mutex;
    std::deque<std::function<void()>> items;
    uint64_t generation = 0;
};
Queue& Q() {
    static Queue* q = new Queue();  // never destroyed: SDK threads may post during shutdown
    return *q;
}

// The registry and its mutex are never destroyed, because a worker held in a static object may
// unregister itself during shutdown.
std::mutex& WorkersMutex() {
    static std::mutex* m = new std::mutex();
    return *m;
}
std::vector<Worker*>& Workers() {
    static std::vector<Worker*>* w = new std::vector<Worker*>();
    return *w;
}

// Runs handed-over work and the services' timers at the start of every frame.
class SdkFrameSystem : public EngineSystem {
public:
    void BeginFrame() override {
        // Handed-over work goes first, so the timers tick after this frame's posted changes have
        // been applied.
        MainThread::RunPending();
        AdNetwork::TickAll();
    }
};

const bool kResetRegistered = [] {
    Engine::AddResetHook([] {
        // Work of the previous run must never reach objects of the next one.
        std::lock_guard<std::mutex> lock(Q().mutex);
        Q().items.clear();
        ++Q().generation;
    });
    return true;
}();
}  // namespace

void MainThread::Post(std::function<void()> fn) {
    if (!fn) return;
    std::lock_guard<std::mutex> lock(Q().mutex);
    Q().items.push_back(std::move(fn));
}

void MainThread::RunPending() {
    (void)kResetRegistered;
    std::deque<std::function<void()>> batch;
    uint64_t gen;
    {
        std::lock_guard<std::mutex> lock(Q().mutex);
        // Taking the whole queue lets functions run without the lock and post more work, which
        // then waits for the next call instead of extending this one.
        batch.swap(Q().items);
        gen = Q().generation;
    }
    for (auto& fn : batch) {
        {
            std::lock_guard<std::mutex> lock(Q().mutex);
            // The hook can clear only the shared queue, not this local batch. If the second of
            // five functions resets the engine, the last three are dropped here.
            if (Q().generation != gen) return;  // an engine reset ran inside a handler
        }
        fn();
    }
}

size_t MainThread::PendingCount() {
    std::lock_guard<std::mutex> lock(Q().mutex);
    return Q().items.size();
}

void MainThread::EnsureAttached() { Engine::Get().GetSystem<SdkFrameSystem>(); }

Worker::Worker(std::string name) : name_(std::move(name)) {
    thread_ = std::thread([this] { Run(); });
    std::lock_guard<std::mutex> lock(WorkersMutex());
    Workers().push_back(this);
}

// Jobs still queued are run before the thread ends, so this can block. It must be called from
// another thread, since a thread cannot join itself.
Worker::~Worker() {
    {
        std::lock_guard<std::mutex> lock(WorkersMutex());
        auto& w = Workers();
        w.erase(std::remove(w.begin(), w.end(), this), w.end());
    }
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stop_ = true;
    }
    cv_.notify_all();
    if (thread_.joinable()) thread_.join();
}

void Worker::Post(std::function<void()> job) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        jobs_.push_back(std::move(job));
    }
    cv_.notify_one();
}

void Worker::Drain() {
    // A job draining its own worker would wait for itself to finish, as busy_ stays true while it
    // runs.
    if (OnThisThread()) return;
    std::unique_lock<std::mutex> lock(mutex_);
    idle_.wait(lock, [this] { return jobs_.empty() && !busy_; });
}

bool Worker::OnThisThread() const { return std::this_thread::get_id() == thread_.get_id(); }

void Worker::DrainAll() {
    // A job may post to another service's worker: repeat until every queue is quiet.
    for (int round = 0; round < 16; ++round) {
        std::vector<Worker*> list;
        {
            std::lock_guard<std::mutex> lock(WorkersMutex());
            // A copy, so the registry is not locked while waiting and a job may still create a
            // worker. The listed workers must outlive the call.
            list = Workers();
        }
        bool any = false;
        for (Worker* w : list) {
            std::unique_lock<std::mutex> lock(w->mutex_);
            // Noted before waiting: a worker that had work may have posted to one already checked,
            // so another round is needed. Only a round that finds every worker idle ends the loop
            // early.
            if (!w->jobs_.empty() || w->busy_) any = true;
            w->idle_.wait(lock, [w] { return w->jobs_.empty() && !w->busy_; });
        }
        if (!any) return;
    }
}

void Worker::Run() {
    for (;;) {
        std::function<void()> job;
        {
            std::unique_lock<std::mutex> lock(mutex_);
            cv_.wait(lock, [this] { return stop_ || !jobs_.empty(); });
            if (jobs_.empty()) return;  // stopping with nothing left
            job = std::move(jobs_.front());
            jobs_.pop_front();
            // Set under the same lock that removes the job; otherwise a drain could see an empty
            // queue and return before the job has run.
            busy_ = true;
        }
        // An exception leaving the thread function would terminate the program, so it is logged
        // and the next job runs.
        try {
            job();
        } catch (const std::exception& e) {
            Log::Error(name_ + " service thread: " + e.what());
        } catch (...) {
            Log::Error(name_ + " service thread: unknown error");
        }
        {
            std::lock_guard<std::mutex> lock(mutex_);
            busy_ = false;
            if (jobs_.empty()) idle_.notify_all();
        }
    }
}

}  // namespace orin::sdk
