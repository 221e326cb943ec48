#pragma once
// Utilities shared by many screens: child look-up by name, the real-time countdown, picture
// files, and the unlock operations that grant content in one step.
#include <functional>
#include <memory>
#include <string>

#include "core/date_time.h"
#include "platform/engine/math.h"
#include "platform/engine/routine.h"

namespace orin {

class Component;
class GameObject;
class Image;
class Text;
class Texture;
struct Sprite;

class Helper {
public:
    // Preference keys recording the unlock utilities (integer, 1 = done).
    static const std::string UnlockAllLevels_str;      // "UnlockAllLevels"
    static const std::string UnlockAllPlayer_str;      // "UnlockAllPlayers"
    static const std::string UnlockAllEverything_str;  // "UnlockEverything"
    static const std::string UnlockedAllModes_str;     // "UnlockedAllModes", read by mode selection

    // The parent itself or its first descendant, active or not, named exactly `name`: parent
    // first, then depth-first in child order. nullptr when none.
    static GameObject* FindChildByName(GameObject* parent, const std::string& name);

    // The colour of messages to the player: opaque yellow.
    static constexpr Color MessageColor() { return Color::RGB255(255, 235, 4); }

    // Shows `msg` on the label: fades it in over 0.3 s, keeps it `stayDuration` seconds, fades
    // it out over 0.3 s and hides it. Real time, so it also shows on a paused screen; a new
    // message on the same label replaces the one showing.
    static void ShowMessage(Text* messageUi, const std::string& msg, Color textClr, float stayDuration);
    // The same for a success panel (an image with its content below it).
    static void ShowInAppSuccess(Image* successPanel, float stayDuration);

    // Counts down on `host`, once a second of real time, from `totalCountdownDurationInMinutes`
    // (whole minutes) after `countdownStartTime` (local), showing "h:m:s" through
    // `stringToConcat` ("{0}" is replaced), and calls `onCountdownEnd` when it runs out. A
    // start already older than the duration calls the end at once and shows nothing. Stops
    // silently when the host goes.
    static void StartRealtimeCountdown(Component* host, DateTime countdownStartTime,
                                       float totalCountdownDurationInMinutes, const std::string& stringToConcat,
                                       std::function<void(const std::string&)> showText,
                                       std::function<void()> onCountdownEnd);
    static void StartRealtimeCountdown(Component* host, DateTime countdownStartTime,
                                       float totalCountdownDurationInMinutes, const std::string& stringToConcat,
                                       Text* countdownUi, std::function<void()> onCountdownEnd);
    // `format` with every "{0}" replaced by `arg` ("{{" and "}}" stand for braces).
    static std::string FormatOne(const std::string& format, const std::string& arg);

    // The sprite's own picture: its texture when the sprite is as wide as it, otherwise a new
    // texture holding a copy of the sprite's rectangle.
    static std::shared_ptr<Texture> TextureFromSprite(const std::shared_ptr<const Sprite>& sprite);
    // A routine: makes the folder, writes the picture as PNG to path/filename, logs it, then
    // waits a frame. Run it with host->StartCoroutine(Helper::SaveTextureToFile(...)).
    static Routine SaveTextureToFile(std::shared_ptr<Texture> texture, std::string path, std::string filename);
    // The picture in path/filename, or nullptr when the file is missing or not a picture.
    static std::shared_ptr<Texture> LoadTexture(const std::string& path, const std::string& filename);

    // ---- Unlock utilities: change the save record, record the grant in preferences, save. ----
    static void RemoveAds();
    static void UnlockAllLevels();
    static void UnlockAllPlayers(bool saveProgressNow);
    static void UnlockEverything();
};

}  // namespace orin
