#pragma once
// What the bonus run's scene and the intro cut scene share: the bonus course's entry in
// data/levels/bonus and the sea around it.
#include <optional>

#include "stunt/level_table.h"

namespace orin {

// Level 1 of data/levels/bonus/levels.json; nothing (and an error in the log) when it cannot be read.
std::optional<Level_Data> BonusCourse();
// The sea, a flat picture of water at `height` reaching far beyond the course (no collider).
void BuildSea(float height);

}  // namespace orin
