/*
 * Synthesises five short mono clips sample by sample and puts them in the AudioClip registry under
 * fixed names. EnsureParkingSounds is the entry point: for each name a generator fills a float
 * buffer, ToPcm turns it into 16-bit samples, and Register stores the clip unless the name is
 * already taken. The generators share no state and their noise starts from a fixed seed, so a clip
 * comes out the same on each run.
 */
#include "content/parking/parking_sounds.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "platform/audio/audio_clip.h"

namespace orin::parking {

namespace {

constexpr int kRate = 22050;
constexpr float kTau = 6.2831853f;

struct Noise {
    uint32_t s = 0x1234567u;
    float Next() {
        s = s * 1664525u + 1013904223u;
        // The top 24 bits of the state over 2^23 give 0 to just under 2, so the result lies in
        // [-1, 1).
        return static_cast<float>(s >> 8) / static_cast<float>(1u << 23) - 1.0f;
    }
};

std::vector<int16_t> ToPcm(const std::vector<float>& v) {
    std::vector<int16_t> out(v.size());
    // Clamping comes first because a sum above about 1.09 would no longer fit int16_t after
    // scaling. A value of 0.5 becomes 15000.
    for (size_t i = 0; i < v.size(); ++i) out[i] = static_cast<int16_t>(std::clamp(v[i], -1.0f, 1.0f) * 30000.0f);
    return out;
}

void Register(const char* name, const std::vector<float>& v) {
    if (AudioClip::Find(name)) return;
    AudioClip::Register(AudioClip::Create(name, ToPcm(v), 1, kRate));
}

std::vector<float> Buffer(float seconds) { return std::vector<float>(static_cast<size_t>(seconds * kRate), 0.0f); }

// A gear going in: a low knock and a short metallic click.
std::vector<float> GearShift() {
    auto v = Buffer(0.22f);
    Noise n;
    float lp = 0;
    for (size_t i = 0; i < v.size(); ++i) {
        float t = static_cast<float>(i) / kRate;
        lp += (n.Next() - lp) * 0.18f;
        float knock = lp * std::exp(-t * 38) * 1.6f + std::sin(kTau * 95 * t) * std::exp(-t * 30) * 0.6f;
        float click = t > 0.05f ? std::sin(kTau * 2300 * t) * std::exp(-(t - 0.05f) * 160) * 0.35f : 0.0f;
        v[i] = knock + click;
    }
    return v;
}

// A parked car's alarm chirping twice.
std::vector<float> Horn() {
    auto v = Buffer(0.6f);
    for (size_t i = 0; i < v.size(); ++i) {
        float t = static_cast<float>(i) / kRate;
        bool on = t < 0.22f || (t > 0.3f && t < 0.52f);
        float f = 880 + 220 * std::sin(kTau * 9 * t);
        float s = std::sin(kTau * f * t) + 0.4f * std::sin(kTau * f * 2 * t);
        v[i] = on ? s * 0.35f : 0.0f;
    }
    return v;
}

// The bay's chime: two bright notes.
std::vector<float> Chime() {
    auto v = Buffer(1.0f);
    const float notes[2] = {1046.5f, 1568.0f};
    for (size_t i = 0; i < v.size(); ++i) {
        float t = static_cast<float>(i) / kRate;
        float s = 0;
        for (int k = 0; k < 2; ++k) {
            float t0 = 0.16f * static_cast<float>(k);
            // Before its start a note's u would be negative and its decay would grow: at t = 0 the
            // second note would sound at exp(0.72), about twice its full level.
            if (t < t0) continue;
            float u = t - t0;
            s += (std::sin(kTau * notes[k] * u) + 0.3f * std::sin(kTau * notes[k] * 2.01f * u)) * std::exp(-u * 4.5f);
        }
        v[i] = s * 0.3f;
    }
    return v;
}

// A motor whirring (boom gates): a buzzing hum that rises and falls.
std::vector<float> GateMotor() {
    auto v = Buffer(1.1f);
    float phase = 0;
    for (size_t i = 0; i < v.size(); ++i) {
        float t = static_cast<float>(i) / kRate;
        float env = std::min(1.0f, t * 12) * std::min(1.0f, (1.1f - t) * 8);
        // The pitch changes with each sample, so the phase is summed step by step to keep the wave
        // joined. Over the clip it climbs from 120 Hz to 160 Hz and falls back.
        phase += kTau * (120 + 40 * std::sin(kTau * 0.45f * t)) / kRate;
        float s = std::sin(phase) + 0.5f * std::sin(2 * phase) + 0.25f * std::sin(3 * phase);
        v[i] = s * env * 0.18f;
    }
    return v;
}

// A roller door rattling up: clicks at a steady beat over a low rumble.
std::vector<float> DoorRoll() {
    auto v = Buffer(1.6f);
    Noise n;
    float lp = 0;
    for (size_t i = 0; i < v.size(); ++i) {
        float t = static_cast<float>(i) / kRate;
        lp += (n.Next() - lp) * 0.05f;
        // beat restarts at 0 every 70 ms, which sets off a fresh noise burst about 14 times a
        // second.
        float beat = std::fmod(t, 0.07f);
        float rattle = n.Next() * std::exp(-beat * 120) * 0.5f;
        float env = std::min(1.0f, t * 10) * std::min(1.0f, (1.6f - t) * 6);
        v[i] = (lp * 1.5f + rattle) * env * 0.4f;
    }
    return v;
}

}  // namespace

void EnsureParkingSounds() {
    Register("ParkingGearShift", GearShift());
    Register("ParkingHorn", Horn());
    Register("ParkingChime", Chime());
    Register("ParkingGateMotor", GateMotor());
    Register("ParkingDoorRoll", DoorRoll());
}

}  // namespace orin::parking
