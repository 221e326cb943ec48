/*
 * Applies one environment's sky, sun, fog and scenery to the running level. Start takes the
 * environment from GameManager or, in free mode, draws one; both ways end in SwitchSkybox, which
 * writes the global RenderSettings and toggles scene objects.
 */
#include "presentation/skybox_switcher.h"

#include "core/game_manager.h"
#include "platform/engine/game_object.h"
#include "platform/engine/log.h"
#include "platform/engine/random.h"
#include "platform/render/light.h"
#include "platform/render/sky.h"

namespace orin {

void SkyboxSwitcher::Start() {
    auto& gm = GameManager::Instance();
    if (gm.currentGameMode == GameMode::FREE) {
        RandomSwitch();
        return;
    }
    const int env = static_cast<int>(gm.currentSelectedEnvironment);
    Log::Info("Env no=" + ToString(gm.currentSelectedEnvironment));
    if (env >= 1 && env <= 5) SwitchSkybox(env);
}

void SkyboxSwitcher::RandomSwitch() {
    if (skyboxs.empty()) return;
    // The number drawn is an environment value, not a list index: five entries give 1 to 5, so the
    // entries should carry those values.
    const int env = Random::Range(1, static_cast<int>(skyboxs.size()) + 1);
    Log::Info("Switching env => " + std::to_string(env));
    SwitchSkybox(env);
}

void SkyboxSwitcher::SwitchSkybox(int env) {
    for (auto& s : skyboxs) {
        // There is no early exit, so entries sharing an environment are applied in list order;
        // without a match nothing changes, applied_ included.
        if (static_cast<int>(s.environment) != env) continue;
        if (s.Sky) RenderSettings::skybox = s.Sky;
        if (s.Light)
            if (auto* light = s.Light->GetComponent<orin::Light>()) RenderSettings::sun = light;
        RenderSettings::fog = s.enableFog;
        RenderSettings::fogColor = s.fogColor;
        if (s.look) {
            RenderSettings::ambientSkyColor = s.look->ambientSky;
            RenderSettings::ambientEquatorColor = s.look->ambientEquator;
            RenderSettings::ambientGroundColor = s.look->ambientGround;
            RenderSettings::fogMode = s.look->fogMode;
            RenderSettings::fogDensity = s.look->fogDensity;
        }
        if (s.Light) s.Light->SetActive(true);
        // Hiding comes before showing, so an object in both lists ends up visible.
        for (auto& o : s.objectsToDisable)
            if (o) o->SetActive(false);
        for (auto& o : s.objectsToEnable)
            if (o) o->SetActive(true);
        applied_ = env;
    }
}

}  // namespace orin
