/*
 * Grants the command line's direct start once: the first matching request sets a flag that refuses
 * later ones until the engine's reset hook clears it.
 */
#include "content/scenes/direct_start.h"

#include "core/game_manager.h"
#include "platform/engine/engine.h"
#include "platform/engine/launch_options.h"

namespace orin {

namespace {

bool& Taken() {
    static bool taken = false;
    return taken;
}
const bool kReset = [] {
    Engine::AddResetHook([] { Taken() = false; });
    return true;
}();

}  // namespace

bool TakeDirectStart(std::string_view scene) {
    (void)kReset;
    if (Taken() || LaunchOptions::Get().scene != scene || GameManager::Instance().sessionStatus != 0) return false;
    Taken() = true;
    return true;
}

}  // namespace orin
