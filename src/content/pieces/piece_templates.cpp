/*
 * Connects catalogue entries to the code that builds them. EnsurePieceTemplates registers a
 * template per piece name; when one is built, BuildPiece picks a builder family by shape, and the
 * families can call InstallCatalogueComponents to add what the entry lists. Components go through
 * a map of installers keyed by name, which other code can extend. While an installer runs, the
 * shared Installing() record says which piece and component it works on, and the Setting functions
 * use it in their reports.
 */
#include "content/pieces/piece_templates.h"

#include <map>
#include <set>

#include "content/pieces/piece_common.h"
#include "platform/engine/engine.h"
#include "stunt/check_point.h"
#include "stunt/level_fail_trigger.h"
#include "stunt/nitro_triggerer.h"
#include "stunt/pickup.h"
#include "stunt/piece_catalogue.h"
#include "stunt/target.h"

namespace orin {

namespace {

using Json = nlohmann::ordered_json;

std::map<std::string, PieceComponentInstaller>& Installers() {
    // Being local to the function, the map is constructed on first use, so static initialisers in
    // other source files can register into it whatever order they run in.
    static std::map<std::string, PieceComponentInstaller> m;
    return m;
}

json_read::Where& Installing() {
    static json_read::Where w;
    return w;
}

float F(const Json& s, const char* k, float d) { return SettingNumber(s, k, d); }
bool B(const Json& s, const char* k, bool d) { return SettingBool(s, k, d); }
std::string S(const Json& s, const char* k, const std::string& d) { return SettingString(s, k, d); }

void RegisterStuntComponents() {
    auto& m = Installers();
    // emplace leaves an existing entry alone, so an installer registered earlier under one of
    // these names stays in place.
    m.emplace("Pickup", [](GameObject* piece, const Json& s) {
        auto* p = piece->GetComponent<Pickup>();
        // A Pickup already on the piece is reused, and its present values act as the fallbacks, so
        // settings change just what they name.
        if (!p) p = piece->AddComponent<Pickup>();
        int type = static_cast<int>(F(s, "pickupType", static_cast<float>(p->pickupType)));
        // The number is cut to a whole one and held to 0..5 before the cast: 2.9 gives 2 and 9
        // gives 5.
        p->pickupType = static_cast<PickupType>(std::clamp(type, 0, 5));
        p->pickupValue = F(s, "pickupValue", p->pickupValue);
        p->destroyAfterUse = B(s, "destroyAfterUse", p->destroyAfterUse);
        p->respawnAfterTime = B(s, "respawnAfterTime", p->respawnAfterTime);
        p->respawnDuration = F(s, "respawnDuration", p->respawnDuration);
        // The car's own collect effect shows coins; stars and cans burst here.
        switch (p->pickupType) {
            case PickupType::Coin: p->impactFx = "coin"; break;
            case PickupType::Star: p->impactFx = "star"; p->pickupEffectToSpawn = "StarBurst"; break;
            case PickupType::Nitro: p->impactFx = "nitro_pickup"; p->pickupEffectToSpawn = "NitroBurst"; break;
            default: break;
        }
        // Read after the switch so that a named effect in the settings wins over the one chosen by
        // type.
        p->pickupEffectToSpawn = S(s, "pickupEffectToSpawn", p->pickupEffectToSpawn);
    });
    m.emplace("CheckPoint", [](GameObject* piece, const Json& s) {
        auto* c = piece->AddComponent<CheckPoint>();
        c->playerTag = S(s, "playerTag", c->playerTag);
    });
    m.emplace("Target", [](GameObject* piece, const Json&) { piece->AddComponent<Target>(); });
    m.emplace("LevelFailTrigger", [](GameObject* piece, const Json& s) {
        auto* t = piece->AddComponent<LevelFailTrigger>();
        t->offerRevive = B(s, "offerRevive", t->offerRevive);
    });
    m.emplace("NitroTriggerer", [](GameObject* piece, const Json& s) {
        auto* n = piece->AddComponent<NitroTriggerer>();
        n->forceAmount = F(s, "forceAmount", n->forceAmount);
        n->durationOfNitro = F(s, "durationOfNitro", n->durationOfNitro);
    });
}

const bool kRegistered = [] {
    RegisterStuntComponents();
    return true;
}();

}  // namespace

void RegisterPieceComponent(const std::string& component, PieceComponentInstaller installer) {
    (void)kRegistered;
    // Assignment replaces an installer already held under this name, unlike the emplace calls
    // above.
    Installers()[component] = std::move(installer);
}

const json_read::Where& InstallingWhere() { return Installing(); }

float SettingNumber(const Json& s, const char* key, float fallback) { return json_read::Field(s, key, fallback, Installing()); }
bool SettingBool(const Json& s, const char* key, bool fallback) { return json_read::Field(s, key, fallback, Installing()); }
std::string SettingString(const Json& s, const char* key, const std::string& fallback) {
    return json_read::Field(s, key, fallback, Installing());
}

bool InstallPieceComponent(const std::string& component, GameObject* piece, const Json& settings) {
    (void)kRegistered;
    auto it = Installers().find(component);
    if (it == Installers().end() || !piece) {
        Log::Warning("No installer for the piece component '" + component + "'");
        return false;
    }
    // Must be set before the installer runs, since SettingNumber, SettingBool and SettingString
    // take the place for their reports from here. It keeps this value until the next install.
    Installing() = {"piece " + piece->name, component};
    if (!settings.is_object() && !settings.is_null())
        json_read::Report(Installing(), std::string("expected an object of settings, found ") +
                                            json_read::KindOf(settings.type()) + "; the defaults are used");
    try {
        // Null or unusable settings become an empty object, so the component is still added, with
        // its defaults.
        it->second(piece, settings.is_object() ? settings : Json::object());
    } catch (const nlohmann::json::exception& e) {
        // Installers read their settings by type; this only catches one that slipped through.
        json_read::Report(Installing(), std::string("a setting could not be read (") + e.what() +
                                            "); the component is left as far as it was set up");
        // False here does not mean that nothing was added: a component attached before the
        // exception stays on the piece. Exceptions of other kinds pass through to the caller.
        return false;
    }
    return true;
}

namespace pieces {
void InstallCatalogueComponents(const PieceInfo& info, GameObject* piece) {
    auto it = info.raw.find("components");
    if (it == info.raw.end() || !it->is_object()) return;
    // The results are ignored, so one unknown or failing component does not stop the ones after
    // it. They are added in the order the catalogue lists them, which ordered_json preserves.
    for (auto& [name, settings] : it->items()) InstallPieceComponent(name, piece, settings);
}
}  // namespace pieces

GameObject* BuildPiece(const PieceInfo& info) {
    static const std::set<std::string> road{"deck", "arc_deck", "loop", "wedge", "plank_deck", "plank_wedge", "flip_panel", "pipe_deck"};
    static const std::set<std::string> pickups{"coin", "star", "canister", "pad", "box"};
    static const std::set<std::string> obstacles{"container", "crate", "barrel", "sign", "rail",
                                                 "rod_ball",  "pendulum", "block", "barrier"};
    GameObject* g = nullptr;
    if (road.count(info.shape)) g = pieces::BuildRoadPiece(info);
    else if (info.shape == "arch") g = pieces::BuildGatePiece(info);
    else if (pickups.count(info.shape)) g = pieces::BuildPickupPiece(info);
    else if (obstacles.count(info.shape)) g = pieces::BuildObstaclePiece(info);
    else g = pieces::BuildSceneryPiece(info);
    if (!g) Log::Error("No builder for the piece '" + info.name + "' (shape " + info.shape + ")");
    return g;
}

void EnsurePieceTemplates() {
    (void)kRegistered;
    pieces::RegisterEffectTemplates();
    const PieceCatalogue& cat = PieceCatalogue::Shipped();
    for (const PieceInfo& info : cat.pieces()) {
        // A name already taken is skipped, which makes repeated calls cheap and lets a template
        // registered earlier under that name stand.
        if (Templates::Has(info.name)) continue;
        std::string name = info.name;
        Templates::Register(name, [name]() -> GameObject* {
            // The template captures the name and looks the entry up at each build, so it holds no
            // pointer into the catalogue between builds.
            const PieceInfo* p = PieceCatalogue::Shipped().Find(name);
            return p ? BuildPiece(*p) : nullptr;
        });
    }
}

}  // namespace orin
