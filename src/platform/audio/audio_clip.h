#pragma once
// A sound in memory: 16-bit samples, mono or stereo, at its own sample rate. Loaded from WAV or
// Ogg Vorbis files in data/, made from samples (the synthesised game sounds), or looked up by
// name among those already made.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace orin {

class AudioClip {
public:
    AudioClip(std::string name, std::vector<int16_t> samples, int channels, int frequency);
    ~AudioClip();
    AudioClip(const AudioClip&) = delete;
    AudioClip& operator=(const AudioClip&) = delete;

    static std::shared_ptr<AudioClip> Create(const std::string& name, std::vector<int16_t> samples, int channels = 1,
                                             int frequency = 22050);
    // Decoders; null (and a logged warning) for anything that is not a readable sound.
    static std::shared_ptr<AudioClip> FromWav(const std::string& name, const std::vector<uint8_t>& bytes);
    static std::shared_ptr<AudioClip> FromOgg(const std::string& name, const std::vector<uint8_t>& bytes);
    static std::shared_ptr<AudioClip> LoadFile(const std::filesystem::path& file);
    // A clip by name: one registered before (the synthesised sounds are registered on first
    // look-up), else "Sounds/<name>.ogg|.wav" or "<name>" under the data folder. Null if none.
    static std::shared_ptr<AudioClip> Find(const std::string& name);
    static void Register(std::shared_ptr<AudioClip> clip);
    static std::vector<std::string> RegisteredNames();

    // Clips made on demand (music, voices): the maker runs the first time the clip is wanted.
    // Find makes it at once (waiting for a background make already under way); FindReady never
    // waits: it returns the clip when made, else starts making it on the background worker and
    // returns null. Made clips past kMadeBytesLimit in all are dropped, least recently wanted
    // first (sources still playing one keep it), and made again when next wanted.
    // `silent` (optional) makes a stand-in of the same length that is cheap to make, used while
    // the sound plays on a silent device (SetSilentPlayback), where no one hears it.
    using Maker = std::function<std::shared_ptr<AudioClip>()>;
    static void RegisterMaker(const std::string& name, Maker maker, Maker silent = {});
    static void SetSilentPlayback(bool silent);
    static std::shared_ptr<AudioClip> FindReady(const std::string& name);
    static bool HasMaker(const std::string& name);
    static constexpr size_t kMadeBytesLimit = 12u << 20;
    size_t bytes() const { return samples_.size() * sizeof(int16_t); }

    const std::string& name() const { return name_; }
    int channels() const { return channels_; }
    int frequency() const { return frequency_; }
    const std::vector<int16_t>& samples() const { return samples_; }
    int samplesPerChannel() const { return static_cast<int>(samples_.size() / static_cast<size_t>(channels_)); }
    float length() const { return static_cast<float>(samplesPerChannel()) / static_cast<float>(frequency_); }
    // Loudest sample, 0..1 (tests and level checks).
    float Peak() const;

    uint32_t backendHandle = 0;   // owned by the audio device
    uint32_t backendContext = 0;

private:
    std::string name_;
    std::vector<int16_t> samples_;
    int channels_;
    int frequency_;
};

}  // namespace orin
