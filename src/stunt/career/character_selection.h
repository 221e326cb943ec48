#pragma once
// The career level's choice of driver and car. The selection camera slides along the line-up of
// characters; choosing one puts that character on its feet at its stand point, and the player
// walks it to one of the parked cars (copies of the level's vehicle templates, in order) and
// gets in: the screen fades, the car becomes the player's and the start countdown runs. After a
// result (or a fall) the next character chooses among the cars left. No character and no car is
// offered twice in one level.
#include <functional>
#include <string>
#include <vector>

#include "platform/engine/math.h"
#include "stunt/career_choice.h"
#include "stunt/level_table.h"

namespace orin {

class Orin_GameController;
class RaceStartCountDown;
class Text;

class CharacterSelection : public CareerCharacterChoice {
public:
    // ---- scene data ----
    Ref<GameObject> charSelectionCamera;
    std::vector<Ref<GameObject>> carSpawnPoints;          // each carries a CarEntrance volume
    std::vector<Ref<GameObject>> cameraPos;               // selection camera pose per character
    std::vector<Ref<GameObject>> charactersSpawnPoints;   // stand points (holding the line-up model)
    std::vector<std::string> characters;                  // character templates, same order
    std::vector<std::string> characterNames, characterTaglines;  // shown on the panel, same order
    Ref<GameObject> selectionPanel;
    Ref<GameObject> characterControl;  // on-foot controls
    Ref<GameObject> nextBtn, backBtn, carEnterBtn;
    Ref<Orin_GameController> gameController;
    Ref<GameObject> drivingCamera;
    Ref<GameObject> countDownCamera;
    Ref<RaceStartCountDown> raceStartCountDown;
    Ref<GameObject> hud;
    Ref<Text> nameText, taglineText;  // the panel's driver name and line

    // ---- runtime ----
    Ref<GameObject> activeCharacter, activeCar;
    Pose cachePos;  // where the active character started
    std::vector<Ref<GameObject>> cars;
    int selectedCar = 0;
    int current_Character = 0;
    bool canSelectCar = true;
    bool carsSpawned = false;
    // Names of the characters and cars handed out so far in this level (read-outs).
    std::vector<std::string> charactersUsed, carsUsed;

    int currentCharacter() const { return current_Character; }
    // At or beyond the last pose gives 0 (and below 0 too); the arrows follow the position.
    void SetCurrentCharacter(int value);

    void NextCharacter();
    void PreviousCharacter();
    void SetCameraPos();
    void SelectCharacter();
    void SelectCar();
    void ResetPlayerPostion() override;
    void ChooseNextCharacter() override;
    bool HasCharactersLeft() const override { return !characters.empty(); }

    // True between pressing "enter" and sitting in the car.
    bool entering() const { return entering_; }

    void Start() override;
    void Update() override;

private:
    Routine SpawnCars();
    Routine AutoChoose();
    void EnterChosenCar();
    // The level's tricks for the entered car (righting, a wheelie launch); returns what to do at "GO!".
    std::function<void()> PrepareLevelTricks(GameObject* car);
    void ShowArrows();
    static void Show(const Ref<GameObject>& obj, bool on);

    bool entering_ = false;
    bool closed_ = false;    // the level was lost: the choice is over
    bool choosing_ = false;  // the line-up is shown and no driver picked yet
};

}  // namespace orin
