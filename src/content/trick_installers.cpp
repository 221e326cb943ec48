// Piece components of the tricks that the level flow's installers leave to the career: the stunt
// jump's spectator camera (with its landing target) and the wheelie launch, which the career
// choice sets up on the car a driver gets into.
#include "content/pieces/level_devices.h"
#include "content/pieces/piece_templates.h"
#include "platform/engine/engine.h"
#include "stunt/tricks/look_at.h"

namespace orin {

namespace {

using Json = nlohmann::ordered_json;

const bool kRegistered = [] {
    RegisterPieceComponent("LookAt", [](GameObject* piece, const Json& s) {
        auto* look = piece->GetComponent<LookAt>();
        if (!look) look = piece->AddComponent<LookAt>();
        look->value = SettingNumber(s, "value", look->value);
        auto ref = s.find("landingPoint");
        if (ref == s.end() || !ref->is_object()) return;
        if (LevelPieces* placed = LevelPieces::Current())
            look->landingPoint = placed->Find(json_read::Field(*ref, "levelObject", std::string(), InstallingWhere()),
                                              json_read::Field(*ref, "index", -1, InstallingWhere()));
    });
    // The level's wheelie launch names its start deck; the deck itself gets nothing.
    RegisterPieceComponent("Wheeliee", [](GameObject*, const Json&) {});
    return true;
}();

}  // namespace

}  // namespace orin
