#pragma once
// The consent screen of the first scene: a dialog with the privacy policy and terms links,
// shown until the player accepts once. Accepting (or declining for this launch) moves on to
// the splash scene.
#include <memory>
#include <string>

#include "platform/engine/component.h"
#include "platform/engine/object.h"

namespace orin {

class AsyncOperation;

class ConsentScript : public Component {
public:
    std::string PrivacyPolicyLink;
    std::string TermConditionsLink;
    std::string SplashScreen = "SplashScreen";
    Ref<GameObject> dialog;
    Ref<GameObject> loadingScreen;

    void OnEnable() override;

    // Accept: remembered for good, then the splash loads behind the loading cover.
    void Yes();
    // Decline for this launch: the splash loads, nothing is stored.
    void No();
    void openPrivacyPolicy();
    void openTermPolicy();
    // Quality level by the device's memory: below 4096 MB low, below 6144 MB medium, else high.
    static int QualityForMemory(int memoryMb);
    // The device's default: the level for its memory, no higher than its renderer affords
    // (a software rasteriser cannot afford High).
    static int DeviceDefaultQuality();
    // The device's default applied and stored under "GRAPHICS_QUALITY" (for a scene to bind).
    void SetQualitySettingByDefault();
    // At start-up: the player's stored choice when there is one, else the device's default,
    // applied but not stored, so it follows the device (a new renderer, a slow frame-time
    // measurement) until the player picks a level in the settings.
    static void ApplyQualityAtStart();

    bool loadStarted() const { return loadStarted_; }

private:
    Routine SkipDialog();
    void LoadSplash();
    bool loadStarted_ = false;
    std::shared_ptr<AsyncOperation> async_;
};

}  // namespace orin
