#pragma once
// The stunt levels' sound effects and announcer lines by name ("coin", "star", "nitro_pad",
// "checkpoint", "count_3", "level_complete", "vo_lets_go", ...), each played once through a
// small pool of audio sources in the scene: the "vo_" lines through the "Voice" mixer group (the
// music ducks under them), everything else through "Sfx". When every source is busy the one
// playing longest gives way. A name with no sound is skipped (logged once). Every play is also
// kept in a short history so the level's sound cues can be checked headless. Music loops are
// scene objects switched on and off by the controller.
#include <string>
#include <vector>

#include "platform/engine/math.h"

namespace orin {

class AudioSource;
class GameObject;

struct SoundPlay {
    std::string clip;
    float volume = 1;
    double realTime = 0;  // when it started (real seconds)
};

class StuntSounds {
public:
    static constexpr int kPoolSize = 8;

    // One shot at full presence (UI and voice-overs).
    static void Play(const std::string& clip, float volume = 1.0f);
    // One shot at a world position (pickups, pads).
    static void PlayAt(const std::string& clip, const Vec3& position, float volume = 1.0f);
    // One of the clips, picked at random; nothing for an empty list.
    static void PlayRandom(const std::vector<std::string>& clips, float volume = 1.0f);

    // What was played, oldest first (the last 64).
    static const std::vector<SoundPlay>& History();
    static int CountPlayed(const std::string& clip);
    static void ClearHistory();

    // The pool's sources alive in the scene (at most kPoolSize), and the one the last sound
    // went to (null when it was skipped).
    static int SourceCount();
    static AudioSource* LastSource();
};

}  // namespace orin
