#pragma once
// The stunt levels' sound effects, found by name by StuntSounds: pickups, pads, checkpoints,
// the countdown, the finish and the level's end jingles. Made by code on first use (short,
// mono, 16-bit, 22050 Hz, no clipping, no DC) and registered with AudioClip.
#include <cstdint>
#include <string>
#include <vector>

namespace orin::content {

inline constexpr const char* kStuntEffects[] = {"coin",    "star",    "star_pop", "nitro_pickup",   "nitro_pad",
                                                "checkpoint", "finish", "count_3", "count_2",        "count_1",
                                                "count_go", "level_complete", "level_failed"};

// The samples of one of the effects above; empty for another name.
std::vector<int16_t> RenderStuntEffect(const std::string& name);
void RegisterStuntEffects();
// Starts making the effects and the announcer's level lines on the audio worker (a level's
// scene asks at its start), so the first of each plays without a hitch on the frame.
void PrepareStuntSounds();

}  // namespace orin::content
