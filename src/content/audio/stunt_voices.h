#pragma once
// The announcer's shouts for the slow-motion camera ("vo_slowmo_1" "WOW!", "vo_slowmo_2"
// "YEAH!", "vo_slowmo_3" "AWESOME!"), made by a formant voice, and the rain's sound
// ("rain_loop", a seamless loop). Registered with AudioClip and made on first use.
#include <cstdint>
#include <string>
#include <vector>

namespace orin::content {

inline constexpr const char* kSlowMotionVoices[3] = {"vo_slowmo_1", "vo_slowmo_2", "vo_slowmo_3"};
inline constexpr const char* kRainLoop = "rain_loop";

// The samples of one of the clips above (mono, 16-bit, 22050 Hz); empty for another name.
std::vector<int16_t> RenderStuntVoice(const std::string& name);
void RegisterStuntVoices();

}  // namespace orin::content
