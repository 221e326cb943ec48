/*
 * Keeps a pool of live particles per component and advances it once per Update. Simulate first
 * ages and moves the particles, then adds new ones from time, distance and bursts, so a new
 * particle stays at its spawn point until the next step. Play, Stop and Pause only switch flags
 * that Simulate reads, and every spawn goes through SpawnOne, which enforces the cap. Enabled
 * systems register in one shared list, returned by All, while ColorAt and SizeAt work out the look
 * from a particle's age without changing it.
 */
#include "platform/render/particle_system.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/engine_core.h"
#include "platform/engine/game_object.h"
#include "platform/engine/time.h"
#include "platform/render/render_settings.h"
#include "platform/render/render_system.h"

namespace orin {

namespace {
// A function-local static is built on first use, so no other static initialiser can reach the list
// before it exists. It holds bare pointers and owns nothing.
std::vector<ParticleSystem*>& Systems() {
    static std::vector<ParticleSystem*> s;
    return s;
}
}  // namespace

const std::vector<ParticleSystem*>& ParticleSystem::All() { return Systems(); }

// A xorshift step; the low 24 bits divided by 2^24 fit a float exactly, so the result can be 0 but
// never reaches 1.
float ParticleSystem::Rand01() {
    // Own generator: effects must not disturb the game's seeded random sequence.
    rng_ ^= rng_ << 13;
    rng_ ^= rng_ >> 17;
    rng_ ^= rng_ << 5;
    return static_cast<float>(rng_ & 0xFFFFFF) / static_cast<float>(0x1000000);
}

void ParticleSystem::Awake() {
    // Xorshift stays at zero forever once its state is zero, so the lowest bit is forced on.
    // Seeding from the instance id gives systems different sequences.
    rng_ = static_cast<uint32_t>(InstanceId() * 2654435761u) | 1u;
    if (playOnAwake) Play();
}

void ParticleSystem::OnEnable() {
    Engine::Get().GetSystem<RenderSystem>();
    Systems().push_back(this);
    // Forget the old position, so a move made while disabled does not release a trail of particles
    // on the first step.
    hasLastPosition_ = false;
}

void ParticleSystem::OnDisable() {
    auto& v = Systems();
    v.erase(std::remove(v.begin(), v.end(), this), v.end());
}

// A paused system resumes where it was and an emitting one is left alone. A one-shot that has
// finished emitting but still has live particles starts a new cycle and keeps them.
void ParticleSystem::Play() {
    if (playing_ && paused_) {
        paused_ = false;
        return;
    }
    if (playing_ && emitting_) return;
    playing_ = true;
    paused_ = false;
    emitting_ = true;
    time_ = 0;
    emitAccumulator_ = 0;
    distanceAccumulator_ = 0;
    burstFired_.assign(bursts.size(), 0);
    hasLastPosition_ = false;
}

// Clearing the pause flag matters here: Simulate returns early while paused, so the remaining
// particles would otherwise freeze instead of living out their time.
void ParticleSystem::Stop(bool clear) {
    playing_ = false;
    paused_ = false;
    emitting_ = false;
    if (clear) particles_.clear();
}

void ParticleSystem::Pause() {
    if (playing_) paused_ = true;
}

void ParticleSystem::Clear() { particles_.clear(); }

void ParticleSystem::Emit(int count) {
    for (int i = 0; i < count; ++i) SpawnOne();
}

void ParticleSystem::SpawnOne() {
    // At the cap new particles are dropped, not queued, and no older one is replaced.
    if (static_cast<int>(particles_.size()) >= maxParticles) return;
    auto pick = [&](const Range& r) { return r.min + (r.max - r.min) * Rand01(); };
    Vec3 pos{}, dir{0, 0, 1};
    switch (shape) {
        case ParticleShape::Point: break;
        case ParticleShape::Sphere: {
            // A uniform height z with a uniform angle spreads directions evenly over the sphere;
            // two uniform angles would crowd the poles. The cube root below fills the volume
            // evenly rather than bunching particles at the centre.
            float z = Rand01() * 2 - 1, a = Rand01() * 2 * kPi, r = std::sqrt(std::max(0.0f, 1 - z * z));
            dir = {r * std::cos(a), z, r * std::sin(a)};
            pos = dir * (shapeRadius * std::cbrt(Rand01()));
            break;
        }
        case ParticleShape::Cone: {
            // The square root spreads points evenly over the disc's area.
            float a = Rand01() * 2 * kPi, rr = std::sqrt(Rand01());
            Vec3 disc{std::cos(a) * rr, std::sin(a) * rr, 0};
            pos = disc * shapeRadius;
            // The tilt grows with the distance from the axis: a particle at the centre leaves
            // straight along +Z, one at the rim at the full shapeAngle. The clamp keeps the
            // tangent finite, as it has no limit near 90 degrees.
            float spread = std::tan(std::clamp(shapeAngle, 0.0f, 89.0f) * kDeg2Rad);
            dir = Vec3{disc.x * spread, disc.y * spread, 1}.Normalized();
            break;
        }
        case ParticleShape::Box:
            pos = {(Rand01() - 0.5f) * shapeBox.x, (Rand01() - 0.5f) * shapeBox.y, (Rand01() - 0.5f) * shapeBox.z};
            dir = {0, 1, 0};
            break;
    }
    Particle p;
    float speed = pick(startSpeed);
    // World particles are converted once at birth and then ignore the object's movement; local
    // ones stay relative to it.
    if (simulationSpace == ParticleSpace::World) {
        p.position = transform().TransformPoint(pos);
        p.velocity = transform().TransformDirection(dir) * speed;
    } else {
        p.position = pos;
        p.velocity = dir * speed;
    }
    // The floor keeps the age / lifetime divisions in ColorAt and SizeAt away from zero.
    p.lifetime = std::max(0.01f, pick(startLifetime));
    p.size = pick(startSize);
    p.rotation = pick(startRotation);
    p.spin = pick(angularVelocity);
    p.color = Color::Lerp(startColor, startColor2, Rand01());
    particles_.push_back(p);
}

void ParticleSystem::Update() {
    Simulate(useUnscaledTime ? Time::unscaledDeltaTime() : Time::deltaTime());
}

void ParticleSystem::Simulate(float dt) {
    if (paused_ || dt <= 0) return;
    // Age and move.
    Vec3 gravity = Vec3{0, -9.81f, 0} * gravityModifier;
    // Local velocities are in the object's axes, so world-down has to be turned into them or a
    // tilted object would tilt its gravity.
    if (simulationSpace == ParticleSpace::Local) gravity = transform().InverseTransformDirection(gravity);
    // With drag 0.5 and a step of 0.1 s, 0.95 of the speed remains. The floor at zero stops a long
    // step from reversing the motion.
    float keep = std::max(0.0f, 1.0f - drag * dt);
    for (size_t i = 0; i < particles_.size();) {
        Particle& p = particles_[i];
        p.age += dt;
        if (p.age >= p.lifetime) {
            // The last particle fills the gap and i stays put, so the moved one is still processed
            // this step. Removal is cheap but does not keep the order.
            p = particles_.back();
            particles_.pop_back();
            continue;
        }
        p.velocity = (p.velocity + gravity * dt) * keep;
        // velocityOverLifetime is added to the movement only, never stored in the velocity, so
        // drag does not wear it down and it does not build up.
        p.position += (p.velocity + velocityOverLifetime) * dt;
        p.rotation += p.spin * dt;
        ++i;
    }
    if (!playing_) return;
    if (!emitting_) {
        if (particles_.empty()) playing_ = false;  // a finished one-shot effect
        return;
    }
    float scale = QualityProfile::Current().particleScale;
    time_ += dt;
    emitAccumulator_ += rateOverTime * scale * dt;
    if (rateOverDistance > 0) {
        Vec3 now = transform().position();
        // The first step after a start or enable only records the position, as there is nothing to
        // measure from.
        if (hasLastPosition_) distanceAccumulator_ += Vec3::Distance(now, lastPosition_) * rateOverDistance * scale;
        lastPosition_ = now;
        hasLastPosition_ = true;
    }
    // Whole particles are emitted and the fraction is carried over: a rate of 10 at scale 1 over
    // 0.25 s gives 2.5, so 2 appear now and 0.5 waits.
    int n = static_cast<int>(emitAccumulator_);
    emitAccumulator_ -= static_cast<float>(n);
    int d = static_cast<int>(distanceAccumulator_);
    distanceAccumulator_ -= static_cast<float>(d);
    Emit(n + d);
    // Bursts can be edited while playing; a changed count resets all the counters and keeps the
    // indexing below in range.
    if (burstFired_.size() != bursts.size()) burstFired_.assign(bursts.size(), 0);
    for (size_t b = 0; b < bursts.size(); ++b) {
        const Burst& br = bursts[b];
        // A loop rather than a single test, so a long step fires all the repeats it passed. With
        // time 1 and interval 0.1 the third firing is due at 1.2 s. Quality scaling never takes a
        // burst below one particle.
        while (burstFired_[b] < std::max(1, br.cycles)) {
            float at = br.time + static_cast<float>(burstFired_[b]) * br.interval;
            if (at > time_ || at >= duration) break;
            Emit(std::max(1, static_cast<int>(std::lround(static_cast<float>(br.count) * scale))));
            ++burstFired_[b];
        }
    }
    if (time_ >= duration) {
        if (loop) {
            // The overshoot is kept so cycles do not drift: with duration 5, a time of 5.02
            // becomes 0.02. This runs after the bursts, so those due late in the cycle fire before
            // their counters reset.
            time_ = std::fmod(time_, std::max(0.01f, duration));
            burstFired_.assign(bursts.size(), 0);
        } else {
            emitting_ = false;
        }
    }
}

// Keys must be in ascending time. Before the first key its colour holds, after the last key the
// last one does, and the result multiplies the particle's own colour. With keys at 0.2 and 1.0, an
// age share of 0.6 blends them half and half.
Color ParticleSystem::ColorAt(const Particle& p) const {
    Color c = p.color;
    if (colorOverLifetime.empty()) return c;
    float t = std::clamp(p.age / p.lifetime, 0.0f, 1.0f);
    const auto& k = colorOverLifetime;
    Color g = k.front().color;
    if (t >= k.back().time) g = k.back().color;
    else
        for (size_t i = 0; i + 1 < k.size(); ++i)
            if (t >= k[i].time && t <= k[i + 1].time) {
                // Two keys at the same time would otherwise divide by zero.
                float span = std::max(1e-5f, k[i + 1].time - k[i].time);
                g = Color::Lerp(k[i].color, k[i + 1].color, (t - k[i].time) / span);
                break;
            }
    return c * g;
}

// Looks up its keys as ColorAt does, but the result is a multiplier: keys of 1 at time 0 and 0 at
// time 1 halve the size at mid-life.
float ParticleSystem::SizeAt(const Particle& p) const {
    if (sizeOverLifetime.empty()) return p.size;
    float t = std::clamp(p.age / p.lifetime, 0.0f, 1.0f);
    const auto& k = sizeOverLifetime;
    float m = k.front().size;
    if (t >= k.back().time) m = k.back().size;
    else
        for (size_t i = 0; i + 1 < k.size(); ++i)
            if (t >= k[i].time && t <= k[i + 1].time) {
                float span = std::max(1e-5f, k[i + 1].time - k[i].time);
                m = k[i].size + (k[i + 1].size - k[i].size) * (t - k[i].time) / span;
                break;
            }
    return p.size * m;
}

}  // namespace orin
