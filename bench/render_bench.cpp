// Frame cost of the "RenderBench" scene (2,000 lit pieces under a full HUD) drawn offscreen at
// 1280x720 by the software rasteriser with four threads, at each quality level; the scene side
// alone (culling, batching, instance data) without a GPU; and a stretch of the heaviest shipped
// stunt level driven by the autopilot, a draw-line level played by its stored line, the heaviest
// parking level under its autopilot, and the endless run in its densest traffic under the
// autopilot, drawn the same way.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <vector>

#include "content/dev/render_showcase.h"
#include "endless/gameplay_controller.h"
#include "endless/traffic/hr_traffic_pooling.h"
#include "platform/engine/engine.h"
#include "platform/engine/host.h"
#include "platform/engine/launch_options.h"
#include "platform/render/gl_backend.h"
#include "platform/render/render.h"
#include "bench_support.h"

using namespace orin;
using bench::Frames;
using bench::OpenOffscreen;

namespace {

enum class LastFrameCount { Triangles, DrawCalls };

// A played scene measured frame by frame, drawn offscreen: a fresh data folder, the scene the
// launch options name (set by `choose`), `openFrames` frames, then `prepare` (false: the
// benchmark is skipped with an error), `warmupFrames` more, and one frame per iteration. Reports
// the p50/p99 of the frames measured and the last frame's triangles or draw calls.
struct PlayedScene {
    const char* dataDirName;
    std::function<void(LaunchOptions&)> choose;
    int openFrames = 0;
    std::function<bool(benchmark::State&)> prepare;
    int warmupFrames = 0;
    LastFrameCount count = LastFrameCount::Triangles;
};

void MeasurePlayedScene(benchmark::State& state, const PlayedScene& scene) {
    std::shared_ptr<ManualClock> clock;
    auto host = OpenOffscreen(state, clock);
    if (!host) return;
    auto dataDir = std::filesystem::temp_directory_path() / scene.dataDirName;
    std::filesystem::remove_all(dataDir);
    Application::SetPersistentDataPath(dataDir);
    auto& lo = LaunchOptions::Get();
    scene.choose(lo);
    SceneManager::LoadScene(lo.scene);
    Frames(*clock, scene.openFrames);
    if (scene.prepare && !scene.prepare(state)) return;
    Frames(*clock, scene.warmupFrames);
    Engine::Get().SetRecordFrames(true);
    size_t first = Engine::Get().frameHistory().size();
    for (auto _ : state) Frames(*clock, 1);
    RenderBackend::Active()->CaptureFrame();  // wait for the last frame's pixels
    bench::CountFramePercentiles(state, first);
    if (scene.count == LastFrameCount::Triangles)
        state.counters["triangles"] = static_cast<double>(Engine::Get().currentFrame().triangles);
    else
        state.counters["draw_calls"] = static_cast<double>(Engine::Get().currentFrame().drawCalls);
    Engine::Get().SetRecordFrames(false);
    lo = LaunchOptions{};
    host->Close();
    Engine::ResetAll();
    std::filesystem::remove_all(dataDir);
}

}  // namespace

static void BM_RenderBenchOffscreen(benchmark::State& state) {
    std::shared_ptr<ManualClock> clock;
    auto host = OpenOffscreen(state, clock);
    if (!host) return;
    Application::SetQualityLevel(static_cast<int>(state.range(0)));
    content::BuildRenderBench();
    Frames(*clock, 30);  // shader variants compiled, sky drawn
    for (auto _ : state) Frames(*clock, 1);
    RenderBackend::Active()->CaptureFrame();  // wait for the last frame's pixels
    state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["draw_calls"] = Engine::Get().currentFrame().drawCalls;
    state.counters["triangles"] = static_cast<double>(Engine::Get().currentFrame().triangles);
    state.SetLabel(Application::qualityNames()[static_cast<size_t>(Application::qualityLevel())]);
    host->Close();
    Engine::ResetAll();
}
BENCHMARK(BM_RenderBenchOffscreen)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3.0);

static void BM_RenderBenchSceneOnly(benchmark::State& state) {
    Engine::ResetAll();
    Application::isHeadless = true;
    Application::SetQualityLevel(2);
    Input::SetScreenSize({1280, 720});
    auto clock = std::make_shared<ManualClock>();
    Engine::Get().SetClock(clock);
    content::BuildRenderBench();
    Frames(*clock, 5);
    for (auto _ : state) Frames(*clock, 1);
    state.counters["instances"] = static_cast<double>(Engine::Get().GetSystem<RenderSystem>().lastFrameData().instances.size());
    Engine::ResetAll();
}
BENCHMARK(BM_RenderBenchSceneOnly)->Unit(benchmark::kMicrosecond);

// GT stunts level 58 (the most pieces of the GT list) with the autopilot at the
// wheel, from the end of the countdown on: one iteration is one frame of the drive. p50/p99 are
// of the frames measured; the bar is a p99 under 16.7 ms.
static void BM_HeaviestStuntLevelAutopilot(benchmark::State& state) {
    MeasurePlayedScene(state, {.dataDirName = "orin-bench-stunt-level",
                               .choose = [](LaunchOptions& lo) {
                                   lo.scene = "GamePlay_GT";
                                   lo.level = 58;
                                   lo.car = 1;
                                   lo.autoplay = true;
                               },
                               .openFrames = 900});  // loading, the countdown and the start
}
BENCHMARK(BM_HeaviestStuntLevelAutopilot)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1800);

// Draw-line level 5 (the hill) with its stored solution drawn by the autoplay: the stroke and
// the car's drive up to the finish, one iteration a frame. The bar is a p99 under 16.7 ms.
static void BM_DrawLineLevelAutoplay(benchmark::State& state) {
    MeasurePlayedScene(state, {.dataDirName = "orin-bench-drawline-level",
                               .choose = [](LaunchOptions& lo) {
                                   lo.scene = "DrawLine";
                                   lo.level = 5;
                                   lo.autoplay = true;
                               },
                               .openFrames = 20});  // the level's start
}
BENCHMARK(BM_DrawLineLevelAutoplay)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(240);

// Parking level 29 (two full rows of parked cars, a car pulling out: the most cars in view of any
// parking level) with the parking autopilot, from the end of the camera flight on: one iteration
// is one frame of the drive into the bay. The bar is a p99 under 16.7 ms.
static void BM_HeaviestParkingLevelAutopilot(benchmark::State& state) {
    MeasurePlayedScene(state, {.dataDirName = "orin-bench-parking-level",
                               .choose = [](LaunchOptions& lo) {
                                   lo.scene = "MyParkingMode";
                                   lo.level = 29;
                                   lo.car = 0;
                                   lo.autoplay = true;
                               },
                               .openFrames = 420,  // the start and the camera flight
                               .count = LastFrameCount::DrawCalls});
}
BENCHMARK(BM_HeaviestParkingLevelAutopilot)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1200);

// The endless run with the whole traffic pool on the road from the start (the densest stretch
// of a long run) and the autopilot changing lanes, drawn the same way: one iteration is one
// frame. Hits and the clock are taken out of play so every measured frame is driving.
static void BM_EndlessDenseTrafficAutopilot(benchmark::State& state) {
    MeasurePlayedScene(state, {.dataDirName = "orin-bench-endless",
                               .choose = [](LaunchOptions& lo) {
                                   lo.scene = "EndLess";
                                   lo.car = 0;
                                   lo.autoplay = true;
                               },
                               .openFrames = 3,
                               .prepare = [](benchmark::State& st) {
                                   GameplayController* gc = GameplayController::Instance();
                                   HR_TrafficPooling* traffic = HR_TrafficPooling::instance();
                                   if (!gc || !traffic) {
                                       st.SkipWithError("no endless run");
                                       return false;
                                   }
                                   traffic->startCars = 0;  // every car of the pool on the road
                                   gc->allowedHits = 100000;
                                   gc->AddGameplayTime(3600);
                                   return true;
                               },
                               .warmupFrames = 600});  // the pool is out and spread over the road ahead
}
BENCHMARK(BM_EndlessDenseTrafficAutopilot)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1800);

namespace {
// One frame of a still view (the clock stands still), waited for to its end (its raster threads
// done), so its time is all of its own work. Kept out of line so an instruction count can be
// limited to it (valgrind --toggle-collect='*StillViewFrame*').
[[gnu::noinline]] void StillViewFrame(GlBackend* gl) {
    Engine::Get().Tick();
    if (gl) gl->WaitForFrame(0);
}
}  // namespace

// One still view of the heaviest level of each stunt list, in the sunny world (the base cost of
// a stunt level, without a world's own weather and lamps), drawn again and again: the frame the
// autopilot's drive reaches at the given game time (ms), among the most triangles of the drive.
// The view is the same every iteration, so the fastest frames (min_ms, p10_ms) compare two
// builds even on a loaded machine. Args: stunt list (0 career 99, 1 GT 58, 2 mountain climb 19,
// 3 multiplayer 14), game time in ms.
static void BM_StuntLevelStillView(benchmark::State& state) {
    struct Level {
        const char* scene;
        int level;
    };
    static const Level kLevels[] = {{"GamePlay", 99}, {"GamePlay_GT", 58}, {"GamePlay_MountainClimb", 19}, {"GamePlay_Multiplayer", 14}};
    const Level& level = kLevels[std::clamp<int64_t>(state.range(0), 0, 3)];
    std::shared_ptr<ManualClock> clock;
    auto host = OpenOffscreen(state, clock);
    if (!host) return;
    auto dataDir = std::filesystem::temp_directory_path() / "orin-bench-still-view";
    std::filesystem::remove_all(dataDir);
    Application::SetPersistentDataPath(dataDir);
    auto& lo = LaunchOptions::Get();
    lo.scene = level.scene;
    lo.level = level.level;
    lo.car = 1;
    lo.autoplay = true;
    lo.environment = 1;  // sunny
    SceneManager::LoadScene(lo.scene);
    // The drive there is not drawn (the renderer's lists are still made; the drive is the same),
    // which keeps an instruction count of the still view quick to take.
    RenderBackend* backend = RenderBackend::Active();
    RenderBackend::SetActive(nullptr);
    while (Time::time() * 1000.0 < static_cast<double>(state.range(1))) {
        clock->Advance(1.0 / 60);
        Engine::Get().Tick();
    }
    RenderBackend::SetActive(backend);
    auto& renderer = Engine::Get().GetSystem<RenderSystem>();
    renderer.redrawRepeats = true;
    auto* gl = dynamic_cast<GlBackend*>(backend);
    for (int i = 0; i < 10; ++i) {  // meshes uploaded, shader variants made, the sky drawn
        Engine::Get().Tick();
        if (gl) gl->WaitForFrame(0);
    }
    std::vector<double> ms;
    for (auto _ : state) {
        auto t0 = std::chrono::steady_clock::now();
        StillViewFrame(gl);
        ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
    }
    std::sort(ms.begin(), ms.end());
    if (!ms.empty()) {
        state.counters["min_ms"] = ms.front();
        state.counters["p10_ms"] = ms[ms.size() / 10];
        state.counters["p50_ms"] = ms[ms.size() / 2];
    }
    state.counters["draw_calls"] = static_cast<double>(Engine::Get().currentFrame().drawCalls);
    state.counters["triangles"] = static_cast<double>(Engine::Get().currentFrame().triangles);
    renderer.redrawRepeats = false;
    lo = LaunchOptions{};
    host->Close();
    Engine::ResetAll();
    std::filesystem::remove_all(dataDir);
}
BENCHMARK(BM_StuntLevelStillView)
    ->Args({0, 18500})
    ->Args({1, 19600})
    ->Args({2, 12000})
    ->Args({2, 40630})
    ->Args({3, 15170})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(120);
