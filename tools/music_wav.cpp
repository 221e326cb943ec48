// Writes the game's music, voice-overs and rain as WAV files to listen to, and prints for each
// its length, the time it took to make, its peak, loudness (RMS), DC offset and clipped samples.
//   music_wav [OUT_DIR] [NAME...]     (default: /tmp/orin-music, every track and clip)
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "content/audio/music_tracks.h"
#include "content/audio/stunt_voices.h"

namespace {

// Writes the low byte first, as WAV requires, whatever the host's byte order: 22050 (0x5622) goes
// out as 22 56 00 00.
void Put32(std::ofstream& f, uint32_t v) {
    for (int i = 0; i < 4; ++i) f.put(static_cast<char>((v >> (8 * i)) & 0xFF));
}
void Put16(std::ofstream& f, uint16_t v) {
    f.put(static_cast<char>(v & 0xFF));
    f.put(static_cast<char>(v >> 8));
}

bool WriteWav(const std::filesystem::path& path, const std::vector<int16_t>& s, int rate) {
    std::ofstream f(path, std::ios::binary);
    if (!f) return false;
    const uint32_t bytes = static_cast<uint32_t>(s.size() * 2);
    f.write("RIFF", 4);
    // The RIFF size leaves out its own 8 leading bytes: 36 more header bytes plus the samples.
    Put32(f, 36 + bytes);
    f.write("WAVEfmt ", 8);
    Put32(f, 16);
    // Format 1 is plain PCM, followed by one channel; the byte rate and the 2-byte frame below
    // depend on both.
    Put16(f, 1);
    Put16(f, 1);
    Put32(f, static_cast<uint32_t>(rate));
    Put32(f, static_cast<uint32_t>(rate * 2));
    Put16(f, 2);
    Put16(f, 16);
    f.write("data", 4);
    Put32(f, bytes);
    // The cast keeps the bit pattern of negative samples, so -2 is stored as FE FF.
    for (int16_t v : s) Put16(f, static_cast<uint16_t>(v));
    return static_cast<bool>(f);
}

}  // namespace

int main(int argc, char** argv) {
    std::filesystem::path out = argc > 1 ? argv[1] : "/tmp/orin-music";
    std::vector<std::string> names;
    for (int i = 2; i < argc; ++i) names.push_back(argv[i]);
    // Names count only from the second argument, so choosing clips means giving the folder first.
    if (names.empty()) {
        for (const auto& n : orin::content::MenuTracks()) names.push_back(n);
        for (const auto& n : orin::content::LevelTracks()) names.push_back(n);
        for (const char* n : orin::content::kSlowMotionVoices) names.push_back(n);
        names.push_back(orin::content::kRainLoop);
    }
    // With an error code a failure here doesn't throw; it shows up when WriteWav cannot open its
    // file.
    std::error_code ec;
    std::filesystem::create_directories(out, ec);
    std::printf("%-12s %8s %9s %7s %8s %9s %8s\n", "clip", "seconds", "make ms", "peak", "rms dB", "dc", "clipped");
    int status = 0;
    for (const auto& name : names) {
        auto t0 = std::chrono::steady_clock::now();
        std::vector<int16_t> s = orin::content::RenderTrack(name);
        // An empty result means the name is no track, so it is tried as a voice; the time covers
        // both attempts.
        if (s.empty()) s = orin::content::RenderStuntVoice(name);
        double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
        // Skipping here also keeps the divisions by n below away from zero.
        if (s.empty()) {
            std::printf("%-12s unknown\n", name.c_str());
            status = 1;
            continue;
        }
        double sum = 0, sq = 0;
        int peak = 0, clipped = 0;
        for (int16_t v : s) {
            sum += v;
            sq += static_cast<double>(v) * v;
            // Widened to int first, because 32768, the size of the lowest sample, does not fit in
            // 16 bits.
            peak = std::max(peak, std::abs(static_cast<int>(v)));
            if (v >= 32767 || v <= -32767) ++clipped;
        }
        const double n = static_cast<double>(s.size());
        // The 1e-12 keeps the logarithm finite: pure silence prints -240.0 dB, an RMS of 16384
        // prints -6.0.
        std::printf("%-12s %8.1f %9.0f %7.3f %8.1f %9.5f %8d\n", name.c_str(), n / 22050.0, ms, peak / 32768.0,
                    20 * std::log10(std::sqrt(sq / n) / 32768.0 + 1e-12), sum / n / 32768.0, clipped);
        if (!WriteWav(out / (name + ".wav"), s, 22050)) status = 1;
    }
    return status;
}
