#pragma once
// Named messages sent to an object: a MessageReceiver on the object maps message names to
// handlers; SendMessage calls the handlers of that name on every receiver of the object. A
// message nobody handles is simply dropped (or, when a receiver is required, logged).
#include <functional>
#include <map>
#include <string>

#include "platform/engine/component.h"

namespace orin {

class GameObject;

class MessageReceiver : public Component {
public:
    void On(const std::string& message, std::function<void()> handler);
    bool Receive(const std::string& message);  // true when a handler ran
    static bool SendMessage(GameObject* target, const std::string& message, bool requireReceiver = false);

private:
    std::multimap<std::string, std::function<void()>> handlers_;
};

}  // namespace orin
