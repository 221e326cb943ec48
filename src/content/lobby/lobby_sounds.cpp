/*
 * Synthesises two mono sound effects as float samples and registers each as a 16-bit clip,
 * skipping any name that is already registered so repeat calls add no duplicates.
 */
#include "content/lobby/lobby_sounds.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "platform/audio/audio_clip.h"

namespace orin::lobby {

namespace {

constexpr int kRate = 22050;
constexpr float kTau = 6.2831853f;

std::vector<float> Buffer(float seconds) { return std::vector<float>(static_cast<size_t>(seconds * kRate), 0.0f); }

void Register(const char* name, const std::vector<float>& v) {
    if (AudioClip::Find(name)) return;
    std::vector<int16_t> pcm(v.size());
    // Clamping first keeps a loud mix inside the 16-bit range: a sample of 1.0 becomes 30000,
    // under the limit of 32767.
    for (size_t i = 0; i < v.size(); ++i) pcm[i] = static_cast<int16_t>(std::clamp(v[i], -1.0f, 1.0f) * 30000.0f);
    AudioClip::Register(AudioClip::Create(name, std::move(pcm), 1, kRate));
}

// A hum rising an octave and a half with a shimmer on top.
std::vector<float> PortalEnter() {
    auto v = Buffer(1.4f);
    float phase = 0, shimmer = 0;
    for (size_t i = 0; i < v.size(); ++i) {
        float t = static_cast<float>(i) / kRate;
        float f = 110.0f * std::pow(2.0f, t * 1.1f);
        // The pitch changes with each sample, so the phase is summed step by step; sin(kTau * f *
        // t) would sweep faster than f says.
        phase += kTau * f / kRate;
        shimmer += kTau * f * 3.01f / kRate;
        float env = std::min(1.0f, t * 6) * std::min(1.0f, (1.4f - t) * 3);
        v[i] = (0.45f * std::sin(phase) + 0.18f * std::sin(shimmer) * (0.5f + 0.5f * std::sin(t * 40))) * env;
    }
    return v;
}

// Filtered noise sweeping down: the car dropping out of the warp.
std::vector<float> TimeTravelOut() {
    auto v = Buffer(1.1f);
    uint32_t s = 0x9E3779B9u;
    float lp = 0, tone = 0;
    for (size_t i = 0; i < v.size(); ++i) {
        float t = static_cast<float>(i) / kRate;
        s = s * 1664525u + 1013904223u;
        // The top 24 bits of s give 0 to just under 2 after the division, so n lies in -1 to 1.
        // The fixed seed makes the noise identical on each run.
        float n = static_cast<float>(s >> 8) / static_cast<float>(1u << 23) - 1.0f;
        float cut = 0.35f * std::exp(-t * 2.5f) + 0.02f;
        lp += (n - lp) * cut;
        tone += kTau * (660.0f * std::exp(-t * 2.0f) + 80.0f) / kRate;
        float env = std::min(1.0f, t * 30) * std::exp(-t * 2.2f);
        v[i] = (lp * 0.9f + 0.25f * std::sin(tone)) * env;
    }
    return v;
}

}  // namespace

void EnsureLobbySounds() {
    Register("LobbyPortalEnter", PortalEnter());
    Register("LobbyTimeTravelOut", TimeTravelOut());
}

}  // namespace orin::lobby
