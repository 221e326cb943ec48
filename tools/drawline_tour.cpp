// Plays a draw-line level the way a player meets it and writes a picture of every step: the level
// as it opens, the stroke half drawn, the car on its road, the pause menu, the double-reward offer
// and the completion panel once it has counted up; then a second try with the level's failing
// line and the TRY AGAIN panel. Renders offscreen; for looking at a level by eye.
//
//   drawline_tour [--level N] [--out DIR] [--size WxH]
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "offscreen_tour.h"
#include "content/service_objects.h"
#include "core/game_manager.h"
#include "drawline/drawline_game_play.h"
#include "drawline/drawline_level.h"
#include "drawline/line_autoplay.h"
#include "platform/engine/engine.h"

using namespace orin;
using orin::tour::Tour;

int main(int argc, char** argv) {
    std::filesystem::path out = "drawline_tour";
    int level = 1, width = 1280, height = 720;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--out" && i + 1 < argc) out = argv[++i];
        else if (a == "--level" && i + 1 < argc) level = std::atoi(argv[++i]);
        else if (a == "--size" && i + 1 < argc) std::sscanf(argv[++i], "%dx%d", &width, &height);
        else {
            std::fprintf(stderr, "usage: drawline_tour [--level N] [--out DIR] [--size WxH]\n");
            return 1;
        }
    }
    auto levels = DrawLineLevelData::LoadShipped();
    if (level < 1 || level > static_cast<int>(levels.size())) {
        std::fprintf(stderr, "drawline_tour: no level %d\n", level);
        return 1;
    }
    const DrawLineLevelData& data = levels[static_cast<size_t>(level - 1)];
    Tour t;
    t.tool = "drawline_tour";
    t.out = out;
    if (!t.Open(width, height)) return 1;
    BuildServiceObjects();
    t.Run(0.1);
    auto open = [&]() -> Drawline_GamePlay* {
        auto& gm = GameManager::Instance();
        gm.sessionStatus = 1;
        gm.currentGameMode = GameMode::DrawLine;
        gm.CurrentLevel = level;
        SceneManager::LoadScene("DrawLine");
        t.Run(0.1);
        auto* g = Drawline_GamePlay::instance;
        if (g) t.RunUntil([&] { return g->phase() == Drawline_GamePlay::Phase::Waiting; }, 3);
        return g;
    };
    auto pen = [&](Drawline_GamePlay* g, const std::vector<Vec2>& line) {
        auto* a = g->gameObject()->AddComponent<DrawLineAutoplay>();
        a->line = line;
        return a;
    };

    Drawline_GamePlay* g = open();
    if (!g) return 1;
    t.Run(3.0);  // the ad networks load their first ads meanwhile
    t.Shoot("level_start");
    auto* a = pen(g, data.solution);
    t.Run(static_cast<double>(data.solution.size()) / 2 / 60);
    t.Shoot("drawing");
    t.RunUntil([&] { return a->done(); }, 20);
    t.Run(1.0);
    t.Shoot("driving");
    g->Pause();
    t.Run(0.4);
    t.Shoot("pause_menu");
    g->Resume();
    t.RunUntil([&] { return g->phase() == Drawline_GamePlay::Phase::Finished; }, 25);
    t.Run(0.8);
    t.Shoot("finish_reached");
    // The offer when a rewarded video is ready: its countdown, the stand-in ad, the popup.
    if (t.RunUntil([&] { return g->completionShown() || (g->CountdownForRewardedInterAd && g->CountdownForRewardedInterAd->activeSelf()); }, 5) &&
        !g->completionShown()) {
        t.Run(1.2);
        t.Shoot("double_reward_offer");
        t.Run(2.5);
        t.Shoot("rewarded_ad");
        if (t.RunUntil([&] { return g->rewardedInterSuccessPopUp && g->rewardedInterSuccessPopUp->activeSelf(); }, 20)) {
            t.Run(0.5);
            t.Shoot("reward_doubled");
            g->CloseSuccessPanel();
        }
    }
    t.RunUntil([&] { return g->completionShown(); }, 20);
    t.Run(4.5);
    t.Shoot("level_complete");

    g = open();
    if (!g) return 1;
    a = pen(g, data.failing);
    t.RunUntil([&] { return g->phase() == Drawline_GamePlay::Phase::Failed; }, 30);
    t.Run(0.6);
    t.Shoot("try_again");
    return 0;
}
