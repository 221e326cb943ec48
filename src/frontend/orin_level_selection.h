#pragma once
// The level selection: a grid of numbered level buttons for the mode chosen in the garage.
// Levels up to the player's progress are open, the rest locked; the time-trial and
// multiplayer grids show each open level's best time. An open level stores its number and
// loads the mode's gameplay scene behind a loading screen with bar, percentage and a typed tip.
// In racing the race-track chooser picks the track instead.
#include <memory>
#include <string>
#include <vector>

#include "core/game_enums.h"
#include "platform/engine/component.h"
#include "platform/engine/object.h"

namespace orin {

class AsyncOperation;
class Button;
class EventSystem;
class GameManager;
class Image;
class Text;

class Orin_LevelSelection : public Component {
public:
    Scenes PreviousScene = Scenes::PlayerSelection;
    bool Locked = true;  // true: levels open by progress; false: every offered level is open
    int careerModePlayableLevels = 6, gtStuntsModePlayableLevels = 6, mountainClimbModePlayableLevels = 6,
        multiplayerModePlayableLevels = 6, parkingModePlayableLevels = 6;
    int drawlinePlayableLevels = 30;
    int PlayableLevels = 6;
    Ref<GameObject> careerModeLevelsScroller, gtStuntModeLevelsScroller, mountainClimbModeLevelsScroller,
        multiplayerModeLevelsScroller, parkingModeLevelsScroller, racingModeLevelsScroller, drawlineScroller;
    Ref<GameObject> careerModeLevelsPanel, gtStuntModeLevelsPanel, mountainClimbModeLevelsPanel,
        multiplayerModeLevelsPanel, parkingModeLevelsPanel, racingModeLevelsPanel, drawlineLevelsPanel;
    Ref<GameObject> racingModeBtnsObj;
    Ref<GameObject> LevelsPanel;
    std::vector<Ref<Button>> LevelButtons;
    Ref<GameObject> LoadingScreen;
    Ref<Image> FillBar;
    Ref<Text> pecentageText;
    Ref<Text> tipTextOnLoading;
    std::vector<std::string> tips;
    Ref<Text> availableCoins;
    Ref<Component> ButtonClick;  // the click sound source
    bool isLoadingTipShown = false;
    GameManager* GM = nullptr;
    Ref<Text> titleText;  // optional: the mode's name over the grid

    void Start() override;
    void Update() override;

    void PlayLevel(int level);
    void LevelsInit();
    // A reward: the mode's next locked level opens now (nothing past the last level).
    void UnlockNextLevel();
    void BackBtn();
    void ShowBanner();
    void HideBanner();
    Routine CacheButtons();
    Routine LevelStart();
    Routine GoBack();

    // The gameplay scene of a mode.
    static std::string GameplaySceneFor(GameMode mode);
    // "BEST: 01:15" for a stored time in seconds.
    static std::string BestTimeText(float seconds);
    // The buttons in level order: by the integer value of their names.
    static std::vector<Button*> SortByLevelNumber(std::vector<Button*> buttons);
    bool isLoading() const { return loading_; }
    bool opened() const { return opened_; }
    const std::shared_ptr<AsyncOperation>& loadOperation() const { return async_; }

private:
    Routine Open();
    Routine SelectHighestOpenLevel();
    void ChooseGrid();
    void LoadFailed();
    Ref<EventSystem> currentEventSystem_;
    Ref<Button> focusTarget_;  // the tile the focus goes to once it is on
    std::shared_ptr<AsyncOperation> async_;
    bool loading_ = false;
    bool opened_ = false;
};

}  // namespace orin
