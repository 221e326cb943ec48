// Engine frame costs: many updating components, many waiting routines, a preferences save.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "platform/engine/engine.h"

using namespace orin;

namespace {

// Times engine frames and preference saves against a clock that moves only when the benchmark
// advances it. FreshEngine resets the global engine, installs that clock and ticks once. The two
// frame benchmarks then add 10,000 objects and time an Advance followed by a Tick. Since the
// engine is global, each benchmark ends with ResetAll so its objects do not weigh on the next.
struct Spinner : Component {
    float angle = 0;
    void Update() override {
        angle += Time::deltaTime() * 90.0f;
        // One subtraction is enough while a frame turns less than a full circle; a 1/60 s frame
        // adds 1.5 degrees.
        if (angle > 360.0f) angle -= 360.0f;
    }
};

struct Waiter : Component {
    int resumed = 0;
    Routine Loop() {
        for (;;) {
            co_await Wait::NextFrame();
            ++resumed;
        }
    }
};

std::shared_ptr<ManualClock> FreshEngine() {
    Engine::ResetAll();
    auto clock = std::make_shared<ManualClock>();
    Engine::Get().SetClock(clock);
    Engine::Get().Tick();
    return clock;
}

void BM_Frame10kUpdatingObjects(benchmark::State& state) {
    auto clock = FreshEngine();
    for (int i = 0; i < 10000; ++i) GameObject::Create("piece")->AddComponent<Spinner>();
    // One untimed frame takes the new components' first-frame work out of the measurement.
    clock->Advance(1.0 / 60.0);
    Engine::Get().Tick();
    for (auto _ : state) {
        clock->Advance(1.0 / 60.0);
        Engine::Get().Tick();
    }
    Engine::ResetAll();
}
BENCHMARK(BM_Frame10kUpdatingObjects)->Unit(benchmark::kMicrosecond);

void BM_Resume10kRoutines(benchmark::State& state) {
    auto clock = FreshEngine();
    for (int i = 0; i < 10000; ++i) {
        auto* w = GameObject::Create("waiter")->AddComponent<Waiter>();
        w->StartCoroutine(w->Loop());
    }
    for (auto _ : state) {
        clock->Advance(1.0 / 60.0);
        Engine::Get().Tick();
    }
    Engine::ResetAll();
}
BENCHMARK(BM_Resume10kRoutines)->Unit(benchmark::kMicrosecond);

void BM_PrefsSave(benchmark::State& state) {
    FreshEngine();
    auto dir = std::filesystem::temp_directory_path() / "orin-bench-prefs";
    Application::SetPersistentDataPath(dir);
    Prefs::Reload();
    for (int i = 0; i < 40; ++i) Prefs::SetInt("key" + std::to_string(i), i);
    int n = 0;
    for (auto _ : state) {
        // The counter changes before every save, so the stored values are never the same twice.
        Prefs::SetInt("counter", ++n);
        benchmark::DoNotOptimize(Prefs::Save());
    }
    std::filesystem::remove_all(dir);
    Engine::ResetAll();
}
BENCHMARK(BM_PrefsSave)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
