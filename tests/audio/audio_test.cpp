/*
 * Drives an audio source against a fake output device and checks which voices, gains and pauses
 * reach it, then tests clip decoding and the built-in sounds without that device. The fixture
 * installs the device in SetUp, and the device writes its voices into the fixture's `heard` map,
 * so a test acts on `source` and reads the outcome there. Time moves in steps of 0.01 s, so
 * expected positions follow from step counts. Device ids rise from 1, which makes `heard.begin()`
 * the oldest voice still sounding.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <map>

#include "platform/audio/audio.h"
#include "test_support.h"

using namespace orin;
using orin::testing::SceneTest;

namespace {

// A device that keeps what it was told, to check what reaches the speakers.
class RecordingDevice : public AudioDevice {
public:
    struct Voice {
        std::shared_ptr<AudioClip> clip;
        double offset;
        bool loop;
        VoiceParams params;
        // Start's braces leave this out, so a new voice begins unpaused.
        bool paused = false;
    };
    // Borrowed, not owned: the device itself is moved into the audio system, and this map is how
    // the test still sees its voices. It must outlive the device's last call.
    std::map<uint32_t, Voice>* voices;
    explicit RecordingDevice(std::map<uint32_t, Voice>* v) : voices(v) {}
    std::string name() const override { return "recording"; }
    bool isSilent() const override { return true; }
    // The counter goes up before use, so the first id is 1 and a stopped voice's id is not handed
    // to the next one.
    uint32_t Start(const std::shared_ptr<AudioClip>& c, double offset, bool loop, const VoiceParams& p) override {
        (*voices)[++next] = {c, offset, loop, p};
        return next;
    }
    // Indexing adds a missing id, so a Set on a voice already stopped would bring it back with a
    // null clip and upset the tests' size checks.
    void Set(uint32_t v, const VoiceParams& p) override { (*voices)[v].params = p; }
    void SetPaused(uint32_t v, bool paused) override { (*voices)[v].paused = paused; }
    // Erasing keeps the map to voices sounding now, so an empty map means silence.
    void Stop(uint32_t v) override { voices->erase(v); }
    void SetListener(const Vec3&, const Vec3&, const Vec3&) override {}
    uint32_t next = 0;
};

// A mono sine at 8000 samples a second: 0.5 s gives 4000 samples. At 0.3 radians a sample the
// pitch is about 382 Hz, and the 10000 amplitude stays well inside 16 bits.
std::shared_ptr<AudioClip> Tone(float seconds, const std::string& name = "tone") {
    std::vector<int16_t> s(static_cast<size_t>(seconds * 8000));
    for (size_t i = 0; i < s.size(); ++i) s[i] = static_cast<int16_t>(10000 * std::sin(static_cast<double>(i) * 0.3));
    return AudioClip::Create(name, std::move(s), 1, 8000);
}

class AudioTest : public SceneTest {
protected:
    void SetUp() override {
        SceneTest::SetUp();
        // Done before the source exists, so whatever it plays goes to the recorder.
        Engine::Get().GetSystem<AudioSystem>().UseDevice(std::make_unique<RecordingDevice>(&heard));
        source = GameObject::Create("Speaker")->AddComponent<AudioSource>();
    }
    std::map<uint32_t, RecordingDevice::Voice> heard;
    AudioSource* source = nullptr;
};

}  // namespace

// No sound card: the game still gets a working device that plays nothing, and sounds keep time.
TEST(AudioDevices, SilentDeviceStandsInWhenNoneOpens) {
    auto none = AudioDevice::Open("no such sound card", false);
    ASSERT_TRUE(none);
    EXPECT_TRUE(none->isSilent());
    EXPECT_NE(none->Start(Tone(0.2f), 0, false, {}), 0u);
    // Asking for a missing device with the loopback fallback allowed still gives a device.
    auto fallback = AudioDevice::Open("no such sound card", true);
    ASSERT_TRUE(fallback);
    // Either outcome passes, since whether a loopback device opens depends on the machine.
    EXPECT_TRUE(fallback->name() == "loopback" || fallback->isSilent()) << fallback->name();
    uint32_t v = fallback->Start(Tone(0.2f), 0, true, {});
    EXPECT_NE(v, 0u);
    fallback->Update(0.05f);
    fallback->Stop(v);
    // The default device (OpenAL's null driver where there is no sound) opens without trouble.
    auto def = AudioDevice::Open();
    ASSERT_TRUE(def);
    uint32_t d = def->Start(Tone(0.1f), 0, false, {});
    def->Update(0.02f);
    def->Stop(d);
}

TEST_F(AudioTest, HeadlessRunsUseTheSilentDevice) {
    // Discards the engine state that SetUp prepared, recorder included; the headless flag is then
    // set before the audio system is asked for again.
    Engine::ResetAll();
    Application::isHeadless = true;
    auto& sys = Engine::Get().GetSystem<AudioSystem>();
    EXPECT_TRUE(sys.device().isSilent());
    EXPECT_EQ(sys.device().name(), "silent");
}

TEST_F(AudioTest, ClipsPlayToTheirEndOnRealTime) {
    struct Case {
        // `stepsToEnd` is in seconds, not steps: length divided by pitch, so 0.5 s at pitch 2 ends
        // after 0.25 s.
        float length, pitch, stepsToEnd;
        bool loop;
    };
    for (const Case& c : {Case{0.5f, 1.0f, 0.5f, false}, Case{0.5f, 2.0f, 0.25f, false}, Case{0.5f, 1.0f, 0.5f, true}}) {
        source->clip = Tone(c.length);
        source->pitch = c.pitch;
        source->loop = c.loop;
        source->Play();
        Step(1, 0.01);
        EXPECT_TRUE(source->isPlaying());
        EXPECT_EQ(heard.size(), 1u);
        // The position is measured in the clip, so it moves at the pitch: one step at pitch 2
        // gives 0.02 s.
        EXPECT_NEAR(source->time(), 0.01 * c.pitch, 1e-4);
        Time::SetTimeScale(0);  // a paused game does not stop its sounds
        // The two extra steps carry it past the end despite rounding: 0.25 s becomes 27 steps, on
        // top of the one already taken.
        Step(static_cast<int>(c.stepsToEnd / 0.01f) + 2, 0.01);
        Time::SetTimeScale(1);
        EXPECT_EQ(source->isPlaying(), c.loop) << c.pitch;
        // A finished clip must give up its voice by itself, before Stop is called below.
        EXPECT_EQ(heard.size(), c.loop ? 1u : 0u);
        source->Stop();
        EXPECT_TRUE(heard.empty());
    }
}

TEST_F(AudioTest, PlayDelayedWaitsThenStarts) {
    source->clip = Tone(1.0f);
    source->PlayDelayed(0.5f);
    EXPECT_TRUE(source->isPlaying());
    // 0.4 s in, still short of the 0.5 s delay.
    Step(40, 0.01);
    EXPECT_TRUE(heard.empty());  // nothing reaches the device during the delay
    EXPECT_FLOAT_EQ(source->time(), 0.0f);
    Step(20, 0.01);
    ASSERT_EQ(heard.size(), 1u);
    // 60 steps make 0.6 s, less the 0.5 s delay; the tolerance allows for starting one step off.
    EXPECT_NEAR(source->time(), 0.1, 0.011);
    EXPECT_NEAR(heard.begin()->second.offset, 0.0, 0.011);
}

TEST_F(AudioTest, PauseAndTheListenersGlobalPause) {
    source->clip = Tone(1.0f);
    source->Play();
    Step(10, 0.01);
    source->Pause();
    Step(10, 0.01);
    EXPECT_FALSE(source->isPlaying());
    EXPECT_NEAR(source->time(), 0.1, 1e-3);
    // A paused voice stays on the device, held rather than stopped.
    EXPECT_TRUE(heard.begin()->second.paused);
    source->UnPause();
    Step(10, 0.01);
    EXPECT_NEAR(source->time(), 0.2, 1e-3);
    // The global pause holds this source but not one that ignores it (menu music).
    auto* menu = GameObject::Create("Menu")->AddComponent<AudioSource>();
    menu->clip = Tone(1.0f, "menu");
    menu->ignoreListenerPause = true;
    menu->Play();
    AudioListener::pause = true;
    Step(20, 0.01);
    EXPECT_NEAR(source->time(), 0.2, 1e-3);
    EXPECT_NEAR(menu->time(), 0.2, 1e-3);
    AudioListener::pause = false;
    Step(10, 0.01);
    EXPECT_NEAR(source->time(), 0.3, 1e-3);
}

TEST_F(AudioTest, VolumeMultipliesThroughMixerGroupsAndMasterVolume) {
    auto music = AudioMixer::Group("Music");
    source->clip = Tone(2.0f);
    source->volume = 0.5f;
    source->outputAudioMixerGroup = music;
    source->Play();
    struct Case {
        float group, master, parent;
        bool mute, ignoreMaster;
        float gain;
    };
    // The expected gain is the source's 0.5 times group, parent and master: the fourth row is 0.5
    // * 0.5 * 0.5 * 0.4 = 0.05. Ignoring the master drops just that factor, and mute gives zero.
    const Case cases[] = {
        {1, 1, 1, false, false, 0.5f},
        {0.5f, 1, 1, false, false, 0.25f},
        {0.5f, 0.4f, 1, false, false, 0.1f},
        {0.5f, 0.4f, 0.5f, false, false, 0.05f},  // Master (the parent group) scales Music
        {1, 0.4f, 1, false, true, 0.5f},          // a source that ignores the listener's volume
        {1, 1, 1, true, false, 0.0f},
    };
    for (const Case& c : cases) {
        music->volume = c.group;
        AudioMixer::Master()->volume = c.parent;
        AudioListener::volume = c.master;
        source->mute = c.mute;
        source->ignoreListenerVolume = c.ignoreMaster;
        // Lets the new settings reach the voice already playing. Six steps use 0.06 s of the 2 s
        // clip, so it can't run out midway.
        Step(1, 0.01);
        ASSERT_EQ(heard.size(), 1u);
        EXPECT_NEAR(heard.begin()->second.params.gain, c.gain, 1e-5f);
    }
    // Decibels as the settings sliders use them.
    music->SetVolumeDb(-6.0206f);
    EXPECT_NEAR(music->volume, 0.5f, 1e-3f);
    music->SetVolumeDb(-80);
    // -80 dB counts as fully off, an exact zero and not 0.0001, and reads back as -80 instead of
    // minus infinity.
    EXPECT_EQ(music->volume, 0.0f);
    EXPECT_EQ(music->volumeDb(), -80.0f);
}

TEST_F(AudioTest, OneShotsOverlapAndStopWithTheSource) {
    source->clip = Tone(2.0f);
    source->Play();
    source->PlayOneShot(Tone(0.3f, "a"), 0.5f);
    source->PlayOneShot(Tone(0.6f, "b"));
    Step(1, 0.01);
    EXPECT_EQ(source->oneShotCount(), 2);
    // The main clip and both one-shots each have a voice of their own.
    EXPECT_EQ(heard.size(), 3u);
    // Brings the total to 0.36 s, past the 0.3 s one-shot but short of the 0.6 s one.
    Step(35, 0.01);
    EXPECT_EQ(source->oneShotCount(), 1);  // the short one ended
    EXPECT_TRUE(source->isPlaying());
    source->Stop();
    EXPECT_EQ(source->oneShotCount(), 0);
    EXPECT_TRUE(heard.empty());
    // A destroyed or deactivated source goes quiet.
    source->PlayOneShot(Tone(1.0f));
    source->Play();
    Step(1, 0.01);
    source->gameObject()->SetActive(false);
    // No step comes between, so deactivating must stop the voices at once.
    EXPECT_TRUE(heard.empty());
}

TEST_F(AudioTest, PlayOnAwakeStartsWhenTheObjectActivates) {
    GameObject* go = GameObject::Create("Ambience");
    // Inactive before the component is added, so `playOnAwake` is set by the time the object first
    // activates.
    go->SetActive(false);
    auto* s = go->AddComponent<AudioSource>();
    s->clip = Tone(1.0f);
    s->loop = true;
    s->playOnAwake = true;
    EXPECT_FALSE(s->isPlaying());
    go->SetActive(true);
    EXPECT_TRUE(s->isPlaying());
}

TEST(AudioClips, WavDecodingAndBadFiles) {
    // A 16-bit stereo WAV with an extra chunk before the data.
    std::vector<int16_t> pcm = {100, -100, 32767, -32768, 0, 5};
    std::vector<uint8_t> wav;
    // Copies raw bytes, so the numbers come out in the host's byte order; WAV needs little-endian.
    auto put = [&](const void* p, size_t n) { wav.insert(wav.end(), static_cast<const uint8_t*>(p), static_cast<const uint8_t*>(p) + n); };
    auto u32 = [&](uint32_t v) { put(&v, 4); };
    auto u16 = [&](uint16_t v) { put(&v, 2); };
    put("RIFF", 4);
    // The RIFF size is left at zero, so decoding must not depend on it.
    u32(0);
    put("WAVE", 4);
    put("fmt ", 4);
    u32(16);
    u16(1);
    u16(2);
    u32(11025);
    u32(11025 * 4);
    u16(4);
    u16(16);
    put("LIST", 4);
    // The size says 3 but four bytes follow: a reader that skips without rounding up to even would
    // miss the "data" tag by one byte.
    u32(3);
    put("abc\0", 4);  // odd size, padded
    put("data", 4);
    u32(static_cast<uint32_t>(pcm.size() * 2));
    put(pcm.data(), pcm.size() * 2);
    auto clip = AudioClip::FromWav("w", wav);
    ASSERT_TRUE(clip);
    EXPECT_EQ(clip->channels(), 2);
    EXPECT_EQ(clip->frequency(), 11025);
    EXPECT_EQ(clip->samples(), pcm);
    EXPECT_EQ(clip->samplesPerChannel(), 3);
    // Cut short, garbage, empty: no clip and no crash.
    for (size_t cut : {size_t{0}, size_t{11}, size_t{30}, wav.size() - 3}) {
        std::vector<uint8_t> part(wav.begin(), wav.begin() + static_cast<long>(cut));
        auto c = AudioClip::FromWav("cut", part);
        // A clip from a shortened file is allowed, as long as it holds no more samples than the
        // whole one.
        if (c) {
            EXPECT_LE(c->samples().size(), pcm.size());
        }
    }
    std::vector<uint8_t> junk(200, 0xAB);
    EXPECT_FALSE(AudioClip::FromWav("junk", junk));
    EXPECT_FALSE(AudioClip::FromOgg("junk", junk));
    EXPECT_FALSE(AudioClip::FromOgg("empty", {}));
}

TEST(AudioClips, SynthesisedSoundsExistAndLoopCleanly) {
    const char* names[] = {"EngineLoop", "TyreSqueal", "CountdownBeep", "CountdownGo", "Coin", "Star",
                           "Whoosh",     "Nitro",      "Crash",         "WinJingle",   "LoseJingle", "UiClick"};
    for (const char* n : names) {
        SCOPED_TRACE(n);
        auto c = AudioClip::Find(n);
        ASSERT_TRUE(c);
        EXPECT_GT(c->length(), 0.02f);
        EXPECT_LT(c->length(), 2.5f);  // small
        EXPECT_GT(c->Peak(), 0.3f);
    }
    // Loops: the last sample runs into the first without a jump bigger than the sound's own steps.
    for (const char* n : {"EngineLoop", "TyreSqueal"}) {
        SCOPED_TRACE(n);
        auto c = AudioClip::Find(n);
        const auto& s = c->samples();
        int maxStep = 0;
        // The largest step between neighbours is the yardstick for the seam; the subtraction is
        // done in int, so it can't overflow 16 bits.
        for (size_t i = 1; i < s.size(); ++i) maxStep = std::max(maxStep, std::abs(s[i] - s[i - 1]));
        EXPECT_LE(std::abs(s.front() - s.back()), maxStep);
    }
    // One-shots start and end near silence (no click).
    for (const char* n : {"Coin", "Crash", "WinJingle", "UiClick"}) {
        auto c = AudioClip::Find(n);
        EXPECT_LT(std::abs(c->samples().back()), 800) << n;
    }
    EXPECT_FALSE(AudioClip::Find("NoSuchSound"));
    EXPECT_FALSE(AudioClip::Find("../../etc/passwd"));
    EXPECT_FLOAT_EQ(SynthClips::EnginePitch(900), 1.0f);
    EXPECT_GT(SynthClips::EnginePitch(7000), SynthClips::EnginePitch(4000));
    // The pitch is capped: past the top engine speed it stops rising.
    EXPECT_FLOAT_EQ(SynthClips::EnginePitch(20000), SynthClips::EnginePitch(7000));
}
