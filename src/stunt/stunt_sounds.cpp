/*
 * Plays named one-shot sounds through a fixed pool of sources that is filled on demand. A play is
 * first written to the history, then its clip is looked up, a source chosen and set up afresh, and
 * the start time stored for the next choice. All of this shares one static state, which an engine
 * reset clears except for the list of missing names.
 */
#include "stunt/stunt_sounds.h"

#include <algorithm>
#include <array>
#include <memory>
#include <set>

#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_mixer.h"
#include "platform/audio/audio_source.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/log.h"

namespace orin {

namespace {
struct Slot {
    Ref<AudioSource> source;
    double startedAt = 0;
};
struct State {
    std::vector<SoundPlay> history;
    std::array<Slot, StuntSounds::kPoolSize> pool;
    Ref<AudioSource> last;
    std::set<std::string> missing;  // names already found to have no sound
};
State& S() {
    static State s;
    return s;
}
// Registers the reset hook once, during static initialisation. The missing names are kept, so a
// name that failed before stays skipped without a second warning.
const bool kReset = [] {
    Engine::AddResetHook([] {
        State& s = S();
        s.history.clear();
        for (Slot& slot : s.pool) slot = {};
        s.last.reset();
    });
    return true;
}();

void Record(const std::string& clip, float volume) {
    (void)kReset;
    auto& h = S().history;
    // The 65th play pushes out the oldest, so counts cover only the last 64.
    if (h.size() >= 64) h.erase(h.begin());
    h.push_back({clip, volume, Time::unscaledTime()});
}

std::shared_ptr<AudioClip> Clip(const std::string& name) {
    State& s = S();
    if (s.missing.count(name)) return nullptr;
    auto clip = AudioClip::Find(name);
    if (!clip) {
        s.missing.insert(name);
        Log::Warning("No sound \"" + name + "\": skipped");
    }
    return clip;
}

// A free source of the pool (made when first needed), else the one playing longest.
AudioSource* Source() {
    State& s = S();
    Slot* oldest = nullptr;
    for (Slot& slot : s.pool) {
        AudioSource* src = slot.source.get();
        if (!src) {
            GameObject* go = GameObject::Create("StuntSound");
            slot.source = src = go->AddComponent<AudioSource>();
            src->minDistance = 8;
            src->maxDistance = 250;
        }
        // Slots are tried in order, so an idle earlier source is reused before a later one is
        // created.
        if (!src->isPlaying()) return src;
        if (!oldest || slot.startedAt < oldest->startedAt) oldest = &slot;
    }
    // Getting here means every slot was playing, so oldest is set.
    oldest->source->Stop();
    return oldest->source.get();
}

void Start(const std::string& name, float volume, const Vec3* at) {
    State& s = S();
    // Cleared before the lookup, so a skipped sound leaves LastSource null rather than pointing at
    // the previous one.
    s.last.reset();
    auto clip = Clip(name);
    if (!clip) return;
    AudioSource* src = Source();
    // Matches only at the start of the name: "vo_lets_go" is a voice line, "my_vo_x" is not.
    bool voice = name.rfind("vo_", 0) == 0;
    src->outputAudioMixerGroup = AudioMixer::Group(voice ? "Voice" : "Sfx");
    src->clip = std::move(clip);
    src->loop = false;
    src->pitch = 1;
    src->volume = std::clamp(volume, 0.0f, 1.0f);
    src->spatialBlend = at ? 1.0f : 0.0f;
    if (at) src->transform().SetPosition(*at);
    src->Play();
    // Source returns only the pointer, so its slot is found again here to stamp the time that
    // decides which sound gives way.
    for (Slot& slot : s.pool)
        if (slot.source.get() == src) slot.startedAt = Time::unscaledTime();
    s.last = src;
}
}  // namespace

void StuntSounds::Play(const std::string& clip, float volume) {
    if (clip.empty()) return;
    // Recorded before the clip is looked up, so a name with no sound still counts as played.
    Record(clip, volume);
    Start(clip, volume, nullptr);
}

void StuntSounds::PlayAt(const std::string& clip, const Vec3& position, float volume) {
    if (clip.empty()) return;
    Record(clip, volume);
    Start(clip, volume, &position);
}

void StuntSounds::PlayRandom(const std::vector<std::string>& clips, float volume) {
    if (clips.empty()) return;
    Play(clips[static_cast<size_t>(Random::Range(0, static_cast<int>(clips.size())))], volume);
}

const std::vector<SoundPlay>& StuntSounds::History() { return S().history; }

int StuntSounds::CountPlayed(const std::string& clip) {
    auto& h = S().history;
    return static_cast<int>(std::count_if(h.begin(), h.end(), [&](const SoundPlay& p) { return p.clip == clip; }));
}

void StuntSounds::ClearHistory() { S().history.clear(); }

int StuntSounds::SourceCount() {
    int n = 0;
    for (const Slot& slot : S().pool)
        if (slot.source) ++n;
    return n;
}

AudioSource* StuntSounds::LastSource() { return S().last.get(); }

}  // namespace orin
