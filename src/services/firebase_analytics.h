#pragma once
// The game's one way to report what the player does: FirebaseAnalytics::Event(name,
// parameterName, parameterValue). A persistent object; it starts the analytics service when
// the device is online, subscribes to push messaging on the first run on a device, and fetches
// the analytics provider's own remote configuration (whose values the game never reads).
// Events sent before the service is ready, or in a run that started offline, are dropped.
#include <string>

#include "platform/engine/component.h"

namespace orin {

class FirebaseAnalytics : public Component {
public:
    static FirebaseAnalytics* Instance();
    static bool isReady;        // the service's dependency check succeeded
    static bool isInitialized;  // set with isReady

    static void Event(const std::string& name, const std::string& parameterName, const std::string& parameterValue);
    static void EventDelay(const std::string& name, const std::string& parameterName, const std::string& parameterValue);
    static void SetUserProperty(const std::string& name, const std::string& property);
    static bool IsInternetAvailable();

    void Start() override;
    void OnDestroy() override;

private:
    void Initialize();
    void OnDependenciesChecked(int status);
    void SetupMessaging();
    void FetchProviderConfig();
};

}  // namespace orin
