#pragma once
// The game's music, composed here and made by the music synthesiser when first wanted (on the
// audio worker, off the frame). Every track is a clip found by name through AudioClip:
//   "MenuTheme"      the menus' theme (C major, 116 bpm)
//   "GarageGroove"   the menus' second track, laid back (G major, 92 bpm, swung)
//   "IslandRun"      bright, tropical (F major, 122 bpm)
//   "NeonNight"      dark synth drive (A minor, 100 bpm)
//   "Summit"         wide and heroic (D minor, 88 bpm)
//   "CityRush"       electro-funk (E minor, 128 bpm)
//   "Mirage"         desert heat (E Phrygian dominant, 104 bpm)
#include <cstdint>
#include <string>
#include <vector>

namespace orin::content {

// The level tracks, in the radio's order.
const std::vector<std::string>& LevelTracks();
// The menus' tracks, the theme first.
const std::vector<std::string>& MenuTracks();
inline constexpr const char* kMenuTheme = "MenuTheme";

// A track's samples (mono, 16-bit at 22050 Hz); empty for an unknown name.
std::vector<int16_t> RenderTrack(const std::string& name);

// Registers every track, the voice-overs and the ambience with AudioClip (done at start-up).
void RegisterGameAudio();

}  // namespace orin::content
