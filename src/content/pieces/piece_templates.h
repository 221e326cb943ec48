#pragma once
// The level pieces as templates: every entry of the piece catalogue (data/pieces.json) is
// registered under its name and builds a copy with its mesh (built once and shared), its
// colliders and its components, from the catalogue's dimensions and colours. A layout places
// them by name (Orin_GameController's layout placement, the scene builders).
//
// Components named in a catalogue entry ("components": {"Pickup": {...}}) or in a level's device
// list are added through installers registered by name; the stunt flow's own (Pickup,
// CheckPoint, Target, LevelFailTrigger, NitroTriggerer) and the track devices are registered
// here, and other subsystems may add theirs with RegisterPieceComponent.
#include <functional>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/engine/json_read.h"

namespace orin {

class GameObject;
struct PieceInfo;

// Registers a template for every catalogued piece and for the pickup effects ("CoinBurst",
// "StarBurst"). Safe to call often.
void EnsurePieceTemplates();
// Builds one copy of a piece (at the origin, unscaled).
GameObject* BuildPiece(const PieceInfo& info);

using PieceComponentInstaller = std::function<void(GameObject* piece, const nlohmann::ordered_json& settings)>;
void RegisterPieceComponent(const std::string& component, PieceComponentInstaller installer);
// Adds a component to a placed piece with its settings; false (and a warning) for an unknown one.
// A setting of the wrong type is reported with its place and the component's default is used.
bool InstallPieceComponent(const std::string& component, GameObject* piece, const nlohmann::ordered_json& settings);
// Where the settings being installed sit ("piece Ramp_3: DoMove"), for the installers' reports.
const json_read::Where& InstallingWhere();
// A setting of the component being installed, by type, reported when it has the wrong type.
float SettingNumber(const nlohmann::ordered_json& s, const char* key, float fallback);
bool SettingBool(const nlohmann::ordered_json& s, const char* key, bool fallback);
std::string SettingString(const nlohmann::ordered_json& s, const char* key, const std::string& fallback);

namespace pieces {
// Builder families (piece_*.cpp); each returns the piece's root or null for a shape it does not
// build.
GameObject* BuildRoadPiece(const PieceInfo& info);
GameObject* BuildGatePiece(const PieceInfo& info);
GameObject* BuildPickupPiece(const PieceInfo& info);
GameObject* BuildObstaclePiece(const PieceInfo& info);
GameObject* BuildSceneryPiece(const PieceInfo& info);
void RegisterEffectTemplates();
// Adds the catalogue entry's components to a built piece.
void InstallCatalogueComponents(const PieceInfo& info, GameObject* piece);
}  // namespace pieces

}  // namespace orin
