/*
 * Keeps the enabled listeners in a list ordered by when they were enabled, the last being the one
 * heard from, and has an engine reset return the shared volume and pause to 1 and false.
 */
#include "platform/audio/audio_listener.h"

#include <algorithm>

#include "platform/audio/audio_system.h"
#include "platform/engine/engine_core.h"

namespace orin {

float AudioListener::volume = 1.0f;
bool AudioListener::pause = false;

namespace {
std::vector<AudioListener*>& Listeners() {
    static std::vector<AudioListener*> l;
    return l;
}
const bool kResetHook = [] {
    Engine::AddResetHook([] {
        AudioListener::volume = 1.0f;
        AudioListener::pause = false;
    });
    return true;
}();
}  // namespace

AudioListener* AudioListener::main() { return Listeners().empty() ? nullptr : Listeners().back(); }

void AudioListener::OnEnable() {
    Engine::Get().GetSystem<AudioSystem>();
    Listeners().push_back(this);
}

void AudioListener::OnDisable() {
    auto& v = Listeners();
    // Removes by value, so disabling an older listener leaves the newest in charge, and disabling
    // the newest hands over to the one before it.
    v.erase(std::remove(v.begin(), v.end(), this), v.end());
}

}  // namespace orin
