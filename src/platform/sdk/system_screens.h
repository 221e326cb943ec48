#pragma once
// The platform's own settings screens (the phone's Wi-Fi settings). A desktop has no such
// screen to start: the request is recorded and logged, and tests read what was asked.
#include <string>
#include <vector>

namespace orin::sdk {

class SystemScreens {
public:
    // Starts the platform screen for `action` (e.g. "android.settings.WIFI_SETTINGS") from the
    // named activity. False when the platform has none.
    static bool StartActivity(const std::string& activity, const std::string& action);
    static const std::vector<std::string>& requested();
};

}  // namespace orin::sdk
