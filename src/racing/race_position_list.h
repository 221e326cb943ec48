#pragma once
// The race's standings: every racer from first to last place. Sorted every frame by how much of
// the race each has done (by top speed in a speed-trap race); each racer's place is written into
// its statistics every 0.5 s (in a drift race, the place is the player's medal by drift points).
// Both stop once the player has finished, so the results show the places of that moment.
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/object.h"

namespace orin {

class GameObject;
class ProgressTracker;
class RacerStatistics;

struct Ranker {
    Ref<GameObject> racer;
    float raceCompletion = 0;
    float speedRecord = 0;
};

class RacePositionList : public Component {
public:
    static RacePositionList* instance;

    std::vector<Ranker> racerRanks;
    std::vector<Ref<ProgressTracker>> racerStats;
    int totalRacers = 0;
    int currentRacers = 0;

    // Smaller first: top speed in a speed-trap race, race completion otherwise.
    static bool Compare(const Ranker& x, const Ranker& y, bool speedTrap);

    void RefreshRacerCount();
    // Sorts now (also run every frame).
    void Sort();
    void SetCarRank();
    // The racer at place p (from 1), or null.
    RacerStatistics* RacerAt(int place) const;
    // The place (from 1) of a racer in the sorted list; 0 when not listed.
    int PlaceOf(const GameObject* racer) const;

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;
};

}  // namespace orin
