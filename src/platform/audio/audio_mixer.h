#pragma once
// Mixer groups: every source plays into one (Master when none is set); a group's volume and
// mute apply to everything routed through it and through its child groups. A group can duck
// under another: while anything sounds through the other group, this one is turned down to
// `level` (the music under the announcer's voice), and comes back up when it ends.
#include <memory>
#include <string>
#include <vector>

namespace orin {

class AudioMixerGroup {
public:
    explicit AudioMixerGroup(std::string n, std::shared_ptr<AudioMixerGroup> p = nullptr)
        : name(std::move(n)), parent(std::move(p)) {}
    std::string name;
    std::shared_ptr<AudioMixerGroup> parent;
    float volume = 1.0f;  // 0..1 (linear)
    bool mute = false;

    struct Ducking {
        std::shared_ptr<AudioMixerGroup> under;  // the group that, sounding, ducks this one
        float level = 0.35f;                     // volume share while ducked
        float attack = 0.08f, release = 0.7f;    // seconds to go down, to come back up
    };
    std::vector<Ducking> ducking;
    float duck = 1.0f;  // the ducking now in force (1: none); moved by the audio system

    // Volume after this group and all its parents (their ducking included).
    float EffectiveVolume() const;
    // This group, or one of its parents, is `g`.
    bool IsWithin(const AudioMixerGroup* g) const;
    // Decibels as the settings sliders speak them (-80 dB is silence).
    void SetVolumeDb(float db);
    float volumeDb() const;
};

class AudioMixer {
public:
    // "Master", and under it "Music", "Sfx", "Ui", "Vehicles" and "Voice"; other names are made
    // on first use under Master. "Music" ducks under "Voice".
    static std::shared_ptr<AudioMixerGroup> Group(const std::string& name);
    static std::shared_ptr<AudioMixerGroup> Master() { return Group("Master"); }
    static std::vector<std::string> GroupNames();
    static std::vector<std::shared_ptr<AudioMixerGroup>> Groups();
    static void Reset();  // every group back to full volume, unmuted, not ducked
    // Moves every group's ducking toward its target, given which groups have sounds playing
    // (the audio system calls it once a frame with the real time passed).
    static void UpdateDucking(const std::vector<const AudioMixerGroup*>& sounding, float dt);
};

}  // namespace orin
