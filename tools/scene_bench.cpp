// The scene benchmark: plays every scene of a list (menus, garage, level grid, the heaviest level
// of each stunt list, ...) in a real window and offscreen, each in a fresh game process with a
// fresh data folder, and prints mean, p50, p99 and worst swap-to-swap time per scene. The last
// results are kept in a file in the repository (bench/scene_results.txt), and each run is printed
// next to them, so a change can be compared with the run before it.
//
//   scene_bench [--list FILE] [--results FILE] [--only NAME,...] [--hosts window,offscreen]
//               [--threads N] [--size WxH] [--game PATH] [--no-save]
//
// Window runs need a display (scripts/scene-bench.sh starts a virtual one when there is none).
// The game runs uncapped (no frame-rate cap, no vsync) so the figures are its cost, not the cap.
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

// Turns a scene list into one timed game run per host and scene. ReadList yields the entries, main
// builds each command line, RunGame waits for that process to end, and ReadFrameLog reduces the
// log it left to a Stats. The earlier results are loaded before the first run, since they supply
// the bracketed figures and the rows carried over for scenes not run. Runs go strictly one after
// another, so they don't compete with each other for the machine. The results file is replaced
// only at the end, and only when no run failed.
extern char** environ;

namespace fs = std::filesystem;

namespace {

// One line of the scene list. Both times are in seconds: the game is asked to run for their sum,
// and ReadFrameLog splits the log at `warmup`. `args` are passed to the game ahead of the
// benchmark's own options.
struct Entry {
    std::string name;
    double warmup = 2, measured = 8;
    std::vector<std::string> args;
};

// Figures of one run, in milliseconds apart from `frames`. Unless `ok` is set, `error` holds the
// reason and the averages and percentiles may still be zero.
struct Stats {
    bool ok = false;
    std::string error;
    size_t frames = 0;
    double mean = 0, p50 = 0, p99 = 0, worst = 0;
    double presentMean = 0, presentP99 = 0;
    double loadWorst = 0;  // worst frame of the warm-up (loading and intro), for hitches
};

// Drops empty parts, so "a,,b" gives a and b, and a string of separators alone gives an empty
// list. For a frame log line this means an empty column would shift the later ones left.
std::vector<std::string> Split(const std::string& s, char sep) {
    std::vector<std::string> out;
    std::stringstream in(s);
    std::string part;
    while (std::getline(in, part, sep))
        if (!part.empty()) out.push_back(part);
    return out;
}

// Stops at the first malformed line with "file:line" in `error`; entries read before it stay in
// `out`, so the caller must go by the return value.
bool ReadList(const fs::path& file, std::vector<Entry>& out, std::string& error) {
    std::ifstream in(file);
    if (!in) {
        error = "cannot read " + file.string();
        return false;
    }
    std::string line;
    int n = 0;
    while (std::getline(in, line)) {
        ++n;
        auto hash = line.find('#');
        // A '#' starts a comment anywhere on the line, so no scene argument can contain one.
        if (hash != std::string::npos) line.erase(hash);
        std::istringstream words(line);
        Entry e;
        // Blank and comment-only lines have no first word and are passed over.
        if (!(words >> e.name)) continue;
        // A warm-up of 0 is allowed and measures from the first frame, but the measured stretch
        // must be longer than 0.
        if (!(words >> e.warmup >> e.measured) || e.warmup < 0 || e.measured <= 0) {
            error = file.string() + ":" + std::to_string(n) + ": expected: name warm-up-seconds measured-seconds arguments...";
            return false;
        }
        // Arguments are split on white space with no quoting, so a single argument can't hold a
        // space.
        for (std::string w; words >> w;) e.args.push_back(w);
        out.push_back(std::move(e));
    }
    return true;
}

// Nearest-rank percentile without interpolation; `sorted` must be ascending. With 10 values, p =
// 0.5 gives 4.5 + 0.5 = index 5, and p = 0.99 gives 8.91 + 0.5, cut to index 9, the worst value. A
// p99 below the worst therefore needs a longer run.
double Pct(const std::vector<double>& sorted, double p) {
    if (sorted.empty()) return 0;
    auto i = static_cast<size_t>(p * static_cast<double>(sorted.size() - 1) + 0.5);
    return sorted[std::min(sorted.size() - 1, i)];
}

// Reads the game's frame log (a header line, then one line a frame: frame, game seconds,
// swap-to-swap ms, present ms, ...) and works out the figures of the frames past the warm-up.
Stats ReadFrameLog(const fs::path& file, double warmup) {
    Stats s;
    std::ifstream in(file);
    if (!in) {
        s.error = "no frame log";
        return s;
    }
    std::string line;
    std::getline(in, line);  // header
    std::vector<double> swap, present;
    while (std::getline(in, line)) {
        auto cols = Split(line, ',');
        // A line with fewer than four columns, such as one cut short, is ignored rather than
        // failing the run.
        if (cols.size() < 4) continue;
        double t = std::atof(cols[1].c_str()), sw = std::atof(cols[2].c_str()), pr = std::atof(cols[3].c_str());
        if (t < warmup) {
            // Frame 0 is kept out of the worst load time. The split goes by the log's game
            // seconds, not by frame count or wall time.
            if (std::atol(cols[0].c_str()) > 0) s.loadWorst = std::max(s.loadWorst, sw);
            continue;
        }
        swap.push_back(sw);
        present.push_back(pr);
    }
    // Fewer than ten measured frames counts as a failed run, which also keeps the divisions below
    // away from zero.
    if (swap.size() < 10) {
        s.error = "only " + std::to_string(swap.size()) + " frames past the warm-up";
        return s;
    }
    double sum = 0;
    for (double x : swap) sum += x;
    s.mean = sum / static_cast<double>(swap.size());
    double psum = 0;
    for (double x : present) psum += x;
    s.presentMean = psum / static_cast<double>(present.size());
    // The two lists are sorted independently, so from here on equal indexes no longer belong to
    // the same frame.
    std::sort(swap.begin(), swap.end());
    std::sort(present.begin(), present.end());
    s.frames = swap.size();
    s.p50 = Pct(swap, 0.5);
    s.p99 = Pct(swap, 0.99);
    s.worst = swap.back();
    s.presentP99 = Pct(present, 0.99);
    s.ok = true;
    return s;
}

// Runs the game with these arguments (no shell in between), its output into a file.
int RunGame(const std::vector<std::string>& argv, const fs::path& output, const std::vector<std::string>& env) {
    // These pointers lead into the strings of `argv`, which must stay unchanged until the spawn.
    // The null at the end is how the child finds the end of the list.
    std::vector<char*> a;
    for (auto& s : argv) a.push_back(const_cast<char*>(s.c_str()));
    a.push_back(nullptr);
    std::vector<std::string> envStore;
    for (char** e = environ; *e; ++e) {
        std::string kv = *e;
        bool replaced = false;
        for (auto& mine : env)
            if (kv.compare(0, mine.find('=') + 1, mine, 0, mine.find('=') + 1) == 0) replaced = true;
        if (!replaced) envStore.push_back(kv);
    }
    for (auto& mine : env) envStore.push_back(mine);
    // Pointers are taken only once envStore is complete, as a later push_back could move the
    // strings and leave them dangling.
    std::vector<char*> envp;
    for (auto& s : envStore) envp.push_back(const_cast<char*>(s.c_str()));
    envp.push_back(nullptr);

    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    // Order matters: descriptor 1 is opened on the file first, then copied to 2, so both streams
    // share one file and one write position.
    posix_spawn_file_actions_addopen(&fa, 1, output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_adddup2(&fa, 1, 2);
    pid_t pid = 0;
    int rc = posix_spawn(&pid, a[0], &fa, nullptr, a.data(), envp.data());
    posix_spawn_file_actions_destroy(&fa);
    if (rc != 0) return -1;
    int status = 0;
    if (waitpid(pid, &status, 0) < 0) return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128;
}

// The 1, 5 and 15 minute averages as text, or "?" where /proc/loadavg can't be read.
std::string LoadAverage() {
    std::ifstream in("/proc/loadavg");
    std::string a, b, c;
    in >> a >> b >> c;
    return a.empty() ? "?" : a + " " + b + " " + c;
}

std::string Now() {
    std::time_t t = std::time(nullptr);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y-%m-%d %H:%M UTC", std::gmtime(&t));
    return buf;
}

// The previous results: "host scene" -> the line's numbers (and the line itself, kept for the
// scenes a partial run leaves out).
struct Previous {
    std::vector<double> numbers;
    std::string line;
};
// A missing file gives an empty map, so a first run simply has nothing to compare with. If a key
// occurs twice, the later line wins.
std::map<std::string, Previous> ReadResults(const fs::path& file) {
    std::map<std::string, Previous> out;
    std::ifstream in(file);
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream w(line);
        std::string host, scene;
        if (!(w >> host >> scene)) continue;
        std::vector<double> v;
        for (double x; w >> x;) v.push_back(x);
        // Shorter rows are ignored. The numbers follow the order main writes them: frames, mean,
        // p50, p99, worst and so on, so index 3 is safe to read for every kept row.
        if (v.size() >= 5) out[host + " " + scene] = {v, line};
    }
    return out;
}

}  // namespace

// Exits with 0 when all runs succeeded, 1 when a run failed or no temporary folder could be made,
// and 2 for bad arguments or nothing to run.
int main(int argc, char** argv) {
    fs::path repo = fs::path(ORIN_SOURCE_DATA_DIR).parent_path();
    fs::path list = repo / "bench" / "scenes.txt";
    fs::path results = repo / "bench" / "scene_results.txt";
    fs::path game;
    std::vector<std::string> only, hosts = {"window", "offscreen"};
    std::string threads = "4", size = "1280x720";
    bool save = true;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        // Takes the option's value and moves `i` past it, so the loop does not read the value as
        // an option.
        auto next = [&]() -> std::string {
            if (i + 1 >= argc) {
                std::fprintf(stderr, "scene_bench: missing value after %s\n", a.c_str());
                std::exit(2);
            }
            return argv[++i];
        };
        if (a == "--list") list = next();
        else if (a == "--results") results = next();
        else if (a == "--only") only = Split(next(), ',');
        else if (a == "--hosts") hosts = Split(next(), ',');
        else if (a == "--threads") threads = next();
        else if (a == "--size") size = next();
        else if (a == "--game") game = next();
        else if (a == "--no-save") save = false;
        else {
            std::fprintf(stderr,
                         "usage: scene_bench [--list FILE] [--results FILE] [--only NAME,...] [--hosts window,offscreen]\n"
                         "                   [--threads N] [--size WxH] [--game PATH] [--no-save]\n");
            return a == "--help" || a == "-h" ? 0 : 2;
        }
    }
    for (auto& h : hosts)
        if (h != "window" && h != "offscreen") {
            std::fprintf(stderr, "scene_bench: unknown host '%s' (window, offscreen)\n", h.c_str());
            return 2;
        }
    // The value stays text because it is only passed on in an environment variable and printed.
    if (threads.empty() || threads.find_first_not_of("0123456789") != std::string::npos) {
        std::fprintf(stderr, "scene_bench: --threads takes a number\n");
        return 2;
    }
    if (game.empty()) {
        std::error_code ec;
        // Looks beside the benchmark's own executable, so the current directory doesn't matter.
        game = fs::read_symlink("/proc/self/exe", ec).parent_path() / "orin-stunts";
    }
    if (!fs::exists(game)) {
        std::fprintf(stderr, "scene_bench: no game at %s (build it, or pass --game)\n", game.c_str());
        return 2;
    }
    std::vector<Entry> entries;
    std::string error;
    if (!ReadList(list, entries, error)) {
        std::fprintf(stderr, "scene_bench: %s\n", error.c_str());
        return 2;
    }
    if (!only.empty()) {
        // Keeps the list's order, not the order given to --only. A name that isn't in the list
        // goes unnoticed as long as another one matches.
        std::erase_if(entries, [&](const Entry& e) { return std::find(only.begin(), only.end(), e.name) == only.end(); });
        if (entries.empty()) {
            std::fprintf(stderr, "scene_bench: none of the named scenes is in %s\n", list.c_str());
            return 2;
        }
    }
    bool haveDisplay = std::getenv("DISPLAY") || std::getenv("WAYLAND_DISPLAY");
    if (!haveDisplay && std::find(hosts.begin(), hosts.end(), "window") != hosts.end()) {
        std::fprintf(stderr, "scene_bench: no display, window runs skipped (scripts/scene-bench.sh starts one)\n");
        std::erase(hosts, "window");
    }
    // Reached with no hosts when the window host was the only one and was just removed, or when
    // --hosts named none.
    if (hosts.empty()) return 2;

    // Must come before the results file is replaced, since both the comparison and the
    // carried-over rows come from it.
    auto previous = ReadResults(results);
    std::string loadBefore = LoadAverage();
    std::printf("scene benchmark: %s, %s, LP_NUM_THREADS=%s, load average %s\n", Now().c_str(), size.c_str(),
                threads.c_str(), loadBefore.c_str());
    std::printf("swap-to-swap ms (last run in brackets)\n");
    std::printf("%-9s %-15s %7s %7s %15s %8s %9s %9s %7s\n", "host", "scene", "frames", "mean", "p50", "p99", "worst",
                "present", "load-worst");
    std::ostringstream table;
    std::set<std::string> ran;
    int failures = 0;
    for (const std::string& host : hosts)
        for (const Entry& e : entries) {
            // mkdtemp writes the final name over the X's, so each run needs its own fresh,
            // writable copy of the template.
            char tmpl[] = "/tmp/orin-scene-bench-XXXXXX";
            if (!mkdtemp(tmpl)) {
                std::fprintf(stderr, "scene_bench: no temporary folder\n");
                return 1;
            }
            fs::path dir = tmpl;
            std::vector<std::string> args = {game.string()};
            args.insert(args.end(), e.args.begin(), e.args.end());
            char secs[32];
            // A warm-up of 2 and a measured stretch of 8 become "10.000".
            std::snprintf(secs, sizeof secs, "%.3f", e.warmup + e.measured);
            for (const char* s : {"--data-dir"}) args.push_back(s);
            args.push_back(dir.string());
            args.insert(args.end(), {"--seconds", secs, "--uncapped", "--size", size, "--frame-log", (dir / "frames.csv").string()});
            if (host == "offscreen") args.insert(args.end(), {"--headless", "--screenshot", (dir / "last.png").string()});
            // LP_NUM_THREADS sets the thread count of Mesa's software renderer, and
            // ALSOFT_DRIVERS=null makes OpenAL Soft play to no device, so sound hardware plays no
            // part in the timing.
            int rc = RunGame(args, dir / "output.txt", {"LP_NUM_THREADS=" + threads, "ALSOFT_DRIVERS=null"});
            Stats s = ReadFrameLog(dir / "frames.csv", e.warmup);
            // A bad exit overrides a usable frame log: figures from a game that crashed late are
            // not accepted.
            if (rc != 0) {
                s.ok = false;
                s.error = "the game exited with " + std::to_string(rc) + " (see its output below)";
            }
            if (!s.ok) {
                ++failures;
                std::printf("%-9s %-15s failed: %s\n", host.c_str(), e.name.c_str(), s.error.c_str());
                std::ifstream out(dir / "output.txt");
                std::string l;
                // The first 20 lines of output are shown now because the folder is deleted at the
                // end of this pass.
                for (int k = 0; k < 20 && std::getline(out, l); ++k) std::printf("    %s\n", l.c_str());
            } else {
                auto it = previous.find(host + " " + e.name);
                char was[32] = "";
                // Index 3 is the earlier p99, printed right after the new one. A scene without
                // earlier figures leaves the brackets out.
                if (it != previous.end()) std::snprintf(was, sizeof was, "[%.2f]", it->second.numbers[3]);
                std::printf("%-9s %-15s %7zu %7.2f %7.2f %7.2f%-8s %9.2f %9.2f %7.1f\n", host.c_str(), e.name.c_str(),
                            s.frames, s.mean, s.p50, s.p99, was, s.worst, s.presentMean, s.loadWorst);
                char row[256];
                // This row is what ReadResults parses next time. Columns may be added at the end,
                // but moving the first ones would change what index 3 means.
                std::snprintf(row, sizeof row, "%-9s %-15s %7zu %8.2f %8.2f %8.2f %8.2f %8.2f %8.2f %8.1f\n", host.c_str(),
                              e.name.c_str(), s.frames, s.mean, s.p50, s.p99, s.worst, s.presentMean, s.presentP99,
                              s.loadWorst);
                table << row;
                ran.insert(host + " " + e.name);
            }
            // Shows each row as soon as its run ends, even when the output goes to a pipe or a
            // file.
            std::fflush(stdout);
            std::error_code ec;
            fs::remove_all(dir, ec);
        }
    // Carried-over rows come after the new ones, sorted by key. A scene removed from the list also
    // keeps its row this way.
    for (auto& [key, prev] : previous)
        if (!ran.count(key)) table << prev.line << "\n";  // not run this time: the last figures stay
    std::string loadAfter = LoadAverage();
    std::printf("load average after: %s\n", loadAfter.c_str());
    // One failure keeps the whole old file, including for scenes that succeeded, so a saved table
    // never lacks a scene because its run broke.
    if (save && failures == 0) {
        // The temporary file sits beside the target, so the rename stays on one file system and
        // swaps the file in one step.
        fs::path tmp = results;
        tmp += ".tmp";
        {
            // The inner block closes the stream, and so flushes it, before the rename. The heading
            // lines start with '#', which ReadResults skips.
            std::ofstream out(tmp, std::ios::trunc);
            out << "# Last scene benchmark run (tools/scene_bench.cpp): " << Now() << ", " << size
                << ", LP_NUM_THREADS=" << threads << "\n"
                << "# load average before " << loadBefore << ", after " << loadAfter
                << " (figures on a busy machine read high; compare runs taken under the same load)\n"
                << "# swap-to-swap ms over the measured stretch; present = the swap (window) or the wait\n"
                << "# for the finished frame (offscreen); load-worst = worst frame of the warm-up; a scene a\n"
                << "# partial run (--only) left out keeps its line from the run before\n"
                << "# host    scene           frames     mean      p50      p99    worst  present  pres-99 load-worst\n"
                << table.str();
        }
        std::error_code ec;
        fs::rename(tmp, results, ec);
        if (ec) std::fprintf(stderr, "scene_bench: could not write %s: %s\n", results.c_str(), ec.message().c_str());
        else std::printf("results kept in %s\n", results.c_str());
    } else if (save) {
        std::printf("not saved: %d run(s) failed\n", failures);
    }
    return failures == 0 ? 0 : 1;
}
