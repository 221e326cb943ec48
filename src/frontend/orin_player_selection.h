#pragma once
// The garage: a showroom paging through the vehicle list with name, four stat bars, stars,
// lock and price; buying a locked vehicle with coins; and the mode buttons that fix the game
// mode and go on to the level selection or straight into a mode's scene.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/game_enums.h"
#include "platform/engine/component.h"
#include "platform/engine/math.h"
#include "platform/engine/object.h"
#include "platform/ui/ui_event.h"

namespace orin {

class AsyncOperation;
class Button;
class EventSystem;
class GameManager;
class Image;
class Text;
class ModeSelection;

// One vehicle of the garage's list (scene data).
struct PlayerAttributes {
    std::string Name;
    std::string Info;             // shown while the vehicle is gated by a career level
    Ref<GameObject> PlayerObject;  // the showroom model
    int Speed = 0, Handling = 0, Acceleration = 0, Grip = 0;
    int starsNbr = 0;
    bool Locked = false;
    int cashPrice = 0;
    int LevelRequired = -1;  // -1: no gate
    Color defaultBodyColor = Color::White();  // the model's own paint, stored in a rebuilt list
};

struct Selection_Elements {
    Ref<GameObject> LoadingScreen;
    Ref<Image> FillBar;
    Ref<GameObject> lockedIndicator;
    Ref<Text> availableCashText;
    Ref<GameObject> priceTag;  // its label shows the price
    Ref<Text> nameText;
    Ref<Image> Speed_Bar, Handling_Bar, Acceleration_Bar, Grip_Bar;
    Ref<Text> InfoText;
    std::vector<Ref<GameObject>> stars;
    Ref<Button> PlayLevelsBtn, NextBtn, PrevBtn, buyBtn, customizeBtn;
    Ref<GameObject> carrerModeSelection;  // the mode-selection panel
};

class ConfirmDialog;

class Orin_PlayerSelection : public Component {
public:
    std::vector<PlayerAttributes> Players;
    Selection_Elements Selection_UI;
    int current = 0;
    Scenes PreviousScene = Scenes::MainMenu;
    Scenes NextScene = Scenes::LevelSelection;
    GameManager* gameManager = nullptr;
    UiEvent<> onSelectionChanged;
    std::shared_ptr<AsyncOperation> async;
    Ref<EventSystem> currentEventSystem;
    // Asks before coins are spent (optional); the back key closes it before anything else.
    Ref<ConfirmDialog> purchaseConfirm;
    // A panel over the showroom (the paint shop) answers the back key first: true when it did.
    std::function<bool()> backHandler;

    void Start() override;
    // BUY: with enough coins, asks "Buy <car> for <price> coins?" and buys on YES; otherwise
    // the not-enough-coins message at once.
    void AskToBuyCurrentPlayer();
    void Update() override;

    void Next();
    void Previous();
    void UpdateUI();
    void BuyCurrentPlayerWithCashPrice();
    void LocalLoadSavedPlayersData();
    void LocalSavePlayersData();

    void SelectCareerMode();
    void SelectMountainClimbMode();
    void SelectMultiplayerMode();
    void SelectRacingMode();
    void SelectParkingMode();
    void SelectLobbyMode();
    void SelectDrawLineMode();
    void SelectTimeTrialMode();
    void SelectGtStuntsMode();
    void SelectFreeMode();
    void SelectEndLessMode();
    void Play();

    void OpenModeSelection();
    void BackFromCareerMode();
    void BackBtn();
    void ShowAds();
    void ModeAdBtn();
    void ShowBanner();
    void HideBanner();
    void RateUs();
    void OpenUrl(const std::string& url);

    Routine LoadScene(std::string sceneName);
    // Whether the vehicle shown counts as locked now (by its lock or its level gate).
    bool CurrentLocked() const;
    bool isLoading() const { return loading_; }
    bool opened() const { return opened_; }

private:
    Routine Open();
    void StartLoad(const std::string& sceneName);
    void ShowPlayButton(bool show);
    bool loading_ = false;
    bool opened_ = false;
    // The car last chosen with SELECT (or the one the garage opened on): leaving the garage
    // with a locked car on show goes back to it.
    int chosen_ = 0;
};

}  // namespace orin
