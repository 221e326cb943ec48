#pragma once
// Templates of the endless road: the player's run cars (one per garage car, "Endless" + its
// template name), the traffic cars ("Traffic_" + look), the road's pickups, the time checkpoint
// gate, and the effects of the "Effects" pool.
#include <string>
#include <vector>

namespace orin {

struct TrafficLook {
    std::string name;
    float maximumSpeed;  // km/h before the respawn's random lift (up to 1.5x)
    int frequence;       // copies in the pool
};

// The traffic of the road: looks, speeds and how many of each.
const std::vector<TrafficLook>& TrafficLooks();
// Registers every endless template (safe to call often).
void EnsureEndlessTemplates();
std::string EndlessCarTemplate(int vehicleIndex);

// Layer names the endless road uses.
inline constexpr const char* kTrafficLayer = "Traffic";
inline constexpr const char* kTrafficVolumeLayer = "TrafficCarVolume";
inline constexpr const char* kPickupLayer = "Pickups";
void EnsureEndlessLayers();

}  // namespace orin
