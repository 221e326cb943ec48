#pragma once
// The draw-line mode's controller ("DrawLine" scene): activates the level chosen in the
// game-wide state, lets the player draw one line, watches the car, and on reaching the finish
// pays 100 coins per level number (doubled after a rewarded video), unlocks the next level and
// shows the completion panel. A car that leaves the world offers a restart and saves nothing.
#include <memory>
#include <string>
#include <vector>

#include "core/game_enums.h"
#include "platform/engine/component.h"
#include "platform/engine/object.h"
#include "platform/engine/routine.h"

namespace orin {

class AsyncOperation;
class AudioClip;
class AudioSource;
class DelayedCounter;
class GameManager;
class GameObject;
class Image;
class LinesDrawer;
class Text;

namespace drawline {
class CarController;
}

struct DrawLineUI {
    Ref<GameObject> handPointer;  // drawing hint, level 1 only
    Ref<GameObject> pausePanel;
    Ref<GameObject> completePanel;
    Ref<GameObject> loading;
    Ref<Image> fillbar;
    Ref<Text> levelText;
    Ref<DelayedCounter> coinsText;
    // Beside the panels every mode has: the HUD, the hint line, the ink gauge, the total on the
    // completion panel and the panel offered when the car leaves the world.
    Ref<GameObject> hud;
    Ref<Text> hintText;
    Ref<Image> inkFill;
    Ref<DelayedCounter> totalCoinsText;
    Ref<GameObject> failPanel;
    Ref<Text> failReason;
    Ref<Text> completeLevelText;  // "Level 7 - Red Zone" on the completion panel
};

struct DrawLine_Sound {
    std::shared_ptr<AudioClip> marker;
    std::shared_ptr<AudioClip> confeti;
    std::shared_ptr<AudioClip> Win;
    Ref<AudioSource> audioSource;
};

class Drawline_GamePlay : public Component {
public:
    static Drawline_GamePlay* instance;

    Scenes mainMenu = Scenes::MainMenu;
    int debugLevel = 1;
    DrawLineUI UI;
    DrawLine_Sound Sfx;
    Ref<GameObject> playerCar;
    Ref<LinesDrawer> linesDrawer;
    GameManager* gameManager = nullptr;
    Ref<GameObject> CountdownForRewardedInterAd;
    Ref<GameObject> rewardedInterSuccessPopUp;
    Ref<Text> CountdownText;
    double countDownTimerDelay = 1.0;  // real seconds a step of the double-reward countdown
    std::vector<Ref<GameObject>> Levels;
    std::vector<std::string> levelHints;  // one per level, shown while the player draws
    std::vector<std::string> levelTitles;
    std::vector<float> levelKillY;        // per level: below this the car has left the world
    bool isPaused = false;
    int currentLevel = 0;
    int rewardMultiplayier = 1;
    // Seconds the car may stand still after setting off before the restart is offered.
    float stuckSeconds = 4.0f;

    // Where the run is.
    enum class Phase { Starting, Waiting, Driving, Finished, Failed };
    Phase phase() const { return phase_; }
    bool completionShown() const { return completionShown_; }
    int paidCoins() const { return paidCoins_; }

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    void Pause();
    // The player switched away: the level waits under its pause panel.
    void OnApplicationFocus(bool focused) override;
    void Resume();
    void Next();
    void Restart();
    void MainMenu();
    void LoadScene(const std::string& sceneName);
    void RewardedInterReward();
    void CloseSuccessPanel();
    void RewardSkipped();
    void SkipCountdownTimer();
    void PlaySound(const std::shared_ptr<AudioClip>& clip);

    // Called by the finish when the car arrives (the car pulls up there), and 1.5 s later.
    void OnFinishReached();
    void StartWin();
    // Called by the drawer when the line became solid and the car set off.
    void OnLineFinished();
    void HideHandPointer();
    drawline::CarController* car() const;

private:
    Routine LevelStart();
    Routine WinRoutine();
    Routine RewardCountdown();
    Routine CompleteImplementation();
    Routine LoadSceneRoutine(std::string sceneName);
    void StartCompletion();
    void Fail(const std::string& reason);
    Phase phase_ = Phase::Starting;
    bool winStarted_ = false;
    bool completionStarted_ = false;
    bool completionShown_ = false;
    bool rewardArrived_ = false;
    int paidCoins_ = 0;
    float stillFor_ = 0;
    bool loadingScene_ = false;
    std::shared_ptr<AsyncOperation> async_;
};

}  // namespace orin
