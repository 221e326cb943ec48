#pragma once
// Stand-in of the push-messaging service: handlers subscribe to "token received" and "message
// received"; a registration token is issued on the service's thread after the first
// subscription. No message ever arrives from outside (nothing leaves the machine); tests can
// deliver one.
#include <functional>
#include <string>

namespace orin::sdk {

class Messaging {
public:
    using TokenHandler = std::function<void(const std::string& token)>;
    using MessageHandler = std::function<void(const std::string& from, const std::string& body)>;
    // Handlers are called on the service's thread.
    static void SubscribeTokenReceived(TokenHandler h);
    static void SubscribeMessageReceived(MessageHandler h);
    static int tokenSubscriptions();
    static int messageSubscriptions();
    static void DeliverMessageForTest(const std::string& from, const std::string& body);
    static void Flush();
};

}  // namespace orin::sdk
