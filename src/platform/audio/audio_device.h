#pragma once
// Where voices become sound. The OpenAL device plays them; when no sound device opens (no sound
// card, or a headless run) a silent device stands in: the game's sounds still start, advance and
// end on time, they are just not heard.
#include <cstdint>
#include <memory>
#include <string>

#include "platform/engine/math.h"

namespace orin {

class AudioClip;

struct VoiceParams {
    float gain = 1;
    float pitch = 1;
    bool spatial = false;
    Vec3 position;
    float minDistance = 1, maxDistance = 500;
};

class AudioDevice {
public:
    virtual ~AudioDevice() = default;
    virtual std::string name() const = 0;
    virtual bool isSilent() const = 0;
    // Starts a clip on a new voice at an offset (seconds); returns its handle (0: no voice free).
    virtual uint32_t Start(const std::shared_ptr<AudioClip>& clip, double offset, bool loop, const VoiceParams& p) = 0;
    virtual void Set(uint32_t voice, const VoiceParams& p) = 0;
    virtual void SetPaused(uint32_t voice, bool paused) = 0;
    virtual void Stop(uint32_t voice) = 0;
    virtual void SetListener(const Vec3& position, const Vec3& forward, const Vec3& up) = 0;
    // Once a frame, with the real time passed.
    virtual void Update(float /*dt*/) {}

    static std::unique_ptr<AudioDevice> Silent();
    // The system's sound device (deviceName empty: the default one); then OpenAL's loopback
    // device when allowed; then silence. Never fails.
    static std::unique_ptr<AudioDevice> Open(const std::string& deviceName = {}, bool allowLoopback = true);
};

}  // namespace orin
