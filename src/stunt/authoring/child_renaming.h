#pragma once
// Authoring aid: numbers the children of a level holder ("Level-1", "Level-2", ... or with
// leading zeros). The name pattern is split at the marker ("%d"): the number goes between the
// part before the marker and the part after it.
#include <string>
#include <vector>

#include "platform/engine/component.h"

namespace orin {

enum class NameRules : int { NoZero = 0, OneZero = 1, DoubleZero = 2 };

class ChildRenaming : public Component {
public:
    std::string Name = "Level-%d";
    std::vector<std::string> split{"%d"};
    NameRules _rule = NameRules::NoZero;

    // Renames every direct child in order, counting from 1.
    void Rename();
    // The name the child with index i gets.
    std::string NameFor(int index) const;
    void RenameObject(GameObject& obj, int index) const;
};

}  // namespace orin
