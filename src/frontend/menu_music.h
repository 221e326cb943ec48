#pragma once
// The menu music: an upbeat 16-second loop made by code (bass, chords, an arpeggio and drums),
// registered as the clip "MenuMusic".
#include <cstdint>
#include <memory>
#include <vector>

namespace orin {

class AudioClip;

class MenuMusic {
public:
    static constexpr int kRate = 22050;
    // The loop's samples (mono, 16-bit); the end joins the start without a click.
    static std::vector<int16_t> Render();
    // The clip, made on first use.
    static std::shared_ptr<AudioClip> Clip();
};

}  // namespace orin
