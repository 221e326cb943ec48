/*
 * Keeps a process-wide table of mixer groups by name and works out how loud each one is. The first
 * request through Group builds the standard tree, so GroupNames and Groups call it before reading
 * the table. Loudness comes from walking up the parents and multiplying, while UpdateDucking eases
 * each duck factor toward a target set by what is sounding. An engine reset restores the levels
 * but keeps the groups, so pointers held by sources still lead to the same ones.
 */
#include "platform/audio/audio_mixer.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "platform/engine/engine_core.h"

namespace orin {

namespace {
std::map<std::string, std::shared_ptr<AudioMixerGroup>>& All() {
    static std::map<std::string, std::shared_ptr<AudioMixerGroup>> g;
    return g;
}
const bool kResetHook = [] {
    Engine::AddResetHook([] { AudioMixer::Reset(); });
    return true;
}();
}  // namespace

float AudioMixerGroup::EffectiveVolume() const {
    float v = 1;
    int guard = 0;
    // The cap of 32 levels ends the walk even if parents were linked in a ring. One muted group on
    // the way up makes the whole product 0.
    for (const AudioMixerGroup* g = this; g && guard < 32; g = g->parent.get(), ++guard)
        v *= g->mute ? 0.0f : std::clamp(g->volume, 0.0f, 1.0f) * std::clamp(g->duck, 0.0f, 1.0f);
    return v;
}

bool AudioMixerGroup::IsWithin(const AudioMixerGroup* g) const {
    int guard = 0;
    for (const AudioMixerGroup* at = this; at && guard < 32; at = at->parent.get(), ++guard)
        if (at == g) return true;
    return false;
}

// -20 dB gives 10^(-1) = 0.1; anything above 0 dB is clamped to 1, so a group can only turn sound
// down.
void AudioMixerGroup::SetVolumeDb(float db) { volume = db <= -80.0f ? 0.0f : std::clamp(std::pow(10.0f, db / 20.0f), 0.0f, 1.0f); }

float AudioMixerGroup::volumeDb() const { return volume <= 1e-4f ? -80.0f : 20.0f * std::log10(volume); }

std::shared_ptr<AudioMixerGroup> AudioMixer::Group(const std::string& name) {
    auto& g = All();
    if (g.empty()) {
        auto master = std::make_shared<AudioMixerGroup>("Master");
        g["Master"] = master;
        for (const char* n : {"Music", "Sfx", "Ui", "Vehicles", "Voice"}) g[n] = std::make_shared<AudioMixerGroup>(n, master);
        g["Music"]->ducking.push_back({g["Voice"]});
    }
    auto it = g.find(name);
    if (it != g.end()) return it->second;
    auto grp = std::make_shared<AudioMixerGroup>(name, g["Master"]);
    g[name] = grp;
    return grp;
}

std::vector<std::string> AudioMixer::GroupNames() {
    Group("Master");
    std::vector<std::string> out;
    for (auto& [n, grp] : All()) out.push_back(n);
    return out;
}

std::vector<std::shared_ptr<AudioMixerGroup>> AudioMixer::Groups() {
    Group("Master");
    std::vector<std::shared_ptr<AudioMixerGroup>> out;
    for (auto& [n, grp] : All()) out.push_back(grp);
    return out;
}

void AudioMixer::Reset() {
    for (auto& [n, grp] : All()) {
        grp->volume = 1;
        grp->mute = false;
        grp->duck = 1;
    }
}

void AudioMixer::UpdateDucking(const std::vector<const AudioMixerGroup*>& sounding, float dt) {
    for (auto& [n, grp] : All()) {
        // A group with no rules is still processed while its duck is below 1, so it recovers if
        // its rules were removed while it was ducked.
        if (grp->ducking.empty() && grp->duck >= 1.0f) continue;
        float target = 1.0f, attack = 0.08f, release = 0.7f;
        for (const auto& d : grp->ducking) {
            if (!d.under) continue;
            bool on = std::any_of(sounding.begin(), sounding.end(), [&](const AudioMixerGroup* s) { return s && s->IsWithin(d.under.get()); });
            if (on && d.level < target) {
                target = std::clamp(d.level, 0.0f, 1.0f);
                attack = d.attack;
            }
            if (!on) release = d.release;
        }
        float& duck = grp->duck;
        // Going down, the step is scaled by the depth: for level 0.35 and attack 0.08 the rate is
        // 0.65 / 0.08 = 8.125 per second, so the full drop takes 0.08 s. Coming up, the rate is 1
        // / release whatever the depth: from 0.35 with release 0.7 it takes about 0.46 s.
        if (duck > target) duck = std::max(target, duck - dt * (1.0f - target) / std::max(1e-3f, attack));
        else if (duck < target) duck = std::min(target, duck + dt / std::max(1e-3f, release));
    }
}

}  // namespace orin
