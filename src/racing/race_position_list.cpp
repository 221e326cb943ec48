/*
 * Keeps the standings as one list of entries, with the racers still in the race ahead of those
 * knocked out. RefreshRacerCount syncs the trackers and both counts with the cars in the scene,
 * and has to run before the other methods have anything to work on. Sort copies live figures into
 * the leading entries and then orders the list. SetCarRank turns that order into each racer's
 * position, and Sort reads the position back to split ties.
 */
#include "racing/race_position_list.h"

#include <algorithm>

#include "core/game_enums.h"
#include "core/game_manager.h"
#include "platform/engine/game_object.h"
#include "platform/racing/drift_points.h"
#include "platform/racing/progress_tracker.h"
#include "platform/racing/racer_statistics.h"
#include "racing/race_manager.h"

namespace orin {

RacePositionList* RacePositionList::instance = nullptr;

namespace {
bool SpeedTrapRace() { return RaceManager::instance && RaceManager::instance->_raceType == RaceType::SpeedTrap; }
}  // namespace

bool RacePositionList::Compare(const Ranker& x, const Ranker& y, bool speedTrap) {
    return speedTrap ? x.speedRecord < y.speedRecord : x.raceCompletion < y.raceCompletion;
}

void RacePositionList::Awake() { instance = this; }

// Clears the pointer only while it is still this object's, so a list that has already taken over
// in its own Awake is not wiped by the old one going away.
void RacePositionList::OnDestroy() {
    if (instance == this) instance = nullptr;
}

void RacePositionList::Start() { InvokeRepeating("SetCarRank", [this] { SetCarRank(); }, 0.1f, 0.5f); }

void RacePositionList::RefreshRacerCount() {
    auto all = GameObject::FindObjectsOfType<RacerStatistics>();
    // Knocked-out cars count here but not in currentRacers below: six cars with one knocked out
    // give 6 and 5.
    totalRacers = static_cast<int>(all.size());
    for (RacerStatistics* s : all) {
        ProgressTracker* t = s->tracker();
        if (!t) t = s->gameObject()->AddComponent<ProgressTracker>();
        auto it = std::find_if(racerStats.begin(), racerStats.end(), [t](const Ref<ProgressTracker>& r) { return r.get() == t; });
        if (s->knockedOut) {
            if (it != racerStats.end()) racerStats.erase(it);
        } else if (it == racerStats.end()) {
            racerStats.emplace_back(t);
        }
    }
    // Trackers of cars that have gone.
    racerStats.erase(std::remove_if(racerStats.begin(), racerStats.end(), [](const Ref<ProgressTracker>& r) { return !r; }),
                     racerStats.end());
    while (static_cast<int>(racerRanks.size()) < totalRacers) racerRanks.push_back({});
    if (static_cast<int>(racerRanks.size()) > totalRacers) racerRanks.resize(static_cast<size_t>(totalRacers));
    currentRacers = static_cast<int>(racerStats.size());
    // The knocked-out racers' entries go behind and keep their last values; the racers still in
    // the race fill the first entries, which every sort writes afresh.
    std::stable_partition(racerRanks.begin(), racerRanks.end(), [](const Ranker& r) {
        // An entry with no racer yet counts as still in, so it lands at the front where Sort can
        // fill it.
        auto* s = r.racer ? r.racer->GetComponent<RacerStatistics>() : nullptr;
        return !s || !s->knockedOut;
    });
    Sort();
}

void RacePositionList::Sort() {
    for (int i = 0; i < currentRacers && i < static_cast<int>(racerRanks.size()); ++i) {
        ProgressTracker* t = racerStats[static_cast<size_t>(i)].get();
        if (!t) continue;
        Ranker& e = racerRanks[static_cast<size_t>(i)];
        auto* s = t->GetComponent<RacerStatistics>();
        e.racer = t->gameObject();
        // A finished racer stays at the finish: a faster cool-down lap overtakes nobody.
        float done = s && s->finished ? 100.0f : t->raceCompletion();
        // The last written position breaks ties by a hair: two cars at 0 with positions 1 and 2
        // get -0.0001 and -0.0002, so the first stays ahead. Finishers keep their order in the
        // same way just below 100.
        e.raceCompletion = done - static_cast<float>(s ? s->position : 0) / 10000.0f;
        e.speedRecord = s ? s->topSpeed : 0.0f;
    }
    bool trap = SpeedTrapRace();
    auto in = [](const Ranker& r) {
        auto* s = r.racer ? r.racer->GetComponent<RacerStatistics>() : nullptr;
        return s && !s->knockedOut;
    };
    // Largest first; racers out of the race behind everyone still in it.
    std::stable_sort(racerRanks.begin(), racerRanks.end(), [&](const Ranker& a, const Ranker& b) {
        bool ia = in(a), ib = in(b);
        if (ia != ib) return ia;
        // The arguments are swapped because Compare puts the smaller first.
        return Compare(b, a, trap);
    });
}

void RacePositionList::Update() {
    if (GameManager::Instance().showStats) return;
    Sort();
}

void RacePositionList::SetCarRank() {
    if (GameManager::Instance().showStats) return;
    RaceManager* rm = RaceManager::instance;
    bool drift = rm && rm->_raceType == RaceType::Drift;
    for (int i = 0; i < currentRacers && i < static_cast<int>(racerRanks.size()); ++i) {
        GameObject* car = racerRanks[static_cast<size_t>(i)].racer.get();
        auto* s = car ? car->GetComponent<RacerStatistics>() : nullptr;
        if (!s) continue;
        if (drift) {
            auto* dp = car->GetComponent<DriftPoints>();
            float p = dp ? dp->totalPoints : 0.0f;
            // Tested from the top down, so the thresholds must not rise from gold to bronze. With
            // 3000, 2000 and 1000, a score of 2400 gives 2 and 500 gives 4.
            s->position = p >= rm->goldDriftPoints ? 1 : p >= rm->silverDriftPoints ? 2 : p >= rm->bronzeDriftPoints ? 3 : 4;
        } else {
            s->position = i + 1;
        }
    }
}

// Knocked-out racers are found here too, at the end of the list. Null means a place out of range
// or an entry without a car, and the UI tables stop filling rows on it.
RacerStatistics* RacePositionList::RacerAt(int place) const {
    if (place < 1 || place > static_cast<int>(racerRanks.size())) return nullptr;
    GameObject* g = racerRanks[static_cast<size_t>(place - 1)].racer.get();
    return g ? g->GetComponent<RacerStatistics>() : nullptr;
}

int RacePositionList::PlaceOf(const GameObject* racer) const {
    for (size_t i = 0; i < racerRanks.size(); ++i)
        if (racerRanks[i].racer.get() == racer) return static_cast<int>(i) + 1;
    return 0;
}

}  // namespace orin
