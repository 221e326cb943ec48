/*
 * Supplies the links from a single record built on demand. The first Get loads the text resource,
 * FromText lays its entries over the built-in values, and the result stays in Slot until an engine
 * reset empties it.
 */
#include "frontend/game_links.h"

#include <memory>

#include <nlohmann/json.hpp>

#include "platform/engine/engine_core.h"
#include "platform/engine/log.h"
#include "platform/engine/resources.h"

namespace orin {

namespace {
std::unique_ptr<GameLinks>& Slot() {
    static std::unique_ptr<GameLinks> links;
    return links;
}
const bool kReset = [] {
    // This destroys the record, so a reference obtained from Get must not be kept across a reset.
    Engine::AddResetHook([] { Slot().reset(); });
    return true;
}();

void Take(const nlohmann::json& j, const char* key, std::string& field) {
    auto it = j.find(key);
    // A missing, non-string or empty entry leaves the built-in value in place.
    if (it != j.end() && it->is_string() && !it->get<std::string>().empty()) field = it->get<std::string>();
}
}  // namespace

GameLinks GameLinks::FromText(const std::string& text) {
    GameLinks links;
    // The last argument turns exceptions off: malformed text yields a discarded value, which fails
    // the object test below.
    auto j = nlohmann::json::parse(text, nullptr, false);
    if (!j.is_object()) {
        Log::Warning("GameLinks: not a JSON object; using the built-in addresses");
        return links;
    }
    Take(j, "privacyPolicy", links.privacyPolicy);
    Take(j, "termsAndConditions", links.termsAndConditions);
    Take(j, "storePagePrefix", links.storePagePrefix);
    Take(j, "applicationId", links.applicationId);
    Take(j, "makerPage", links.makerPage);
    return links;
}

const GameLinks& GameLinks::Get() {
    (void)kReset;
    auto& s = Slot();
    if (!s) {
        auto text = Resources::LoadText("GameLinks");
        s = std::make_unique<GameLinks>(text ? FromText(*text) : GameLinks{});
    }
    return *s;
}

}  // namespace orin
