// The racing simulation's cost per tick: the heaviest shipped race (the last track, 4.4 km,
// eight cars on the grid) in the real racing scene, headless, once the race is under way. Each
// iteration is one engine frame holding exactly one 20 ms physics step: the race's game code
// (statistics, standings, race manager, screen), the computer drivers, the car controllers and
// the Bullet step.
#include <benchmark/benchmark.h>

#include "content/racing/racing_scene.h"
#include "core/game_manager.h"
#include "platform/engine/application.h"
#include "platform/engine/engine.h"
#include "platform/engine/launch_options.h"
#include "platform/engine/scene_manager.h"
#include "racing/race_manager.h"
#include "racing/race_ui.h"

using namespace orin;

namespace {

void BM_RaceTick8Cars(benchmark::State& state) {
    Engine::ResetAll();
    auto clock = std::make_shared<ManualClock>();
    Engine::Get().SetClock(clock);
    Application::isHeadless = true;
    Application::SetPersistentDataPath("/tmp/orin-bench-racing");
    Engine::Get().Tick();
    auto& gm = GameManager::Instance();
    GameManager::LoadSaveOnce();
    gm.sessionStatus = 1;
    gm.currentGameMode = GameMode::RACING;
    gm.CurrentLevel = 29;
    gm.CurrentPlayer = 0;
    ApplyTrackSettings(29);
    LaunchOptions::Get().autoplay = true;
    SceneManager::LoadScene("MyGamePlay");
    auto tick = [&] {
        clock->Advance(0.02);
        Engine::Get().Tick();
    };
    for (int i = 0; i < 5 && !RaceManager::instance; ++i) tick();
    // Into the race: the grid, the countdown, then ten seconds of racing in a pack.
    for (int i = 0; i < 50 * 40 && !(RaceManager::instance && RaceManager::instance->raceStarted); ++i) tick();
    for (int i = 0; i < 50 * 10; ++i) tick();
    for (auto _ : state) tick();
    state.counters["cars"] = RaceManager::instance ? static_cast<double>(RaceManager::instance->Racers().size()) : 0;
    LaunchOptions::Get().autoplay = false;
    Engine::ResetAll();
}
BENCHMARK(BM_RaceTick8Cars)->Unit(benchmark::kMicrosecond)->Iterations(3000);

}  // namespace
