/*
 * Holds the single pointer through which racing components reach the running race, and formats
 * race times. A host is set and cleared explicitly, its destructor clears it too, and an engine
 * reset hook drops whatever is left.
 */
#include "platform/racing/race_host.h"

#include <cmath>
#include <cstdio>

#include "platform/engine/engine.h"

namespace orin {

namespace {
RaceHost*& ActiveHost() {
    static RaceHost* host = nullptr;
    return host;
}
const bool kReset = [] {
    Engine::AddResetHook([] { ActiveHost() = nullptr; });
    return true;
}();
}  // namespace

RaceHost::~RaceHost() { ClearActive(this); }

RaceHost* RaceHost::Active() {
    (void)kReset;
    return ActiveHost();
}

void RaceHost::SetActive(RaceHost* host) { ActiveHost() = host; }

void RaceHost::ClearActive(RaceHost* host) {
    // A host that goes away late must not unregister the one that has replaced it.
    if (ActiveHost() == host) ActiveHost() = nullptr;
}

std::string FormatRaceTime(float t) {
    // Written as a negation so that NaN, like a negative time, becomes 0.
    if (!(t >= 0)) t = 0;
    int minutes = static_cast<int>(std::floor(t / 60.0f));
    int seconds = static_cast<int>(std::fmod(t, 60.0f));
    // Fractions are cut off, not rounded: 83.456 s gives 01:23:45.
    int hundredths = static_cast<int>(std::fmod(t * 100.0f, 100.0f));
    char buf[32];
    std::snprintf(buf, sizeof buf, "%02d:%02d:%02d", minutes, seconds, hundredths);
    return buf;
}

}  // namespace orin
