#pragma once
// The level music of a gameplay scene: the radio with the game's level tracks, playing through
// the "Music" mixer group from `musicObject` (which gets its audio source here if it has none).
namespace orin {
class GameObject;
class Radio;
}  // namespace orin

namespace orin::content {

inline constexpr float kLevelMusicVolume = 0.5f;

Radio* AddLevelRadio(GameObject* musicObject);

}  // namespace orin::content
