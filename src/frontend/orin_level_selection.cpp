/*
 * Shows the level grid of the current game mode and loads the scene for the level picked. Start
 * launches Open, in which ChooseGrid sets LevelsPanel and PlayableLevels, CacheButtons collects
 * and numbers the tiles, LevelsInit opens or locks them from the save record, and
 * SelectHighestOpenLevel sets the focus. PlayLevel and BackBtn share loading_ as a guard and start
 * a coroutine that stores the scene load in async_, which Update polls for the progress bar. If no
 * load comes back, LoadFailed returns the screen to the player.
 */
#include "frontend/orin_level_selection.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>

#include "core/game_manager.h"
#include "core/helper.h"
#include "core/orin_save_load.h"
#include "core/save_data.h"
#include "frontend/screen_utils.h"
#include "frontend/setting_racing_tracks.h"
#include "frontend/ui_sound.h"
#include "platform/engine/game_object.h"
#include "platform/engine/log.h"
#include "platform/engine/random.h"
#include "platform/engine/scene_manager.h"
#include "platform/engine/time.h"
#include "platform/tween/ui_tweens.h"
#include "platform/ui/focus/modal_panel.h"
#include "platform/ui/button.h"
#include "platform/ui/event_system.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/scroll_rect.h"
#include "platform/ui/text.h"
#include "services/firebase_analytics.h"
#include "services/orin_ads_manager.h"

namespace orin {

namespace {
Text* ChildText(GameObject* go, const char* name) {
    GameObject* child = Helper::FindChildByName(go, name);
    return child ? child->GetComponent<Text>() : nullptr;
}
void SetChildText(GameObject* go, const char* name, const std::string& text) {
    if (Text* t = ChildText(go, name)) t->text = text;
}
void ShowChild(GameObject* go, const char* name, bool show) { frontend::SetActive(Helper::FindChildByName(go, name), show); }

// The whole name has to be the number: "12" passes, while "12a", "Level 3", an empty name and a
// number too large for int fail. On failure out may already be changed (to 12 for "12a"), so use
// it only after a true result.
bool LevelNumber(const std::string& name, int& out) {
    auto [end, ec] = std::from_chars(name.data(), name.data() + name.size(), out);
    return ec == std::errc() && end == name.data() + name.size() && !name.empty();
}
}  // namespace

std::string Orin_LevelSelection::GameplaySceneFor(GameMode mode) {
    switch (mode) {
        case GameMode::FREE:
        case GameMode::CAREER:
        case GameMode::TIME_TRIAL: return "GamePlay";
        case GameMode::GT_STUNTS: return "GamePlay_GT";
        case GameMode::MOUNTAIN_CLIMB: return "GamePlay_MountainClimb";
        case GameMode::MULTIPLAYER: return "GamePlay_Multiplayer";
        case GameMode::RACING: return "MyGamePlay";
        case GameMode::PARKING: return "MyParkingMode";
        case GameMode::DrawLine: return "DrawLine";
        default: return "";
    }
}

// Fractions are cut, not rounded: 125.9 becomes 125 and shows "BEST: 02:05". Negative times count
// as 0.
std::string Orin_LevelSelection::BestTimeText(float seconds) {
    long total = static_cast<long>(std::max(0.0f, seconds));
    char buf[32];
    std::snprintf(buf, sizeof buf, "BEST: %02ld:%02ld", (total / 60) % 60, total % 60);
    return buf;
}

// Sorts by value, since as text "10" would come before "2". Null buttons drop out silently, and
// because the sort is stable, tiles sharing a number keep the order they came in.
std::vector<Button*> Orin_LevelSelection::SortByLevelNumber(std::vector<Button*> buttons) {
    std::vector<std::pair<int, Button*>> numbered;
    for (Button* b : buttons) {
        int n = 0;
        if (b && LevelNumber(b->gameObject()->name, n)) numbered.emplace_back(n, b);
        else if (b) Log::Warning("Level button '" + b->gameObject()->name + "' is not named by its number; left out");
    }
    std::stable_sort(numbered.begin(), numbered.end(), [](auto& a, auto& b) { return a.first < b.first; });
    std::vector<Button*> out;
    for (auto& [n, b] : numbered) out.push_back(b);
    return out;
}

void Orin_LevelSelection::Start() { StartCoroutine(Open(), "Open"); }

void Orin_LevelSelection::ChooseGrid() {
    const GameMode mode = GM->currentGameMode;
    auto show = [&](Ref<GameObject>& scroller, bool on) { frontend::SetActive(scroller.get(), on); };
    show(careerModeLevelsScroller, mode == GameMode::CAREER || mode == GameMode::TIME_TRIAL);
    show(gtStuntModeLevelsScroller, mode == GameMode::GT_STUNTS);
    show(mountainClimbModeLevelsScroller, mode == GameMode::MOUNTAIN_CLIMB);
    show(multiplayerModeLevelsScroller, mode == GameMode::MULTIPLAYER);
    show(racingModeLevelsScroller, mode == GameMode::RACING);
    show(parkingModeLevelsScroller, mode == GameMode::PARKING);
    show(drawlineScroller, mode == GameMode::DrawLine);
    frontend::SetActive(racingModeBtnsObj.get(), mode == GameMode::RACING);

    // The modes with a count write it to PlayableLevels for this grid and to GameManager's total
    // for that mode. Racing sets the panel alone and leaves PlayableLevels as it was; its track
    // comes from SettingRacingTracks in PlayLevel.
    switch (mode) {
        case GameMode::CAREER:
        case GameMode::TIME_TRIAL:
            LevelsPanel = careerModeLevelsPanel;
            PlayableLevels = GameManager::totalCareerLevelsCount = careerModePlayableLevels;
            break;
        case GameMode::GT_STUNTS:
            LevelsPanel = gtStuntModeLevelsPanel;
            PlayableLevels = GameManager::totalGtStuntLevelsCount = gtStuntsModePlayableLevels;
            break;
        case GameMode::MOUNTAIN_CLIMB:
            LevelsPanel = mountainClimbModeLevelsPanel;
            PlayableLevels = GameManager::totalMountainClimbLevelsCount = mountainClimbModePlayableLevels;
            break;
        case GameMode::MULTIPLAYER:
            LevelsPanel = multiplayerModeLevelsPanel;
            PlayableLevels = GameManager::totalMutiplayerLevelsCount = multiplayerModePlayableLevels;
            break;
        case GameMode::PARKING:
            LevelsPanel = parkingModeLevelsPanel;
            PlayableLevels = GameManager::totalParkingLevelsCount = parkingModePlayableLevels;
            break;
        case GameMode::DrawLine:
            LevelsPanel = drawlineLevelsPanel;
            PlayableLevels = GameManager::totalDrawlineLevelCount = drawlinePlayableLevels;
            break;
        case GameMode::RACING: LevelsPanel = racingModeLevelsPanel; break;
        default: break;
    }
}

Routine Orin_LevelSelection::Open() {
    frontend::FadeOutScreen();
    currentEventSystem_ = EventSystem::current();
    GM = &GameManager::Instance();
    // Counts real time, so it ends even if the game arrives here paused at time scale 0. The scale
    // is back at 1 before the Wait::Seconds further down, which follows game time.
    co_await Wait::RealSeconds(0.25);
    if (FillBar) FillBar->SetFillAmount(0.0f);
    Time::SetTimeScale(1.0f);
    frontend::SetAudioPaused(false);
    frontend::SetActive(LoadingScreen.get(), false);
    // The order matters: this call sets the panel that CacheButtons searches, the save must be
    // loaded before coins and locks are read, and LevelsInit walks the LevelButtons that
    // CacheButtons fills before its first wait. A wait placed ahead of that fill would leave
    // LevelsInit without tiles.
    ChooseGrid();
    GameManager::LoadSaveOnce();
    if (availableCoins) availableCoins->text = frontend::GroupDigits(SaveData::Instance().Coins);
    StartCoroutine(CacheButtons(), "CacheButtons");
    LevelsInit();
    StartCoroutine(SelectHighestOpenLevel(), "SelectHighestOpenLevel");
    frontend::ApplyStoredMasterVolume();
    FirebaseAnalytics::Event("level_selection_started", "level_selection_started", "started");
    // Update ignores Back until this is set, so the screen cannot be left half built.
    opened_ = true;
    co_await Wait::Seconds(1.0);
    ShowBanner();
}

Routine Orin_LevelSelection::CacheButtons() {
    std::vector<Button*> found;
    if (LevelsPanel) found = LevelsPanel->GetComponentsInChildren<Button>(true);
    std::vector<Button*> sorted = SortByLevelNumber(found);
    LevelButtons.clear();
    for (size_t k = 0; k < sorted.size(); ++k) {
        Button* b = sorted[k];
        LevelButtons.emplace_back(b);
        // The level is the place in the sorted list, not the name: tiles named 1, 2 and 4 become
        // levels 1, 2 and 3. LevelsInit relies on the same rule, index plus one.
        const int level = static_cast<int>(k) + 1;
        SetChildText(b->gameObject(), "LevelNo", std::to_string(level));
        b->onClick.AddListener([this, level] {
            PlayLevel(level);
            UiSound::Play(ButtonClick.get());
        });
    }
    // Switched on ten at a time so a long grid does not stall one frame.
    std::vector<Ref<Button>> order(found.begin(), found.end());
    // The list holds Refs because a tile may be destroyed during a wait. With 35 tiles the waits
    // fall after the 10th, 20th and 30th, so the last ones come on about 0.6 seconds after the
    // first.
    for (size_t i = 0; i < order.size(); ++i) {
        if (order[i]) order[i]->gameObject()->SetActive(true);
        if ((i + 1) % 10 == 0) co_await Wait::RealSeconds(0.2);
    }
}

Routine Orin_LevelSelection::SelectHighestOpenLevel() {
    // Keys and pads start on the highest open level, as soon as its tile is on and labelled (the
    // tiles before it are on by then, so it stands where it stays).
    co_await Wait::NextFrame();
    focusTarget_ = nullptr;
    for (auto it = LevelButtons.rbegin(); it != LevelButtons.rend() && !focusTarget_; ++it)
        if (*it && (*it)->interactable) focusTarget_ = *it;
    if (!focusTarget_) co_return;
    // (The wait names only `this`: a copied handle in an awaited lambda is not kept safely.)
    co_await Wait::Until([this] { return !focusTarget_ || focusTarget_->gameObject()->activeInHierarchy(); });
    co_await Wait::NextFrame();  // the grid lays the tile out
    // The wait also ends if the tile is destroyed, and its lock may have changed meanwhile, so
    // both are checked again before selecting.
    Button* target = focusTarget_.get();
    if (!target || !target->interactable) co_return;
    target->Select();
    // Far down a long list, the grid scrolls to the level the player is on.
    GameObject* go = target->gameObject();
    for (GameObject* g = go->parentObject(); g; g = g->parentObject())
        if (auto* sr = g->GetComponent<ScrollRect>()) {
            sr->ScrollIntoView(go->GetComponent<RectTransform>());
            break;
        }
}

void Orin_LevelSelection::UnlockNextLevel() {
    const GameMode mode = GM ? GM->currentGameMode : GameManager::Instance().currentGameMode;
    SaveData& save = SaveData::Instance();
    // Points into the save record itself, so the increment below changes the value SaveProgress
    // writes. Modes without a counter here, such as racing, leave through the default case.
    int* counter = nullptr;
    switch (mode) {
        case GameMode::CAREER:
        case GameMode::TIME_TRIAL: counter = &save.CareerModeLevel; break;
        case GameMode::GT_STUNTS: counter = &save.GtStuntsModeLevel; break;
        case GameMode::MOUNTAIN_CLIMB: counter = &save.MountainClimbModeLevel; break;
        case GameMode::MULTIPLAYER: counter = &save.MultiplayerModeLevel; break;
        case GameMode::PARKING: counter = &save.ParkingModeLevel; break;
        case GameMode::DrawLine: counter = &save.drawLineLevel; break;
        default: return;
    }
    // The counter is the number of open levels and stops at PlayableLevels: with 20 playable, 19
    // goes to 20 and 20 stays. A negative value is treated as 0, so -1 becomes 1.
    if (*counter >= PlayableLevels) return;
    *counter = std::max(*counter, 0) + 1;
    Orin_SaveLoad::SaveProgress();
    LevelsInit();
}

void Orin_LevelSelection::LevelsInit() {
    const GameMode mode = GM ? GM->currentGameMode : GameManager::Instance().currentGameMode;
    const SaveData& save = SaveData::Instance();
    for (size_t idx = 0; idx < LevelButtons.size(); ++idx) {
        Button* b = LevelButtons[idx].get();
        if (!b) continue;
        GameObject* go = b->gameObject();
        const int i = static_cast<int>(idx);
        bool open = false;
        // With Locked on, the tile is first shut and then opened if the saved counter reaches it:
        // a counter of 3 opens indices 0 to 2, which are levels 1 to 3. With Locked off, progress
        // is ignored and the tiles up to PlayableLevels are open.
        if (Locked) {
            b->interactable = false;
            ShowChild(go, "Lock", true);
            SetChildText(go, "BestTime", "");
            SetChildText(go, "LevelNo", std::to_string(i + 1));
            int counter = 0;
            switch (mode) {
                case GameMode::CAREER:
                case GameMode::TIME_TRIAL: counter = save.CareerModeLevel; break;
                case GameMode::GT_STUNTS: counter = save.GtStuntsModeLevel; break;
                case GameMode::MOUNTAIN_CLIMB: counter = save.MountainClimbModeLevel; break;
                case GameMode::MULTIPLAYER: counter = save.MultiplayerModeLevel; break;
                case GameMode::PARKING: counter = save.ParkingModeLevel; break;
                case GameMode::DrawLine: counter = save.drawLineLevel; break;
                default: counter = 0; break;
            }
            if (i < counter && i < PlayableLevels) {
                open = true;
                b->interactable = true;
                ShowChild(go, "Lock", false);
                SetChildText(go, "LevelNo", std::to_string(i + 1));
            }
        } else if (i < PlayableLevels) {
            open = true;
            b->interactable = true;
            ShowChild(go, "Lock", false);
            SetChildText(go, "BestTime", "");
        } else {
            b->interactable = false;
            ShowChild(go, "Lock", true);
            SetChildText(go, "BestTime", "");
            SetChildText(go, "LevelNo", "");
        }
        ShowChild(go, "TimeStrip", false);
        if (!open) continue;
        // Best times are shown in two modes and are indexed like the tiles. The list may be
        // shorter than the grid, hence the size check. The strip was hidden just above, so a
        // repainted tile does not keep an old one.
        const std::vector<float>* times = mode == GameMode::TIME_TRIAL    ? &save.careerLevelBestTime
                                          : mode == GameMode::MULTIPLAYER ? &save.multiplayerLevelBestTime
                                                                          : nullptr;
        if (times && idx < times->size()) {
            std::string best = BestTimeText((*times)[idx]);
            SetChildText(go, "BestTime", best);
            ShowChild(go, "TimeStrip", !best.empty());
        }
    }
}

void Orin_LevelSelection::PlayLevel(int level) {
    // Stays set until a load fails, so a double tap or a tap while loading does not start a second
    // load.
    if (loading_) return;
    GameManager& gm = GameManager::Instance();
    // CurrentLevel is counted in two ways: outside racing it is the tile number from 1, in racing
    // the index from 0 into careerTracksInfo, so the third track is 2.
    if (gm.currentGameMode != GameMode::RACING) {
        gm.CurrentLevel = level;
    } else if (SettingRacingTracks* chooser = SettingRacingTracks::instance) {
        const auto& tracks = SaveData::Instance().careerTracksInfo;
        int t = chooser->trackIndex;
        if (t >= 0 && t < static_cast<int>(tracks.size()) && !tracks[t].isLocked) gm.CurrentLevel = t;
    }
    loading_ = true;
    frontend::SetActive(LoadingScreen.get(), true);
    StartCoroutine(LevelStart(), "LevelStart");
    Orin_AdsManager::ShowInterstitial(AD_Placeholders::LevelNextBtn, "Level Selection", nullptr, true);
    FirebaseAnalytics::Event("level_selection_ended", "level_selection_ended", "ended");
}

Routine Orin_LevelSelection::LevelStart() {
    loading_ = true;
    // Also switches off the event system, so taps are ignored while loading. The short waits after
    // it give the loading screen time to appear before the load begins.
    HideBanner();
    co_await Wait::RealSeconds(0.1);
    co_await Wait::RealSeconds(0.1);
    async_ = SceneManager::LoadSceneAsync(GameplaySceneFor(GameManager::Instance().currentGameMode));
    if (!async_) LoadFailed();
}

void Orin_LevelSelection::BackBtn() {
    if (loading_) return;
    loading_ = true;
    frontend::SetActive(LoadingScreen.get(), true);
    StartCoroutine(GoBack(), "GoBack");
}

Routine Orin_LevelSelection::GoBack() {
    HideBanner();
    async_ = SceneManager::LoadSceneAsync(SceneName(PreviousScene));
    if (!async_) LoadFailed();
    // This is the only coroutine keyword in the body; without it GoBack would be an ordinary
    // function that returns no Routine.
    co_return;
}

// Undoes what PlayLevel and BackBtn set up: the loading screen goes, ShowBanner turns the event
// system back on, and loading_ is cleared, without which neither would react again.
void Orin_LevelSelection::LoadFailed() {
    // The scene is not in this build (the engine logged it): the grid stays usable.
    frontend::SetActive(LoadingScreen.get(), false);
    ShowBanner();
    loading_ = false;
}

void Orin_LevelSelection::Update() {
    if (async_) {
        float p = async_->progress;
        if (FillBar) FillBar->SetFillAmount(p);
        if (pecentageText) pecentageText->text = std::to_string(static_cast<int>(std::trunc(p * 100.0f))) + "%";
        if (!isLoadingTipShown && tipTextOnLoading && !tips.empty()) {
            isLoadingTipShown = true;
            const std::string& tip = tips[static_cast<size_t>(Random::Range(0, static_cast<int>(tips.size())))];
            Tweens::TypeText(tipTextOnLoading.get(), "Tip: " + tip, 3.0f);
            UiSound::PlayWhileTyping(tipTextOnLoading.get(), 3.0f);
        }
        return;
    }
    if (opened_ && !loading_ && frontend::BackPressed()) {
        // Back closes a dialog open over the grid (the video offers) before leaving the screen.
        ModalPanel* top = ModalPanel::Top();
        // The loading screen may itself be the top ModalPanel and must not be closed by Back. One
        // press closes one dialog, so leaving the screen then takes another.
        if (top && top->gameObject() != LoadingScreen.get()) top->gameObject()->SetActive(false);
        else BackBtn();
    }
}

void Orin_LevelSelection::ShowBanner() {
    Orin_AdsManager::ShowBanner();
    // Uses the event system kept by Open, not a fresh EventSystem::current(), so the one
    // HideBanner switched off is the one switched on again.
    if (currentEventSystem_) currentEventSystem_->SetEnabled(true);
}

void Orin_LevelSelection::HideBanner() {
    Orin_AdsManager::HideBanner();
    if (currentEventSystem_) currentEventSystem_->SetEnabled(false);
}

}  // namespace orin
