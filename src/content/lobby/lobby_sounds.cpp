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
        float n = static_cast<float>(s >> 8) / static_cast<float>(1u << 23) - 1.0f;
        float cut = 0.35f * std::exp(-t * 2.5f) + 0.02f;
        lp += (n - lp) * cut;
        tone += kTau * (660.0f * std::exp(-t * 2.0f) + 80.0f) / kRate;
        float env = std::min(1.0f, t * 30) * std::exp(-t * 2.2f);
        v[i] = (lp * 0.9f + 0.25f * std::sin(tone)) * env;
    }
    return v;
}

// Eight bars at 112 bpm in G: a walking bass, off-beat chords and a little bell melody.
std::vector<float> Music() {
    const float beat = 60.0f / 112.0f;
    const int bars = 8;
    auto v = Buffer(beat * 4 * bars);
    const float roots[4] = {98.0f, 130.81f, 146.83f, 123.47f};  // G, C, D, B minor
    const float melody[8] = {4.0f, 5.0f, 6.0f, 5.0f, 4.0f, 3.0f, 4.0f, 5.0f};
    for (size_t i = 0; i < v.size(); ++i) {
        float t = static_cast<float>(i) / kRate;
        int bar = static_cast<int>(t / (beat * 4)) % bars;
        float root = roots[bar % 4];
        float inBeat = std::fmod(t, beat);
        int beatNo = static_cast<int>(t / beat) % 4;
        float bassF = root * (beatNo % 2 ? 1.5f : 1.0f) * 0.5f;
        float bass = std::sin(kTau * bassF * t) * std::exp(-inBeat * 3.0f) * 0.32f;
        float off = std::fmod(t + beat * 0.5f, beat);
        float chord = (std::sin(kTau * root * 2 * t) + std::sin(kTau * root * 2.52f * t) + std::sin(kTau * root * 3 * t)) *
                      std::exp(-off * 10.0f) * 0.06f;
        float half = beat * 2;
        float u = std::fmod(t, half);
        float bellF = root * melody[(static_cast<int>(t / half)) % 8];
        float bell = std::sin(kTau * bellF * t) * std::exp(-u * 4.0f) * 0.07f;
        v[i] = bass + chord + bell;
    }
    for (size_t i = 0; i < 256 && i < v.size(); ++i) {
        float k = static_cast<float>(i) / 256.0f;
        v[i] *= k;
        v[v.size() - 1 - i] *= k;
    }
    return v;
}

}  // namespace

void EnsureLobbySounds() {
    Register("LobbyPortalEnter", PortalEnter());
    Register("LobbyTimeTravelOut", TimeTravelOut());
    Register("LobbyMusic", Music());
}

}  // namespace orin::lobby
