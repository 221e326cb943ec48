// What each world costs: multiplayer level 14 (the heaviest stunt level: the longest layout and
// three computer drivers) played by the autopilot in each of the five worlds, raining where the
// world rains (NIGHT on this even level, CITY always), drawn offscreen at 1280x720 by the
// software rasteriser with four threads on a manual clock, so every run plays the same frames.
// One iteration is one frame of the drive after the countdown and the rain's fade-in. Besides the
// wall-clock figures it reports the CPU time of all threads a frame (`cpu_ms`: the raster
// threads' work included), steadier than wall time on a shared machine.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/engine.h"
#include "platform/engine/host.h"
#include "platform/engine/launch_options.h"
#include "platform/render/render.h"
#include "bench_support.h"

using namespace orin;
using bench::Frames;

namespace {

double ProcessCpuMs() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return (static_cast<double>(u.ru_utime.tv_sec + u.ru_stime.tv_sec) * 1e3 +
            static_cast<double>(u.ru_utime.tv_usec + u.ru_stime.tv_usec) * 1e-3);
}

}  // namespace

static void BM_WorldHeaviestStuntLevel(benchmark::State& state) {
    static const char* kWorlds[6] = {"OWN", "SUNNY", "NIGHT", "MOUNTAINS", "CITY", "DESSERT"};
    const int env = static_cast<int>(state.range(0));
    std::shared_ptr<ManualClock> clock;
    auto host = bench::OpenOffscreen(state, clock);
    if (!host) return;
    auto dataDir = std::filesystem::temp_directory_path() / ("orin-bench-world-" + std::to_string(env));
    std::filesystem::remove_all(dataDir);
    Application::SetPersistentDataPath(dataDir);
    auto& lo = LaunchOptions::Get();
    lo.scene = "GamePlay_Multiplayer";
    lo.modeName = "MULTIPLAYER";
    lo.level = 14;
    lo.car = 1;
    lo.environment = env;
    lo.autoplay = true;
    SceneManager::LoadScene(lo.scene);
    // Loading, the countdown, the start and the rain's fade-in, played without drawing (so a
    // run under callgrind gets to the drive soon); then a second drawn, for the meshes' upload.
    RenderBackend* backend = RenderBackend::Active();
    RenderBackend::SetActive(nullptr);
    Frames(*clock, 1500);
    RenderBackend::SetActive(backend);
    Frames(*clock, 60);
    Engine::Get().SetRecordFrames(true);
    size_t first = Engine::Get().frameHistory().size();
    double cpu0 = ProcessCpuMs();
    for (auto _ : state) Frames(*clock, 1);
    RenderBackend::Active()->CaptureFrame();  // wait for the last frame's pixels
    double cpu = ProcessCpuMs() - cpu0;
    const auto& h = Engine::Get().frameHistory();
    double tris = 0, calls = 0;
    for (size_t i = first; i < h.size(); ++i) {
        tris += static_cast<double>(h[i].triangles);
        calls += h[i].drawCalls;
    }
    if (size_t frames = bench::CountFramePercentiles(state, first)) {
        auto n = static_cast<double>(frames);
        state.counters["cpu_ms"] = cpu / n;
        state.counters["triangles"] = tris / n;
        state.counters["draw_calls"] = calls / n;
    }
    state.SetLabel(kWorlds[env]);
    Engine::Get().SetRecordFrames(false);
    lo = LaunchOptions{};
    host->Close();
    Engine::ResetAll();
    std::filesystem::remove_all(dataDir);
}
// ORIN_WORLD_FRAMES sets how many frames are measured (900 unless set: 15 s of the drive); a
// few dozen are enough to count the rasteriser's instructions under callgrind.
static void WorldArgs(benchmark::internal::Benchmark* b) {
    long frames = 900;
    if (const char* v = std::getenv("ORIN_WORLD_FRAMES")) frames = std::clamp(std::strtol(v, nullptr, 10), 1L, 100000L);
    b->DenseRange(1, 5)->Iterations(frames);
}
BENCHMARK(BM_WorldHeaviestStuntLevel)->Apply(WorldArgs)->Unit(benchmark::kMillisecond)->UseRealTime();
