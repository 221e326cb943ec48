/*
 * Keeps the push-messaging handlers and the registration token in one mutex-guarded state, and
 * calls the handlers on a worker thread created at first use. Subscribing for tokens creates the
 * token if there is none yet and posts it to the new handler. A delivered message goes to the
 * handlers known at that moment.
 */
#include "platform/sdk/messaging.h"

#include <memory>
#include <mutex>
#include <random>
#include <vector>

#include "platform/engine/engine_core.h"
#include "platform/sdk/sdk_threads.h"

namespace orin::sdk {

namespace {
struct State {
    std::mutex mutex;
    std::vector<Messaging::TokenHandler> tokenHandlers;
    std::vector<Messaging::MessageHandler> messageHandlers;
    std::string token;
    std::unique_ptr<Worker> worker;
};
State& S() {
    static State s;
    return s;
}
Worker& W() {
    if (!S().worker) S().worker = std::make_unique<Worker>("Messaging");
    return *S().worker;
}
const bool kResetRegistered = [] {
    Engine::AddResetHook([] {
        // Destroying the worker runs its queued jobs and joins its thread. This comes before the
        // lock because a handler in those jobs may call back into this class, which takes the same
        // mutex.
        S().worker.reset();
        std::lock_guard<std::mutex> lock(S().mutex);
        S().tokenHandlers.clear();
        S().messageHandlers.clear();
        S().token.clear();
    });
    return true;
}();

std::string NewToken() {
    std::random_device rd;
    static const char* kHex = "0123456789abcdef";
    std::string t;
    for (int i = 0; i < 32; ++i) t += kHex[rd() % 16];
    return t;
}
}  // namespace

void Messaging::SubscribeTokenReceived(TokenHandler h) {
    (void)kResetRegistered;
    std::string token;
    {
        std::lock_guard<std::mutex> lock(S().mutex);
        S().tokenHandlers.push_back(h);
        // The first subscriber creates the token; later ones receive the same value until a reset
        // clears it.
        if (S().token.empty()) S().token = NewToken();
        token = S().token;
    }
    W().Post([h, token] {
        if (h) h(token);
    });
}

void Messaging::SubscribeMessageReceived(MessageHandler h) {
    std::lock_guard<std::mutex> lock(S().mutex);
    S().messageHandlers.push_back(std::move(h));
}

int Messaging::tokenSubscriptions() {
    std::lock_guard<std::mutex> lock(S().mutex);
    return static_cast<int>(S().tokenHandlers.size());
}

int Messaging::messageSubscriptions() {
    std::lock_guard<std::mutex> lock(S().mutex);
    return static_cast<int>(S().messageHandlers.size());
}

void Messaging::DeliverMessageForTest(const std::string& from, const std::string& body) {
    std::vector<MessageHandler> handlers;
    {
        std::lock_guard<std::mutex> lock(S().mutex);
        // The job works on a copy, so handlers run without the mutex and may subscribe again
        // themselves.
        handlers = S().messageHandlers;
    }
    W().Post([handlers, from, body] {
        for (auto& h : handlers)
            if (h) h(from, body);
    });
}

void Messaging::Flush() {
    if (S().worker) S().worker->Drain();
}

}  // namespace orin::sdk
