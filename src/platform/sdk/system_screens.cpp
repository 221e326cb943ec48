/*
 * Answers requests for system screens by recording the action, logging it and returning false.
 */
#include "platform/sdk/system_screens.h"

#include "platform/engine/engine_core.h"
#include "platform/engine/log.h"

namespace orin::sdk {

namespace {
std::vector<std::string>& Requested() {
    static std::vector<std::string> r;
    return r;
}
const bool kResetRegistered = [] {
    Engine::AddResetHook([] { Requested().clear(); });
    return true;
}();
}  // namespace

bool SystemScreens::StartActivity(const std::string& activity, const std::string& action) {
    (void)kResetRegistered;
    Requested().push_back(action);
    Log::Info("The system screen " + action + " (from " + activity + ") is not available on this platform");
    return false;
}

// Returns the live list, not a copy: it grows with later requests and is emptied by an engine
// reset.
const std::vector<std::string>& SystemScreens::requested() { return Requested(); }

}  // namespace orin::sdk
