/*
 * Stores handlers under message names in a multimap, so one name may have several, and runs them
 * when the message arrives. SendMessage passes a message to each receiver component of an object
 * through Receive.
 */
#include "platform/engine/message_receiver.h"

#include "platform/engine/game_object.h"
#include "platform/engine/log.h"

namespace orin {

void MessageReceiver::On(const std::string& message, std::function<void()> handler) {
    handlers_.emplace(message, std::move(handler));
}

bool MessageReceiver::Receive(const std::string& message) {
    auto [a, b] = handlers_.equal_range(message);
    // Copied first: a handler may add handlers or remove this object.
    std::vector<std::function<void()>> run;
    for (auto it = a; it != b; ++it) run.push_back(it->second);
    for (auto& fn : run)
        if (fn) fn();
    return !run.empty();
}

bool MessageReceiver::SendMessage(GameObject* target, const std::string& message, bool requireReceiver) {
    if (!target) return false;
    bool handled = false;
    // Receive stands left of ||, so later receivers still get the message after one has handled
    // it.
    for (MessageReceiver* r : target->GetComponents<MessageReceiver>()) handled = r->Receive(message) || handled;
    if (!handled && requireReceiver) Log::Warning("SendMessage " + message + " has no receiver on " + target->name);
    return handled;
}

}  // namespace orin
