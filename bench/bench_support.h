// Set-up the played-scene benchmarks share: a fresh engine on a manual clock with an offscreen
// context, frames advanced a sixtieth of a second at a time, and the p50/p99 of recorded frames.
#pragma once

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <vector>

#include "platform/engine/engine.h"
#include "platform/engine/host.h"

namespace orin::bench {

inline void Frames(ManualClock& clock, int n) {
    for (int i = 0; i < n; ++i) {
        clock.Advance(1.0 / 60);
        Engine::Get().Tick();
    }
}

// A fresh engine on a manual clock with a 1280x720 offscreen context drawn by the software
// rasteriser on four threads; null (and the benchmark skipped) without a context.
inline std::unique_ptr<Host> OpenOffscreen(benchmark::State& state, std::shared_ptr<ManualClock>& clock) {
    setenv("LP_NUM_THREADS", "4", 0);  // read when the software rasteriser starts
    Engine::ResetAll();
    Application::isHeadless = true;
    clock = std::make_shared<ManualClock>();
    Engine::Get().SetClock(clock);
    auto host = CreateHost("offscreen");
    HostConfig cfg;
    cfg.width = 1280;
    cfg.height = 720;
    if (!host || !host->Open(cfg)) {
        state.SkipWithError("no offscreen GL context");
        return nullptr;
    }
    return host;
}

// The p50 and p99 frame times of the frames recorded from `first` on, as the benchmark's
// counters; the number of those frames.
inline size_t CountFramePercentiles(benchmark::State& state, size_t first) {
    const auto& h = Engine::Get().frameHistory();
    std::vector<double> ms;
    for (size_t i = first; i < h.size(); ++i) ms.push_back(h[i].totalMs);
    std::sort(ms.begin(), ms.end());
    if (!ms.empty()) {
        state.counters["p50_ms"] = ms[ms.size() / 2];
        state.counters["p99_ms"] = ms[std::min(ms.size() - 1, ms.size() * 99 / 100)];
    }
    return ms.size();
}

}  // namespace orin::bench
