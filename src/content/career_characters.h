#pragma once
// The career's drivers: on-foot characters with their looks and names. Each has a template
// "Character<Name>" (a walking character on physics, tagged "Character", with its follow camera)
// and a line-up model for the selection (BuildCharacterModel).
#include <string>
#include <vector>

#include "platform/engine/math.h"

namespace orin {

class GameObject;

struct CharacterLook {
    std::string name;      // shown on the selection panel
    std::string tagline;   // a line under the name
    Color skin, hair, top, trousers, shoes, accent;
    int headwear = 0;      // 0 none, 1 cap, 2 helmet, 3 headband
};

const std::vector<CharacterLook>& CareerCharacters();
std::string CharacterTemplateName(const CharacterLook& look);
// The model alone (limb pivots "LegL", "LegR", "ArmL", "ArmR"), standing on its origin facing +Z.
GameObject* BuildCharacterModel(const CharacterLook& look, GameObject* parent);

}  // namespace orin
