/*
 * Covers a scene change: LoadScene shows the panel and runs ChangeSceneRoutine, which hides the
 * banners, waits twice and stores the background load in async. From then on Update passes that
 * load's progress to the bar and the percentage. Follow does the same for a load begun elsewhere,
 * and ShowProgress also types the tip, once per screen.
 */
#include "stunt/loading_screen.h"

#include <cmath>

#include "platform/engine/engine.h"
#include "platform/tween/ui_tweens.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "services/orin_ads_manager.h"

namespace orin {

std::vector<std::string> LoadingScreen::ShippedTips() {
    std::vector<std::string> out;
    for (auto& line : Resources::LoadLines("tips")) {
        // The first non-blank character decides, so an indented "  # note" is skipped too;
        // trimming \r keeps Windows line endings out of the tip.
        size_t a = line.find_first_not_of(" \t\r");
        if (a == std::string::npos || line[a] == '#') continue;
        size_t b = line.find_last_not_of(" \t\r");
        out.push_back(line.substr(a, b - a + 1));
    }
    return out;
}

std::string LoadingScreen::PickTip(const std::vector<std::string>& tips) {
    if (tips.empty()) return "";
    return "Tip: " + tips[static_cast<size_t>(Random::Range(0, static_cast<int>(tips.size())))];
}

Routine LoadingScreen::ChangeSceneRoutine(std::string sceneName, std::shared_ptr<AsyncOperation>* out) {
    Orin_AdsManager::HideAdaptiveBanner();
    Orin_AdsManager::HideBanner();
    // Meshes, materials and pictures are shared and reference-counted: whatever the old scene
    // alone used goes with it. The two short waits give the frame that frees them room before
    // the next scene starts building.
    co_await Wait::RealSeconds(0.1);
    co_await Wait::RealSeconds(0.1);
    auto op = SceneManager::LoadSceneAsync(sceneName);
    // Handed out as soon as the load begins so the caller can poll it; the target must still exist
    // after both waits.
    if (out) *out = op;
}

void LoadingScreen::LoadScene(const std::string& sceneName) {
    gameObject()->SetActive(true);
    if (!SceneManager::Exists(sceneName)) {
        Log::Error("No scene named '" + sceneName + "' to load");
        return;
    }
    ShowProgress(0);
    StartCoroutine(LoadSceneRoutine(sceneName), "LoadScene");
}

Routine LoadingScreen::LoadSceneRoutine(std::string sceneName) { co_await ChangeSceneRoutine(sceneName, &async); }

void LoadingScreen::Follow(std::shared_ptr<AsyncOperation> op) {
    gameObject()->SetActive(true);
    async = std::move(op);
    ShowProgress(async ? async->progress : 0.0f);
}

void LoadingScreen::ShowProgress(float progress) {
    progress = std::clamp(progress, 0.0f, 1.0f);
    if (FillBar) FillBar->SetFillAmount(progress);
    // Truncated, not rounded: 0.579 shows 57%, and 100% appears only at a full 1.0.
    if (pecentageText) pecentageText->text = std::to_string(static_cast<int>(std::trunc(progress * 100.0f))) + "%";
    // Latched only when there is a label, so a label assigned later still gets its tip.
    if (!tipShown_ && tipTextOnLoading) {
        tipShown_ = true;
        if (tips.empty()) tips = ShippedTips();
        Tweens::TypeText(tipTextOnLoading.get(), PickTip(tips), tipTypingSeconds)->SetRealTime();
    }
}

void LoadingScreen::Update() {
    if (async) ShowProgress(async->progress);
}

}  // namespace orin
