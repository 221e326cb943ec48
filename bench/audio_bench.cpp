// Making the game's sounds: one music track from its score (done on the audio worker when the
// radio or the menu first wants it), the score alone (all a silent run makes), and a shout.
#include <benchmark/benchmark.h>

#include "content/audio/music_tracks.h"
#include "content/audio/stunt_voices.h"

using namespace orin;

namespace {

void BM_RenderMusicTrack(benchmark::State& state) {
    for (auto _ : state) {
        auto samples = content::RenderTrack("NeonNight");
        benchmark::DoNotOptimize(samples.data());
        state.counters["seconds"] = static_cast<double>(samples.size()) / 22050.0;
    }
}
BENCHMARK(BM_RenderMusicTrack)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_RenderSlowMotionShout(benchmark::State& state) {
    for (auto _ : state) {
        auto samples = content::RenderStuntVoice("vo_slowmo_3");
        benchmark::DoNotOptimize(samples.data());
    }
}
BENCHMARK(BM_RenderSlowMotionShout)->Unit(benchmark::kMillisecond);

}  // namespace
