#pragma once
// Drift points: while the car slides on the ground (its heading at least `minAngle` off the
// way it moves, above `minSpeed`), points build up as slide angle x speed. Drifts that follow
// one another within `chainTime` chain, raising the multiplier; a chain is banked (points x
// multiplier added to the total) once the car has driven `chainTime` clean after its last
// slide, and is lost when the car hits a wall or another car before that.
#include "platform/engine/component.h"

namespace orin {

class DriftPoints : public Component {
public:
    float minAngle = 12;        // degrees between heading and motion
    float maxAngle = 80;        // beyond this the car is spinning, not drifting
    float minSpeed = 8;         // m/s
    float pointsRate = 0.12f;   // points per (degree x km/h) per second
    float chainTime = 1.6f;     // s of clean driving that banks a chain
    float multiplierStep = 2.0f; // s of sliding per multiplier step
    int maxMultiplier = 5;
    float hitSpeed = 3.0f;      // m/s of impact that loses the chain

    // Read-outs.
    float totalPoints = 0;
    float currentPoints = 0;    // the chain's points, before the multiplier
    int multiplier = 1;
    float bestDrift = 0;        // most points banked by one chain
    float longestDrift = 0;     // s, longest single chain
    bool drifting = false;
    float slideAngle = 0;       // degrees, this step
    int banked = 0, lost = 0;   // chains banked and lost

    // The chain ends now: banked (clean) or lost (a hit).
    void Bank();
    void Lose();

    void FixedUpdate() override;
    void OnCollisionEnter(const Collision& collision) override;

private:
    float chainTimer_ = 0;
    float chainLength_ = 0;
    float slideTime_ = 0;
};

}  // namespace orin
