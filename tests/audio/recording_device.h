#pragma once
// A sound device that keeps what it is told, to check what reaches the speakers: the voices
// sounding now and every clip ever started.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/audio.h"
#include "platform/engine/engine.h"

namespace orin::testing {

class RecordingDevice : public AudioDevice {
public:
    struct Voice {
        std::shared_ptr<AudioClip> clip;
        VoiceParams params;
        bool paused = false;
    };
    std::map<uint32_t, Voice> voices;  // sounding now
    std::vector<std::string> started;  // every clip started, oldest first

    std::string name() const override { return "recording"; }
    bool isSilent() const override { return true; }
    uint32_t Start(const std::shared_ptr<AudioClip>& c, double, bool, const VoiceParams& p) override {
        voices[++next_] = {c, p};
        started.push_back(c->name());
        return next_;
    }
    void Set(uint32_t v, const VoiceParams& p) override { voices[v].params = p; }
    void SetPaused(uint32_t v, bool paused) override { voices[v].paused = paused; }
    void Stop(uint32_t v) override { voices.erase(v); }
    void SetListener(const Vec3& position, const Vec3&, const Vec3&) override {
        listener = position;
        listenerSet = true;
    }
    Vec3 listener{};
    bool listenerSet = false;

    // The sounding voice of a clip, null if none.
    const Voice* Sounding(const std::string& clip) const {
        for (auto& [id, v] : voices)
            if (v.clip && v.clip->name() == clip) return &v;
        return nullptr;
    }
    int StartedCount(const std::string& clip) const {
        int n = 0;
        for (auto& s : started) n += s == clip;
        return n;
    }

    // Installs one in the engine's audio system; the engine owns it.
    static RecordingDevice* Install() {
        auto d = std::make_unique<RecordingDevice>();
        RecordingDevice* raw = d.get();
        Engine::Get().GetSystem<AudioSystem>().UseDevice(std::move(d));
        return raw;
    }

private:
    uint32_t next_ = 0;
};

}  // namespace orin::testing
