/*
 * Turns command-line words into options, prepares the process around them and drives the engine
 * frame by frame until something ends the run. Parsing stores its first error in the options, and
 * the run prints it and returns 2. The outer run function takes the data folder's lock before
 * checking the start and keeps the lock object alive until the inner one returns, so the loop and
 * the closing save happen under it. The inner function copies the options into the engine's shared
 * state, opens a host if one is needed, loads the first scene and ticks. Frame records collected
 * during the loop feed the report and the log afterwards.
 */
#include "app/runner.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <thread>

#include "app/launch_checks.h"
#include "frontend/screen_utils.h"

#include "platform/engine/engine.h"
#include "platform/engine/host.h"
#include "platform/engine/launch_options.h"

namespace orin::app {

namespace {
// Digits only (an optional leading '-'), within [lowest, highest]: "12", not " 12", "+12", "1e3"
// or a value that would wrap.
bool ParseInt(const std::string& s, long long lowest, long long highest, long long& out) {
    if (s.empty() || s.size() > 19) return false;
    size_t i = s[0] == '-' ? 1 : 0;
    // A lone "-" has no digits and is refused.
    if (i == s.size()) return false;
    long long v = 0;
    for (; i < s.size(); ++i) {
        if (s[i] < '0' || s[i] > '9') return false;
        v = v * 10 + (s[i] - '0');
    }
    if (s[0] == '-') v = -v;
    // The range is tested with the sign applied, and out is written only on success, so a caller's
    // value survives a refusal.
    if (v < lowest || v > highest) return false;
    out = v;
    return true;
}
}  // namespace

std::string Usage() {
    return "Usage: orin-stunts [options]\n"
           "  --headless            run with no window (null renderer, silent audio)\n"
           "  --scene NAME          open scene NAME first\n"
           "  --mode MODE           game mode (name or number) for a direct start\n"
           "  --level N             level number for a direct start\n"
           "  --car N               vehicle index for a direct start\n"
           "  --autoplay            the autopilot drives the player's car\n"
           "  --frames N            stop after N frames\n"
           "  --seconds S           stop after S seconds of game time\n"
           "  --until-scene NAME    stop once scene NAME is running\n"
           "  --data-dir DIR        folder for the save file and preferences\n"
           "  --screenshot FILE     write a PNG of the last frame\n"
           "  --frame-report        print frame-time statistics at exit\n"
           "  --frame-log FILE      write every frame's times (CSV) at exit\n"
           "  --uncapped            no frame-rate cap or vsync (for measuring)\n"
           "  --size WxH            window size (default 1280x720)\n"
           "  --fullscreen          start fullscreen (F11 toggles)\n"
           "  --seed N              seed the random generator\n"
           "  --offline             behave as if there were no network\n";
}

// Reads the words from left to right. A repeated option replaces the earlier value, and the loop
// ends at the first error with everything read so far left in place.
RunOptions ParseArgs(const std::vector<std::string>& args) {
    RunOptions o;
    // Takes the word after an option, whatever it looks like: "--scene --headless" asks for a
    // scene called "--headless". Moving the index here keeps the loop from reading the value as an
    // option of its own. At the end of the list it sets the error and returns nullptr.
    auto need = [&](size_t& i) -> const std::string* {
        if (i + 1 >= args.size()) {
            o.error = "missing value after " + args[i];
            return nullptr;
        }
        return &args[++i];
    };
    for (size_t i = 0; i < args.size() && o.error.empty(); ++i) {
        const std::string& a = args[i];
        long long n = 0;
        if (a == "--headless") o.headless = true;
        else if (a == "--frame-report") o.frameReport = true;
        else if (a == "--autoplay") o.autoplay = true;
        else if (a == "--fullscreen") o.fullscreen = true;
        else if (a == "--uncapped") o.uncapped = true;
        else if (a == "--frame-log") { if (auto v = need(i)) o.frameLog = *v; }
        else if (a == "--offline") o.offline = true;
        else if (a == "--help" || a == "-h") o.help = true;
        else if (a == "--scene") { if (auto v = need(i)) o.scene = *v; }
        else if (a == "--mode") { if (auto v = need(i)) o.mode = *v; }
        else if (a == "--until-scene") { if (auto v = need(i)) o.untilScene = *v; }
        else if (a == "--data-dir") {
            if (auto v = need(i)) {
                if (v->empty()) o.error = "--data-dir needs a folder (an empty one would mean the player's own data folder)";
                else o.dataDir = *v;
            }
        }
        else if (a == "--screenshot") { if (auto v = need(i)) o.screenshot = *v; }
        else if (a == "--frames" || a == "--level" || a == "--car" || a == "--seed") {
            auto v = need(i);
            if (!v) break;
            // Levels count from 1, cars from 0; a frame count or seed is any non-negative number.
            long long lowest = a == "--level" ? 1 : 0;
            // Level and car stop at the largest 32-bit int and a seed at the largest 32-bit
            // unsigned, so their casts below keep the value.
            long long highest = a == "--frames" ? 1'000'000'000'000LL : a == "--seed" ? 4294967295LL : 2147483647LL;
            if (!ParseInt(*v, lowest, highest, n)) {
                o.error = "bad value for " + a + ": '" + *v + "' (a whole number from " + std::to_string(lowest) +
                          (a == "--level" ? ", levels count from 1)" : ")");
                break;
            }
            if (a == "--frames") o.frames = static_cast<long>(n);
            else if (a == "--level") o.level = static_cast<int>(n);
            else if (a == "--car") o.car = static_cast<int>(n);
            else o.seed = static_cast<unsigned>(n);
        } else if (a == "--seconds") {
            auto v = need(i);
            if (!v) break;
            char* end = nullptr;
            double d = v->empty() ? -1 : std::strtod(v->c_str(), &end);
            // The whole text has to be used up: "12s" leaves end at the "s" and is refused. strtod
            // also reads "inf" and "nan", which isfinite turns away.
            if (v->empty() || !end || *end != '\0' || !std::isfinite(d) || d < 0)
                o.error = "bad value for --seconds: '" + *v + "' (a number of seconds, 0 or more)";
            else o.seconds = d;
        } else if (a == "--size") {
            auto v = need(i);
            if (!v) break;
            int w = 0, h = 0;
            // "1280x720" fills both numbers, while "1280" fills one and is refused. The defaults
            // stay in place when the size is bad.
            if (std::sscanf(v->c_str(), "%dx%d", &w, &h) != 2 || w < 64 || h < 64 || w > 8192 || h > 8192)
                o.error = "bad size: " + *v;
            else { o.width = w; o.height = h; }
        } else {
            o.error = "unknown option: " + a;
        }
    }
    return o;
}

namespace {
void PrintFrameReport() {
    const auto& h = Engine::Get().frameHistory();
    if (h.empty()) {
        std::printf("frame report: no frames\n");
        return;
    }
    // Gathers one measure from all frames and sorts it, so the percentiles are look-ups and the
    // worst is the last element. It relies on the early return above: with no frames the mean
    // would divide by zero and back() would be undefined.
    auto stat = [&](auto field) {
        std::vector<double> v;
        v.reserve(h.size());
        for (auto& f : h) v.push_back(field(f));
        std::sort(v.begin(), v.end());
        double mean = 0;
        for (double x : v) mean += x;
        mean /= static_cast<double>(v.size());
        // Picks the nearest index between 0 and n - 1. With 101 frames the 99th percentile is 0.99
        // * 100 + 0.5 = 99.5, cut to index 99, which leaves one slower frame above it.
        auto pct = [&](double p) { return v[std::min(v.size() - 1, static_cast<size_t>(p * static_cast<double>(v.size() - 1) + 0.5))]; };
        struct S { double mean, p50, p99, worst; };
        return S{mean, pct(0.5), pct(0.99), v.back()};
    };
    // "swap" is what the player sees: present to present, the frame-rate cap's wait included.
    // The phases below it are the main thread's work: the engine's frame, and the host's present
    // (blit and swap in a window, the wait for the finished picture offscreen).
    std::printf("frame report: %zu frames (ms)\n", h.size());
    std::printf("  %-8s %8s %8s %8s %8s\n", "phase", "mean", "p50", "p99", "worst");
    auto row = [&](const char* name, auto field) {
        auto s = stat(field);
        std::printf("  %-8s %8.3f %8.3f %8.3f %8.3f\n", name, s.mean, s.p50, s.p99, s.worst);
    };
    row("swap", [](const FrameRecord& f) { return f.swapMs; });
    row("busy", [](const FrameRecord& f) { return f.busyMs(); });
    row("frame", [](const FrameRecord& f) { return f.totalMs; });
    row("update", [](const FrameRecord& f) { return f.updateMs; });
    row("physics", [](const FrameRecord& f) { return f.physicsMs; });
    row("render", [](const FrameRecord& f) { return f.renderMs; });
    row("ui", [](const FrameRecord& f) { return f.uiMs; });
    row("present", [](const FrameRecord& f) { return f.presentMs; });
    // Counts go through the same helper as the times, converted to double, but just their mean and
    // worst are printed.
    auto dc = stat([](const FrameRecord& f) { return static_cast<double>(f.drawCalls); });
    auto tr = stat([](const FrameRecord& f) { return static_cast<double>(f.triangles); });
    std::printf("  draw calls per frame: mean %.1f, worst %.0f\n", dc.mean, dc.worst);
    std::printf("  triangles per frame:  mean %.0f, worst %.0f\n", tr.mean, tr.worst);
    std::fflush(stdout);
}

// One line a frame, for plotting and for the scene benchmark (tools/scene_bench.cpp).
bool WriteFrameLog(const std::string& file) {
    std::FILE* f = std::fopen(file.c_str(), "w");
    if (!f) return false;
    // The column names here and the fields in the loop must stay in the same order, because a
    // reader of the CSV has nothing else to tell them apart.
    std::fprintf(f, "frame,game_s,swap_ms,present_ms,frame_ms,update_ms,physics_ms,render_ms,ui_ms,draw_calls,triangles\n");
    const auto& h = Engine::Get().frameHistory();
    for (size_t i = 0; i < h.size(); ++i) {
        const FrameRecord& r = h[i];
        std::fprintf(f, "%zu,%.4f,%.3f,%.3f,%.3f,%.3f,%.3f,%.3f,%.3f,%d,%lld\n", i, r.gameTime, r.swapMs, r.presentMs,
                     r.totalMs, r.updateMs, r.physicsMs, r.renderMs, r.uiMs, r.drawCalls,
                     static_cast<long long>(r.triangles));
    }
    // Buffered text may reach the disk only at this point, so a full disk can show up as a failing
    // close and has to count as a failure.
    return std::fclose(f) == 0;
}
}  // namespace

namespace {
// Declared ahead because Run calls it. Unnamed namespaces in one file are the same namespace, so
// the definition further down matches.
int RunChecked(const RunOptions& o);
}

// Exit status: 0 after help or a finished run, 2 for a bad command line, start or scene, 3 when
// the data folder is in use.
int Run(const RunOptions& o) {
    // Looked at before the error, so "-h" read ahead of a bad option still prints the usage and
    // returns 0.
    if (o.help) {
        std::printf("%s", Usage().c_str());
        return 0;
    }
    if (!o.error.empty()) {
        std::fprintf(stderr, "orin-stunts: %s\n%s", o.error.c_str(), Usage().c_str());
        return 2;
    }
    // Has to come before the lock, which is taken on whatever path is current.
    if (!o.dataDir.empty()) Application::SetPersistentDataPath(o.dataDir);
    // One game per data folder: a second copy would write over the first one's save. It is told
    // so and stops before it reads or writes anything there.
    std::string lockError;
    // Tells the two reasons for a missing lock apart: held by another copy, which ends the run, or
    // impossible to make, which does not.
    bool inUse = false;
    auto lock = files::FolderLock::Acquire(Application::persistentDataPath(), &lockError, &inUse);
    if (!lock && inUse) {
        std::fprintf(stderr, "orin-stunts: %s; close it first, or start this one with its own --data-dir\n",
                     lockError.c_str());
        return 3;
    }
    // A folder where not even the lock file can be made (read-only) cannot be written by anyone:
    // the game runs and tells the player that progress cannot be saved.
    if (!lock) Log::Warning("Playing without the data folder lock: " + lockError);
    else files::RemoveStaleTemporaries(Application::persistentDataPath());

    // The check fills in scene and mode, so it works on a copy, and the run must get that copy
    // rather than o.
    RunOptions checked = o;
    std::string startError = CheckDirectStart(checked);
    if (!startError.empty()) {
        std::fprintf(stderr, "orin-stunts: %s\n", startError.c_str());
        return 2;
    }
    return RunChecked(checked);
}

namespace {
int RunChecked(const RunOptions& o) {
    if (o.offline) Application::SetInternetReachability(NetworkReachability::NotReachable);
    // Tests whether a seed was given, not its value, so "--seed 0" seeds as well.
    if (o.seed) Random::InitState(*o.seed);
    Application::isHeadless = o.headless;
    Application::SetLaunchBrowser(!o.headless);

    auto& lo = LaunchOptions::Get();
    lo.scene = o.scene;
    lo.modeName = o.mode;  // checked: a mode's own name
    lo.level = o.level;
    lo.car = o.car;
    lo.autoplay = o.autoplay;
    lo.headless = o.headless;
    // Frames and seconds use -1 for "not given", which makes 0 a real limit.
    lo.stopCondition = o.frames >= 0 || o.seconds >= 0 || !o.untilScene.empty();

    // Three cases: a normal run gets a window, a headless run with a screenshot gets an offscreen
    // host to draw the picture, and a headless run without one gets no host at all.
    std::string kind = o.headless ? (o.screenshot.empty() ? "" : "offscreen") : "window";
    std::unique_ptr<Host> host;
    if (!kind.empty()) {
        host = CreateHost(kind);
        HostConfig cfg;
        cfg.width = o.width;
        cfg.height = o.height;
        cfg.fullscreen = o.fullscreen;
        cfg.vsync = !o.uncapped;
        cfg.keepFrame = !o.screenshot.empty();
        if (!host || !host->Open(cfg)) {
            // The run goes on without a host, so later steps test the pointer, and a requested
            // screenshot is not taken.
            Log::Warning("No " + kind + " display could be opened; running without one");
            host.reset();
            if (!o.headless) Application::isHeadless = true;
        }
    }
    // Set from the options with or without a host, so a run without a window has a screen size
    // too.
    Input::SetScreenSize(Vec2(static_cast<float>(o.width), static_cast<float>(o.height)));

    // Headless runs advance a fixed 1/60 s a frame: repeatable and as fast as the machine allows.
    std::shared_ptr<ManualClock> manual;
    // Reads the application's flag rather than the option, so a windowed run that found no display
    // also gets the fixed clock.
    if (Application::isHeadless) {
        manual = std::make_shared<ManualClock>(std::chrono::system_clock::now());
        Engine::Get().SetClock(manual);
    }
    Engine::Get().SetRecordFrames(o.frameReport || !o.frameLog.empty());

    std::string first = o.scene.empty() ? kStartScene : o.scene;
    // A scene given without a mode, level or car has not been looked up yet, so an unknown name is
    // caught here.
    if (!SceneManager::Exists(first)) {
        std::fprintf(stderr, "orin-stunts: no scene named '%s'. Scenes:\n", first.c_str());
        for (auto& n : SceneManager::RegisteredNames()) std::fprintf(stderr, "  %s\n", n.c_str());
        return 2;
    }
    // The player's music volume holds from the first scene on, whichever it is.
    frontend::ApplyStoredMusicVolume();
    SceneManager::LoadScene(first);

    auto& engine = Engine::Get();
    long frame = 0;
    auto next = std::chrono::steady_clock::now();
    auto lastSwap = next;
    bool reachedUntil = false;
    while (!engine.quitRequested()) {
        if (host) host->PollEvents();
        // Polling can itself bring a quit request, and a second test keeps one more frame from
        // running after it.
        if (engine.quitRequested()) break;
        // The clock moves before the tick, so the first frame already sees 1/60 s and 60 frames
        // make one second of game time.
        if (manual) manual->Advance(1.0 / 60.0);
        engine.Tick();
        auto presentStart = std::chrono::steady_clock::now();
        if (host) host->Present();
        auto swapped = std::chrono::steady_clock::now();
        // The first figure is the time spent in Present. The second runs from the previous swap to
        // this one and so includes the sleep at the end of the previous turn.
        engine.RecordPresent(std::chrono::duration<double, std::milli>(swapped - presentStart).count(),
                             std::chrono::duration<double, std::milli>(swapped - lastSwap).count());
        lastSwap = swapped;
        ++frame;
        // The limits are tested after the frame has run, so even "--frames 0" plays one.
        if (o.frames >= 0 && frame >= o.frames) break;
        if (o.seconds >= 0 && Time::time() >= o.seconds) break;
        // The first frame that ends in the wanted scene may be the one that switched to it, so the
        // loop leaves at the second such frame.
        if (!o.untilScene.empty() && SceneManager::ActiveSceneName() == o.untilScene) {
            if (reachedUntil) break;
            reachedUntil = true;
        }
        if (!manual && !o.uncapped && Application::targetFrameRate > 0) {
            // Deadlines add up instead of starting from now, so one late wake-up shortens the next
            // wait: at 60 frames a second they lie 16666 microseconds apart. After falling more
            // than 100 ms behind, the deadline is reset, or the loop would run without waiting
            // until it had caught up.
            next += std::chrono::microseconds(1000000 / Application::targetFrameRate);
            auto now = std::chrono::steady_clock::now();
            if (next > now) std::this_thread::sleep_until(next);
            else if (now - next > std::chrono::milliseconds(100)) next = now;
        }
    }
    // Taken before the quit broadcast and before the host closes, while the last frame can still
    // be read back.
    if (host && !o.screenshot.empty()) {
        if (host->Screenshot(o.screenshot)) Log::Info("Screenshot written to " + o.screenshot);
        else Log::Error("Could not write the screenshot " + o.screenshot);
    }
    // Comes before the save, so preferences changed by quit handlers are included in it.
    engine.BroadcastApplicationQuit();
    Prefs::Save();
    if (o.frameReport) PrintFrameReport();
    if (!o.frameLog.empty() && !WriteFrameLog(o.frameLog)) Log::Error("Could not write the frame log " + o.frameLog);
    if (host) host->Close();
    // A screenshot or frame log that failed has been logged but does not change the status.
    return 0;
}
}  // namespace

}  // namespace orin::app
