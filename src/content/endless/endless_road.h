#pragma once
// The endless road's patches: 60 m of five-lane road with its verge and roadside, in one of
// five countries (desert, jungle, city, snow, a bridge over the sea) that follow one another
// every 1.5 km, each patch laid out anew as the road moves it ahead: a plain stretch, a jump
// ramp in one lane, roadworks closing a lane or two, or a checkpoint stretch with flags, with
// lines of coins and now and then a bolt, a magnet or a health kit.
#include <vector>

#include "endless/fog_changer.h"

namespace orin {

class EnvironmentRegenerator;
class GameObject;

inline constexpr int kEndlessLanes = 5;
inline constexpr float kEndlessLaneWidth = 3.6f;
inline constexpr float kEndlessPatchLength = 60.0f;
inline constexpr int kEndlessPatchCount = 12;
inline constexpr float kEndlessCountryLength = 1500.0f;

enum class PatchKind : int { Straight = 0, Ramp = 1, Roadworks = 2, CheckpointStretch = 3 };

// The country of the road at a distance from the start.
EnvPatchType CountryAt(float z);
float EndlessLaneX(int lane);

// Builds the ring of patches under the regenerator's object and dresses each for its place.
void BuildEndlessRoad(EnvironmentRegenerator& regenerator, const std::vector<GameplayLight>& lights);
// Lays a patch out for where it now lies (also called for every move of the ring).
void DressPatch(GameObject& patch, int moveCount);
// Lays a patch out as a given kind of stretch (the ramp, if any, in `lane`).
void DressPatchAs(GameObject& patch, PatchKind kind, int lane);
// What a patch holds now (tests and the autopilot's proofs look at it).
PatchKind KindOf(const GameObject& patch);
EnvPatchType CountryOf(const GameObject& patch);

}  // namespace orin
