#pragma once
// The career's drivers, from data/characters.json in the order the choice offers them: each has
// a template (a walking character on physics, tagged "Character", with its follow camera) and a
// line-up model for the selection (BuildCharacterModel).
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/math.h"

namespace orin {

class GameObject;

struct CharacterLook {
    std::string name;         // shown on the selection panel
    std::string templateName; // "Character<Name>"
    std::string tagline;      // a line under the name
    float height = 1.8f;
    float capsuleRadius = 0.32f;
    float walkSpeed = 3.2f;
    float turnSpeed = 360;
    Color skin, hair, shirt, trousers, shoes, accent;
    int headwear = 0;  // 0 none, 1 cap, 2 helmet, 3 headband
};

// The table (read once; a built-in pair of drivers if the file is missing or broken).
const std::vector<CharacterLook>& CareerCharacters();
// The table from the text of data/characters.json (nothing: the file is missing). A value of the
// wrong type is reported with its place and costs only itself; a character without a name is left
// out; no usable character at all gives the built-in pair.
std::vector<CharacterLook> ParseCareerCharacters(const std::optional<std::string>& text);
// Registers every driver's template (safe to call often).
void EnsureCharacterTemplates();
// The model alone (limb pivots "LegL", "LegR", "ArmL", "ArmR"), standing on its origin facing +Z.
GameObject* BuildCharacterModel(const CharacterLook& look, GameObject* parent);

}  // namespace orin
