#pragma once
// Builds a track (or any piece) from its template under itself each time it is enabled.
#include <string>

#include "platform/engine/component.h"

namespace orin {

class SpawnTrack : public Component {
public:
    std::string _Track;  // template name; empty: nothing

    void OnEnable() override;
};

}  // namespace orin
