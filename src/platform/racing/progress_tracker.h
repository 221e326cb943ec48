#pragma once
// Measures how far a car has come along the race path (a closed WaypointPath) over all laps:
// the signed distance made good since the start line (negative while still behind it on the
// grid), the laps completed, and the race completion as a percentage of path length x laps,
// rounded to hundredths. It also tells when the car is driving against the path.
#include "platform/engine/component.h"
#include "platform/engine/object.h"

namespace orin {

class WaypointPath;
class Rigidbody;

class ProgressTracker : public Component {
public:
    Ref<WaypointPath> path;  // the first path in the scene when unset
    int totalLaps = 1;

    // Read-outs.
    float progress = 0;      // m made good since the start line
    float pathDistance = 0;  // where the car is along one lap
    float lateral = 0;       // m from the path (sideways and up)
    bool wrongWay = false;   // moving against the path for a moment
    int lapsCompleted() const;
    // Share of the race done, in percent, rounded to hundredths (may pass 100 after the finish).
    float raceCompletion() const;
    float lapLength() const;

    // Starts measuring from where the car stands now.
    void Reset();
    // After a respawn: the car faces the right way again.
    void ClearWrongWay();
    // Measures once (the statistics call it every physics step; also usable from tests).
    void Measure();

    void Start() override;

private:
    WaypointPath* Path();
    Rigidbody* Body();
    bool measured_ = false;
    float wrongTimer_ = 0;
};

}  // namespace orin
