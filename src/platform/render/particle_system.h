#pragma once
// Camera-facing billboard particles: dust, tyre smoke, sparks, nitro flames, confetti.
// Simulated on game time in Update (or real time), drawn by the renderer after the opaque scene.
#include <memory>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/math.h"

namespace orin {

class Texture;

enum class ParticleSpace { Local, World };
enum class ParticleShape { Point, Sphere, Cone, Box };
enum class ParticleBlend { Alpha, Additive };

class ParticleSystem : public Component {
public:
    struct Range {
        float min = 1, max = 1;
        Range() = default;
        Range(float v) : min(v), max(v) {}
        Range(float a, float b) : min(a), max(b) {}
    };
    struct ColorKey {
        float time;  // 0..1 of the particle's life
        Color color;
    };
    struct SizeKey {
        float time;
        float size;  // multiplier of the start size
    };
    struct Burst {
        float time = 0;  // seconds into each cycle
        int count = 10;
        int cycles = 1;       // times it fires
        float interval = 0.1f;
    };
    struct Particle {
        Vec3 position;   // in the simulation space
        Vec3 velocity;
        float age = 0;
        float lifetime = 1;
        float size = 1;
        float rotation = 0;  // degrees
        float spin = 0;      // degrees per second
        Color color;
    };

    // Main.
    float duration = 5.0f;
    bool loop = true;
    bool playOnAwake = true;
    Range startLifetime{1.0f, 1.5f};
    Range startSpeed{2.0f, 4.0f};
    Range startSize{0.3f, 0.5f};
    Range startRotation{0.0f, 360.0f};
    Range angularVelocity{0.0f, 0.0f};
    Color startColor = Color::White();
    Color startColor2 = Color::White();   // each particle picks a colour between the two
    float gravityModifier = 0.0f;          // times 9.81 m/s^2 downward
    float drag = 0.0f;                     // share of the speed lost per second
    ParticleSpace simulationSpace = ParticleSpace::Local;
    int maxParticles = 500;
    bool useUnscaledTime = false;

    // Emission.
    float rateOverTime = 10.0f;            // particles per second while playing
    float rateOverDistance = 0.0f;         // per metre the system moves (world space trails)
    std::vector<Burst> bursts;

    // Shape: particles leave along the object's +Z (cone, point), outward (sphere) or +Y (box).
    ParticleShape shape = ParticleShape::Cone;
    float shapeAngle = 20.0f;  // cone half angle, degrees
    float shapeRadius = 0.2f;
    Vec3 shapeBox{1, 1, 1};

    // Over the particle's life; empty lists keep the start values.
    std::vector<ColorKey> colorOverLifetime;
    std::vector<SizeKey> sizeOverLifetime;
    Vec3 velocityOverLifetime{};  // constant added velocity, simulation space

    // Rendering.
    std::shared_ptr<Texture> texture;  // null: a soft round dot
    ParticleBlend blend = ParticleBlend::Alpha;
    bool stretchWithVelocity = false;  // sparks and speed lines
    float lengthScale = 2.0f;

    // Control.
    void Play();                 // starts (or resumes) emitting from the start of a cycle
    void Stop(bool clear = false);  // stops emitting; live particles finish unless clear
    void Pause();
    void Clear();
    void Emit(int count);        // a burst now, even when stopped
    bool isPlaying() const { return playing_; }
    bool isPaused() const { return paused_; }
    bool isEmitting() const { return playing_ && !paused_ && emitting_; }
    bool IsAlive() const { return playing_ || !particles_.empty(); }
    int particleCount() const { return static_cast<int>(particles_.size()); }
    float time() const { return time_; }
    const std::vector<Particle>& particles() const { return particles_; }

    // Advances the simulation (Update calls it with the frame time).
    void Simulate(float dt);
    // Colour and size of a particle at its current age.
    Color ColorAt(const Particle& p) const;
    float SizeAt(const Particle& p) const;

    static const std::vector<ParticleSystem*>& All();

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    void SpawnOne();
    float Rand01();
    std::vector<Particle> particles_;
    bool playing_ = false;
    bool paused_ = false;
    bool emitting_ = false;
    float time_ = 0;
    float emitAccumulator_ = 0;
    float distanceAccumulator_ = 0;
    Vec3 lastPosition_{};
    bool hasLastPosition_ = false;
    std::vector<int> burstFired_;
    uint32_t rng_ = 0x9E3779B9u;
};

}  // namespace orin
