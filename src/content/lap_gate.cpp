/*
 * Keeps one entry per car name and turns gate crossings into laps: a car's first crossing just
 * starts its clock, and later ones count a lap and compare its time with the best.
 */
#include "content/lap_gate.h"

#include <cstdio>

#include "platform/engine/game_object.h"
#include "platform/engine/log.h"
#include "platform/engine/time.h"
#include "platform/physics/collider.h"

namespace orin {

// The pointer goes stale once a new car adds an entry.
const LapGate::Entry* LapGate::Find(const std::string& car) const {
    for (const Entry& e : entries)
        if (e.car == car) return &e;
    return nullptr;
}

void LapGate::OnTriggerEnter(Collider& other) {
    GameObject* root = other.rootObject();
    if (!root->CompareTag("Player") && !root->CompareTag("Enemy")) return;
    Entry* e = nullptr;
    for (Entry& x : entries)
        if (x.car == root->name) e = &x;
    if (!e) {
        entries.push_back({root->name});
        e = &entries.back();
    }
    double now = Time::time();
    if (e->lastCross >= 0) {
        double lap = now - e->lastCross;
        ++e->laps;
        // Zero means no lap yet, so the first one sets the best.
        if (e->bestLap <= 0 || lap < e->bestLap) e->bestLap = lap;
        if (root->CompareTag("Player")) {
            char line[96];
            std::snprintf(line, sizeof line, "Lap %d: %.2f s (best %.2f s)", e->laps, lap, e->bestLap);
            Log::Info(line);
        }
    }
    e->lastCross = now;
}

}  // namespace orin
