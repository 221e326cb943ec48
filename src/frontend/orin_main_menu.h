#pragma once
// The main menu: coins, Play (to the garage), the draw-line entry, the store pages, settings
// and profile windows, the quit confirmation, and a watch-video button kept in step with the
// rewarded ad's availability.
#include <memory>
#include <string>

#include "core/game_enums.h"
#include "platform/engine/component.h"
#include "platform/engine/object.h"
#include "services/orin_ads_manager.h"

namespace orin {

class AsyncOperation;
class Button;
class EventSystem;
class GameManager;
class Image;
class Text;

class Orin_MainMenu : public Component {
public:
    Scenes NextScene = Scenes::PlayerSelection;
    Ref<Text> availableCoins;
    Ref<GameObject> loadingPanel;
    Ref<Image> loadingFillBar;
    Ref<GameObject> ExitDialogue;
    Ref<Button> watchVideoBtn;
    GameManager* gameManager = nullptr;
    Ref<EventSystem> currentEventSystem;
    // Asks the ad facade to skip the next app-open ad (set before opening a store page).
    static inline bool& DontShowAppOpen = AppOpenFlags::DontShowAppOpen;

    // Optional: the player's name on the profile button, and the windows Escape closes first.
    Ref<Text> playerNameText;
    Ref<Text> playerInitialText;  // the first letter on the avatar
    Ref<GameObject> settingsWindow;
    Ref<GameObject> profileWindow;
    Ref<Text> messageText;
    int coinsPerVideo = 500;  // paid by the watch-video button

    void Start() override;
    void Update() override;

    void PlayBtn();
    void SelectDrawLineMode();
    Routine LoadScene(std::string sceneName);
    void UpdateCoins();
    void CheckVideoAvailablity();
    void RequestRewardedVideo();
    void ShowBanner();
    void HideBanner();
    void ShowRateUs();
    void MoreFunBtn();
    void IS_CallAd(const std::string& Name);
    void Exit();
    void InitializeUI();

    // The watch-video button: a rewarded ad that pays coinsPerVideo coins.
    void WatchVideoForCoins();
    void UpdatePlayerName();
    void OpenExitDialogue();

    bool isLoading() const { return loading_; }

private:
    Routine Open();
    void StartLoad(const std::string& sceneName);
    bool loading_ = false;
    std::shared_ptr<AsyncOperation> async_;
};

}  // namespace orin
