#pragma once
// Gives a level the sky, sun light and fog of the chosen environment when the level starts (a
// random one in free mode); with no choice (0) the level keeps its own. Each entry also shows
// and hides its environment's scenery.
#include <memory>
#include <optional>
#include <vector>

#include "core/game_enums.h"
#include "platform/engine/component.h"
#include "platform/engine/math.h"
#include "platform/engine/object.h"
#include "platform/render/render_settings.h"

namespace orin {

class SkyMaterial;

struct GameplaySkybox {
    EnvironmentEnum environment = EnvironmentEnum::SUNNY;
    std::shared_ptr<SkyMaterial> Sky;
    Ref<GameObject> Light;  // carries the environment's sun
    bool enableFog = true;
    Color fogColor;
    std::vector<Ref<GameObject>> objectsToEnable;
    std::vector<Ref<GameObject>> objectsToDisable;
    // The rest of the environment's light: ambient colours and fog depth (kept as they are when
    // absent).
    std::optional<EnvironmentLook> look;
};

class SkyboxSwitcher : public Component {
public:
    std::vector<GameplaySkybox> skyboxs;

    void Start() override;
    void SwitchSkybox(int env);
    void RandomSwitch();
    // The environment the last switch applied (0: none yet).
    int appliedEnvironment() const { return applied_; }

private:
    int applied_ = 0;
};

}  // namespace orin
