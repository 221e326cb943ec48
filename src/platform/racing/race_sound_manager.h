#pragma once
// The race's sounds: the music (started at once, before the countdown or after it) and the
// countdown clips ("3", "2", "1", "GO" and the start of the race) played on one source.
#include <memory>
#include <string>

#include "platform/engine/component.h"
#include "platform/engine/object.h"

namespace orin {

class AudioClip;
class AudioSource;

class RaceSoundManager : public Component {
public:
    enum class MusicStart { Immediate = 0, BeforeCountdown = 1, AfterCountdown = 2 };
    enum class Clip { Countdown3, Countdown2, Countdown1, Go, StartRace };

    MusicStart musicStartMode = MusicStart::AfterCountdown;
    std::shared_ptr<AudioClip> music;
    std::shared_ptr<AudioClip> countdown3, countdown2, countdown1, go, startRace;
    float musicVolume = 0.45f;
    float sfxVolume = 0.9f;

    AudioSource* musicSource() const { return musicSource_.get(); }
    AudioSource* sfxSource() const { return sfxSource_.get(); }
    void StartMusic();
    void StopMusic();
    void PlayDefaultSound(Clip clip);
    // After a pause: the sources take their volumes again.
    void ReapplyVolume();
    // The last clip played (tests and the HUD's lights).
    const std::string& lastPlayed() const { return last_; }

    void Awake() override;
    void Start() override;

private:
    Ref<AudioSource> musicSource_, sfxSource_;
    std::string last_;
};

}  // namespace orin
