#pragma once
// Authoring aid: gathers every part of a model whose name contains a word ("Child" by default)
// under one new parent, for example the wheels of an imported car under its wheel holder.
#include <string>

#include "platform/engine/component.h"

namespace orin {

class ChildToParentScript : public Component {
public:
    std::string _childName = "Child";
    Ref<GameObject> _newParentObject;

    // Returns how many parts were moved.
    int MoveChildren();
};

}  // namespace orin
