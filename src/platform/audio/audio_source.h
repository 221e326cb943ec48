#pragma once
// Plays clips at its object: one main sound (Play, PlayDelayed, loop, pitch, time) plus any
// number of overlapping one-shots (PlayOneShot). Volume passes through its mixer group and the
// listener's master volume; AudioListener::pause holds it unless told to ignore the pause.
// Playback runs on real time: a paused game (time scale 0) keeps its music going.
#include <memory>

#include "platform/engine/component.h"
#include "platform/engine/math.h"

namespace orin {

class AudioClip;
class AudioMixerGroup;

class AudioSource : public Component {
public:
    std::shared_ptr<AudioClip> clip;
    bool loop = false;
    float volume = 1.0f;
    float pitch = 1.0f;
    bool mute = false;
    bool playOnAwake = false;     // starts when the object becomes active
    float spatialBlend = 0.0f;    // 0: heard the same everywhere; 1: from the object's position
    float minDistance = 1.0f;
    float maxDistance = 500.0f;
    bool ignoreListenerPause = false;
    bool ignoreListenerVolume = false;
    std::shared_ptr<AudioMixerGroup> outputAudioMixerGroup;  // null: Master

    void Play();
    void PlayDelayed(float delaySeconds);
    void Stop();   // the main sound and every one-shot
    void Pause();
    void UnPause();
    void PlayOneShot(std::shared_ptr<AudioClip> oneShot, float volumeScale = 1.0f);
    // Plays a clip once at a point in space from a temporary object.
    static void PlayClipAtPoint(std::shared_ptr<AudioClip> c, const Vec3& position, float volume = 1.0f);

    bool isPlaying() const;   // the main sound is playing (or waiting out its delay), not paused
    bool isPaused() const;
    float time() const;       // position of the main sound, seconds
    void SetTime(float seconds);
    int oneShotCount() const;  // one-shots still sounding
    // How many times the main sound has run to its end by itself (not stopped): tells a track
    // that finished from one that was stopped.
    int finishedPlays() const { return finishedPlays_; }

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    friend class AudioSystem;
    uint32_t mainVoice_ = 0;
    bool paused_ = false;
    int finishedPlays_ = 0;
};

}  // namespace orin
