/*
 * Stands in for real sound output: voice and listener changes are dropped, and callers get the
 * device only as an AudioDevice through Silent.
 */
#include "platform/audio/audio_device.h"

namespace orin {

namespace {
class SilentDevice : public AudioDevice {
public:
    std::string name() const override { return "silent"; }
    bool isSilent() const override { return true; }
    // Ids count up from 1, so each start gets a fresh nonzero id until the counter wraps.
    uint32_t Start(const std::shared_ptr<AudioClip>&, double, bool, const VoiceParams&) override { return ++next_; }
    void Set(uint32_t, const VoiceParams&) override {}
    void SetPaused(uint32_t, bool) override {}
    void Stop(uint32_t) override {}
    void SetListener(const Vec3&, const Vec3&, const Vec3&) override {}

private:
    uint32_t next_ = 0;
};
}  // namespace

std::unique_ptr<AudioDevice> AudioDevice::Silent() { return std::make_unique<SilentDevice>(); }

}  // namespace orin
