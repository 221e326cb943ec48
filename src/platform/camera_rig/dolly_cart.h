#pragma once
// Rides its object along a RigPath at a steady speed: a camera on a dolly track, or a prop (a car
// driving out of its garage in a cut scene). Moves in Update on game time (real time when
// ignoreTimeScale is set), facing along the path unless told not to; tells once when it reaches
// the end of an open path.
#include <functional>

#include "platform/engine/component.h"
#include "platform/engine/object.h"

namespace orin {

class RigPath;

class DollyCart : public Component {
public:
    Ref<RigPath> path;
    float speed = 10;          // metres per second along the path
    float position = 0;        // metres along the path
    bool orientToPath = true;  // face along the path (level, no roll)
    bool ignoreTimeScale = false;
    // Eases the start and the stop over this many metres (0: full speed from the first frame).
    float easeDistance = 0;
    std::function<void()> onReachedEnd;

    bool reachedEnd() const { return reachedEnd_; }
    // Puts the object at the current position of the path now.
    void Apply();
    void Restart(float from = 0);

    void Update() override;

private:
    bool reachedEnd_ = false;
};

}  // namespace orin
