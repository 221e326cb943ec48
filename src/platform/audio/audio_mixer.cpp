#include "platform/audio/audio_mixer.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "platform/engine/engine_core.h"

namespace orin {

namespace {
std::map<std::string, std::shared_ptr<AudioMixerGroup>>& Groups() {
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
    for (const AudioMixerGroup* g = this; g && guard < 32; g = g->parent.get(), ++guard)
        v *= g->mute ? 0.0f : std::clamp(g->volume, 0.0f, 1.0f);
    return v;
}

void AudioMixerGroup::SetVolumeDb(float db) { volume = db <= -80.0f ? 0.0f : std::clamp(std::pow(10.0f, db / 20.0f), 0.0f, 1.0f); }

float AudioMixerGroup::volumeDb() const { return volume <= 1e-4f ? -80.0f : 20.0f * std::log10(volume); }

std::shared_ptr<AudioMixerGroup> AudioMixer::Group(const std::string& name) {
    auto& g = Groups();
    if (g.empty()) {
        auto master = std::make_shared<AudioMixerGroup>("Master");
        g["Master"] = master;
        for (const char* n : {"Music", "Sfx", "Ui", "Vehicles"}) g[n] = std::make_shared<AudioMixerGroup>(n, master);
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
    for (auto& [n, grp] : Groups()) out.push_back(n);
    return out;
}

void AudioMixer::Reset() {
    for (auto& [n, grp] : Groups()) {
        grp->volume = 1;
        grp->mute = false;
    }
}

}  // namespace orin
