#pragma once
// Stand-in of the game-services layer that the remote configuration needs: its initialisation
// and an anonymous sign-in. The anonymous player id is made once, on the first sign-in, and
// stored in the data folder ("player-identity.json"); later runs sign in with the same id.
// Signing in needs a connection, as the real service does.
#include <functional>
#include <string>

namespace orin::sdk {

class Worker;

enum class ServicesInitializationState { Uninitialized, Initializing, Initialized };

class GameServices {
public:
    static ServicesInitializationState State();
    // Reports on the service's thread.
    static void InitializeAsync(std::function<void(bool ok, const std::string& error)> done);
};

class Authentication {
public:
    static bool IsSignedIn();
    static std::string PlayerId();  // empty until signed in
    // Reports on the service's thread.
    static void SignInAnonymouslyAsync(std::function<void(bool ok, const std::string& error)> done);
    static std::string IdentityFilePath();
    // Reads a stored identity document; the id, or empty when it holds none. For the fuzz driver.
    static std::string ParseIdentity(const std::string& text);
};

namespace detail {
Worker& ServicesWorker();
void FlushServices();
}  // namespace detail

}  // namespace orin::sdk
