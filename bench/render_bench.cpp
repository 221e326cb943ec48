// Frame cost of the "RenderBench" scene (2,000 lit pieces under a full HUD) drawn offscreen at
// 1280x720 by the software rasteriser with four threads, at each quality level; and the scene
// side alone (culling, batching, instance data) without a GPU.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>

#include "content/dev/render_showcase.h"
#include "platform/engine/engine.h"
#include "platform/engine/host.h"
#include "platform/render/render.h"

using namespace orin;

namespace {

void Frames(ManualClock& clock, int n) {
    for (int i = 0; i < n; ++i) {
        clock.Advance(1.0 / 60);
        Engine::Get().Tick();
    }
}

}  // namespace

static void BM_RenderBenchOffscreen(benchmark::State& state) {
    setenv("LP_NUM_THREADS", "4", 0);  // read when the software rasteriser starts
    Engine::ResetAll();
    Application::isHeadless = true;
    auto clock = std::make_shared<ManualClock>();
    Engine::Get().SetClock(clock);
    auto host = CreateHost("offscreen");
    HostConfig cfg;
    cfg.width = 1280;
    cfg.height = 720;
    if (!host || !host->Open(cfg)) {
        state.SkipWithError("no offscreen GL context");
        return;
    }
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
