#include "stunt/bonus/cut_scene_completion.h"

#include "platform/engine/engine.h"
#include "stunt/bonus/bonus_level_manager.h"

namespace orin {

void CutSceneCompletion::Awake() {
    Prefs::SetInt(BonusLevelManager::kCutScenePref, 1);
    Time::SetTimeScale(1);
    SceneManager::LoadScene("SplashScreen");
}

}  // namespace orin
