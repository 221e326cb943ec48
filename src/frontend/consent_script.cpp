/*
 * Runs the consent dialog at launch and picks the graphics quality level. OnEnable shows the
 * dialog on a first run, or keeps the loading cover up and goes on by itself once consent is
 * stored; both answers and the automatic path end in LoadSplash. The quality functions stand apart
 * from that flow and work from device memory, a renderer ceiling and the stored choice.
 */
#include "frontend/consent_script.h"

#include <algorithm>

#include "platform/engine/application.h"
#include "platform/engine/game_object.h"
#include "platform/engine/prefs.h"
#include "platform/engine/scene_manager.h"

namespace orin {

void ConsentScript::OnEnable() {
    Application::sleepTimeout = -1;  // the screen never dims while the game runs
    if (dialog) dialog->SetActive(false);
    if (loadingScreen) loadingScreen->SetActive(true);
    if (Prefs::GetInt("IsFirsttime1", 0) != 0) {
        StartCoroutine(SkipDialog(), "SkipDialog");
        return;
    }
    if (dialog) dialog->SetActive(true);
    if (loadingScreen) loadingScreen->SetActive(false);
}

Routine ConsentScript::SkipDialog() {
    co_await Wait::Seconds(0.6);
    // No only loads the splash, so the consent stored earlier stays as it is.
    No();
}

void ConsentScript::Yes() {
    Prefs::SetInt("IsFirsttime1", 1);
    Prefs::SetInt("IsFirsttime", 1);
    if (dialog) dialog->SetActive(false);
    if (loadingScreen) loadingScreen->SetActive(true);
    LoadSplash();
}

void ConsentScript::No() { LoadSplash(); }

void ConsentScript::LoadSplash() {
    // A second tap while the splash is already loading does not queue another load.
    if (loadStarted_) return;
    async_ = SceneManager::LoadSceneAsync(SplashScreen);
    // Stays false when the load could not start, so a later tap can try again.
    loadStarted_ = async_ != nullptr;
    if (!loadStarted_ && loadingScreen) {
        // No such scene (the engine has logged it): stay on the consent screen.
        loadingScreen->SetActive(false);
        if (dialog) dialog->SetActive(true);
    }
}

void ConsentScript::openPrivacyPolicy() { Application::OpenURL(PrivacyPolicyLink); }
void ConsentScript::openTermPolicy() { Application::OpenURL(TermConditionsLink); }

// The limit itself belongs to the higher level: 4095 gives 0, 4096 gives 1 and 6144 gives 2.
int ConsentScript::QualityForMemory(int memoryMb) {
    if (memoryMb < 4096) return 0;
    if (memoryMb < 6144) return 1;
    return 2;
}

int ConsentScript::DeviceDefaultQuality() {
    // The lower of the two wins: 8192 MB asks for 2, but a ceiling of 1 gives 1.
    return std::min(QualityForMemory(Application::systemMemorySize()), Application::deviceQualityCeiling());
}

void ConsentScript::SetQualitySettingByDefault() {
    int level = DeviceDefaultQuality();
    Application::SetQualityLevel(level);
    Prefs::SetInt("GRAPHICS_QUALITY", level);
}

void ConsentScript::ApplyQualityAtStart() {
    if (Prefs::HasKey("GRAPHICS_QUALITY")) Application::SetQualityLevel(Prefs::GetInt("GRAPHICS_QUALITY", 2));
    else Application::ApplyDeviceDefaultQuality(QualityForMemory(Application::systemMemorySize()));
}

}  // namespace orin
