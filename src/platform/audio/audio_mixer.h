#pragma once
// Mixer groups: every source plays into one (Master when none is set); a group's volume and
// mute apply to everything routed through it and through its child groups.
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

    // Volume after this group and all its parents.
    float EffectiveVolume() const;
    // Decibels as the settings sliders speak them (-80 dB is silence).
    void SetVolumeDb(float db);
    float volumeDb() const;
};

class AudioMixer {
public:
    // "Master", and under it "Music", "Sfx", "Ui" and "Vehicles"; other names are made on
    // first use under Master.
    static std::shared_ptr<AudioMixerGroup> Group(const std::string& name);
    static std::shared_ptr<AudioMixerGroup> Master() { return Group("Master"); }
    static std::vector<std::string> GroupNames();
    static void Reset();  // every group back to full volume, unmuted
};

}  // namespace orin
