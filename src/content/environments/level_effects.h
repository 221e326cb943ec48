#pragma once
// What a stunt level adds to its world: the slow-motion camera triggers on its biggest jumps, the
// rain of wet worlds (it starts a few seconds after "GO!" and fades in with its sound) and the
// frame-rate watch that lowers the render resolution on a weak device.
#include <functional>

#include "core/game_enums.h"
#include "platform/engine/component.h"

namespace orin {

struct Level_Data;
class SkyboxSwitcher;

// Runs `then` once, the first frame `when` holds.
class WhenReady : public Component {
public:
    std::function<bool()> when;
    std::function<void()> then;
    void Update() override;
};

// Whether a world rains on a level: the city always, the night on every second level.
bool LevelRains(int env, int levelNumber);

// Slow-motion triggers, at most `maxTriggers`, at the take-offs of the level's longest jumps
// (a flight of at least 45 m).
int AddSlowMotionJumps(const Level_Data& level, int maxTriggers = 3);

void BuildLevelEffects(const Level_Data* level, int levelNumber, GameMode mode, SkyboxSwitcher* switcher, int ownEnv);

}  // namespace orin
