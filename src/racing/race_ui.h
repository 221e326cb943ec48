#pragma once
// The race's screen: the in-race display (place, lap, times, wrong-way warning, standings,
// countdown lights and numbers, drift points), the panel of each race state (starting grid,
// race, pause, knock-out, results, replay), the results tables, queued race messages, reward
// texts and the loading panel every race button leaves the scene through. Its panel switch is
// where a race's outcome reaches the racing controller.
#include <string>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/math.h"
#include "platform/engine/object.h"

namespace orin {

class DriftPoints;
class GameObject;
class Image;
class RacerStatistics;
class Text;

struct RacerInfoUI {
    Ref<Text> position, name, vehicleName, bestLapTime, totalTime;
};

struct RacingUI {
    Ref<Text> rank, lap, currentLapTime, previousLapTime, bestLapTime, totalTime, countdown, raceInfo, finishedText;
    Ref<Image> loadingFillBar;
    Ref<GameObject> lapSlot, positionSlot, timeSlot, racingLights, redLight, yellowLight, greenLight;
    std::vector<RacerInfoUI> inRaceStandings;
    Color playerColor{0, 1, 0, 1};
    Color normalColor{1, 1, 1, 1};
    Ref<Text> wrongwayText;
    Ref<Image> wrongwayImage;
};

struct DriftingUI {
    Ref<GameObject> driftPanel;
    Ref<Text> totalDriftPoints, currentDriftPoints, driftMultiplier, driftStatus, goldPoints, silverPoints, bronzePoints;
};

struct DriftResults {
    Ref<Text> totalPoints, driftRaceTime, bestDrift, longestDrift;
    Ref<Image> gold, silver, bronze;
};

struct VehicleUI {
    Ref<Text> currentSpeed, currentGear;
    Ref<Image> nitroBar;
    Ref<Text> speedText3D, gearText3D;
    std::string speedUnit = "KPH";
    Ref<GameObject> needle;
    float minNeedleAngle = -20, maxNeedleAngle = 220, rotationMultiplier = 0.85f, needleRotation = 0;
};

struct Rewards {
    Ref<Text> rewardCurrency, rewardVehicle, rewardTrack;
};

class RaceUI : public Component {
public:
    static RaceUI* instance;

    Ref<RacerStatistics> player;
    Ref<DriftPoints> driftpointcontroller;
    Ref<GameObject> CanvasSet;
    Ref<GameObject> mskControlsCanvas;
    Ref<GameObject> startingGridPanel;
    std::vector<RacerInfoUI> startingGrid;
    Ref<GameObject> _Three, _Two, _One, _Go;
    Ref<GameObject> mobileControls;
    Ref<GameObject> racePanel, pausePanel, loadingPanel, speedMeter;
    RacingUI racingUI;
    DriftingUI driftUI;
    VehicleUI vehicleUI;
    Ref<GameObject> failRacePanel;
    Ref<Text> failTitle, failReason, failTotalCoins;
    Ref<GameObject> raceCompletePanel, driftResultsPanel, nextBtn;
    Ref<Text> playerRankText, playerRankPostfixText;
    std::vector<RacerInfoUI> raceResults;
    DriftResults driftResults;
    Rewards rewardTexts;
    Ref<GameObject> replayPanel;
    Ref<Image> progressBar;
    Ref<Image> screenFade;
    float fadeSpeed = 0.5f;
    bool fadeOnStart = true;
    bool fadeOnExit = true;
    Ref<GameObject> CountdownForRewardedInterAd, rewardedInterSuccessPopUp;
    Ref<Text> CountdownText;
    std::vector<std::string> raceInfos;
    bool loading = false;  // a scene load has been started

    void UpdateUIPanels();
    void SetCountDownText(const std::string& value);
    void RefreshInRaceStandings();
    void ShowRaceInfo(const std::string& info, float time, Color c);
    void ShowDriftRaceInfo(const std::string& info, Color c);
    void SetFailRace(const std::string& title, const std::string& reason);
    void DisableRacePanelChildren();
    void SetFinishedText(const std::string& word);
    void SetRewardText(const std::string& currency, const std::string& vehicleUnlock, const std::string& trackUnlock);
    void GetDoubleReward();
    void StartCountDown(float time);
    void PauseResume();
    void Restart();
    void Next();
    void Exit();
    void LoadScene();
    void DeactivatePanels();
    void TournmentReload();
    Routine ScreenFadeOut(float speed);
    void DisableButton(GameObject* obj);
    // Tournament screens are not part of this game: each waits its delay and shows nothing.
    void ShowTournamentRaceCompletePanel(float delayInSec);
    void ShowTournamentCompletePanel(float delayInSec);
    void ShowTournamentTreeChart(float delayInSec);
    void ShowEndlessCompleteStats() {}
    std::string GetPrevLapTime() const;
    std::string GetBestLapTime() const;
    static std::string Ordinal(int place);  // "st", "nd", "rd", "th" for 1..4; "" beyond
    static std::string Grouped(float value); // digit grouping, no decimals: 12,345

    // The text the in-race table shows for a racer in this race (with its speed in a speed trap).
    static std::string RacerLabel(const RacerStatistics& s);
    void ClearUI();
    void UpdateStartingGrid();
    void UpdateInRaceStandings();
    void UpdateRaceResults();
    void UpdateDriftResults();

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    Routine RaceInfoRoutine(std::string info, float time, Color c);
    Routine DriftInfoRoutine(std::string info, Color c);
    Routine LoadRoutine(std::string scene);
    static Routine WaitOnly(float seconds);
    void UpdateInRaceTexts();
    bool infoShowing_ = false;
};

}  // namespace orin
