#pragma once
// The stunt scene's sound manager: pickups play their collection sound through it and find the
// level controller on it. The first one created becomes `Instance`.
#include <string>

#include "platform/engine/component.h"
#include "platform/engine/object.h"

namespace orin {

class Orin_GameController;

class MySoundManager : public Component {
public:
    static MySoundManager* Instance();
    Ref<Orin_GameController> gameController;  // looked up when the scene starts if empty

    void PlayOneShot(const std::string& clip);

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
};

}  // namespace orin
