#include "presentation/radio.h"

#include <algorithm>

#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_source.h"
#include "platform/engine/game_object.h"
#include "platform/engine/log.h"
#include "platform/engine/random.h"

namespace orin {

void Radio::Start() {
    if (gameObject()->DestroyRequested()) return;  // a copy on its way out (the menu music's)
    if (randomPlayAtStart && !audios.empty()) currentAudioIndexToPlay = Random::Range(0, static_cast<int>(audios.size()));
    if (audioPlayer) audiosource = audioPlayer->GetComponent<AudioSource>();
    wasActive_ = audioPlayer && audioPlayer->activeInHierarchy();
    PlayMusic();
}

std::string Radio::currentTrack() const {
    if (currentAudioIndexToPlay < 0 || currentAudioIndexToPlay >= static_cast<int>(audios.size())) return {};
    return audios[static_cast<size_t>(currentAudioIndexToPlay)];
}

void Radio::PlayMusic() {
    stopped_ = false;
    waiting_ = false;
    if (!audioPlayer || audios.empty()) return;
    currentAudioIndexToPlay = std::clamp(currentAudioIndexToPlay, 0, static_cast<int>(audios.size()) - 1);
    StartCurrent();
}

void Radio::StartCurrent() {
    if (!audiosource) return;
    // A track that cannot be made is skipped; a list of nothing but such tracks stays quiet.
    for (size_t tries = 0; tries < audios.size(); ++tries) {
        const std::string name = currentTrack();
        auto clip = AudioClip::FindReady(name);
        if (!clip && AudioClip::HasMaker(name)) {
            waiting_ = true;  // being made: Update starts it when it is ready
            return;
        }
        if (clip && clip->samplesPerChannel() > 0) {
            waiting_ = false;
            audiosource->clip = clip;
            audiosource->loop = audios.size() == 1;  // a radio of one track loops it
            finishedSeen_ = audiosource->finishedPlays();
            audiosource->Play();
            Log::Info("Now playing: " + name);
            nextPrepared_ = audios.size() < 2;
            return;
        }
        currentAudioIndexToPlay = (currentAudioIndexToPlay + 1) % static_cast<int>(audios.size());
    }
    waiting_ = false;
}

void Radio::SwitchMusic() {
    if (audios.empty()) return;
    ++currentAudioIndexToPlay;
    if (currentAudioIndexToPlay >= static_cast<int>(audios.size()) || currentAudioIndexToPlay < 0) currentAudioIndexToPlay = 0;
    PlayMusic();
}

void Radio::StopMusic() {
    stopped_ = true;
    waiting_ = false;
    if (audiosource) audiosource->Stop();
}

void Radio::Update() {
    if (!audioPlayer || !audiosource || gameObject()->DestroyRequested()) return;
    const bool active = audioPlayer->activeInHierarchy();
    if (!active) {
        wasActive_ = false;
        return;
    }
    if (!wasActive_) {
        // The music object is back (a new run of the level): the next track.
        wasActive_ = true;
        if (!stopped_ && !waiting_ && !audiosource->isPlaying()) SwitchMusic();
        return;
    }
    if (stopped_) return;
    if (waiting_) {
        StartCurrent();
        return;
    }
    if (audiosource->isPlaying()) {
        // The next track is made in the last stretch of this one, so it is ready on time and
        // only two tracks are held at once.
        if (!nextPrepared_ && audiosource->clip && audiosource->time() > audiosource->clip->length() - kPrepareAhead) {
            nextPrepared_ = true;
            AudioClip::FindReady(audios[static_cast<size_t>(currentAudioIndexToPlay + 1) % audios.size()]);
        }
        return;
    }
    if (audiosource->finishedPlays() != finishedSeen_) SwitchMusic();  // the track ran out
    else stopped_ = true;                                              // someone stopped it
}

}  // namespace orin
