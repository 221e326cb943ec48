// Racing mode by eye and by numbers.
//
//   race_tour --field                 races every track with rivals twice, the rivals at Easy and
//                                     at Hard, the autopilot on the player's car (headless, the
//                                     tracks' own laps) and prints the player's place in each
//   race_tour --pictures [--out DIR]  writes pictures of a race as a player meets it: the starting
//                                     grid, the countdown, racing in a pack, the wrong-way warning,
//                                     a drift, the knock-out panel and the results (offscreen)
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>

#include "offscreen_tour.h"
#include "content/racing/racing_scene.h"
#include "content/service_objects.h"
#include "content/track_table.h"
#include "core/game_manager.h"
#include "core/save_data.h"
#include "platform/engine/application.h"
#include "platform/engine/engine.h"
#include "platform/engine/launch_options.h"
#include "platform/engine/random.h"
#include "platform/engine/scene_manager.h"
#include "platform/physics/rigidbody.h"
#include "platform/racing/drift_points.h"
#include "platform/racing/racer_statistics.h"
#include "platform/vehicle/ai_car_controller.h"
#include "platform/vehicle/car_controller.h"
#include "racing/race_manager.h"
#include "racing/race_ui.h"

using namespace orin;

namespace {

using State = RaceManager::RaceState;

// Opens a track and runs frames (`step`) until its race manager is the one in charge.
void Open(int track, bool autoplay, const std::function<void()>& adjust, const std::function<void()>& step) {
    RaceManager* before = RaceManager::instance;
    auto& gm = GameManager::Instance();
    GameManager::LoadSaveOnce();
    gm.sessionStatus = 1;
    gm.currentGameMode = GameMode::RACING;
    gm.CurrentLevel = track;
    gm.CurrentPlayer = 0;
    ApplyTrackSettings(track);
    if (adjust) adjust();
    LaunchOptions::Get().autoplay = autoplay;
    Random::InitState(11);
    SceneManager::LoadScene("MyGamePlay");
    for (int i = 0; i < 600 && (!RaceManager::instance || RaceManager::instance == before); ++i) step();
    step();
}

// Presses the starting grid's start button when the race waits on it.
void PressStart() {
    RaceManager* rm = RaceManager::instance;
    if (rm && RaceUI::instance && rm->_raceState == State::StartingGrid && !rm->startCountdown)
        RaceUI::instance->StartCountDown(rm->countdownDelay);
}

bool Ended() {
    RaceManager* rm = RaceManager::instance;
    return rm && (rm->_raceState == State::Complete || rm->_raceState == State::KnockedOut);
}

RacerStatistics* Player() {
    RaceManager* rm = RaceManager::instance;
    GameObject* p = rm ? rm->GetSpawnedPlayer() : nullptr;
    return p ? p->GetComponent<RacerStatistics>() : nullptr;
}

int Field() {
    Application::isHeadless = true;
    auto clock = std::make_shared<ManualClock>();
    Engine::Get().SetClock(clock);
    Application::SetPersistentDataPath(std::filesystem::temp_directory_path() / "orin-race-field");
    auto step = [&](int frames) {
        for (int i = 0; i < frames; ++i) {
            clock->Advance(1.0 / 30.0);
            Engine::Get().Tick();
        }
    };
    step(2);
    TrackTable table = TrackTable::LoadShipped();
    int beatEasy = 0, lostHard = 0, raced = 0;
    std::printf("track                      type         Easy  Hard\n");
    for (size_t i = 0; i < table.tracks.size(); ++i) {
        const TrackEntry& e = table.tracks[i];
        if (e.aiCount == 0) continue;  // time trials and drift: alone on the track
        int places[2] = {0, 0};
        for (int d = 0; d < 2; ++d) {
            Open(static_cast<int>(i), true, [d] { GameManager::Instance().difficultyType = d == 0 ? "Easy" : "Hard"; },
                 [&] { step(1); });
            for (int k = 0; k < 30 * 1200 && !Ended(); ++k) step(1);
            RaceManager* rm = RaceManager::instance;
            places[d] = rm && rm->_raceState == State::Complete ? GameManager::Instance().playerRank : -1;
        }
        ++raced;
        if (places[0] == 1) ++beatEasy;
        if (places[1] != 1) ++lostHard;
        auto show = [](int p) { return p < 0 ? std::string("out") : std::to_string(p); };
        std::printf("%2zu %-22s  %-11s  %4s  %4s\n", i + 1, e.name.c_str(), TrackTable::RaceTypeName(e.raceType).c_str(),
                    show(places[0]).c_str(), show(places[1]).c_str());
    }
    std::printf("the autopilot wins against Easy rivals on %d of %d tracks; Hard rivals beat it on %d of %d\n", beatEasy, raced,
                lostHard, raced);
    return 0;
}

int Pictures(const std::filesystem::path& out) {
    tour::Tour t;
    t.tool = "race_tour";
    t.out = out;
    if (!t.Open(1280, 720)) return 1;
    Engine::Get().Tick();
    auto frame = [&] { t.Frame(); };
    auto none = std::function<void()>();
    // The grid and the countdown of the biggest field; then the pack.
    Open(29, true, none, frame);
    t.Run(2.5);
    t.Shoot("starting_grid");
    t.RunUntil([] { return RaceManager::instance && RaceManager::instance->currentCountdownTime == 2; }, 20);
    t.Run(0.5);
    t.Shoot("countdown");
    t.RunUntil([] { return RaceManager::instance && RaceManager::instance->raceStarted; }, 20);
    t.Run(4);
    t.Shoot("racing_in_a_pack");
    // The wrong way: the player's own car turned round.
    Open(10, false, none, frame);
    t.Run(0.2);
    if (RaceUI::instance && RaceManager::instance) RaceUI::instance->StartCountDown(RaceManager::instance->countdownDelay);
    t.RunUntil([] { return RaceManager::instance && RaceManager::instance->raceStarted; }, 20);
    t.Run(3);
    if (RacerStatistics* me = Player()) {
        me->car()->Reposition(me->transform().position(), Quat::LookRotation(-me->transform().forward(), Vec3::Up()));
        Input::FeedKey(Key::Up, true);
        t.Run(2.2);
        Input::FeedKey(Key::Up, false);
    }
    t.Shoot("wrong_way");
    // A drift: the tail kicked out in a bend.
    Open(6, true, none, frame);
    PressStart();
    t.RunUntil([] { return RaceManager::instance && RaceManager::instance->raceStarted; }, 25);
    t.Run(7);
    if (RacerStatistics* me = Player()) {
        for (int k = 0; k < 90; ++k) {
            auto* dp = me->GetComponent<DriftPoints>();
            if (auto* rb = me->GetComponent<Rigidbody>(); rb && dp && dp->slideAngle < 25) rb->AddTorque({0, 2500, 0}, ForceMode::Impulse);
            t.Frame();
            if (dp && dp->currentPoints > 600) break;
        }
    }
    t.Shoot("drift");
    // Knocked out: out of checkpoint time.
    Open(3, false, [] { GameManager::Instance().totalLaps = 1; }, frame);
    t.Run(0.2);
    if (RaceManager* rm = RaceManager::instance) {
        rm->initialCheckpointTime = 3;
        if (RaceUI::instance) RaceUI::instance->StartCountDown(rm->countdownDelay);
    }
    t.RunUntil(Ended, 30);
    t.Run(1.5);
    t.Shoot("knocked_out");
    // A won race's results.
    Open(0, true, [] { GameManager::Instance().totalLaps = 1; }, frame);
    t.RunUntil(Ended, 150);
    t.Run(1.5);
    t.Shoot("results");
    // The race again, from the trackside cameras.
    if (RaceManager* rm = RaceManager::instance) {
        rm->AutoStartReplay();
        t.Run(6);
        t.Shoot("replay");
    }
    LaunchOptions::Get().autoplay = false;
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    std::filesystem::path out = "race_tour";
    bool field = false, pictures = false;
    for (int i = 1; i < argc; ++i) {
        if (!std::strcmp(argv[i], "--field")) field = true;
        else if (!std::strcmp(argv[i], "--pictures")) pictures = true;
        else if (!std::strcmp(argv[i], "--out") && i + 1 < argc) out = argv[++i];
        else {
            std::fprintf(stderr, "usage: race_tour --field | --pictures [--out DIR]\n");
            return 2;
        }
    }
    if (field) return Field();
    if (pictures) return Pictures(out);
    std::fprintf(stderr, "usage: race_tour --field | --pictures [--out DIR]\n");
    return 2;
}
