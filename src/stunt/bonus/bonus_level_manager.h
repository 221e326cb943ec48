#pragma once
// The bonus run: one scripted stunt course whose prize is the next car of the garage. The level
// opens on the car parked out of sight at the start while a dummy of it drives out of its hangar
// in the opening cut scene; the real car then takes the dummy's place, the start countdown hands
// it over, and the player drives the course. At its end the landing trigger takes the car and
// flies it onto the prize car's platform; 2.3 s after the landing the completion panel opens and
// the prize car is the player's. No coins, no clock, no failure: a fall puts the car back at the
// respawn point.
#include <memory>
#include <string>
#include <vector>

#include "core/game_enums.h"
#include "platform/engine/component.h"
#include "platform/engine/math.h"
#include "platform/engine/object.h"

namespace orin {

class AsyncOperation;
class CarCamera;
class Image;
class Text;

class BonusLevelManager : public Component {
public:
    // The first bonus manager created (the fall volumes, triggers and camera helpers read it).
    static BonusLevelManager* instance;
    // Stored preference of the cut scenes seen: 1 once the intro has played, 2 once the bonus
    // run's opening has played too; from then on the bonus run opens straight on its start.
    static constexpr const char* kCutScenePref = "CutScene";
    static constexpr int kIntroSeen = 1;
    static constexpr int kBonusCutSceneSeen = 2;

    Scenes PreviousScene = Scenes::MainMenu;   // loaded by MainMenu
    Scenes NextScene = Scenes::PlayerSelection;  // loaded by NextLevel
    std::vector<std::string> allPlayers;       // vehicle templates, by GameManager.CurrentPlayer
    Ref<GameObject> bonusIndicationPanel;      // shown while the level opens (optional)
    Ref<GameObject> cutSceneAssets;            // scenery of the cut scene (optional)
    Ref<GameObject> LoadingScreen;
    Ref<GameObject> CompletePanel;             // optional
    Ref<GameObject> HUD;
    Ref<Image> FillBar;
    Ref<Text> pecentageText;
    Ref<Text> tipTextOnLoading;
    std::vector<std::string> tips;
    int vehicleCollectedIndex = -1;            // the car won
    Ref<GameObject> vehicles;                  // the cut scene's dummies: child i is vehicle i (optional)
    Ref<GameObject> CarsOnFinishPlatforms;     // the prize cars on their platforms (optional)
    Ref<GameObject> cutScene;                  // the cut scene's timeline object (optional)
    Ref<GameObject> spawanPoint;               // where the car waits during the cut scene (optional)
    Ref<GameObject> lastSpawnPoint;            // respawn point after a fall
    Vec3 spawnPos;
    Quat spawnRot = Quat::Identity();
    Ref<GameObject> player;
    Ref<CarCamera> playerCam;                  // the driving camera of the bonus scene
    bool isdebug = false;                      // opened straight in its scene: play playerToSpawn
    int playerToSpawn = 0;
    int currentPlayerIndex = 0;
    Ref<GameObject> dummyPlayerFromCutScene;
    bool isLoadingTipShown = false;
    std::shared_ptr<AsyncOperation> async;
    float openingTimeScale = 1.5f;
    float cutSceneDelay = 3.0f;                // game seconds from opening to the cut scene

    void StartBonusLevel();
    void GetPlayerOutFromSpawnPoint();
    void DisableTimeline();
    void ResetPlayerCar();
    void RepositionPlayer();
    void SettingPlayerComponenets(bool flag);
    Routine CompleteBonusLevel();
    void UnlockBonusCarOnCompletion();
    void NextLevel();
    void MainMenu();
    void RetryLevel();
    void PauseGame();
    void ResumeGame();
    void ShowLoadingTip();

    // Whether the garage has a car after `vehicle` to win (the last car has no bonus run).
    static bool HasPrizeAfter(int vehicle);
    bool opened() const { return opened_; }
    bool completed() const { return completed_; }
    bool paused() const { return paused_; }

    void Awake() override;
    void OnEnable() override;
    void Update() override;
    void OnDestroy() override;

private:
    void Opening();
    void Leave(const std::string& scene);
    bool opened_ = false;
    bool completed_ = false;
    bool paused_ = false;
};

}  // namespace orin
