/*
 * Runs the main menu screen, from its opening sequence to the load of the next scene. Start
 * launches the Open routine, which loads the save, fills in the coins and the player's name, and
 * then sets up the timers that refresh the video button and request an ad. The play buttons go
 * through StartLoad to LoadScene, and the loading_ flag they share blocks further presses and the
 * back key until a load fails. Showing or hiding the banner also switches the event system on or
 * off, so the two calls must stay paired.
 */
#include "frontend/orin_main_menu.h"

#include <cctype>

#include "core/game_manager.h"
#include "core/orin_save_load.h"
#include "core/save_data.h"
#include "frontend/controls_page.h"
#include "frontend/game_links.h"
#include "frontend/screen_utils.h"
#include "platform/engine/application.h"
#include "platform/engine/game_object.h"
#include "platform/engine/scene_manager.h"
#include "platform/engine/time.h"
#include "platform/tween/ui_tweens.h"
#include "platform/ui/button.h"
#include "platform/ui/event_system.h"
#include "platform/ui/focus/modal_panel.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "services/firebase_analytics.h"

namespace orin {

void Orin_MainMenu::Start() { StartCoroutine(Open(), "Open"); }

// The order matters: the event system is fetched before ShowBanner, which enables it, and the save
// is loaded before the coins and the name are read from it.
Routine Orin_MainMenu::Open() {
    gameManager = &GameManager::Instance();
    currentEventSystem = EventSystem::current();
    Orin_AdsManager::CheckNetworkConnection();
    GameManager::LoadSaveOnce();
    UpdateCoins();
    UpdatePlayerName();
    frontend::FadeOutScreen();
    // Waits in real time because the time scale is not set back to 1 until further down; a scaled
    // wait could hang if the previous scene left it at 0.
    co_await Wait::RealSeconds(0.25);
    ShowBanner();
    Orin_AdsManager::HideAdaptiveBanner();
    Time::SetTimeScale(1.0f);
    frontend::SetAudioPaused(false);
    gameManager->sessionStatus = 1;
    InitializeUI();
    // Polls once a second after a first check at 0.1 s, so the video button and the coin count
    // follow changes made elsewhere.
    InvokeRepeating("CheckVideoAvailablity", [this] { CheckVideoAvailablity(); }, 0.1f, 1.0f);
    frontend::ApplyStoredMasterVolume();
    FirebaseAnalytics::Event("main_menu_started", "main_menu_started", "started");
    Invoke("RequestRewardedVideo", [this] { RequestRewardedVideo(); }, 1.5f);
}

void Orin_MainMenu::Update() {
    if (loading_ || !frontend::BackPressed()) return;
    // A dialog opened over the menu's own windows (the controls page) answers its own back key.
    if (ModalPanel* top = ModalPanel::Top(); top && top->GetComponent<ControlsPage>()) return;
    // Back closes what is open, and from the bare menu asks whether to quit.
    if (settingsWindow && settingsWindow->activeSelf()) settingsWindow->SetActive(false);
    else if (profileWindow && profileWindow->activeSelf()) profileWindow->SetActive(false);
    else if (ExitDialogue && ExitDialogue->activeSelf()) ExitDialogue->SetActive(false);
    else if (ModalPanel* top = ModalPanel::Top(); top && top->gameObject() != loadingPanel.get())
        top->gameObject()->SetActive(false);  // any other dialog over the menu (rewards, offers, update)
    else OpenExitDialogue();
}

void Orin_MainMenu::PlayBtn() {
    if (loading_) return;
    FirebaseAnalytics::Event("main_menu_ended", "main_menu_ended", "ended");
    StartLoad(SceneName(NextScene));
}

void Orin_MainMenu::SelectDrawLineMode() {
    if (loading_) return;
    auto& gm = GameManager::Instance();
    gm.sessionStatus = 1;
    gm.currentGameMode = GameMode::DrawLine;
    StartLoad("LevelSelection");
    FirebaseAnalytics::Event("drawline_mode_selected", "drawline_mode_selected", "drawlinw");
    FirebaseAnalytics::Event("player_selection_ended", "player_selection_ended", "ended");
}

// Sets the flag before the routine starts, so a second press in the same frame is already refused.
void Orin_MainMenu::StartLoad(const std::string& sceneName) {
    loading_ = true;
    StartCoroutine(LoadScene(sceneName), "LoadScene");
}

// Takes the name by value because the routine outlives the caller's string across its waits. On
// success loading_ stays true, which keeps the menu shut until the new scene replaces it.
Routine Orin_MainMenu::LoadScene(std::string sceneName) {
    loading_ = true;
    // Also disables the event system; the failure branch below calls ShowBanner to turn it on
    // again.
    HideBanner();
    co_await GameManager::Instance().delay0_1;
    if (loadingFillBar) loadingFillBar->SetFillAmount(0.0f);
    frontend::SetActive(loadingPanel.get(), true);
    // The bar runs to full in 0.3 s on its own and does not follow the real load progress.
    if (loadingFillBar) Tweens::Fill(loadingFillBar.get(), 1.0f, 0.3f);
    async_ = SceneManager::LoadSceneAsync(sceneName);
    if (!async_) {
        // The scene is not in this build (the engine logged it): the menu stays usable.
        frontend::SetActive(loadingPanel.get(), false);
        ShowBanner();
        loading_ = false;
    }
}

void Orin_MainMenu::UpdateCoins() {
    if (availableCoins) availableCoins->text = std::to_string(SaveData::Instance().Coins);
}

void Orin_MainMenu::UpdatePlayerName() {
    const std::string& name = SaveData::Instance().playerName;
    if (playerNameText) playerNameText->text = name;
    if (playerInitialText) {
        std::string trimmed = frontend::Trim(name);
        // The first character, whole even when it takes several bytes.
        size_t len = trimmed.empty() ? 0 : 1;
        while (len < trimmed.size() && (static_cast<unsigned char>(trimmed[len]) & 0xC0) == 0x80) ++len;
        std::string first = trimmed.substr(0, len);
        // Upper-cases single-byte letters only, as toupper works on one byte at a time. The
        // unsigned cast avoids undefined behaviour for negative char values.
        if (first.size() == 1) first[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(first[0])));
        playerInitialText->text = first;
    }
}

void Orin_MainMenu::CheckVideoAvailablity() {
    UpdateCoins();
    if (watchVideoBtn) watchVideoBtn->interactable = Orin_AdsManager::IsRewardedVideoReady();
}

void Orin_MainMenu::RequestRewardedVideo() { Orin_AdsManager::RequestRewardedInterstitial(); }

void Orin_MainMenu::ShowBanner() {
    Orin_AdsManager::ShowBanner();
    if (currentEventSystem) currentEventSystem->SetEnabled(true);
}

void Orin_MainMenu::HideBanner() {
    Orin_AdsManager::HideBanner();
    if (currentEventSystem) currentEventSystem->SetEnabled(false);
}

void Orin_MainMenu::ShowRateUs() {
    DontShowAppOpen = true;
    Application::OpenURL(GameLinks::Get().StorePage());
}

void Orin_MainMenu::MoreFunBtn() {
    DontShowAppOpen = true;
    Application::OpenURL(GameLinks::Get().makerPage);
}

void Orin_MainMenu::IS_CallAd(const std::string& Name) {
    if (Name == "Store") Orin_AdsManager::ShowInterstitial(AD_Placeholders::StoreBtn, "StoreBtn", nullptr, true);
    else if (Name == "Setting") Orin_AdsManager::ShowInterstitial(AD_Placeholders::SettingBtn, "setting", nullptr, true);
}

void Orin_MainMenu::Exit() { Application::Quit(); }

void Orin_MainMenu::InitializeUI() { frontend::SetActive(ExitDialogue.get(), false); }

void Orin_MainMenu::OpenExitDialogue() { frontend::SetActive(ExitDialogue.get(), true); }

// Tells the player when no video is available; otherwise the reward callback pays the coins.
void Orin_MainMenu::WatchVideoForCoins() {
    if (!Orin_AdsManager::IsRewardedVideoAvailable()) {
        frontend::ShowMessage(messageText.get(), "No video available right now. Try again soon!",
                              frontend::kMessageYellow, 1.5f);
        return;
    }
    // The callback may run after the menu is gone, so it holds a Ref to test and its own copy of
    // the amount. The coins are added and saved before that test and so do not depend on the menu.
    Ref<Orin_MainMenu> self(this);
    int coins = coinsPerVideo;
    Orin_AdsManager::ShowRewardedVideo(AD_Placeholders::CanShowRewarded, "DoubleRereward", [self, coins] {
        SaveData::Instance().AddCoins(coins);
        Orin_SaveLoad::SaveProgress();
        if (!self) return;
        self->UpdateCoins();
        frontend::ShowMessage(self->messageText.get(), "Congrats! You have got " + std::to_string(coins) + " Coins.",
                              frontend::kMessageGreen, 2.0f);
    });
}

}  // namespace orin
