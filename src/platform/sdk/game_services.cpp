/*
 * Initialisation and anonymous sign-in run as jobs on one worker, which other code can also reach
 * through the detail functions. Initialisation has to finish before a sign-in job runs, or that
 * sign-in fails. Signing in takes the player id from a file in the data folder, or makes and
 * stores one, then publishes it under the mutex. Callbacks run on the worker after the lock is
 * released.
 */
#include "platform/sdk/game_services.h"

#include <memory>
#include <mutex>
#include <nlohmann/json.hpp>
#include <random>

#include "platform/engine/application.h"
#include "platform/engine/engine_core.h"
#include "platform/engine/files.h"
#include "platform/engine/log.h"
#include "platform/sdk/sdk_threads.h"

namespace orin::sdk {

namespace {
struct State {
    std::mutex mutex;
    ServicesInitializationState init = ServicesInitializationState::Uninitialized;
    bool signedIn = false;
    std::string playerId;
    std::unique_ptr<Worker> worker;
};
State& S() {
    static State s;
    return s;
}
const bool kResetRegistered = [] {
    Engine::AddResetHook([] {
        // Ended before locking, since its jobs take this mutex too. The stored identity file is
        // left alone, so the next sign-in can find the same id.
        S().worker.reset();
        std::lock_guard<std::mutex> lock(S().mutex);
        S().init = ServicesInitializationState::Uninitialized;
        S().signedIn = false;
        S().playerId.clear();
    });
    return true;
}();

std::string NewPlayerId() {
    std::random_device rd;
    static const char* kAlphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    std::string id;
    // Draws 28 characters from the 62 letters and digits, which keeps the id within what
    // ParseIdentity accepts: letters and digits, at most 128 long. A change to either must suit
    // the other, or a stored id would be rejected on the next run.
    for (int i = 0; i < 28; ++i) id += kAlphabet[rd() % 62];
    return id;
}
}  // namespace

Worker& detail::ServicesWorker() {
    (void)kResetRegistered;
    if (!S().worker) S().worker = std::make_unique<Worker>("Game services");
    return *S().worker;
}

void detail::FlushServices() {
    if (S().worker) S().worker->Drain();
}

ServicesInitializationState GameServices::State() {
    std::lock_guard<std::mutex> lock(S().mutex);
    return S().init;
}

void GameServices::InitializeAsync(std::function<void(bool, const std::string&)> done) {
    MainThread::EnsureAttached();
    {
        std::lock_guard<std::mutex> lock(S().mutex);
        // Moves on from Uninitialized alone, so a repeated call does not take an initialised layer
        // back to Initializing.
        if (S().init == ServicesInitializationState::Uninitialized) S().init = ServicesInitializationState::Initializing;
    }
    detail::ServicesWorker().Post([done = std::move(done)] {
        {
            std::lock_guard<std::mutex> lock(S().mutex);
            S().init = ServicesInitializationState::Initialized;
        }
        if (done) done(true, {});
    });
}

bool Authentication::IsSignedIn() {
    std::lock_guard<std::mutex> lock(S().mutex);
    return S().signedIn;
}

std::string Authentication::PlayerId() {
    std::lock_guard<std::mutex> lock(S().mutex);
    return S().playerId;
}

std::string Authentication::IdentityFilePath() {
    return (Application::persistentDataPath() / "player-identity.json").string();
}

std::string Authentication::ParseIdentity(const std::string& text) {
    // With exceptions switched off, malformed text comes back as a discarded value and ends as an
    // empty id.
    auto j = nlohmann::json::parse(text, nullptr, false);
    if (j.is_discarded() || !j.is_object()) return {};
    auto it = j.find("playerId");
    if (it == j.end() || !it->is_string()) return {};
    std::string id = it->get<std::string>();
    if (id.empty() || id.size() > 128) return {};
    // {"playerId": "abc123"} gives abc123, while "abc-123" gives an empty id because of the
    // hyphen. The unsigned type matters: std::isalnum is undefined for the negative values a plain
    // char may hold.
    for (unsigned char c : id)
        if (!std::isalnum(c)) return {};
    return id;
}

void Authentication::SignInAnonymouslyAsync(std::function<void(bool, const std::string&)> done) {
    MainThread::EnsureAttached();
    // The connection and the path are read on the calling thread and handed to the job as copies.
    bool online = Application::internetReachability() != NetworkReachability::NotReachable;
    std::string path = IdentityFilePath();
    detail::ServicesWorker().Post([done = std::move(done), online, path] {
        // Judged when the job runs, not when sign-in was requested. State() locks the mutex
        // itself, so it must not be held here.
        if (GameServices::State() != ServicesInitializationState::Initialized) {
            if (done) done(false, "The game services are not initialised");
            return;
        }
        if (!online) {
            if (done) done(false, "No network connection");
            return;
        }
        std::string id;
        // A file that cannot be read and one without a valid id both leave the id empty and lead
        // to a new one.
        if (auto text = files::ReadFile(path)) id = Authentication::ParseIdentity(*text);
        if (id.empty()) {
            // Made once; a file that holds no id is kept aside rather than written over.
            std::error_code ec;
            if (std::filesystem::exists(path, ec)) files::KeepAside(path);
            id = NewPlayerId();
            nlohmann::json j = {{"playerId", id}};
            // A failed write does not fail the sign-in; the new id still serves for this run.
            if (!files::WriteFileAtomic(path, j.dump(2) + "\n"))
                Log::Warning("The anonymous player id could not be stored; a new one is made next run");
        }
        {
            std::lock_guard<std::mutex> lock(S().mutex);
            // The id and the flag change under one lock, so once IsSignedIn() returns true the id
            // is already in place.
            S().playerId = id;
            S().signedIn = true;
        }
        if (done) done(true, {});
    });
}

}  // namespace orin::sdk
