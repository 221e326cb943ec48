#include "stunt/bonus/cut_scene_completion.h"

#include "platform/engine/engine.h"
#include "stunt/bonus/bonus_level_manager.h"

namespace orin {

void CutSceneCompletion::Awake() {
    // The intro seen (a later cut scene seen as well stays recorded).
    if (Prefs::GetInt(BonusLevelManager::kCutScenePref, 0) < BonusLevelManager::kIntroSeen)
        Prefs::SetInt(BonusLevelManager::kCutScenePref, BonusLevelManager::kIntroSeen);
    Time::SetTimeScale(1);
    SceneManager::LoadScene("SplashScreen");
}

}  // namespace orin
