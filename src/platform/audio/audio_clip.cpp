/*
 * Decodes WAV and Ogg bytes into 16-bit clips and keeps one process-wide registry of clips by
 * name. Find returns a finished clip and may block for it, while FindReady can leave the work to a
 * single background thread. Both mark an entry as being made, release the lock while its maker
 * runs, and then StoreMade saves the result, trims memory and wakes whoever waits. In Find,
 * registered clips come before makers, and files are tried last.
 */
#define STB_VORBIS_HEADER_ONLY
#include <stb_vorbis.h>

#include "platform/audio/audio_clip.h"

#include <algorithm>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <map>
#include <mutex>
#include <thread>

#include "platform/audio/audio_synth.h"
#include "platform/engine/application.h"
#include "platform/engine/files.h"
#include "platform/engine/log.h"
#include "platform/engine/resources.h"

namespace orin {

namespace {
struct Registry;
bool SilentNow(const Registry& r);
// State of one clip made on demand. While `making` is set, a thread is running the maker or the
// name is queued for it, and no one else may start it. The clip can go back to null when memory is
// trimmed; the makers stay so it can be made again.
struct Made {
    AudioClip::Maker maker, silent;
    std::shared_ptr<AudioClip> clip;
    bool clipSilent = false;  // made by `silent`
    bool making = false;
    uint64_t wanted = 0;  // when last asked for
};
// The mutex guards the fields. `changed` serves two kinds of waiters: the worker waiting for a
// queued name and Find waiting for a make to end. `tick` is a counter, not a clock, and only ranks
// entries by last use.
struct Registry {
    std::mutex mutex;
    std::map<std::string, std::shared_ptr<AudioClip>> clips;
    bool synthesised = false;
    std::map<std::string, Made> made;
    std::condition_variable changed;
    std::deque<std::string> queue;
    bool workerStarted = false;
    uint64_t tick = 0;
    bool silentPlayback = false;
};
// Nothing is heard in a headless run, and nothing on a silent device.
bool SilentNow(const Registry& r) { return r.silentPlayback || Application::isHeadless; }
Registry& R() {
    // Never freed, so the detached worker still has a live registry while static objects are
    // destroyed at exit.
    static Registry* r = new Registry();
    return *r;
}
// Little-endian whatever the host: bytes 44 AC 00 00 give 44100. The cast keeps the top byte from
// being shifted into the sign bit of an int.
uint32_t Read32(const uint8_t* p) { return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<uint32_t>(p[3]) << 24); }
uint16_t Read16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }
}  // namespace

AudioClip::AudioClip(std::string name, std::vector<int16_t> samples, int channels, int frequency)
    : name_(std::move(name)), samples_(std::move(samples)), channels_(std::clamp(channels, 1, 2)),
      frequency_(std::clamp(frequency, 1000, 192000)) {
    // Drops an incomplete last frame, so 5 stereo samples become 4 and the left and right channels
    // stay paired.
    samples_.resize(samples_.size() - samples_.size() % static_cast<size_t>(channels_));
}

AudioClip::~AudioClip() = default;

std::shared_ptr<AudioClip> AudioClip::Create(const std::string& name, std::vector<int16_t> samples, int channels,
                                             int frequency) {
    return std::make_shared<AudioClip>(name, std::move(samples), channels, frequency);
}

float AudioClip::Peak() const {
    int m = 0;
    // Widened to int first, because the absolute value of -32768 does not fit in 16 bits; that
    // sample gives a peak of exactly 1.
    for (int16_t s : samples_) m = std::max(m, std::abs(static_cast<int>(s)));
    return static_cast<float>(m) / 32768.0f;
}

std::shared_ptr<AudioClip> AudioClip::FromWav(const std::string& name, const std::vector<uint8_t>& b) {
    // RIFF/WAVE with PCM 8/16/24-bit or 32-bit float, one or two channels.
    if (b.size() < 12 || std::memcmp(b.data(), "RIFF", 4) != 0 || std::memcmp(b.data() + 8, "WAVE", 4) != 0) {
        Log::Warning("Not a WAV sound: " + name);
        return nullptr;
    }
    int format = 0, channels = 0, rate = 0, bits = 0;
    const uint8_t* data = nullptr;
    size_t dataSize = 0;
    size_t pos = 12;
    while (pos + 8 <= b.size()) {
        uint32_t size = Read32(b.data() + pos + 4);
        size_t body = pos + 8;
        size_t avail = b.size() - body;
        // A chunk may claim more bytes than the file holds. Only those present are used, so a
        // cut-off data chunk still yields its first part, and the walk ends after it.
        size_t len = std::min<size_t>(size, avail);
        if (std::memcmp(b.data() + pos, "fmt ", 4) == 0 && len >= 16) {
            format = Read16(b.data() + body);
            channels = Read16(b.data() + body + 2);
            rate = static_cast<int>(Read32(b.data() + body + 4));
            bits = Read16(b.data() + body + 14);
            if (format == 0xFFFE && len >= 26) format = Read16(b.data() + body + 24);  // extensible
        } else if (std::memcmp(b.data() + pos, "data", 4) == 0) {
            data = b.data() + body;
            dataSize = len;
        }
        if (size > avail) break;
        // RIFF chunks are padded to even sizes: after a 5-byte body the next header starts 6 bytes
        // on.
        pos = body + size + (size & 1);
    }
    bool pcm = format == 1 && (bits == 8 || bits == 16 || bits == 24);
    bool flt = format == 3 && bits == 32;
    // The bit depths accepted here are 8, 16, 24 and 32, so bytesPer below is never zero. An odd
    // sample rate is refused because the constructor would clamp it and change the playing speed.
    if (!data || (!pcm && !flt) || channels < 1 || channels > 2 || rate < 1000 || rate > 192000) {
        Log::Warning("Unsupported WAV sound: " + name);
        return nullptr;
    }
    size_t bytesPer = static_cast<size_t>(bits / 8);
    size_t count = dataSize / bytesPer;
    std::vector<int16_t> out(count);
    for (size_t i = 0; i < count; ++i) {
        const uint8_t* p = data + i * bytesPer;
        int v = 0;
        // 8-bit WAV samples are unsigned around 128, so 0 becomes -32768, 128 becomes 0 and 255
        // becomes 32512. The 24-bit case places its three bytes at the top of a 32-bit value, so
        // the shift back down keeps the sign and drops the lowest byte.
        if (bits == 8) v = (static_cast<int>(p[0]) - 128) << 8;
        else if (bits == 16) v = static_cast<int16_t>(Read16(p));
        else if (bits == 24) v = static_cast<int32_t>((p[0] << 8) | (p[1] << 16) | (static_cast<uint32_t>(p[2]) << 24)) >> 16;
        else {
            float f;
            std::memcpy(&f, p, 4);
            if (!(f == f)) f = 0;  // NaN
            v = static_cast<int>(std::clamp(f, -1.0f, 1.0f) * 32767.0f);
        }
        out[i] = static_cast<int16_t>(std::clamp(v, -32768, 32767));
    }
    return Create(name, std::move(out), channels, rate);
}

std::shared_ptr<AudioClip> AudioClip::FromOgg(const std::string& name, const std::vector<uint8_t>& b) {
    // The size limit keeps the cast to int below in range.
    if (b.empty() || b.size() > (1u << 30)) return nullptr;
    int channels = 0, rate = 0;
    short* out = nullptr;
    int frames = stb_vorbis_decode_memory(b.data(), static_cast<int>(b.size()), &channels, &rate, &out);
    if (frames <= 0 || !out || channels < 1) {
        if (out) std::free(out);
        Log::Warning("Not a readable Ogg sound: " + name);
        return nullptr;
    }
    std::vector<int16_t> samples;
    // Sounds with more than two channels keep the first two and drop the others, without mixing
    // them in.
    int keep = std::min(channels, 2);
    samples.reserve(static_cast<size_t>(frames) * static_cast<size_t>(keep));
    for (int f = 0; f < frames; ++f)
        for (int c = 0; c < keep; ++c) samples.push_back(out[static_cast<size_t>(f) * static_cast<size_t>(channels) + static_cast<size_t>(c)]);
    // The decoder allocates this buffer with malloc, so it must be released with free once the
    // samples are copied.
    std::free(out);
    return Create(name, std::move(samples), keep, rate);
}

std::shared_ptr<AudioClip> AudioClip::LoadFile(const std::filesystem::path& file) {
    auto text = files::ReadFile(file);
    if (!text) return nullptr;
    std::vector<uint8_t> bytes(text->begin(), text->end());
    std::string ext = file.extension().string();
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    std::string name = file.stem().string();
    // Any other extension goes to the WAV decoder, which checks the header itself.
    if (ext == ".ogg") return FromOgg(name, bytes);
    return FromWav(name, bytes);
}

void AudioClip::Register(std::shared_ptr<AudioClip> clip) {
    if (!clip) return;
    auto& r = R();
    std::lock_guard lock(r.mutex);
    // A later clip of the same name replaces the earlier one; holders of the old clip keep it
    // alive through their own pointer.
    r.clips[clip->name()] = std::move(clip);
}

std::vector<std::string> AudioClip::RegisteredNames() {
    // Must come before the lock is taken, since Find locks the same mutex and it is not recursive.
    Find("");  // make sure the synthesised set exists
    auto& r = R();
    std::lock_guard lock(r.mutex);
    std::vector<std::string> out;
    for (auto& [n, c] : r.clips) out.push_back(n);
    for (auto& [n, m] : r.made)
        if (!r.clips.count(n)) out.push_back(n);
    std::sort(out.begin(), out.end());
    return out;
}

namespace {
// With the lock held: stores a made clip and drops the least recently wanted ones past the limit.
void StoreMade(Registry& r, const std::string& name, std::shared_ptr<AudioClip> clip, bool silent) {
    auto it = r.made.find(name);
    if (it == r.made.end()) return;
    it->second.clip = std::move(clip);
    it->second.clipSilent = silent;
    it->second.making = false;
    it->second.wanted = ++r.tick;
    for (;;) {
        size_t total = 0;
        Made* oldest = nullptr;
        for (auto& [n, m] : r.made) {
            if (!m.clip) continue;
            total += m.clip->bytes();
            // The clip just stored is never chosen, so one larger than the whole limit still
            // stays. With a 12 MiB limit, clips of 5 and 4 MiB plus a new one of 6 make 15;
            // dropping the older 5 leaves 10 and the loop ends.
            if (n != name && (!oldest || m.wanted < oldest->wanted)) oldest = &m;
        }
        if (total <= AudioClip::kMadeBytesLimit || !oldest) break;
        oldest->clip.reset();
    }
    // Wakes all waiters, as the worker and several Find calls may share this condition and a
    // single wake could reach the wrong one.
    r.changed.notify_all();
}

// Call this without the registry lock: a maker can be slow, and one that looks up another clip
// would block on the mutex.
std::shared_ptr<AudioClip> RunMaker(const AudioClip::Maker& maker, const std::string& name) {
    std::shared_ptr<AudioClip> clip;
    if (maker) clip = maker();
    if (!clip) {
        Log::Warning("Sound could not be made: " + name);
        // An empty clip stands in for a failed make, so the entry counts as made and the maker is
        // not run again at every look-up.
        clip = AudioClip::Create(name, {}, 1, 22050);
    }
    return clip;
}

void Worker() {
    auto& r = R();
    std::unique_lock lock(r.mutex);
    for (;;) {
        r.changed.wait(lock, [&] { return !r.queue.empty(); });
        std::string name = r.queue.front();
        r.queue.pop_front();
        auto it = r.made.find(name);
        if (it == r.made.end()) continue;
        bool silent = SilentNow(r) && it->second.silent;
        // Copied under the lock, because RegisterMaker may replace the stored makers while this
        // one runs. Whether to make the silent version is decided now, not when the name was
        // queued.
        AudioClip::Maker maker = silent ? it->second.silent : it->second.maker;
        lock.unlock();
        auto clip = RunMaker(maker, name);
        lock.lock();
        StoreMade(r, name, std::move(clip), silent);
    }
}
}  // namespace

void AudioClip::RegisterMaker(const std::string& name, Maker maker, Maker silent) {
    if (name.empty() || !maker) return;
    auto& r = R();
    std::lock_guard lock(r.mutex);
    Made& m = r.made[name];
    m.maker = std::move(maker);
    m.silent = std::move(silent);
    if (!m.making) m.clip.reset();
}

void AudioClip::SetSilentPlayback(bool silent) {
    auto& r = R();
    std::lock_guard lock(r.mutex);
    // Clips already made are left alone. Usable judges them at the next look-up: a full clip
    // serves in either mode, a silent one only while nothing is heard.
    r.silentPlayback = silent;
}

namespace {
// With the lock held: whether the made clip serves as it is (a silent stand-in no longer does
// once sound is heard).
bool Usable(const Registry& r, const Made& m) { return m.clip && (!m.clipSilent || SilentNow(r)); }
}  // namespace

bool AudioClip::HasMaker(const std::string& name) {
    auto& r = R();
    std::lock_guard lock(r.mutex);
    return r.made.count(name) > 0;
}

std::shared_ptr<AudioClip> AudioClip::FindReady(const std::string& name) {
    auto& r = R();
    {
        std::unique_lock lock(r.mutex);
        auto it = r.made.find(name);
        // A clip registered under the same name wins over the maker and is left to Find below.
        if (it != r.made.end() && !r.clips.count(name)) {
            Made& m = it->second;
            m.wanted = ++r.tick;
            if (Usable(r, m)) return m.clip;
            // A silent stand-in is cheap: made at once, so silent runs stay the same every time.
            if (SilentNow(r) && m.silent && !m.making) {
                Maker silent = m.silent;
                // Set before the lock is released, so meanwhile a Find of this name waits and
                // another FindReady returns null.
                m.making = true;
                lock.unlock();
                auto clip = RunMaker(silent, name);
                lock.lock();
                StoreMade(r, name, clip, true);
                return clip;
            }
            // A name already being made is not queued again, however often it is asked for.
            if (!m.making) {
                m.making = true;
                r.queue.push_back(name);
                if (!r.workerStarted) {
                    // Set under the lock, so only one worker is ever started.
                    r.workerStarted = true;
                    std::thread(Worker).detach();
                }
                r.changed.notify_all();
            }
            return nullptr;
        }
    }
    // Reached with the lock released by the scope above, as Find takes it again.
    return Find(name);
}

std::shared_ptr<AudioClip> AudioClip::Find(const std::string& name) {
    auto& r = R();
    {
        std::unique_lock lock(r.mutex);
        if (!r.synthesised) {
            // Set before unlocking so the set is made only once. The lock has to go because
            // Register takes it for each clip.
            r.synthesised = true;
            lock.unlock();
            for (auto& c : SynthClips::MakeAll()) Register(c);
            lock.lock();
        }
        auto it = r.clips.find(name);
        if (it != r.clips.end()) return it->second;
        auto made = r.made.find(name);
        if (made != r.made.end()) {
            // The reference stays valid while the lock is released, since inserting into a
            // std::map does not move its entries.
            Made& m = made->second;
            m.wanted = ++r.tick;
            // Made on the worker already, or being made there: wait for it.
            r.changed.wait(lock, [&] { return !m.making; });
            if (Usable(r, m)) return m.clip;
            m.making = true;
            bool silent = SilentNow(r) && m.silent;
            Maker maker = silent ? m.silent : m.maker;
            lock.unlock();
            auto clip = RunMaker(maker, name);
            lock.lock();
            StoreMade(r, name, clip, silent);
            return clip;
        }
    }
    if (name.empty() || name.find("..") != std::string::npos) return nullptr;
    // For "horn" this tries Sounds/horn.ogg, Sounds/horn.wav and then horn itself. A file that
    // exists but cannot be decoded does not end the search.
    for (const std::string& candidate : {"Sounds/" + name + ".ogg", "Sounds/" + name + ".wav", name}) {
        std::filesystem::path p = Resources::dataRoot() / candidate;
        std::error_code ec;
        if (!std::filesystem::is_regular_file(p, ec)) continue;
        if (auto clip = LoadFile(p)) {
            Register(clip);
            return clip;
        }
    }
    return nullptr;
}

}  // namespace orin
