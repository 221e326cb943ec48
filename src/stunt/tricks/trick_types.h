#pragma once
// Value types shared by the stunt triggers and the car's tricks. Angles are degrees in the
// engine's Euler convention: X pitch, Y heading, Z roll, each in [0, 360).
namespace orin {

enum class RollDirection : int { Neutral = 0, Left = 1, Right = -1 };
enum class RollAxies : int { X = 0, Y = 1, Z = 2 };
enum class Axis : int { X = 0, Y = 1, Z = 2 };
// 0: act when the car enters the volume, 1: when it leaves.
enum class TriggerType : int { Enter = 0, Exit = 1 };

}  // namespace orin
