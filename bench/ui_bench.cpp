// UI cost per frame: layout, input dispatch and painting of a full menu screen, and text layout.
#include <benchmark/benchmark.h>

#include <memory>

#include "platform/engine/engine.h"
#include "platform/render/ui_batch.h"
#include "platform/ui/text_layout.h"

using namespace orin;

// Measures a complete engine frame of a UI scene, and separately the layout of one paragraph with
// no engine set up. The frame benchmark runs headless on a manual clock with a fixed 1280x720
// screen size, and reads the UI batch that the tick leaves behind.
static void BM_UiShowcaseFrame(benchmark::State& state) {
    Engine::ResetAll();
    Application::isHeadless = true;
    Input::SetScreenSize({1280, 720});
    auto clock = std::make_shared<ManualClock>();
    Engine::Get().SetClock(clock);
    SceneManager::LoadScene("UiShowcase");
    // Ten untimed frames keep the scene's opening work out of the figures.
    for (int i = 0; i < 10; ++i) {
        clock->Advance(1.0 / 60);
        Engine::Get().Tick();
    }
    for (auto _ : state) {
        clock->Advance(1.0 / 60);
        Engine::Get().Tick();
        benchmark::DoNotOptimize(UiBatch::Frame().vertices.data());
    }
    // These sizes belong to the last frame's batch and are read before the engine is reset.
    state.counters["vertices"] = static_cast<double>(UiBatch::Frame().vertices.size());
    state.counters["draw_cmds"] = static_cast<double>(UiBatch::Frame().commands.size());
    Engine::ResetAll();
}
BENCHMARK(BM_UiShowcaseFrame)->Unit(benchmark::kMicrosecond);

// The text mixes colour and bold tags with plain words, so handling markup is part of the measured
// cost, as is fitting the text to a box 500 wide.
static void BM_TextLayoutParagraph(benchmark::State& state) {
    TextSettings s;
    s.fontSize = 24;
    const char* text =
        "Tip: <color=orange>Hold NOS</color> on long straights, and <b>land flat</b> after every ramp to keep "
        "your speed. Collect every <color=#FFD166>coin</color> for bonus rewards!";
    for (auto _ : state) benchmark::DoNotOptimize(LayoutText(text, s, Rect2{0, 0, 500, 300}));
}
BENCHMARK(BM_TextLayoutParagraph)->Unit(benchmark::kMicrosecond);
