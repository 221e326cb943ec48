#pragma once
// How the stand-ins of the outside services run: each service has its own thread (a Worker)
// on which it does its work and calls back, as the real SDKs do; game code hands whatever
// changes game state to the engine's main thread with MainThread::Post, which runs at the
// start of the next frame.
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

namespace orin::sdk {

class MainThread {
public:
    // Thread-safe; the function runs on the main thread at the start of the next frame.
    static void Post(std::function<void()> fn);
    // Main thread: runs everything posted so far (done by the frame, tests may call it).
    static void RunPending();
    static size_t PendingCount();
    // Makes sure the frame runs posted work and the services' timers (main thread).
    static void EnsureAttached();
};

// One service's thread. Jobs run in order; Drain() waits until all posted jobs have finished.
class Worker {
public:
    explicit Worker(std::string name);
    ~Worker();
    Worker(const Worker&) = delete;
    Worker& operator=(const Worker&) = delete;

    void Post(std::function<void()> job);
    void Drain();
    bool OnThisThread() const;

    // Waits for every live worker (tests: makes the services' answers arrive deterministically).
    static void DrainAll();

private:
    void Run();
    std::string name_;
    std::mutex mutex_;
    std::condition_variable cv_;
    std::condition_variable idle_;
    std::deque<std::function<void()>> jobs_;
    bool busy_ = false;
    bool stop_ = false;
    std::thread thread_;
};

}  // namespace orin::sdk
