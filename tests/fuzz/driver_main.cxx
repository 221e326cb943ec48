// A small stand-alone fuzz driver for the targets in this folder (each defines
// LLVMFuzzerTestOneInput, as libFuzzer targets do, so they also build with -fsanitize=fuzzer).
//
//   fuzz_<target> [--iterations N] [--seed S] [--max-len L] [seed files or folders...]
//
// Runs every seed (the target's built-in ones, then the files given; folders are read whole, in
// name order), then N deterministic
// pseudo-random inputs: fresh random bytes, JSON-flavoured token soup, and mutations of the seeds.
// A crash or a hang (an input running longer than the time limit) stops the run; the input is
// written to ./fuzz-failure-input for replaying.
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);
// Weak, so a target without this function still links; its address is then null, and main tests
// for that before calling it. The two seed functions below work the same way.
extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) __attribute__((weak));
// Optional built-in seeds of a target.
extern "C" size_t OrinFuzzSeedCount() __attribute__((weak));
// The length comes back separately, so a seed may hold zero bytes.
extern "C" const char* OrinFuzzSeed(size_t index, size_t* length) __attribute__((weak));

namespace {

constexpr unsigned kSecondsPerInput = 20;

// The input being run, for the failure handlers (written with async-signal-safe calls only).
const uint8_t* g_current = nullptr;
size_t g_currentSize = 0;

// Truncates the file first, so it holds only the latest failure. When no input is being run, or
// the input is empty, the file is left empty.
void DumpCurrent(const char* why) {
    int fd = ::open("fuzz-failure-input", O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd >= 0) {
        if (g_current && g_currentSize) {
            ssize_t ignored = ::write(fd, g_current, g_currentSize);
            (void)ignored;
        }
        ::close(fd);
    }
    ssize_t ignored = ::write(2, why, std::strlen(why));
    (void)ignored;
    const char* tail = ": input written to fuzz-failure-input\n";
    ignored = ::write(2, tail, std::strlen(tail));
}

// Puts the default action back before raising the signal again, so a crash ends the process with
// its own signal and the caller sees a failed run. A timeout is turned into an abort.
void OnFatal(int sig) {
    DumpCurrent(sig == SIGALRM ? "fuzz driver: input ran too long" : "fuzz driver: crash");
    ::signal(sig, SIG_DFL);
    ::raise(sig == SIGALRM ? SIGABRT : sig);
}

// The whole state is one number, so the same seed gives the same sequence and a run can be
// repeated.
struct Rng {
    uint64_t s;
    uint64_t Next() {  // splitmix64
        uint64_t z = (s += 0x9e3779b97f4a7c15ull);
        z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
        z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
        return z ^ (z >> 31);
    }
    // Gives 0 to n - 1, and 0 when n is 0. A caller that uses the result as an index must
    // therefore rule out an empty container itself.
    size_t Below(size_t n) { return n ? static_cast<size_t>(Next() % n) : 0; }
};

// Pieces chosen to strain a JSON reader: numbers just outside the 32-bit range, 2 to the power 64,
// exponents too large for a double, a lone surrogate escape, a byte that is invalid in UTF-8 and a
// byte order mark. They are measured with strlen, so a token cannot hold a real zero byte; the
// escape for one is spelled out instead.
const char* const kTokens[] = {"{", "}", "[", "]", ":", ",", "\"", "\\", "\\u0000", "\\ud800", "true", "false",
                               "null", "0", "-1", "1e999", "-1e999", "2147483648", "-2147483649", "1.5", "3.4e38",
                               "18446744073709551616", "\"Coins\"", "\"players\"", "\"hashOfSaveData\"",
                               "\"int\"", "\"float\"", "\"string\"", "\"HideAllAds\"", "\"CurrentVersion\"",
                               "\"bestTimes\"", "\"dailyRewardsData\"", "\"careerLevelBestTime\"", " ", "\n",
                               "\xff", "\xc3\xa9", "\xef\xbb\xbf"};

// The input is recorded before the alarm is set, so the handlers can write it out whatever stops
// the call. Only a pointer is kept, so the vector must stay alive and unchanged until the call
// returns.
void RunOne(const std::vector<uint8_t>& input) {
    g_current = input.data();
    g_currentSize = input.size();
    ::alarm(kSecondsPerInput);
    LLVMFuzzerTestOneInput(input.data(), input.size());
    ::alarm(0);
    // Forgets the input, so a later failure outside a run does not write out memory that may have
    // been freed.
    g_current = nullptr;
    g_currentSize = 0;
}

// Joins 1 to 64 tokens with no regard for grammar. The result is never empty, as main refuses a
// maxLen of 0 and no token is empty.
std::vector<uint8_t> TokenSoup(Rng& r, size_t maxLen) {
    std::vector<uint8_t> out;
    size_t n = 1 + r.Below(64);
    for (size_t i = 0; i < n && out.size() < maxLen; ++i) {
        const char* t = kTokens[r.Below(std::size(kTokens))];
        out.insert(out.end(), t, t + std::strlen(t));
    }
    return out;
}

// Applies 1 to 8 random edits to a copy, each working on the result of the one before. An earlier
// edit can leave nothing, so the cases that need a byte check for that first.
std::vector<uint8_t> Mutate(const std::vector<uint8_t>& seed, Rng& r, size_t maxLen) {
    std::vector<uint8_t> out = seed;
    size_t edits = 1 + r.Below(8);
    for (size_t e = 0; e < edits; ++e) {
        switch (r.Below(6)) {
            case 0:  // flip a bit
                if (!out.empty()) out[r.Below(out.size())] ^= static_cast<uint8_t>(1u << r.Below(8));
                break;
            case 1:  // random byte
                if (!out.empty()) out[r.Below(out.size())] = static_cast<uint8_t>(r.Next());
                break;
            case 2: {  // insert a token
                const char* t = kTokens[r.Below(std::size(kTokens))];
                // The extra one lets the token go in at the very end, and also into an empty
                // input.
                size_t at = r.Below(out.size() + 1);
                out.insert(out.begin() + static_cast<long>(at), t, t + std::strlen(t));
                break;
            }
            case 3: {  // erase a run
                if (out.empty()) break;
                size_t at = r.Below(out.size());
                // The run is limited to the bytes left after its start. With 100 bytes and a start
                // at 90, the limit is 10, so len is 1 to 10 and the erase ends at 100 at the
                // latest.
                size_t len = 1 + r.Below(std::min<size_t>(32, out.size() - at));
                out.erase(out.begin() + static_cast<long>(at), out.begin() + static_cast<long>(at + len));
                break;
            }
            case 4: {  // duplicate a run
                if (out.empty()) break;
                size_t at = r.Below(out.size());
                size_t len = 1 + r.Below(std::min<size_t>(64, out.size() - at));
                // The run is copied out first, because a vector's insert must not be given a range
                // from the vector itself.
                std::vector<uint8_t> piece(out.begin() + static_cast<long>(at), out.begin() + static_cast<long>(at + len));
                out.insert(out.begin() + static_cast<long>(r.Below(out.size() + 1)), piece.begin(), piece.end());
                break;
            }
            case 5:  // cut short
                out.resize(r.Below(out.size() + 1));
                break;
        }
    }
    // Cut only after all the edits, since inserts and duplicates may grow the data past the limit
    // on the way.
    if (out.size() > maxLen) out.resize(maxLen);
    return out;
}

// Takes a file as one seed and a folder as one seed per regular file at any depth. A path that
// does not exist counts as no folder, fails to open as a file, and is reported and skipped without
// ending the run.
void AddSeedPath(const std::filesystem::path& p, std::vector<std::vector<uint8_t>>& seeds) {
    std::error_code ec;
    if (std::filesystem::is_directory(p, ec)) {
        std::vector<std::filesystem::path> entries;  // sorted: the same run on every machine
        for (auto& e : std::filesystem::recursive_directory_iterator(p, ec))
            if (e.is_regular_file()) entries.push_back(e.path());
        // Order matters beyond the seed runs, because mutations pick their seed by index.
        std::sort(entries.begin(), entries.end());
        for (auto& e : entries) AddSeedPath(e, seeds);
        return;
    }
    std::ifstream in(p, std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "fuzz driver: cannot read seed %s\n", p.c_str());
        return;
    }
    seeds.emplace_back(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace

int main(int argc, char** argv) {
    long iterations = 1000;
    uint64_t seed = 0x0a11ce5eedull;
    size_t maxLen = 8192;
    std::vector<std::string> seedPaths;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        // Reads the argument after the option and moves i past it. A missing, negative or partly
        // numeric value such as 12x is refused, and the program then exits with 2.
        auto value = [&](long& out) {
            if (i + 1 >= argc) return false;
            char* end = nullptr;
            out = std::strtol(argv[++i], &end, 10);
            return end && *end == '\0' && out >= 0;
        };
        long v = 0;
        if (a == "--iterations") {
            if (!value(iterations)) return 2;
        } else if (a == "--seed") {
            if (!value(v)) return 2;
            seed = static_cast<uint64_t>(v);
        } else if (a == "--max-len") {
            if (!value(v) || v == 0) return 2;
            maxLen = static_cast<size_t>(v);
        } else {
            // Anything that is not a known option is taken as a seed path, so a mistyped option
            // shows up as a seed that cannot be read.
            seedPaths.push_back(a);
        }
    }
    // Installed before the target's own setup, so a crash there is reported too.
    for (int sig : {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT, SIGALRM}) ::signal(sig, OnFatal);
    if (LLVMFuzzerInitialize) LLVMFuzzerInitialize(&argc, &argv);

    std::vector<std::vector<uint8_t>> seeds;
    if (OrinFuzzSeedCount && OrinFuzzSeed)
        for (size_t i = 0; i < OrinFuzzSeedCount(); ++i) {
            size_t len = 0;
            const char* s = OrinFuzzSeed(i, &len);
            seeds.emplace_back(s, s + len);
        }
    for (auto& p : seedPaths) AddSeedPath(p, seeds);
    // Mutation needs at least one seed to index, so an empty JSON object stands in when there are
    // none.
    if (seeds.empty()) seeds.push_back({'{', '}'});

    // Seeds run unchanged before any generated input, even with --iterations 0.
    for (auto& s : seeds) RunOne(s);
    Rng rng{seed};
    for (long i = 0; i < iterations; ++i) {
        std::vector<uint8_t> input;
        // One input in four is random bytes, one in four is token soup, and the other half are
        // mutated seeds.
        switch (rng.Below(4)) {
            case 0: {
                // Gives a length from 0 to 1024, or to maxLen when that is smaller, so empty
                // inputs are tried as well.
                input.resize(rng.Below(std::min<size_t>(maxLen, 1024) + 1));
                for (auto& b : input) b = static_cast<uint8_t>(rng.Next());
                break;
            }
            case 1: input = TokenSoup(rng, maxLen); break;
            default: input = Mutate(seeds[rng.Below(seeds.size())], rng, maxLen); break;
        }
        RunOne(input);
    }
    std::printf("fuzz driver: %zu seeds and %ld generated inputs ran without a failure\n", seeds.size(), iterations);
    return 0;
}
