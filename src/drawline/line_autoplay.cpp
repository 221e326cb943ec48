/*
 * Feeds a list of world points to the input layer as one touch, so the stroke takes the same route
 * as a player's. Update waits for the game's Waiting phase, copies the points into drawing_, then
 * sends one touch event per frame. WorldToScreen projects a point at the moment it is sent, so a
 * camera that moves meanwhile does not displace the line.
 */
#include "drawline/line_autoplay.h"

#include "drawline/drawline_game_play.h"
#include "platform/engine/engine.h"
#include "platform/render/camera.h"

namespace orin {

Vec2 DrawLineAutoplay::WorldToScreen(Vec2 world) {
    Camera* cam = Camera::main();
    if (!cam) return {};
    Vec3 s = cam->WorldToScreenPoint({world.x, world.y, 0}, Input::screenSize());
    return {s.x, s.y};
}

void DrawLineAutoplay::Update() {
    Drawline_GamePlay* game = gamePlay ? gamePlay.get() : Drawline_GamePlay::instance;
    if (!game) return;
    switch (stage_) {
        case Stage::Waiting: {
            if (game->phase() != Drawline_GamePlay::Phase::Waiting || game->isPaused) return;
            drawing_ = line;
            int level = game->currentLevel;
            // A line set by hand wins over the stored one; the level is zero-based here.
            if (drawing_.empty() && level >= 0 && level < static_cast<int>(levelSolutions.size()))
                drawing_ = levelSolutions[static_cast<size_t>(level)];
            if (drawing_.empty()) {
                Log::Warning("Draw-line level " + std::to_string(level + 1) + " has no stored line to draw");
                stage_ = Stage::Done;
                return;
            }
            Input::FeedTouch(fingerId, TouchPhase::Began, WorldToScreen(drawing_[0]));
            next_ = 1;
            stage_ = Stage::Drawing;
            break;
        }
        case Stage::Drawing:
            if (next_ < drawing_.size()) {
                Input::FeedTouch(fingerId, TouchPhase::Moved, WorldToScreen(drawing_[next_++]));
            } else {
                // The last point is sent twice, as a move and as the lift: three points take four
                // frames.
                Input::FeedTouch(fingerId, TouchPhase::Ended, WorldToScreen(drawing_.back()));
                stage_ = Stage::Done;
            }
            break;
        case Stage::Done: break;
    }
}

}  // namespace orin
