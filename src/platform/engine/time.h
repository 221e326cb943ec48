#pragma once
// Game time (scaled, stops at time scale 0) and real time, read through one injectable clock.
#include <chrono>
#include <cstdint>
#include <ctime>
#include <memory>

namespace orin {

// The one source of real time and of the local date and time.
class Clock {
public:
    virtual ~Clock() = default;
    // Monotonic seconds since an arbitrary origin.
    virtual double Seconds() = 0;
    // Wall-clock time (used for dates: daily rewards, analytics time stamps).
    virtual std::chrono::system_clock::time_point Now() = 0;
};

class SystemClock : public Clock {
public:
    double Seconds() override;
    std::chrono::system_clock::time_point Now() override { return std::chrono::system_clock::now(); }
};

// A clock that only moves when told to: tests and tools step it.
class ManualClock : public Clock {
public:
    explicit ManualClock(std::chrono::system_clock::time_point start = std::chrono::system_clock::time_point{
                             std::chrono::seconds{1798761600}})  // 2027-01-01 00:00:00 UTC
        : wall_(start) {}
    double Seconds() override { return seconds_; }
    std::chrono::system_clock::time_point Now() override {
        return wall_ + std::chrono::duration_cast<std::chrono::system_clock::duration>(
                           std::chrono::duration<double>(seconds_));
    }
    void Advance(double s) { seconds_ += s; }
    void AdvanceDays(int d) { seconds_ += 86400.0 * d; }

private:
    double seconds_ = 0;
    std::chrono::system_clock::time_point wall_;
};

struct TimeState {
    double time = 0;              // game time since start, seconds
    double unscaledTime = 0;      // real time since start
    float deltaTime = 0;          // scaled frame time
    float unscaledDeltaTime = 0;  // real frame time
    float timeScale = 1;
    float fixedDeltaTime = 0.02f;
    float maximumDeltaTime = 0.3333333f;
    int maxStepsPerFrame = 8;
    double fixedTime = 0;
    double accumulator = 0;
    bool inFixedStep = false;
    int64_t frameCount = 0;
    double lastClock = -1;
};

// Static view of the engine's time.
struct Time {
    static float deltaTime();  // fixed step while inside FixedUpdate
    static float unscaledDeltaTime();
    static float timeScale();
    static void SetTimeScale(float s);
    static float fixedDeltaTime();
    static void SetFixedDeltaTime(float s);
    static double time();
    static double unscaledTime();
    static double realtimeSinceStartup();
    static double fixedTime();
    static int64_t frameCount();
    static void SetMaxStepsPerFrame(int n);
    static void SetMaximumDeltaTime(float s);
    // How far the renderer is between the last two physics states, 0..1.
    static float fixedAlpha();
    static Clock& clock();
    static std::chrono::system_clock::time_point Now();
    // Local date and time of Now().
    static std::tm LocalNow();
};

}  // namespace orin
