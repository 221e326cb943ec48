#pragma once
// The car: a Rigidbody chassis on four ray-cast wheels (WheelCollider children) with an engine,
// gears, brakes, steering, down-force and driving aids. The player drives it through the input
// axes and buttons (see CarInput) while `canControl` is set; an AI or a game script drives it by
// setting `externalController` and writing the inputs itself.
#include <functional>
#include <memory>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/math.h"

namespace orin {

class Collider;
class Rigidbody;
class WheelCollider;
struct CarVehicleState;

enum class DriveType { FWD = 0, RWD = 1, AWD = 2 };

// One wheel sliding on the ground this physics step (skid marks, smoke).
struct SkidEvent {
    int wheel = 0;  // 0 front left, 1 front right, 2 rear left, 3 rear right
    Vec3 point;
    Vec3 normal;
    Vec3 velocity;       // of the car at the contact
    float intensity = 0; // 0..1
    Collider* surface = nullptr;
};

// What the car's sounds should do this frame; an audio component plays it.
struct CarSoundState {
    bool engineOn = false;
    float enginePitch = 1;   // 0.8 idle .. 2 at the rev limit
    float engineVolume = 0;  // 0..1
    float skidVolume = 0;    // tyre squeal, 0..1
    float windVolume = 0;    // 0..1 with speed
    bool muted = false;      // everything silent (pause, finish)
    // Hard contacts: each counts up once per landing after a real jump / per hit, with the
    // strength (0..1) of the latest one, so a listener sees every one whatever its frame rate.
    int landings = 0;
    float landingStrength = 0;
    int impacts = 0;
    float impactStrength = 0;
};

class CarController : public Component {
public:
    CarController();
    ~CarController() override;

    // ---- Control ----
    bool canControl = true;           // the player's (or the AI's) inputs move the car
    bool externalController = false;  // inputs are written by someone else, not read from the player
    float throttleInput = 0;          // 0..1
    float brakeInput = 0;             // 0..1
    float steerInput = 0;             // -1 left .. 1 right
    float handbrakeInput = 0;         // 0..1
    float boostInput = 0;             // 0..1, lights the exhaust flame

    // ---- Engine and gears ----
    bool runEngineAtAwake = true;
    bool engineRunning = false;
    void StartEngine();
    void KillEngine();
    float maxspeed = 240;        // km/h
    float maxEngineRPM = 7000;
    float minEngineRPM = 900;
    int totalGears = 6;
    float engineTorque = 5000;   // N·m at the driven wheels in first gear
    float brakeTorque = 3000;    // N·m at the wheels at full brake
    float handbrakeTorque = 6000;
    DriveType driveType = DriveType::RWD;
    bool automaticGear = true;      // shifts up and down by itself
    bool semiAutomaticGear = false; // direction chosen by ChangeGear (drive / reverse), shifts by itself
    bool autoReverse = true;        // automatic gears: braking at a stand-still drives backwards
    bool NGear = false;             // neutral: no drive, the car rolls
    int currentGear = 0;            // -1 reverse, 0 first .. totalGears-1 (read)
    void ChangeGear(int gear);      // -1 reverse, 0.. forward gears
    void GearShiftUp();
    void GearShiftDown();
    float gearShiftDelay = 0.2f;    // s without drive while a gear goes in

    // ---- Body and aids ----
    float downForce = 25;           // N per m/s of forward speed, pressing the car onto the road
    bool useExhaustFlame = true;
    bool steeringHelper = true;
    float steerHelperLinearVelStrength = 0.1f;   // 0..1: how much the velocity follows the heading
    float steerHelperAngularVelStrength = 0.1f;  // 0..1: damping of unwanted yaw
    bool tractionHelper = true;     // limits wheel spin
    bool antiWheelie = true;        // eases the drive when the nose climbs with the front wheels up
    float antiRoll = 0.6f;          // 0..1 of the spring rate, per axle
    float airAngularDrag = 0.6f;    // extra spin damping while no wheel touches
    Vec3 centerOfMassOffset{0, 0.42f, 0.05f};  // local; low for stability

    // ---- Steering ----
    float maxSteerAngle = 35;             // degrees at low speed
    float highSpeedSteerAngle = 6;        // degrees at and above highSpeedSteerAngleAtSpeed
    float highSpeedSteerAngleAtSpeed = 160;  // km/h
    float steeringSpeed = 5;              // full-lock changes per second

    // ---- Suspension and grip (per wheel) ----
    float suspensionStiffness = 35;       // spring rate per wheel, m/s² per m of compression
    float suspensionCompressionDamping = 3.0f;
    float suspensionReboundDamping = 4.5f;
    float frictionSlip = 1.8f;            // tyre grip (friction coefficient)
    float rearGripWithHandbrake = 0.6f;   // rear grip factor while the handbrake is on
    float rollInfluence = 0.1f;           // 0: tyre forces do not roll the body, 1: fully

    // ---- Read-outs ----
    float speed = 0;       // km/h (length of the velocity)
    float engineRPM = 0;
    int direction = 1;     // 1 forward gears, -1 reverse
    bool exhaustFlameActive = false;
    bool changingGear = false;
    float forwardSpeed() const;  // m/s along the car's heading, negative backwards
    bool IsGrounded() const;     // any wheel on the ground
    bool AllWheelsGrounded() const;
    int groundedWheelCount() const;

    // ---- Wheels ----
    const std::vector<WheelCollider*>& allWheelColliders() const { return wheels_; }
    WheelCollider* FrontLeftWheelCollider() const { return WheelAt(0); }
    WheelCollider* FrontRightWheelCollider() const { return WheelAt(1); }
    WheelCollider* RearLeftWheelCollider() const { return WheelAt(2); }
    WheelCollider* RearRightWheelCollider() const { return WheelAt(3); }
    // Finds the wheels again (after adding or removing WheelCollider children).
    void RefreshWheels();

    // ---- Skid marks and sounds ----
    bool useSkidmarks = true;
    std::function<void(const SkidEvent&)> onSkid;
    std::function<void(const CarSoundState&)> onSoundUpdate;  // once a frame
    const CarSoundState& sounds() const { return sounds_; }
    bool audioMuted() const { return muted_; }
    void MuteAllSounds();
    void UnmuteAllSounds();

    // ---- Set-up ----
    // Garage statistics (each 0..1, or 0..100) to tuning: top speed, steering and stability,
    // engine torque, tyre grip and down-force.
    void ApplyGarageStats(float speedStat, float handlingStat, float accelerationStat, float gripStat);
    // Moves the car, stops it and settles its wheels (respawn).
    void Reposition(const Vec3& position, const Quat& rotation);

    Rigidbody* rigid() const;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;
    void FixedUpdate() override;
    void Update() override;
    void LateUpdate() override;
    void OnDestroy() override;

    CarVehicleState* vehicleState() const { return state_.get(); }

private:
    WheelCollider* WheelAt(size_t i) const { return i < wheels_.size() ? wheels_[i] : nullptr; }
    void BuildVehicle();
    void DestroyVehicle();
    void ReadInputs();
    void UpdateGears(float dt, float fwdKmh);
    void ApplyDrive(float dt, float fwdKmh);
    void ApplySteeringHelper();
    void EmitSkids();
    // Hard landings and hits: counted for the sounds; the pad rumbles under the player's hands.
    void RumbleOnImpacts(float dt);
    float airTime_ = 0;
    Vec3 lastVelocity_{};
    bool velocityKnown_ = false;
    float GearRatio(int gear) const;
    float GearTopSpeed(int gear) const;  // km/h

    std::unique_ptr<CarVehicleState> state_;
    std::vector<WheelCollider*> wheels_;
    CarSoundState sounds_;
    bool muted_ = false;
    float steerValue_ = 0;      // smoothed -1..1
    float shiftTimer_ = 0;
    float oldHeading_ = 0;
    bool haveHeading_ = false;
    float reverseHold_ = 0;     // s the brake has been held at a stand-still
};

}  // namespace orin
