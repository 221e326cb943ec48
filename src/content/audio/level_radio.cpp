/*
 * Prepares an audio source on the given object and creates a separate object whose radio holds the
 * level tracks and points back at it; a null object gives no radio.
 */
#include "content/audio/level_radio.h"

#include "content/audio/music_tracks.h"
#include "platform/audio/audio_mixer.h"
#include "platform/audio/audio_source.h"
#include "platform/engine/game_object.h"
#include "presentation/radio.h"

namespace orin::content {

Radio* AddLevelRadio(GameObject* musicObject) {
    if (!musicObject) return nullptr;
    auto* source = musicObject->GetComponent<AudioSource>();
    if (!source) source = musicObject->AddComponent<AudioSource>();
    // A source that was already there is reset too, so its earlier clip or loop does not carry
    // over.
    source->clip = nullptr;
    source->loop = false;
    source->playOnAwake = false;
    source->volume = kLevelMusicVolume;
    source->outputAudioMixerGroup = AudioMixer::Group("Music");
    GameObject* host = GameObject::Create("Radio");
    auto* radio = host->AddComponent<Radio>();
    radio->audios = LevelTracks();
    radio->audioPlayer = musicObject;
    return radio;
}

}  // namespace orin::content
