/*
 * Runs the garage: the player browses the cars, buys locked ones, picks a game mode and moves on
 * to the next scene. Start launches Open, which brings the saved lock states into the Players list
 * before the first UpdateUI. Browsing and buying change current or a lock state and then call
 * UpdateUI, which redraws the whole screen from them. The mode buttons store the mode in
 * GameManager, from which Play works out the scene; StartLoad and LoadScene then load it while
 * Update draws the progress. GameManager's CurrentPlayer follows the car on show even when it is
 * locked, so chosen_ keeps the one to fall back on.
 */
#include "frontend/orin_player_selection.h"

#include <algorithm>

#include "core/game_manager.h"
#include "core/orin_save_load.h"
#include "core/save_data.h"
#include "frontend/confirm_dialog.h"
#include "frontend/game_links.h"
#include "frontend/garage_vehicles.h"
#include "frontend/screen_utils.h"
#include "frontend/ui_sound.h"
#include "platform/engine/application.h"
#include "platform/engine/game_object.h"
#include "platform/engine/input.h"
#include "platform/engine/log.h"
#include "platform/engine/random.h"
#include "platform/engine/scene_manager.h"
#include "platform/engine/time.h"
#include "platform/tween/tween_animation.h"
#include "platform/tween/ui_tweens.h"
#include "platform/ui/focus/modal_panel.h"
#include "platform/ui/button.h"
#include "platform/ui/event_system.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "services/firebase_analytics.h"
#include "services/orin_ads_manager.h"

namespace orin {

namespace {
// Sends the event name as the parameter name too, so callers give just a name and a value.
void Event(const std::string& name, const std::string& value) { FirebaseAnalytics::Event(name, name, value); }
}  // namespace

// Hides the mode panel at once rather than in Open, whose first wait would leave it visible for a
// moment.
void Orin_PlayerSelection::Start() {
    frontend::SetActive(Selection_UI.carrerModeSelection.get(), false);
    StartCoroutine(Open(), "Open");
}

// The save must be loaded before the lock states are read, and these before chosen_ and UpdateUI,
// which depend on them. opened_ is set last, so browsing by wheel, keys or pad does nothing until
// the set-up is done.
Routine Orin_PlayerSelection::Open() {
    frontend::FadeOutScreen();
    // The waits here use real time, since the time scale may still be 0 from the previous scene
    // until it is reset below.
    co_await Wait::RealSeconds(0.25);
    ShowBanner();
    co_await Wait::RealSeconds(0.1);
    Time::SetTimeScale(1.0f);
    frontend::SetAudioPaused(false);
    frontend::ApplyStoredMasterVolume();
    if (Selection_UI.FillBar) Selection_UI.FillBar->SetFillAmount(0.0f);
    frontend::SetActive(Selection_UI.LoadingScreen.get(), false);
    gameManager = &GameManager::Instance();
    GameManager::LoadSaveOnce();
    co_await Wait::RealSeconds(0.1);
    // The saved list is used when it has a record for each car. With 8 cars and an empty list, for
    // example, a new list is built from Players and saved instead.
    if (SaveData::Instance().players.size() >= Players.size()) LocalLoadSavedPlayersData();
    else LocalSavePlayersData();
    current = gameManager->CurrentPlayer;
    // CurrentLocked clamps the index itself, so it can be called here before UpdateUI has
    // corrected current. If the stored car is locked, the first car becomes the fallback.
    chosen_ = CurrentLocked() ? 0 : current;
    UpdateUI();
    // Keys and pads start on the button that moves on.
    for (Button* b : {Selection_UI.PlayLevelsBtn.get(), Selection_UI.buyBtn.get(), Selection_UI.NextBtn.get()})
        if (b && b->gameObject()->activeInHierarchy()) {
            // The first active button in the order play, buy, next gets the focus. UpdateUI has to
            // run before this, as it decides which of them are active.
            b->Select();
            break;
        }
    onSelectionChanged.Invoke();
    Event("player_selection_started", "started");
    co_await Wait::RealSeconds(0.1);
    currentEventSystem = EventSystem::current();
    opened_ = true;
}

void Orin_PlayerSelection::Update() {
    if (async) {
        // Progress of 0.9 and above is drawn as a full bar: 0.45 fills 45 percent, while 0.9 jumps
        // to 100.
        float p = async->progress >= 0.9f ? 1.0f : async->progress;
        if (Selection_UI.FillBar) Selection_UI.FillBar->SetFillAmount(p);
    }
    GameObject* modes = Selection_UI.carrerModeSelection.get();
    // Browsing is off during loading, behind the mode panel and while any modal panel is open, so
    // a wheel turn there cannot change the car underneath.
    if (opened_ && !loading_ && !(modes && modes->activeSelf()) && ModalPanel::openCount() == 0) {
        // Browsing the cars without the arrows: the mouse wheel, Page Up / Page Down (or , and .)
        // and the pad's shoulder buttons.
        float wheel = Input::mouseScroll();
        bool next = wheel < 0 || Input::GetKeyDown(Key::PageDown) || Input::GetKeyDown(Key::Period) ||
                    Input::GetGamepadButtonDown(GamepadButton::RightShoulder);
        bool prev = wheel > 0 || Input::GetKeyDown(Key::PageUp) || Input::GetKeyDown(Key::Comma) ||
                    Input::GetGamepadButtonDown(GamepadButton::LeftShoulder);
        // Opposite inputs in the same frame cancel each other out.
        if (next && !prev) Next();
        else if (prev && !next) Previous();
    }
    if (loading_ || !frontend::BackPressed()) return;
    // An installed handler gets the back key first, and returning true from it ends the matter. An
    // open purchase question comes next and is answered with No, so back does not leave the garage
    // from there.
    if (backHandler && backHandler()) return;
    if (ConfirmDialog* confirm = purchaseConfirm.get(); confirm && confirm->isOpen()) {
        confirm->No();
        return;
    }
    // Back closes the mode panel first; from the showroom it leaves the garage.
    GameObject* panel = Selection_UI.carrerModeSelection.get();
    if (panel && panel->activeSelf()) BackFromCareerMode();
    else BackBtn();
}

// Stops at the last car instead of wrapping round: with 8 cars, index 7 gives min(8, 7) and stays
// at 7. The event is invoked after UpdateUI, so listeners see the screen already updated.
void Orin_PlayerSelection::Next() {
    if (Players.empty()) return;
    current = std::min(current + 1, static_cast<int>(Players.size()) - 1);
    GameManager::Instance().CurrentPlayer = current;
    UpdateUI();
    onSelectionChanged.Invoke();
}

// The mirror of Next: index 0 gives max(-1, 0) and stays at 0.
void Orin_PlayerSelection::Previous() {
    if (Players.empty()) return;
    current = std::max(current - 1, 0);
    GameManager::Instance().CurrentPlayer = current;
    UpdateUI();
    onSelectionChanged.Invoke();
}

// A car with a LevelRequired above 0 is judged by career progress alone and its Locked flag is
// ignored. With LevelRequired 5, a CareerModeLevel of 4 means locked and 5 means open. An empty
// list counts as locked, so no choice is stored from it.
bool Orin_PlayerSelection::CurrentLocked() const {
    if (Players.empty()) return true;
    const PlayerAttributes& v = Players[std::clamp(current, 0, static_cast<int>(Players.size()) - 1)];
    if (v.LevelRequired > 0) return SaveData::Instance().CareerModeLevel < v.LevelRequired;
    return v.Locked;
}

// The pulse is restarted after the button becomes active and rewound when it is hidden, so it does
// not come back halfway through its animation.
void Orin_PlayerSelection::ShowPlayButton(bool show) {
    Button* play = Selection_UI.PlayLevelsBtn.get();
    if (!play) return;
    play->gameObject()->SetActive(show);
    if (auto* pulse = play->GetComponent<TweenAnimation>()) {
        if (show) pulse->Restart();
        else pulse->Rewind();
    }
}

// Redraws everything from current, the Players entry and the save, so it can be called again after
// any change. It keeps no state of its own except for correcting current.
void Orin_PlayerSelection::UpdateUI() {
    if (Players.empty()) return;
    const int n = static_cast<int>(Players.size());
    // Brings an index from an older or longer list back into range; the indexing below relies on
    // it.
    current = std::clamp(current, 0, n - 1);
    const PlayerAttributes& v = Players[current];
    auto& ui = Selection_UI;
    const SaveData& save = SaveData::Instance();

    for (int i = 0; i < n; ++i) frontend::SetActive(Players[i].PlayerObject.get(), i == current);

    if (Text* name = ui.nameText.get()) {
        // Stops the typing of the previous car's name first. Otherwise quick browsing would leave
        // two tweens writing to the same text.
        Tweens::Kill(name);
        name->text.clear();
        Tweens::TypeText(name, v.Name, 0.5f);
        UiSound::PlayWhileTyping(name, 0.5f);
    }

    auto bar = [](Image* img, float value) {
        if (!img) return;
        Tweens::Kill(img);
        Tweens::Fill(img, std::clamp(value, 0.0f, 1.0f), 0.5f);
    };
    // Speed is measured against 500 and the other values against 360: a speed of 250 fills half
    // the bar, and 600 would give 1.2 and is clamped to full.
    bar(ui.Speed_Bar.get(), v.Speed / 500.0f);
    bar(ui.Handling_Bar.get(), v.Handling / 360.0f);
    bar(ui.Acceleration_Bar.get(), v.Acceleration / 360.0f);
    bar(ui.Grip_Bar.get(), v.Grip / 360.0f);

    // This text also carries the message about missing coins, so it is stopped and emptied before
    // the branches below decide whether the new car needs it.
    if (Text* info = ui.InfoText.get()) {
        Tweens::Kill(info);
        info->text.clear();
    }

    auto showPrice = [&](bool show) {
        if (!ui.priceTag) return;
        ui.priceTag->SetActive(show);
        if (show)
            if (Text* label = ui.priceTag->GetComponentInChildren<Text>(true)) label->text = frontend::GroupDigits(v.cashPrice);
    };

    // The branches test in the same order as CurrentLocked: the level gate first, then the Locked
    // flag. Keep the two in step, or the play button could appear on a car that the rest of the
    // class treats as locked.
    if (v.LevelRequired > 0 && save.CareerModeLevel < v.LevelRequired) {
        // Gated by career progress: not playable, and not for sale until the gate is passed.
        if (Text* info = ui.InfoText.get()) {
            info->text = v.Info;
            // Makes the text opaque again, whatever alpha it was left with.
            info->color = info->color.WithAlpha(1.0f);
            info->gameObject()->SetActive(true);
        }
        frontend::SetActive(ui.lockedIndicator.get(), true);
        ShowPlayButton(false);
        frontend::SetActive(ui.customizeBtn.get(), false);
        frontend::SetActive(ui.buyBtn.get(), false);
        showPrice(false);
    } else if (v.LevelRequired > 0) {
        frontend::SetActive(ui.lockedIndicator.get(), false);
        ShowPlayButton(true);
        frontend::SetActive(ui.buyBtn.get(), false);
        showPrice(false);
        frontend::SetActive(ui.customizeBtn.get(), true);
    } else if (v.Locked) {
        frontend::SetActive(ui.lockedIndicator.get(), true);
        frontend::SetActive(ui.customizeBtn.get(), false);
        ShowPlayButton(false);
        frontend::SetActive(ui.buyBtn.get(), true);
        showPrice(true);
    } else {
        frontend::SetActive(ui.lockedIndicator.get(), false);
        ShowPlayButton(true);
        frontend::SetActive(ui.buyBtn.get(), false);
        showPrice(false);
        frontend::SetActive(ui.customizeBtn.get(), true);
    }

    // Lights the first starsNbr stars: with 3, indices 0, 1 and 2 are on and the rest are off.
    for (size_t i = 0; i < ui.stars.size(); ++i) frontend::SetActive(ui.stars[i].get(), static_cast<int>(i) < v.starsNbr);

    // Hides the arrow that has nowhere to go. With a single car both are hidden, because the next
    // arrow needs n above 1.
    if (current == 0) {
        frontend::SetActive(ui.PrevBtn.get(), false);
        frontend::SetActive(ui.NextBtn.get(), n > 1);
    } else {
        frontend::SetActive(ui.PrevBtn.get(), true);
        frontend::SetActive(ui.NextBtn.get(), current != n - 1);
    }

    if (ui.availableCashText) ui.availableCashText->text = frontend::GroupDigits(save.Coins);
}

// Asks for confirmation when the purchase can go through. Without a dialog, or with an owned car
// or too few coins, it goes straight to BuyCurrentPlayerWithCashPrice, which does its own checks
// and shows the message.
void Orin_PlayerSelection::AskToBuyCurrentPlayer() {
    if (Players.empty()) return;
    const PlayerAttributes& v = Players[std::clamp(current, 0, static_cast<int>(Players.size()) - 1)];
    ConfirmDialog* confirm = purchaseConfirm.get();
    if (!confirm || !v.Locked || SaveData::Instance().Coins < v.cashPrice) {
        BuyCurrentPlayerWithCashPrice();
        return;
    }
    Ref<Orin_PlayerSelection> self(this);
    // Remembers which car the question was about. If another one is on show when the answer comes,
    // nothing is bought, so the player cannot pay for a car that the question did not name.
    const int shown = current;
    confirm->Ask("Buy " + v.Name + " for " + frontend::GroupDigits(v.cashPrice) + " coins?", [self, shown] {
        if (self && self->current == shown) self->BuyCurrentPlayerWithCashPrice();
    });
}

void Orin_PlayerSelection::BuyCurrentPlayerWithCashPrice() {
    if (Players.empty()) return;
    auto& save = SaveData::Instance();
    PlayerAttributes& v = Players[std::clamp(current, 0, static_cast<int>(Players.size()) - 1)];
    if (!v.Locked) return;  // already owned: nothing to charge
    // A balance equal to the price is enough: 3000 coins buy a car at 3000 and leave 0.
    if (save.Coins < v.cashPrice) {
        frontend::ShowMessage(Selection_UI.InfoText.get(), "You don't have enough coins yet!", frontend::kMessageYellow, 2.0f);
        return;
    }
    Log::Info("Current player index: " + std::to_string(current));
    // The lock state exists twice, in the save and in Players. The saved copy is changed together
    // with the coins before SaveProgress, so the unlock and the payment are written in one go. The
    // index check covers a saved list shorter than Players.
    if (current < static_cast<int>(save.players.size())) save.players[current].Locked = false;
    save.AddCoins(-static_cast<long long>(v.cashPrice));
    Orin_SaveLoad::SaveProgress();
    v.Locked = false;
    // Needed after both changes, as it swaps the buy button for the play button and shows the new
    // balance.
    UpdateUI();
    std::string event = "new_player_purchased_" + std::to_string(current);
    FirebaseAnalytics::Event(event, event, std::to_string(current));
}

// Records are matched by position, not by name, so reordering the Players list would hand saved
// unlocks to other cars. The lock state is the only value taken over.
void Orin_PlayerSelection::LocalLoadSavedPlayersData() {
    const auto& saved = SaveData::Instance().players;
    for (size_t i = 0; i < Players.size() && i < saved.size(); ++i) Players[i].Locked = saved[i].Locked;
}

// Replaces the whole saved list with one built from Players, in the same order that
// LocalLoadSavedPlayersData relies on.
void Orin_PlayerSelection::LocalSavePlayersData() {
    auto& save = SaveData::Instance();
    std::vector<PlayerSaveableAttributes> list;
    list.reserve(Players.size());
    for (auto& v : Players) {
        PlayerSaveableAttributes rec;
        rec.Name = v.Name;
        rec.BodyColor = frontend::HtmlRGBA(v.defaultBodyColor);
        // Unlocks the car in Players as well as in the record, so the screen and the save agree
        // from the start.
        if (save.unlockPlayersOnInit) v.Locked = false;
        rec.Locked = v.Locked;
        list.push_back(rec);
    }
    save.players = std::move(list);
    Orin_SaveLoad::SaveProgress();
}

// ---- modes ----

void Orin_PlayerSelection::SelectCareerMode() {
    // The mode has to be stored before Play, which takes no argument and reads it back from
    // GameManager.
    GameManager::Instance().currentGameMode = GameMode::CAREER;
    Play();
}
void Orin_PlayerSelection::SelectMountainClimbMode() {
    GameManager::Instance().currentGameMode = GameMode::MOUNTAIN_CLIMB;
    Play();
}
void Orin_PlayerSelection::SelectMultiplayerMode() {
    GameManager::Instance().currentGameMode = GameMode::MULTIPLAYER;
    Play();
}
void Orin_PlayerSelection::SelectRacingMode() {
    GameManager::Instance().currentGameMode = GameMode::RACING;
    Play();
}
void Orin_PlayerSelection::SelectParkingMode() {
    GameManager::Instance().currentGameMode = GameMode::PARKING;
    Play();
}
void Orin_PlayerSelection::SelectLobbyMode() {
    GameManager::Instance().currentGameMode = GameMode::LobbyMode;
    Play();
}
void Orin_PlayerSelection::SelectDrawLineMode() {
    auto& gm = GameManager::Instance();
    gm.currentGameMode = GameMode::DrawLine;
    gm.sessionStatus = 1;
    Play();
}
// This and the next two methods store the mode without calling Play, so the load needs a separate
// call to it.
void Orin_PlayerSelection::SelectTimeTrialMode() { GameManager::Instance().currentGameMode = GameMode::TIME_TRIAL; }
void Orin_PlayerSelection::SelectGtStuntsMode() { GameManager::Instance().currentGameMode = GameMode::GT_STUNTS; }
void Orin_PlayerSelection::SelectFreeMode() {
    auto& gm = GameManager::Instance();
    gm.currentGameMode = GameMode::FREE;
    gm.freeModeCount = 0;
    gm.randomizeVehicleInFreeMode = false;
    // Play sends this mode straight to "GamePlay" without passing through NextScene, so the level
    // is set here.
    gm.CurrentLevel = 1;
}
// Starts its own load because Play has no case for this mode and would report it as invalid.
void Orin_PlayerSelection::SelectEndLessMode() {
    GameManager::Instance().currentGameMode = GameMode::ENDLESS;
    StartLoad("EndLess");
    Event("endLess_mode_selected", "endless");
    Event("player_selection_ended", "ended");
}

// Turns the stored mode into a scene and an analytics event. Most modes go to NextScene, while
// FREE and LobbyMode name their gameplay scene directly. A new mode needs a case here.
void Orin_PlayerSelection::Play() {
    auto& gm = GameManager::Instance();
    // 0 keeps the level's own sky; 1..3 are sunny, night and mountains.
    gm.currentSelectedEnvironment = static_cast<EnvironmentEnum>(Random::Range(0, 4));
    const std::string next = SceneName(NextScene);
    std::string scene, event, value;
    switch (gm.currentGameMode) {
        case GameMode::FREE: scene = "GamePlay"; event = "free_mode_selected"; value = "Free"; break;
        case GameMode::CAREER: scene = next; event = "career_mode_selected"; value = "Career"; break;
        case GameMode::GT_STUNTS: scene = next; event = "gt_stunts_mode_selected"; value = "GT_Stunts"; break;
        case GameMode::MOUNTAIN_CLIMB: scene = next; event = "mountain_climb_mode_selected"; value = "Mountain_Climb"; break;
        case GameMode::TIME_TRIAL: scene = next; event = "time_trial_mode_selected"; value = "TimeTrial"; break;
        case GameMode::MULTIPLAYER: scene = next; event = "multiplayer_mode_selected"; value = "Multiplayer"; break;
        case GameMode::RACING: scene = next; event = "racing_mode_selected"; value = "RacingMode"; break;
        case GameMode::PARKING: scene = next; event = "parking_mode_selected"; value = "ParkingMode"; break;
        case GameMode::DrawLine: scene = next; event = "drawline_mode_selected"; value = "drawlinw"; break;
        case GameMode::LobbyMode: scene = "Freemode"; event = "lobby_mode_selected"; value = "lobbymode"; break;
        // Leaves scene empty, so nothing is loaded and the garage stays open.
        default: Log::Error("Invalid Game Mode Selected"); break;
    }
    if (!scene.empty()) {
        StartLoad(scene);
        Event(event, value);
    }
    Event("player_selection_ended", "ended");
}

void Orin_PlayerSelection::StartLoad(const std::string& sceneName) {
    // A second press during a load is dropped here, so two scene loads cannot run side by side.
    if (loading_) return;
    loading_ = true;
    StartCoroutine(LoadScene(sceneName), "LoadScene");
}

// The name is taken by value because the routine still needs it after its waits, when the caller's
// string may be gone.
Routine Orin_PlayerSelection::LoadScene(std::string sceneName) {
    loading_ = true;
    HideBanner();
    frontend::SetActive(Selection_UI.LoadingScreen.get(), true);
    co_await Wait::RealSeconds(0.1);
    co_await Wait::RealSeconds(0.1);
    // Once this is set, Update starts to move the bar; on failure it stays null and the bar is
    // left alone.
    async = SceneManager::LoadSceneAsync(sceneName);
    if (!async) {
        // Not in this build (the engine logged it): back to the garage as it was.
        frontend::SetActive(Selection_UI.LoadingScreen.get(), false);
        ShowBanner();
        loading_ = false;
        co_return;
    }
    // Captures only `this`: an owning capture in a co_await temporary is released twice by
    // this compiler (the routine dies with its host, so `this` is safe).
    co_await Wait::Until([this] { return !async || async->isDone; });
}

void Orin_PlayerSelection::OpenModeSelection() {
    // SELECT: this car is the player's choice from now on, across restarts too.
    if (!CurrentLocked()) {
        // Moves the fallback to this car, so BackBtn no longer returns to the earlier choice. A
        // locked car skips this block, and the old choice stands.
        chosen_ = current;
        GameManager::Instance().CurrentPlayer = current;
        GarageVehicles::RememberChoice(current);
    }
    frontend::SetActive(Selection_UI.LoadingScreen.get(), true);
    // The loading screen is shown for one second as a transition; no scene is loaded here.
    Invoke("OpenModeSelection", [this] {
        frontend::SetActive(Selection_UI.LoadingScreen.get(), false);
        frontend::SetActive(Selection_UI.carrerModeSelection.get(), true);
    }, 1.0f);
}

void Orin_PlayerSelection::BackFromCareerMode() {
    frontend::SetActive(Selection_UI.LoadingScreen.get(), true);
    Invoke("BackFromCareerMode", [this] {
        frontend::SetActive(Selection_UI.LoadingScreen.get(), false);
        frontend::SetActive(Selection_UI.carrerModeSelection.get(), false);
        ShowBanner();
    }, 1.0f);
}

void Orin_PlayerSelection::BackBtn() {
    // A car only looked at (locked, not bought) is not taken out of the garage.
    if (CurrentLocked()) GameManager::Instance().CurrentPlayer = chosen_;
    HideBanner();
    StartLoad(SceneName(PreviousScene));
}

void Orin_PlayerSelection::ShowAds() {
    Orin_AdsManager::ShowInterstitial(AD_Placeholders::GarageNextBtn, "Player Selection", nullptr, true);
}

void Orin_PlayerSelection::ModeAdBtn() {
    Orin_AdsManager::ShowInterstitial(AD_Placeholders::ModeNextBtn, "Mode Selection", nullptr, true);
}

void Orin_PlayerSelection::ShowBanner() {
    Orin_AdsManager::ShowBanner();
    // The pointer is null until the end of Open, so the first call there shows the banner and
    // leaves the event system as it is. Later calls undo what HideBanner switched off.
    if (currentEventSystem) currentEventSystem->SetEnabled(true);
}

void Orin_PlayerSelection::HideBanner() {
    Orin_AdsManager::HideBanner();
    if (currentEventSystem) currentEventSystem->SetEnabled(false);
}

void Orin_PlayerSelection::RateUs() { Application::OpenURL(GameLinks::Get().StorePage()); }
void Orin_PlayerSelection::OpenUrl(const std::string& url) { Application::OpenURL(url); }

}  // namespace orin
