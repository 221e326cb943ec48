#pragma once
// The lobby controller ("Freemode", mode LobbyMode): an open map to drive around with coins and
// fifteen portals, each leading into its own short series of stunt levels. It spawns the car,
// counts the coins picked up, brings the car back from a portal level (the time-travel return),
// advances that portal's level counter, pays the coins (doubled when the player watches a
// rewarded ad), shows the result and failure panels, and runs pause, reset and leaving.
//
// Portal k's counter is the save record's LobbyModePortal_k (the level reached, from 1); its
// levels are entries base(k) + 1 .. base(k) + count(k) of `Levels` (8 each for portals 1 to 11,
// 12 for portal 12, then 7, 7 and 6); after a portal's last level its counter starts again at 1.
// The portals themselves are ActivateLevels triggers in the lobby environment.
#include <functional>
#include <string>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/object.h"
#include "stunt/level_layout.h"
#include "stunt/level_table.h"

namespace orin {

class AsyncOperation;
class AudioSource;
class CarCamera;
class DelayedCounter;
class Text;

// The lobby's panels and HUD parts.
struct Ui_Element {
    Ref<Text> LevelNo;  // "3 / 8"; its parent is the level-number panel
    Ref<DelayedCounter> coinsText;
    Ref<GameObject> LevelComplete;
    Ref<GameObject> LevelFailed;
    Ref<GameObject> Loading;
    Ref<GameObject> Controlls;
    Ref<GameObject> FlashImg;
};

// Music and sounds: the music object is switched on and off; the clips are sound names played
// once on `source` (or as plain one-shots when there is none).
struct Sound_Element {
    Ref<GameObject> BGMusic;
    Ref<AudioSource> source;
    std::string PortalEnter = "LobbyPortalEnter";
    std::string TimeTravelOut = "LobbyTimeTravelOut";
    std::string Win = "WinJingle";
    std::string Lose = "LoseJingle";
};

// One portal level: its layout, and its entry of the level table (the driving line the autopilot
// follows and the settings of its track devices).
struct FreeMode_Level_Data {
    LevelDataScriptable LevelObject;
    Level_Data level;
};

class FreeModeManager : public Component {
public:
    static FreeModeManager* instance;

    // ---- scene data ----
    Ui_Element ui;
    Sound_Element sound;
    std::vector<FreeMode_Level_Data> Levels;
    std::vector<std::string> allPlayers;  // vehicle templates by GameManager.CurrentPlayer
    std::string Environment;              // template of the lobby environment
    Ref<GameObject> CarrierSpawnPoint;
    Ref<GameObject> MountainClimbSpawnPoint;
    Ref<GameObject> FreemodeSpawnPoint;
    Ref<GameObject> CarrierStartPoint;
    Ref<GameObject> TimeTravelParticle;  // first child: the arrival burst, 2 s into a transfer
    Ref<GameObject> RespawnParticle;
    Ref<CarCamera> drivingCamera;
    float GameLooseDelay = 2.0f;
    Ref<GameObject> CountdownForRewardedInterAd;
    Ref<GameObject> rewardedInterSuccessPopUp;
    Ref<Text> CountdownText;
    // The lobby's way by road from a place on it into portal k, with advised speeds (the
    // autopilot's way there).
    std::function<std::vector<PathPoint>(const Vec3& from, int portal)> routeToPortal;
    // Called with the placed level's root and its entry of `Levels` (the scene sets up the
    // level's track devices here).
    std::function<void(GameObject* levelRoot, int entry)> onLevelPlaced;

    // ---- runtime ----
    Ref<GameObject> player;
    Ref<GameObject> _Env;
    Ref<GameObject> FreemodelastSpawnPoint;
    int collectedCoins = 0;
    bool iscomplete = false;
    int rewardMultiplayier = 1;
    std::shared_ptr<AsyncOperation> async;

    // ---- the portal table ----
    static constexpr int kPortals = 15;
    static int PortalLevelCount(int portal);  // 0 outside 1..15
    static int PortalBase(int portal);        // entry c + base is level c's; -1 for portal 1
    static std::string LabelSuffix(int portal);  // " / 8"
    static bool IsMountainPortal(int portal) { return portal >= 13 && portal <= kPortals; }
    static int TotalPortalLevels();              // 120
    // The portal's level counter in the save record (1 outside 1..15).
    static int PortalCounter(int portal);
    // Whether the portal's series has been driven to its last level (stored preference
    // "LobbyPortalCleared_" + k): the arch shows it, and the autopilot moves on.
    static bool PortalCleared(int portal);

    // ---- operations ----
    void OnCoinPicked(int coinsToAdd);
    void OnComplete();
    void OnFailed();
    void Next();
    void StartCountdownPanel();
    void SkipCountdownTimer();
    void CloseSuccessPanel();
    void RewardedInterCompleted();
    void RewardedInterSkipped();
    void PauseGame();
    void ResumeGame();
    void RetryLevel();
    void MainMenu();
    void ResetPlayerCar();
    void RepositionPlayer();
    void ShowAD();
    void RequestRewardedInterstitial();
    // The failure panel's retry: the car back at the start of the portal level it fell from.
    void RetryPortalLevel();

    // Where the lobby stands, for its HUD, keys and autopilot.
    enum class Phase { Roaming, Transfer, InPortalLevel, Return, Offer, Result, Failed };
    Phase phase() const { return phase_; }
    int currentEntry() const { return currentEntry_; }  // entry of `Levels` being played, -1 when none
    bool paused() const { return paused_; }
    bool leaving() const { return leaving_; }

    // Called by the portals.
    void BeginTransfer(int entry);
    void EndTransfer();

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    Routine ReturnRoutine();
    Routine RewardCountdown();
    Routine ResultRoutine();
    Routine FailureRoutine();
    Routine LoadScene(std::string name);
    void StartResult();
    void SetCarHeld(bool held);
    void PlayClip(const std::string& clip);
    void ChangeScene(const std::string& name);

    Phase phase_ = Phase::Roaming;
    int currentEntry_ = -1;
    bool paused_ = false;
    bool leaving_ = false;
    bool resultStarted_ = false;
    bool rewardArrived_ = false;
};

}  // namespace orin
