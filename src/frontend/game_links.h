#pragma once
// The outside addresses the screens open: privacy policy, terms, this game's store page and
// the maker's store page. They are settings, read from data/GameLinks.json; the built-in values
// below hold when the file is missing or lacks an entry.
#include <string>

namespace orin {

struct GameLinks {
    std::string privacyPolicy = "https://orin-stunts.example/privacy";
    std::string termsAndConditions = "https://orin-stunts.example/terms";
    std::string storePagePrefix = "market://details?id=";  // the application id is appended
    std::string applicationId = "com.orinstudio.orinstunts";
    std::string makerPage = "market://search?q=pub:OrinStudio";

    // This game's page in the app store.
    std::string StorePage() const { return storePagePrefix + applicationId; }

    // Read once per process (tests reset it).
    static const GameLinks& Get();
    // Parses a links document over the built-in values; unknown or mistyped members are ignored.
    static GameLinks FromText(const std::string& text);
};

}  // namespace orin
