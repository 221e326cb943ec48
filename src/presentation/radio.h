#pragma once
// The in-level radio: plays its tracks one after another from a random one, wrapping past the
// last. The tracks are clips by name, made off the frame when first wanted (the first one starts
// as soon as it is ready; the next one is made during the last kPrepareAhead seconds of this one).
//
// Silence is kept: after StopMusic, or when the level stops the music itself (its source
// stopped, as at a win or a loss), the radio stays quiet until PlayMusic or SwitchMusic. When the
// music object is switched off it stays quiet too, and plays the next track once it is switched
// back on.
#include <string>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/object.h"

namespace orin {

class AudioSource;
class GameObject;

class Radio : public Component {
public:
    std::vector<std::string> audios;   // the tracks (clip names), in playing order
    Ref<GameObject> audioPlayer;       // carries the audio source
    int currentAudioIndexToPlay = 0;
    bool randomPlayAtStart = true;
    static constexpr float kPrepareAhead = 20.0f;
    Ref<AudioSource> audiosource;      // of audioPlayer, taken at start

    void Start() override;
    void Update() override;

    void PlayMusic();    // the current track
    void SwitchMusic();  // the next one
    void StopMusic();

    bool isStopped() const { return stopped_; }
    bool isWaitingForTrack() const { return waiting_; }
    // The track at currentAudioIndexToPlay ("" when there is none).
    std::string currentTrack() const;

private:
    void StartCurrent();
    bool stopped_ = false;
    bool waiting_ = false;   // the current track is still being made
    bool wasActive_ = true;
    int finishedSeen_ = 0;   // the source's finished plays when the track started
    bool nextPrepared_ = false;
};

}  // namespace orin
