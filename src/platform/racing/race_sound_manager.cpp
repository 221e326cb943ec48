/*
 * Plays the race's music and its countdown clips through two audio sources on child objects. Awake
 * creates the sources, Start fills in clips that were not assigned and may begin the music, and
 * later calls play on those same sources. In the music modes other than Immediate, StartMusic has
 * to be called from outside.
 */
#include "platform/racing/race_sound_manager.h"

#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_source.h"
#include "platform/engine/game_object.h"

namespace orin {

void RaceSoundManager::Awake() {
    GameObject* m = GameObject::Create("RaceMusic", gameObject());
    musicSource_ = m->AddComponent<AudioSource>();
    GameObject* s = GameObject::Create("RaceSfx", gameObject());
    sfxSource_ = s->AddComponent<AudioSource>();
    ReapplyVolume();
}

void RaceSoundManager::Start() {
    // This clip must be settled first, because the next two fall back to it.
    if (!countdown3) countdown3 = AudioClip::Find("CountdownBeep");
    if (!countdown2) countdown2 = countdown3;
    if (!countdown1) countdown1 = countdown3;
    if (!go) go = AudioClip::Find("CountdownGo");
    if (!startRace) startRace = AudioClip::Find("Whoosh");
    if (musicStartMode == MusicStart::Immediate) StartMusic();
}

void RaceSoundManager::ReapplyVolume() {
    if (musicSource_) {
        musicSource_->volume = musicVolume;
        musicSource_->loop = true;
    }
    if (sfxSource_) sfxSource_->volume = sfxVolume;
}

void RaceSoundManager::StartMusic() {
    if (!musicSource_ || !music) return;
    musicSource_->clip = music;
    ReapplyVolume();
    // A repeated call while the music is running doesn't restart it.
    if (!musicSource_->isPlaying()) musicSource_->Play();
}

void RaceSoundManager::StopMusic() {
    if (musicSource_) musicSource_->Stop();
}

// The name of the requested clip is recorded even when there is no clip or source to play it.
void RaceSoundManager::PlayDefaultSound(Clip clip) {
    std::shared_ptr<AudioClip> c;
    switch (clip) {
        case Clip::Countdown3: c = countdown3; last_ = "countdown 3"; break;
        case Clip::Countdown2: c = countdown2; last_ = "countdown 2"; break;
        case Clip::Countdown1: c = countdown1; last_ = "countdown 1"; break;
        case Clip::Go: c = go; last_ = "go"; break;
        case Clip::StartRace: c = startRace; last_ = "start race"; break;
    }
    if (c && sfxSource_) sfxSource_->PlayOneShot(c);
}

}  // namespace orin
