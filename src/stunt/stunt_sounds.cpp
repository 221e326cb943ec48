#include "stunt/stunt_sounds.h"

#include <algorithm>

#include "platform/engine/engine.h"

namespace orin {

namespace {
std::vector<SoundPlay>& Hist() {
    static std::vector<SoundPlay> h;
    return h;
}
const bool kReset = [] {
    Engine::AddResetHook([] { Hist().clear(); });
    return true;
}();

void Record(const std::string& clip, float volume) {
    (void)kReset;
    auto& h = Hist();
    if (h.size() >= 64) h.erase(h.begin());
    h.push_back({clip, volume, Time::unscaledTime()});
}
}  // namespace

void StuntSounds::Play(const std::string& clip, float volume) {
    if (clip.empty()) return;
    Record(clip, volume);
}

void StuntSounds::PlayAt(const std::string& clip, const Vec3& /*position*/, float volume) {
    if (clip.empty()) return;
    Record(clip, volume);
}

void StuntSounds::PlayRandom(const std::vector<std::string>& clips, float volume) {
    if (clips.empty()) return;
    Play(clips[static_cast<size_t>(Random::Range(0, static_cast<int>(clips.size())))], volume);
}

const std::vector<SoundPlay>& StuntSounds::History() { return Hist(); }

int StuntSounds::CountPlayed(const std::string& clip) {
    return static_cast<int>(std::count_if(Hist().begin(), Hist().end(), [&](const SoundPlay& p) { return p.clip == clip; }));
}

void StuntSounds::ClearHistory() { Hist().clear(); }

}  // namespace orin
