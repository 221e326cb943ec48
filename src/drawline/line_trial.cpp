/*
 * Runs a draw-line level from loading the scene to a verdict, with the caller's step() moving the
 * engine on. The trial passes through three stages: the scene must appear, the stroke must bring
 * the game to Driving, and then the car is watched. It overwrites the session status, game mode
 * and current level in GameManager and does not put them back.
 */
#include "drawline/line_trial.h"

#include "core/game_manager.h"
#include "drawline/drawline_game_play.h"
#include "drawline/finish.h"
#include "drawline/line_autoplay.h"
#include "platform/engine/engine.h"
#include "platform/ui/text.h"

namespace orin {

LineTrialResult RunLineTrial(int level, const std::vector<Vec2>& line, float maxSeconds,
                             const std::function<void()>& step) {
    LineTrialResult r;
    auto& gm = GameManager::Instance();
    gm.sessionStatus = 1;
    gm.currentGameMode = GameMode::DrawLine;
    gm.CurrentLevel = level;
    SceneManager::LoadScene("DrawLine");
    step();
    Drawline_GamePlay* game = Drawline_GamePlay::instance;
    if (!game) {
        r.reason = "no draw-line scene";
        return r;
    }
    auto* pen = game->gameObject()->AddComponent<DrawLineAutoplay>();
    pen->gamePlay = game;
    pen->line = line;
    auto reached = [] {
        for (Finish* f : GameObject::FindObjectsOfType<Finish>())
            if (f->flag) return true;
        return false;
    };
    // Drawing takes a frame a point; give it room, then the run its time.
    for (size_t i = 0; i < line.size() + 120 && game->phase() != Drawline_GamePlay::Phase::Driving; ++i) {
        // A line of 40 points gets at most 160 steps here before the trial gives up on it.
        step();
        if (!Drawline_GamePlay::instance) return r;
    }
    r.drawn = game->phase() == Drawline_GamePlay::Phase::Driving;
    if (!r.drawn) {
        r.reason = "the line did not become a road";
        return r;
    }
    // The limit is measured in game time, so step() has to advance Time::time() or the time-out
    // never comes.
    double start = Time::time();
    while (Time::time() - start < maxSeconds) {
        step();
        game = Drawline_GamePlay::instance;
        if (!game) break;
        // The finish is tested before failure, so a frame that brings both counts as reached.
        if (reached()) {
            r.reached = true;
            break;
        }
        if (game->phase() == Drawline_GamePlay::Phase::Failed) {
            r.failed = true;
            r.reason = game->UI.failReason ? game->UI.failReason->text : "failed";
            break;
        }
    }
    r.seconds = static_cast<float>(Time::time() - start);
    if (!r.reached && !r.failed) r.reason = "time ran out";
    return r;
}

}  // namespace orin
