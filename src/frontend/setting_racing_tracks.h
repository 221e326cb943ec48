#pragma once
// The race-track chooser of the level selection (racing only): pages through the tracks,
// shows the track's card, sells a locked track for coins and hands the shown track's race
// settings to the game-wide state for the race.
#include <memory>
#include <string>
#include <vector>

#include "core/game_enums.h"
#include "platform/engine/component.h"
#include "platform/engine/object.h"
#include "platform/ui/sprite.h"

namespace orin {

class Button;
class Image;
class Text;

struct MenuTrack {
    std::string name;
    std::string trackLength;  // shown as written
    SpritePtr image;
    RaceType raceType = RaceType::Circuit;
    AiDifficulty aiDifficulty = AiDifficulty::Meduim;
    int laps = 3;
    int aiCount = 4;
    int price = 0;
    int coinsRewardAfterCompletion = 500;
    bool isLocked = false;  // copy of the save record's lock of this track
};

class SettingRacingTracks : public Component {
public:
    static SettingRacingTracks* instance;

    std::vector<MenuTrack> menuTracks;
    Ref<Text> levelNoText, trackName, raceType, lapCount, aiCount, aiDifficulty, bestTime, trackLength,
        coinsRewardText, playerCurrency;
    Ref<Image> trackImage;
    Ref<Button> raceButton, buyTrackButton;
    Ref<GameObject> trackLockedImage, trackItemPriceTag;
    int trackIndex = 0;
    int unlockedLevels = 0;  // 1-based position of the last unlocked track; 0 while none is known

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    void NextArrow();
    void PreviousArrow();
    void Play();
    void Buy();
    void SetInitialValues();
    void CheckUnlockStatus();
    void SetTrackInfo();
    static std::string FormatTime(float time);
};

}  // namespace orin
