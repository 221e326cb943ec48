#pragma once
// The audio frame system: keeps every playing voice's position, delay, pause and volume up to
// date once a frame (real time) and hands them to the sound device, which it opens on first use
// (the silent device in headless runs).
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/audio_device.h"
#include "platform/engine/engine_core.h"

namespace orin {

class AudioSource;
class AudioClip;

class AudioSystem : public EngineSystem {
public:
    ~AudioSystem() override;
    void EndFrame() override;

    AudioDevice& device();
    // Replaces the device (tests pick a device by name; the game never needs to).
    void UseDevice(std::unique_ptr<AudioDevice> d);
    int voiceCount() const { return static_cast<int>(voices_.size()); }

    struct Voice {
        uint32_t id = 0;
        AudioSource* owner = nullptr;
        std::shared_ptr<AudioClip> clip;
        bool loop = false;
        bool oneShot = false;
        float volumeScale = 1;
        double delay = 0;      // seconds before it starts
        double position = 0;   // seconds into the clip
        bool paused = false;
        bool started = false;  // handed to the device
        uint32_t deviceVoice = 0;
    };

    // Used by AudioSource.
    uint32_t StartVoice(AudioSource* owner, std::shared_ptr<AudioClip> clip, bool loop, bool oneShot, float volumeScale,
                        double delay, double position);
    void StopVoice(uint32_t id);
    void StopOwner(AudioSource* owner, bool oneShotsOnly = false);
    void PauseOwner(AudioSource* owner, bool paused);
    Voice* FindVoice(uint32_t id);
    const Voice* FindVoice(uint32_t id) const;
    int OneShotCount(const AudioSource* owner) const;

private:
    VoiceParams ParamsFor(const Voice& v) const;
    std::unique_ptr<AudioDevice> device_;
    std::vector<Voice> voices_;
    uint32_t nextId_ = 0;
};

}  // namespace orin
