#include "stunt/bonus/cut_scene.h"

#include "platform/engine/engine.h"
#include "stunt/bonus/bonus_level_manager.h"

namespace orin {

void CutScene::Start() {
    // The intro seen (a later cut scene seen as well stays recorded).
    if (Prefs::GetInt(BonusLevelManager::kCutScenePref, 0) < BonusLevelManager::kIntroSeen)
        Prefs::SetInt(BonusLevelManager::kCutScenePref, BonusLevelManager::kIntroSeen);
    Invoke("ShowSkip", [this] {
        if (cutSceneBtn) cutSceneBtn->SetActive(true);
    }, 4.0f);
}

void CutScene::SkipCutScene() {
    if (cutSceneBtn) cutSceneBtn->SetActive(false);
    SceneManager::LoadScene("SplashScreen");
}

}  // namespace orin
