#pragma once
// The ears of the scene (usually on the camera): where 3D sounds are heard from. The master
// volume and the global pause are process-wide, as the game's settings and pause screens use them.
#include <vector>

#include "platform/engine/component.h"

namespace orin {

class AudioListener : public Component {
public:
    static float volume;  // master volume, 0..1
    static bool pause;    // pauses every source that does not ignore it

    // The enabled listener heard from (the most recently enabled one).
    static AudioListener* main();

    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace orin
