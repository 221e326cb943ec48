// The OpenAL device. On a machine with no sound output, OpenAL Soft opens nothing unless told to
// use its null driver before the first call, so that is set up front when no output is likely;
// if still nothing opens, the loopback device (always available) or the silent device stands in.
#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <mutex>
#include <vector>

#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_device.h"
#include "platform/engine/log.h"

namespace orin {

namespace {

// Guesses from the environment without opening anything: a PulseAudio server setting, a PulseAudio
// or PipeWire socket in the runtime folder, or an ALSA PCM node. Other entries in /dev/snd do not
// count, as they can exist without a playback device.
bool SoundOutputLikely() {
    std::error_code ec;
    if (std::getenv("PULSE_SERVER")) return true;
    if (const char* rt = std::getenv("XDG_RUNTIME_DIR")) {
        std::filesystem::path r(rt);
        if (std::filesystem::exists(r / "pulse" / "native", ec) || std::filesystem::exists(r / "pipewire-0", ec)) return true;
    }
    if (std::filesystem::is_directory("/dev/snd", ec))
        for (auto& e : std::filesystem::directory_iterator("/dev/snd", ec))
            if (e.path().filename().string().rfind("pcm", 0) == 0) return true;
    return false;
}

void PrepareDrivers() {
    static std::once_flag once;
    std::call_once(once, [] {
        // A driver choice already in the environment wins. The variable has to be set before the
        // first OpenAL call, which is why Open calls this first.
        if (!std::getenv("ALSOFT_DRIVERS") && !SoundOutputLikely()) {
            setenv("ALSOFT_DRIVERS", "null", 0);
            Log::Info("No sound output found: audio plays on OpenAL's null driver");
        }
    });
}

// Plays voices on pooled OpenAL sources. Each clip is uploaded once and its buffer shared by all
// voices playing it; a voice keeps its clip alive, while the buffer table only watches it. Handles
// given to callers are the keys of voices_, not OpenAL's source names.
class OpenAlDevice : public AudioDevice {
public:
    // Takes over the device and context, and closes both in the destructor. The context must
    // already be current, because the distance model is set on the current one.
    OpenAlDevice(ALCdevice* dev, ALCcontext* ctx, bool loopback, std::string name)
        : dev_(dev), ctx_(ctx), loopback_(loopback), name_(std::move(name)) {
        if (loopback_)
            render_ = reinterpret_cast<LPALCRENDERSAMPLESSOFT>(alcGetProcAddress(dev_, "alcRenderSamplesSOFT"));
        alDistanceModel(AL_INVERSE_DISTANCE_CLAMPED);
    }
    // The order matters: OpenAL refuses to delete a buffer that a source still holds, so sources
    // go first. The context is then released before it is destroyed, and the device closes last.
    ~OpenAlDevice() override {
        alcMakeContextCurrent(ctx_);
        for (auto& [h, s] : voices_) {
            alSourceStop(s.source);
            alSourcei(s.source, AL_BUFFER, 0);
            alDeleteSources(1, &s.source);
        }
        for (ALuint s : free_) alDeleteSources(1, &s);
        for (auto& [p, b] : buffers_) alDeleteBuffers(1, &b.second);
        alcMakeContextCurrent(nullptr);
        alcDestroyContext(ctx_);
        alcCloseDevice(dev_);
    }

    std::string name() const override { return name_; }
    bool isSilent() const override { return false; }

    // Returns 0 when nothing could be started, and otherwise a handle for Set, SetPaused and Stop.
    uint32_t Start(const std::shared_ptr<AudioClip>& clip, double offset, bool loop, const VoiceParams& p) override {
        if (!clip || clip->samples().empty()) return 0;
        ALuint buf = Buffer(clip);
        ALuint src = 0;
        if (!free_.empty()) {
            src = free_.back();
            // Sources from stopped voices are reused before new ones are made, so there are at
            // most kMaxVoices in total.
            free_.pop_back();
        } else if (voices_.size() < kMaxVoices) {
            alGenSources(1, &src);
            if (alGetError() != AL_NO_ERROR) return 0;
        } else {
            return 0;  // every voice busy: the sound is dropped, as hardware mixers do
        }
        alSourcei(src, AL_BUFFER, static_cast<ALint>(buf));
        alSourcei(src, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
        Apply(src, p);
        // The offset needs the buffer attached and is set before playing, so the sound begins at
        // that point instead of jumping to it.
        alSourcef(src, AL_SEC_OFFSET, static_cast<float>(std::max(0.0, offset)));
        alSourcePlay(src);
        uint32_t h = ++next_;
        // Keeping the clip here stops its buffer from being deleted in Update while the voice
        // exists.
        voices_[h] = {src, clip};
        return h;
    }
    void Set(uint32_t v, const VoiceParams& p) override {
        auto it = voices_.find(v);
        if (it != voices_.end()) Apply(it->second.source, p);
    }
    void SetPaused(uint32_t v, bool paused) override {
        auto it = voices_.find(v);
        if (it == voices_.end()) return;
        ALint state = 0;
        // Only a playing source is paused and only a paused one resumed. Calling play on a source
        // that has finished would start it again from the beginning.
        alGetSourcei(it->second.source, AL_SOURCE_STATE, &state);
        if (paused && state == AL_PLAYING) alSourcePause(it->second.source);
        else if (!paused && state == AL_PAUSED) alSourcePlay(it->second.source);
    }
    void Stop(uint32_t v) override {
        auto it = voices_.find(v);
        if (it == voices_.end()) return;
        alSourceStop(it->second.source);
        // Letting go of the buffer allows it to be deleted later, even while the source waits in
        // the pool.
        alSourcei(it->second.source, AL_BUFFER, 0);
        free_.push_back(it->second.source);
        voices_.erase(it);
    }
    void SetListener(const Vec3& pos, const Vec3& fwd, const Vec3& up) override {
        // The game's world is left-handed, OpenAL's right-handed: flip Z.
        alListener3f(AL_POSITION, pos.x, pos.y, -pos.z);
        float ori[6] = {fwd.x, fwd.y, -fwd.z, up.x, up.y, -up.z};
        alListenerfv(AL_ORIENTATION, ori);
    }
    void Update(float dt) override {
        if (loopback_ && render_ && dt > 0) {
            // Nobody listens to a loopback device; rendering keeps its sources moving.
            auto frames = static_cast<ALCsizei>(std::min(1.0f, dt) * 44100.0f);
            scratch_.resize(static_cast<size_t>(frames) * 2);
            if (frames > 0) render_(dev_, scratch_.data(), frames);
        }
        // Forget buffers of clips that are gone (no voice can still be using them).
        for (auto it = buffers_.begin(); it != buffers_.end();) {
            if (it->second.first.expired()) {
                alDeleteBuffers(1, &it->second.second);
                it = buffers_.erase(it);
            } else {
                ++it;
            }
        }
    }

private:
    static constexpr size_t kMaxVoices = 48;
    struct Voice {
        ALuint source;
        std::shared_ptr<AudioClip> clip;
    };

    // Finds or makes the clip's buffer. The key is an address, which a new clip may get after an
    // old one is gone; the expired weak pointer tells them apart, and the old buffer is replaced.
    ALuint Buffer(const std::shared_ptr<AudioClip>& clip) {
        auto it = buffers_.find(clip.get());
        if (it != buffers_.end() && !it->second.first.expired()) return it->second.second;
        if (it != buffers_.end()) {
            alDeleteBuffers(1, &it->second.second);
            buffers_.erase(it);
        }
        ALuint b = 0;
        alGenBuffers(1, &b);
        alBufferData(b, clip->channels() == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16, clip->samples().data(),
                     static_cast<ALsizei>(clip->samples().size() * sizeof(int16_t)), clip->frequency());
        buffers_[clip.get()] = {clip, b};
        return b;
    }

    // Used both at the start and for later changes, so each call sets every property again and a
    // reused source keeps nothing from its last voice.
    void Apply(ALuint src, const VoiceParams& p) {
        alSourcef(src, AL_GAIN, std::clamp(p.gain, 0.0f, 4.0f));
        alSourcef(src, AL_PITCH, std::clamp(p.pitch, 0.05f, 8.0f));
        // A sound that is not spatial is placed relative to the listener at distance zero, so it
        // follows the listener and does not fade with distance.
        alSourcei(src, AL_SOURCE_RELATIVE, p.spatial ? AL_FALSE : AL_TRUE);
        if (p.spatial) alSource3f(src, AL_POSITION, p.position.x, p.position.y, -p.position.z);
        else alSource3f(src, AL_POSITION, 0, 0, 0);
        // Up to this distance the sound has full gain; beyond it, gain falls as the inverse of
        // distance, so with 1 it is half at 2. The floor keeps the divisor above zero.
        alSourcef(src, AL_REFERENCE_DISTANCE, std::max(0.01f, p.minDistance));
        alSourcef(src, AL_MAX_DISTANCE, std::max(p.minDistance, p.maxDistance));
    }

    ALCdevice* dev_;
    ALCcontext* ctx_;
    bool loopback_;
    std::string name_;
    LPALCRENDERSAMPLESSOFT render_ = nullptr;
    std::map<uint32_t, Voice> voices_;
    std::vector<ALuint> free_;
    std::map<const AudioClip*, std::pair<std::weak_ptr<AudioClip>, ALuint>> buffers_;
    std::vector<int16_t> scratch_;
    uint32_t next_ = 0;
};

}  // namespace

// Tries the named or default device, then loopback if allowed, then falls back to the silent
// device. A device whose context cannot be made is closed and cleared, so the next choice gets its
// turn.
std::unique_ptr<AudioDevice> AudioDevice::Open(const std::string& deviceName, bool allowLoopback) {
    PrepareDrivers();
    ALCdevice* dev = alcOpenDevice(deviceName.empty() ? nullptr : deviceName.c_str());
    bool loopback = false;
    ALCcontext* ctx = nullptr;
    if (dev) {
        ctx = alcCreateContext(dev, nullptr);
        if (!ctx) {
            alcCloseDevice(dev);
            dev = nullptr;
        }
    }
    // Loopback functions are an extension, so their presence is checked and their addresses
    // fetched at run time, with no device open yet.
    if (!dev && allowLoopback && alcIsExtensionPresent(nullptr, "ALC_SOFT_loopback")) {
        auto open = reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
        if (open && (dev = open(nullptr))) {
            // A loopback context needs its format stated. Update renders into 16-bit stereo at
            // 44100 Hz, so these values and that code must change together.
            ALCint attrs[] = {ALC_FORMAT_CHANNELS_SOFT, ALC_STEREO_SOFT, ALC_FORMAT_TYPE_SOFT, ALC_SHORT_SOFT,
                              ALC_FREQUENCY, 44100, 0};
            ctx = alcCreateContext(dev, attrs);
            if (!ctx) {
                alcCloseDevice(dev);
                dev = nullptr;
            } else {
                loopback = true;
            }
        }
    }
    // The context becomes current here, before the constructor makes its first AL call. On failure
    // whatever was opened is undone, context before device.
    if (!dev || !ctx || !alcMakeContextCurrent(ctx)) {
        if (ctx) alcDestroyContext(ctx);
        if (dev) alcCloseDevice(dev);
        Log::Info("No sound device: the game plays silently");
        return Silent();
    }
    const ALCchar* n = alcGetString(dev, ALC_DEVICE_SPECIFIER);
    std::string name = loopback ? "loopback" : (n ? n : "OpenAL");
    Log::Info("Sound device: " + name);
    return std::make_unique<OpenAlDevice>(dev, ctx, loopback, name);
}

}  // namespace orin
