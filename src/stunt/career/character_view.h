#pragma once
// On a walking character: its own follow camera, made when the character starts and shown,
// hidden and removed together with the character.
#include "platform/engine/component.h"

namespace orin {

class CharacterCamera;

class CharacterView : public Component {
public:
    float depth = 4;  // draws over the scene's other cameras while the character walks
    CharacterCamera* view() const { return view_.get(); }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    Ref<CharacterCamera> view_;
    Ref<GameObject> rig_;
};

}  // namespace orin
