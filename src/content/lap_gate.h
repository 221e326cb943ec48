#pragma once
// The test track's start and finish gate: counts the laps of cars whose root is tagged
// "Player" or "Enemy" as they drive through its trigger, and times the player's laps.
#include <string>
#include <vector>

#include "platform/engine/component.h"

namespace orin {

class LapGate : public Component {
public:
    struct Entry {
        std::string car;
        int laps = 0;
        double lastCross = -1;
        double bestLap = 0;
    };
    std::vector<Entry> entries;
    const Entry* Find(const std::string& car) const;
    void OnTriggerEnter(Collider& other) override;
};

}  // namespace orin
