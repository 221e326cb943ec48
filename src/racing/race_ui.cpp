/*
 * Drives the race screens from the state that RaceManager, RacePositionList and the player's
 * statistics hold. UpdateUIPanels picks the panel for the current race state, and Update then
 * refreshes the texts and tables of that state every frame once the player's car is found.
 * Messages, fades and scene loading run as coroutines that check their widgets again after
 * waiting. Restart, Exit and Next all leave through LoadScene, which chooses the scene from
 * GameManager's menuState.
 */
#include "racing/race_ui.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "core/game_manager.h"
#include "core/orin_save_load.h"
#include "core/save_data.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/scene_manager.h"
#include "platform/racing/drift_points.h"
#include "platform/racing/racer_statistics.h"
#include "platform/racing/replay_recorder.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "platform/vehicle/car_controller.h"
#include "platform/vehicle/vehicle_kit.h"
#include "racing/race_manager.h"
#include "racing/race_position_list.h"
#include "racing/racing_game_controller.h"
#include "services/orin_ads_manager.h"

namespace orin {

RaceUI* RaceUI::instance = nullptr;

namespace {
// Set and Show skip a missing widget, so a scene may leave out parts of the interface without each
// caller having to check.
void Set(const Ref<Text>& t, const std::string& s) {
    if (t) t->text = s;
}
void Show(const Ref<GameObject>& g, bool on) {
    if (g) g->SetActive(on);
}
using State = RaceManager::RaceState;
}  // namespace

// Places above 4 give an empty string, which UpdateRaceResults takes as a sign to leave the suffix
// label alone.
std::string RaceUI::Ordinal(int place) {
    switch (place) {
        case 1: return "st";
        case 2: return "nd";
        case 3: return "rd";
        case 4: return "th";
        default: return "";
    }
}

// Rounds to a whole number, then builds the text from the last digit forwards, putting a comma in
// before every fourth digit: 1234567 gives 1,234,567. The sign is taken off first so that it is
// not counted as a digit: -1234.5 rounds to -1235 and gives -1,235.
std::string RaceUI::Grouped(float value) {
    long long n = std::llround(value);
    bool neg = n < 0;
    std::string digits = std::to_string(neg ? -n : n), out;
    int c = 0;
    for (auto it = digits.rbegin(); it != digits.rend(); ++it, ++c) {
        if (c > 0 && c % 3 == 0) out.insert(out.begin(), ',');
        out.insert(out.begin(), *it);
    }
    return neg ? "-" + out : out;
}

std::string RaceUI::RacerLabel(const RacerStatistics& s) {
    std::string name = s.racerName;
    // In a speed-trap race the order comes from topSpeed, so the label shows that figure, rounded:
    // 187.6 reads [188 mph].
    if (RaceManager::instance && RaceManager::instance->_raceType == RaceType::SpeedTrap)
        name += " [" + std::to_string(static_cast<int>(std::lround(s.topSpeed))) + " mph]";
    return name;
}

// ---- creation, start -------------------------------------------------------------------------

void RaceUI::Awake() {
    // Comes first because the best times and the coin total shown later are read from SaveData.
    GameManager::LoadSaveOnce();
    instance = this;
    ClearUI();
}

void RaceUI::OnDestroy() {
    if (instance == this) instance = nullptr;
}

void RaceUI::ClearUI() {
    for (auto& row : startingGrid) {
        Set(row.position, "");
        Set(row.name, "");
        Set(row.vehicleName, "");
    }
    int n = 1;
    for (auto& row : racingUI.inRaceStandings) {
        // The place numbers are written once, here; UpdateInRaceStandings fills in just names and
        // colours. The rows are hidden until RefreshInRaceStandings turns on as many as there are
        // racers.
        Set(row.position, std::to_string(n++));
        if (row.position)
            if (GameObject* p = row.position->gameObject()->parentObject()) p->SetActive(false);
    }
    for (auto& row : raceResults) {
        Set(row.position, "");
        Set(row.name, "");
        Set(row.vehicleName, "");
        Set(row.bestLapTime, "");
        Set(row.totalTime, "");
    }
    // This has to end up empty: ShowRaceInfo starts its routine only when the text is blank, and
    // otherwise queues the message.
    Set(racingUI.raceInfo, "");
    Set(racingUI.countdown, "");
    Set(racingUI.finishedText, "");
    Set(rewardTexts.rewardCurrency, "");
    Set(rewardTexts.rewardVehicle, "");
    Set(rewardTexts.rewardTrack, "");
}

void RaceUI::Start() {
    if (fadeOnStart && screenFade) StartCoroutine(ScreenFadeOut(fadeSpeed), "ScreenFadeOut");
    if (RaceManager* rm = RaceManager::instance) {
        bool drift = rm->_raceType == RaceType::Drift;
        Show(driftUI.driftPanel, drift);
        Show(driftResultsPanel, drift);
        if (drift) {
            // The medal thresholds are written once at the start, so a later change to them in
            // RaceManager would not show.
            Set(driftUI.goldPoints, Grouped(rm->goldDriftPoints));
            Set(driftUI.silverPoints, Grouped(rm->silverDriftPoints));
            Set(driftUI.bronzePoints, Grouped(rm->bronzeDriftPoints));
        }
    }
    UpdateUIPanels();
}

// ---- every frame -----------------------------------------------------------------------------

std::string RaceUI::GetPrevLapTime() const {
    if (!player || player->previousLapTime <= 0) return "Last --:--:--";
    return "Last " + FormatRaceTime(player->previousLapTime);
}

std::string RaceUI::GetBestLapTime() const {
    const BestTimes& b = SaveData::Instance().bestTimes;
    // Chosen by GameManager's raceType string, not by RaceManager's _raceType. The names must
    // match exactly; an unknown one keeps -1 and reads as no time.
    const std::string& t = GameManager::Instance().raceType;
    float v = -1;
    if (t == "Circuit") v = b.circuitBestTime;
    else if (t == "LapKnockout") v = b.knockOutBestTime;
    else if (t == "TimeTrial") v = b.timeTrialBestTime;
    else if (t == "SpeedTrap") v = b.speedTrackBestTime;
    else if (t == "Checkpoints") v = b.checkPointBestTime;
    else if (t == "Elimination") v = b.eliminationBestTime;
    else if (t == "Drift") v = b.driftBestTime;
    if (v <= 0) return "Best --:--:--";  // nothing stored yet
    return "Best " + FormatRaceTime(v);
}

void RaceUI::Update() {
    // The car may appear after this screen does, so it is looked for each frame until one with
    // RacerStatistics turns up. The texts start on the frame after that. A car without DriftPoints
    // leaves driftpointcontroller null, and the drift code checks for it.
    if (!player) {
        if (CarController* cc = VehicleKit::activePlayerVehicle()) {
            player = cc->GetComponent<RacerStatistics>();
            driftpointcontroller = cc->GetComponent<DriftPoints>();
        }
        return;
    }
    RaceManager* rm = RaceManager::instance;
    if (!rm) return;
    UpdateInRaceTexts();
    // Paused and KnockedOut have no work per frame; UpdateUIPanels has already set up their
    // panels.
    switch (rm->_raceState) {
        case State::StartingGrid: UpdateStartingGrid(); break;
        case State::Racing: {
            UpdateInRaceStandings();
            // The warning goes away once the player has finished or been knocked out, whichever
            // way the car then points.
            bool wrong = player->wrongWay && !player->finished && !player->knockedOut;
            Set(racingUI.wrongwayText, wrong ? "Wrong Way!" : "");
            if (racingUI.wrongwayImage) racingUI.wrongwayImage->SetEnabled(wrong);
            break;
        }
        case State::Complete:
            if (rm->_raceType == RaceType::Drift) UpdateDriftResults();
            else UpdateRaceResults();
            break;
        case State::Replay:
            if (progressBar)
                if (ReplayRecorder* rec = rm->recorder()) progressBar->fillAmount = rec->progress();
            break;
        default: break;
    }
}

// Relies on Update having checked both the player and RaceManager, as neither is tested again
// here.
void RaceUI::UpdateInRaceTexts() {
    RaceManager* rm = RaceManager::instance;
    const RacerStatistics& p = *player;
    int y = RacePositionList::instance ? RacePositionList::instance->currentRacers : 1;
    std::string pos = "Pos " + std::to_string(p.position) + "/" + std::to_string(y);
    // A lap count past the total is held at the total, so lap 4 of 3 still reads Lap 3/3.
    std::string lapText = "Lap " + std::to_string(std::min(p.lap, rm->totalLaps)) + "/" + std::to_string(rm->totalLaps);
    std::string cur = FormatRaceTime(p.lapTime), total = "Total " + FormatRaceTime(p.totalRaceTime);
    switch (rm->_raceType) {
        case RaceType::TimeTrial:
            Set(racingUI.rank, pos);
            Set(racingUI.lap, "Lap " + std::to_string(std::min(p.lap, rm->totalLaps)));
            Set(racingUI.currentLapTime, "Current " + cur);
            Set(racingUI.totalTime, total);
            Set(racingUI.previousLapTime, GetPrevLapTime());
            break;
        case RaceType::Checkpoints:
            Set(racingUI.rank, pos);
            // The total covers the whole race: 5 checkpoints per lap over 3 laps give 15.
            Set(racingUI.lap, "CP " + std::to_string(p.checkpoint) + "/" + std::to_string(p.checkpointsPerLap * rm->totalLaps));
            // The current-lap label is reused for a countdown in this mode and in Elimination, so
            // it shows time left and not time driven.
            Set(racingUI.currentLapTime, "Time : " + FormatRaceTime(p.checkpointTimeLeft));
            Set(racingUI.totalTime, "");
            Set(racingUI.previousLapTime, "");
            break;
        case RaceType::Elimination:
            Set(racingUI.rank, pos);
            Set(racingUI.lap, lapText);
            Set(racingUI.currentLapTime, "Time : " + FormatRaceTime(rm->eliminationCounter));
            Set(racingUI.totalTime, total);
            Set(racingUI.previousLapTime, GetPrevLapTime());
            break;
        case RaceType::Drift:
            // Blank because in a drift race the position holds a medal grade from SetCarRank, not
            // a place on the road.
            Set(racingUI.rank, "");
            Set(racingUI.lap, lapText);
            Set(racingUI.currentLapTime, "Time " + cur);
            Set(racingUI.totalTime, total);
            Set(racingUI.previousLapTime, GetPrevLapTime());
            break;
        default:
            Set(racingUI.rank, pos);
            Set(racingUI.lap, lapText);
            Set(racingUI.currentLapTime, "Current " + cur);
            Set(racingUI.totalTime, total);
            Set(racingUI.previousLapTime, GetPrevLapTime());
            break;
    }
    Set(racingUI.bestLapTime, GetBestLapTime());
    if (rm->_raceType == RaceType::Drift && driftpointcontroller) {
        const DriftPoints& d = *driftpointcontroller;
        Set(driftUI.totalDriftPoints, Grouped(d.totalPoints) + " Pts");
        Set(driftUI.currentDriftPoints, d.currentPoints > 0 ? "+ " + Grouped(d.currentPoints) + " Pts" : "");
        // A multiplier of 1 changes nothing, so the label stays empty until 2.
        Set(driftUI.driftMultiplier, d.multiplier >= 2 ? "x " + std::to_string(d.multiplier) : "");
    }
}

// ---- tables ----------------------------------------------------------------------------------

void RaceUI::UpdateStartingGrid() {
    RaceManager* rm = RaceManager::instance;
    RacePositionList* list = RacePositionList::instance;
    // This changes RaceManager's own count, not just the display. The rows below go by the list's
    // totalRacers, which is counted from the cars in the scene.
    if (rm && rm->totalRacers > 5) rm->totalRacers = 5;
    if (startingGrid.empty() || !list) return;
    // Rows without a racer stay out of sight.
    for (size_t r = 0; r < startingGrid.size(); ++r)
        if (startingGrid[r].position)
            if (GameObject* row = startingGrid[r].position->gameObject()->parentObject())
                row->SetActive(static_cast<int>(r) < list->totalRacers);
    for (int p = 1; p <= list->totalRacers && p <= static_cast<int>(startingGrid.size()); ++p) {
        RacerStatistics* s = list->RacerAt(p);
        // The list has no car at this place, so filling stops and the rows after it keep the text
        // they have.
        if (!s) break;
        auto& row = startingGrid[static_cast<size_t>(p - 1)];
        Set(row.position, std::to_string(p));
        Set(row.name, s->racerName);
        Set(row.vehicleName, s->vehicleName);
    }
}

// Only turns rows on. Those beyond the number of racers stay hidden from ClearUI, and with a
// single racer the whole table does.
void RaceUI::RefreshInRaceStandings() {
    RacePositionList* list = RacePositionList::instance;
    if (!list || list->totalRacers < 2) return;
    for (int i = 0; i < list->totalRacers && i < static_cast<int>(racingUI.inRaceStandings.size()); ++i)
        if (auto& t = racingUI.inRaceStandings[static_cast<size_t>(i)].position)
            if (GameObject* row = t->gameObject()->parentObject()) row->SetActive(true);
}

void RaceUI::UpdateInRaceStandings() {
    RacePositionList* list = RacePositionList::instance;
    if (racingUI.inRaceStandings.empty() || !list || list->totalRacers < 2) return;
    for (int p = 1; p <= list->totalRacers && p <= static_cast<int>(racingUI.inRaceStandings.size()); ++p) {
        RacerStatistics* s = list->RacerAt(p);
        if (!s) break;
        auto& row = racingUI.inRaceStandings[static_cast<size_t>(p - 1)];
        Set(row.name, RacerLabel(*s));
        Color c = s->gameObject()->CompareTag("Player") ? racingUI.playerColor : racingUI.normalColor;
        // Knocked-out racers are dimmed to 55% of their colour and made slightly transparent: a
        // channel at 1.0 becomes 0.55. The colour is set anew on each call, so the dimming does
        // not add up.
        if (s->knockedOut) c = Color{c.r * 0.55f, c.g * 0.55f, c.b * 0.55f, 0.8f};
        if (row.name) row.name->color = c;
        if (row.position) row.position->color = c;
    }
}

// Runs when the panel opens and again every frame of the Complete state, so racers still on the
// track change from Running... to their time as they finish.
void RaceUI::UpdateRaceResults() {
    RacePositionList* list = RacePositionList::instance;
    if (!list) return;
    for (size_t r = 0; r < raceResults.size(); ++r)
        if (raceResults[r].position)
            if (GameObject* row = raceResults[r].position->gameObject()->parentObject())
                row->SetActive(static_cast<int>(r) < list->totalRacers);
    for (int p = 1; p <= list->totalRacers && p <= static_cast<int>(raceResults.size()); ++p) {
        RacerStatistics* s = list->RacerAt(p);
        // An entry without a car ends the method, so the rank text below is not touched on that
        // call either.
        if (!s) return;
        auto& row = raceResults[static_cast<size_t>(p - 1)];
        Set(row.position, std::to_string(p));
        Set(row.name, RacerLabel(*s));
        // Knocked out is tested before finished, so it wins if both flags are set.
        Set(row.totalTime, s->knockedOut ? "Knocked Out" : s->finished ? FormatRaceTime(s->totalRaceTime) : "Running...");
        Set(row.bestLapTime, s->bestLapTime > 0 ? FormatRaceTime(s->bestLapTime) : "--:--:--");
        Set(row.vehicleName, s->vehicleName);
        Color c = s->gameObject()->CompareTag("Player") ? racingUI.playerColor : racingUI.normalColor;
        if (row.name) row.name->color = c;
    }
    int rank = GameManager::Instance().playerRank;
    if (playerRankText && playerRankPostfixText) {
        playerRankText->text = std::to_string(rank);
        std::string suffix = Ordinal(rank);
        // For a rank of 5 or more there is no suffix, and the label keeps the text it already has.
        if (!suffix.empty()) playerRankPostfixText->text = suffix;
    }
}

void RaceUI::UpdateDriftResults() {
    if (!driftpointcontroller || !player) return;
    const DriftPoints& d = *driftpointcontroller;
    Set(driftResults.totalPoints, "Total Points : " + Grouped(d.totalPoints));
    Set(driftResults.driftRaceTime, "Time : " + FormatRaceTime(player->totalRaceTime));
    Set(driftResults.bestDrift, "Best Drift : " + Grouped(d.bestDrift) + " pts");
    char buf[32];
    // Two decimals: a drift of 3.456 seconds reads 3.46 s.
    std::snprintf(buf, sizeof buf, "%.2f", d.longestDrift);
    Set(driftResults.longestDrift, std::string("Longest Drift : ") + buf + " s");
    int place = player->position;
    if (driftResults.gold) driftResults.gold->gameObject()->SetActive(place == 1);
    if (driftResults.silver) driftResults.silver->gameObject()->SetActive(place == 2);
    if (driftResults.bronze) driftResults.bronze->gameObject()->SetActive(place > 2);
}

// ---- panels ----------------------------------------------------------------------------------

void RaceUI::UpdateUIPanels() {
    RaceManager* rm = RaceManager::instance;
    if (!rm) return;
    // Hidden for every state first; the Racing case alone turns the controls back on.
    Show(mobileControls, false);
    State s = rm->_raceState;
    // Hides the other panels and then shows the live one. Comparing the objects keeps the live
    // panel from being switched off and on again when it is already up. A missing panel still
    // hides the rest.
    auto only = [&](const Ref<GameObject>& live) {
        for (const Ref<GameObject>* g : {&startingGridPanel, &racePanel, &pausePanel, &failRacePanel, &raceCompletePanel, &replayPanel})
            if (*g && g->get() != live.get()) (*g)->SetActive(false);
        Show(live, true);
    };
    switch (s) {
        case State::StartingGrid:
            only(startingGridPanel);
            Show(mskControlsCanvas, false);
            break;
        case State::Racing:
            only(racePanel);
            Show(mobileControls, true);
            break;
        case State::Paused: only(pausePanel); break;
        case State::Complete:
            only(raceCompletePanel);
            if (rm->_raceType == RaceType::Drift) {
                // The drift table is filled at once, so the panel does not open with old text
                // before the next Update.
                Show(driftResultsPanel, true);
                UpdateDriftResults();
            } else {
                UpdateRaceResults();
            }
            if (GameManager::Instance().playerRank == 1) {
                // Each call in this state reports the win again, so this method belongs at a
                // change of state and not in the per-frame Update.
                if (RacingGameController::instance) RacingGameController::instance->LevelComplete();
            } else {
                Show(nextBtn, false);
            }
            break;
        case State::KnockedOut:
            if (RacingGameController::instance) RacingGameController::instance->LevelFailed();
            only(failRacePanel);
            break;
        case State::Replay: only(replayPanel); break;
        default: break;
    }
}

// An empty value ends the countdown: lights and picture go off and the touch controls come on.
// Without the countdown text the method does nothing at all, so the lights and pictures depend on
// that widget too.
void RaceUI::SetCountDownText(const std::string& value) {
    if (!racingUI.countdown) return;
    racingUI.countdown->text = value;
    // The number pictures are used as a set; if one of the four is missing, none is touched.
    bool pictures = _Three && _Two && _One && _Go;
    if (value.empty()) {
        if (racingUI.redLight)
            for (auto* l : {&racingUI.redLight, &racingUI.yellowLight, &racingUI.greenLight}) Show(*l, false);
        Show(racingUI.racingLights, false);
        Show(mobileControls, true);
        // When the countdown has run its course, GO! is the one picture still on, since each step
        // hides the others.
        if (pictures) _Go->SetActive(false);
        return;
    }
    Show(racingUI.racingLights, true);
    if (racingUI.redLight) {
        // The lights come on one by one with the numbers; all three at "GO!".
        Show(racingUI.redLight, true);
        // Red is on at every step. Yellow joins at 2, and green at 1 and stays on for GO!.
        Show(racingUI.yellowLight, value != "3");
        Show(racingUI.greenLight, value == "1" || value == "GO!");
    }
    if (pictures) {
        for (auto* g : {&_Three, &_Two, &_One, &_Go}) (*g)->SetActive(false);
        if (value == "3") _Three->SetActive(true);
        else if (value == "2") _Two->SetActive(true);
        else if (value == "1") _One->SetActive(true);
        else if (value == "GO!") _Go->SetActive(true);
    }
}

// ---- messages --------------------------------------------------------------------------------

void RaceUI::ShowRaceInfo(const std::string& info, float time, Color c) {
    // One message shows at a time. While one is up, a new one goes into the queue with its text
    // alone: its own time and colour are dropped, and it later appears for 2 seconds in white.
    if (!racingUI.raceInfo) return;
    if (racingUI.raceInfo->text.empty() && !infoShowing_) StartCoroutine(RaceInfoRoutine(info, time, c), "RaceInfo");
    else raceInfos.push_back(info);
}

// The text is passed by value because the coroutine outlives the call; a reference to the caller's
// string could dangle after the first wait.
Routine RaceUI::RaceInfoRoutine(std::string info, float time, Color c) {
    infoShowing_ = true;
    while (true) {
        Text* t = racingUI.raceInfo.get();
        if (!t) break;
        t->text = info;
        t->color = Color{c.r, c.g, c.b, 1};
        co_await Wait::Seconds(time);
        // The label is looked up again after each wait, since it may be destroyed in the meantime.
        // Alpha falls by 2 per second, so the fade takes half a second.
        while (racingUI.raceInfo && racingUI.raceInfo->color.a > 0) {
            Color k = racingUI.raceInfo->color;
            k.a = std::max(0.0f, k.a - 2.0f * Time::deltaTime());
            racingUI.raceInfo->color = k;
            co_await Wait::NextFrame();
        }
        if (racingUI.raceInfo) racingUI.raceInfo->text = "";
        if (raceInfos.empty()) break;
        // The most recent message waiting is the next one shown.
        info = raceInfos.back();
        raceInfos.pop_back();
        time = 2.0f;
        c = Color::White();
    }
    // Both ways out of the loop reach this line. If the flag stayed set, later messages would be
    // queued and no routine would start to show them.
    infoShowing_ = false;
}

void RaceUI::ShowDriftRaceInfo(const std::string& info, Color c) {
    if (!driftUI.driftStatus) return;
    // A new drift message replaces the old one instead of waiting. Stopping the old routine first
    // keeps its timer from blanking the new text early.
    StopCoroutine("DriftInfo");
    StartCoroutine(DriftInfoRoutine(info, c), "DriftInfo");
}

Routine RaceUI::DriftInfoRoutine(std::string info, Color c) {
    driftUI.driftStatus->text = info;
    driftUI.driftStatus->color = c;
    co_await Wait::Seconds(2.0);
    if (driftUI.driftStatus) driftUI.driftStatus->text = "";
}

// ---- finish, failure, reward -----------------------------------------------------------------

void RaceUI::SetFailRace(const std::string& title, const std::string& reason) {
    Set(failTitle, title);
    Set(failReason, reason);
    Set(failTotalCoins, std::to_string(SaveData::Instance().Coins));
}

// Clears the race panel down to the finish text. The objects from that text up to the panel form a
// chain that must stay active, or the text would vanish with its parent.
void RaceUI::DisableRacePanelChildren() {
    if (!racingUI.finishedText || !racePanel) return;
    GameObject* keep = racingUI.finishedText->gameObject();
    std::vector<GameObject*> keepChain;
    for (GameObject* g = keep; g && g != racePanel.get(); g = g->parentObject()) keepChain.push_back(g);
    std::vector<Transform*> stack(racePanel->transform().children().begin(), racePanel->transform().children().end());
    while (!stack.empty()) {
        Transform* t = stack.back();
        stack.pop_back();
        GameObject* g = t->gameObject();
        bool onChain = std::find(keepChain.begin(), keepChain.end(), g) != keepChain.end();
        // Whatever is off the chain is switched off whole, without visiting its children; a chain
        // object stays on and has its children examined. With the text inside A, and B beside A, B
        // goes off along with A's other children.
        if (!onChain) {
            g->SetActive(false);
            continue;
        }
        for (Transform* ch : t->children()) stack.push_back(ch);
    }
    // Turned on last, in case the text itself was inactive before.
    keep->SetActive(true);
}

void RaceUI::SetFinishedText(const std::string& word) { Set(racingUI.finishedText, word); }

void RaceUI::SetRewardText(const std::string& currency, const std::string& vehicleUnlock, const std::string& trackUnlock) {
    // An empty argument leaves its label as it is, so the rewards can be set in separate calls
    // without wiping each other.
    if (!currency.empty()) Set(rewardTexts.rewardCurrency, currency);
    if (!vehicleUnlock.empty()) Set(rewardTexts.rewardVehicle, "You Unlocked : " + vehicleUnlock);
    if (!trackUnlock.empty()) Set(rewardTexts.rewardTrack, "You Unlocked : " + trackUnlock);
}

void RaceUI::GetDoubleReward() {
    auto& gm = GameManager::Instance();
    // Adds the reward once while the label shows it doubled: with 500, Coins rises by 500 and the
    // text reads 1000. The figure therefore holds only if the single reward was added beforehand.
    // The coins change before SaveProgress so that the save includes them.
    SaveData::Instance().Coins += gm.rewardCoins;
    Set(rewardTexts.rewardCurrency, std::to_string(2 * gm.rewardCoins));
    Orin_SaveLoad::SaveProgress();
}

void RaceUI::StartCountDown(float time) {
    RaceManager* rm = RaceManager::instance;
    if (!rm) return;
    // The cars are locked before the countdown starts, so nobody can drive off during it. The
    // routine is RaceManager's, but it is started on this component.
    rm->SetVehiclesControlable(false);
    StartCoroutine(rm->Countdown(time), "Countdown");
    Show(mskControlsCanvas, true);
}

void RaceUI::PauseResume() {
    if (RaceManager::instance) RaceManager::instance->PauseRace();
}

// ---- leaving ---------------------------------------------------------------------------------

void RaceUI::Restart() {
    GameManager::Instance().menuState = "GamePlay";
    LoadScene();
}

void RaceUI::Exit() {
    GameManager::Instance().menuState = "Main";
    LoadScene();
}

// Leaves menuState untouched, so the scene is the one chosen by whatever set it last.
void RaceUI::Next() { LoadScene(); }

void RaceUI::DeactivatePanels() {
    Show(pausePanel, false);
    Show(raceCompletePanel, false);
    Show(failRacePanel, false);
}

void RaceUI::LoadScene() {
    // The flag is not cleared in this class, so one RaceUI loads one scene and further presses are
    // ignored. menuState has to be set before the call, because the scene name is fixed here and
    // handed to the routine.
    if (loading) return;
    loading = true;
    DeactivatePanels();
    Show(loadingPanel, true);
    if (racingUI.loadingFillBar) racingUI.loadingFillBar->fillAmount = 0;
    std::string scene = GameManager::Instance().menuState == "GamePlay" ? "MyGamePlay" : "MainMenu";
    // The next scene starts at normal speed, whatever time scale the race was left at.
    Time::SetTimeScale(1);
    StartCoroutine(LoadRoutine(scene), "Load");
}

Routine RaceUI::LoadRoutine(std::string scene) {
    Orin_AdsManager::HideAdaptiveBanner();
    Orin_AdsManager::HideBanner();
    // The loading panel is up for 0.2 seconds of real time before the load begins.
    co_await Wait::RealSeconds(0.1);
    co_await Wait::RealSeconds(0.1);
    auto op = SceneManager::LoadSceneAsync(scene);
    while (op && !op->isDone) {
        if (racingUI.loadingFillBar) racingUI.loadingFillBar->fillAmount = op->progress;
        co_await Wait::NextFrame();
    }
}

void RaceUI::TournmentReload() {
    Ref<RaceUI> self(this);
    // The lambda captures nothing and takes the Ref as a parameter. Parameters are copied into the
    // coroutine, whereas captures live in the lambda object, which is gone once this call returns
    // and would dangle after the wait.
    StartCoroutine([](Ref<RaceUI> me) -> Routine {
        co_await Wait::Seconds(3.0);
        // The screen may have been destroyed during the three seconds; in that case no scene is
        // loaded.
        if (!me) co_return;
        Orin_AdsManager::HideBanner();
        SceneManager::LoadScene("MyGamePlay");
    }(self));
}

Routine RaceUI::WaitOnly(float seconds) { co_await Wait::Seconds(seconds); }

void RaceUI::ShowTournamentRaceCompletePanel(float delayInSec) { StartCoroutine(WaitOnly(delayInSec)); }
void RaceUI::ShowTournamentCompletePanel(float delayInSec) { StartCoroutine(WaitOnly(delayInSec)); }
void RaceUI::ShowTournamentTreeChart(float delayInSec) { StartCoroutine(WaitOnly(delayInSec)); }

Routine RaceUI::ScreenFadeOut(float speed) {
    if (!screenFade) co_return;
    // The fade starts only from a fully transparent image; one that is already visible, as in the
    // middle of a fade, is left alone.
    if (screenFade->color.a > 0) co_return;
    Color c = screenFade->color;
    c.a = 1;
    screenFade->color = c;
    screenFade->gameObject()->SetActive(true);
    while (screenFade && screenFade->color.a > 0) {
        Color k = screenFade->color;
        // The speed is alpha per second, so 0.5 clears the screen in two seconds. The clamp makes
        // the last step land on exactly 0, which ends the loop.
        k.a = std::max(0.0f, k.a - speed * Time::deltaTime());
        screenFade->color = k;
        co_await Wait::NextFrame();
    }
    if (screenFade) screenFade->gameObject()->SetActive(false);
}

// The button stays visible, but its image stops being a target for pointer hits. A null object
// skips the canvas change as well.
void RaceUI::DisableButton(GameObject* obj) {
    if (!obj) return;
    if (auto* img = obj->GetComponent<Image>()) img->raycastTarget = false;
    if (CanvasSet)
        if (auto* rt = CanvasSet->GetComponent<RectTransform>()) {
            // Stretches CanvasSet over the full height of its parent; the horizontal anchors are
            // left as they are.
            rt->anchorMin.y = 0;
            rt->anchorMax.y = 1;
        }
}

}  // namespace orin
