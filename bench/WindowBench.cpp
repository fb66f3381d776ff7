// The game binary as a player starts it, timed from outside: start to first frame (headless and
// in a window), and a real battle in a 1280x720 window on the software renderer with the built-in
// player, for CPU time per frame, how many cores that is, and the peak memory. Runs the binary as
// a child process, so what is measured is the whole program: loader, assets, window system.
//
// The battle is played twice. First at the pace a player sees it, 60 frames a second, for the
// first 30 s: what that costs in cores. Then the whole battle, to its result, with every frame a
// nominal 1/60 s and no waiting (SIEGELINE_UNPACED_FRAMES): the same frames a headless run plays,
// so its result line must be the headless one, drawn in about a minute instead of the battle's
// three and a half; its CPU per frame and peak memory are the whole battle's.
// SIEGELINE_WINDOW_BENCH_FRAMES sets the paced run's length in frames (0: play it to the end).
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "BenchSummary.h"
#include "GameProcess.h"

namespace {

struct ChildRun {
    bool ok = false;
    double wallSeconds = 0, cpuSeconds = 0;
    long peakKb = 0;
    std::string output;
};

// Runs the game with `args` (and `env` added), its output captured; the peak memory is the game's
// own high-water mark, read while it runs (it only grows, so the last reading before the exit is it).
ChildRun RunGame(const std::vector<std::string>& args, const std::vector<std::string>& env, bool withLog = false) {
    ChildRun r;
    GameProcess game;
    if (!SpawnGame(args, env, withLog, game)) return r;
    const pid_t pid = game.pid;
    // The peak is read from the running game, not from the exit status: a child's figure can also
    // count pages it shared with this (large) process before it became the game.
    const std::string statusFile = "/proc/" + std::to_string(pid) + "/status";
    auto readPeak = [&] {
        std::FILE* f = std::fopen(statusFile.c_str(), "r");
        if (!f) return;
        char line[256];
        while (std::fgets(line, sizeof line, f))
            if (std::strncmp(line, "VmHWM:", 6) == 0) r.peakKb = std::max(r.peakKb, std::atol(line + 6));
        std::fclose(f);
    };
    char buffer[4096];
    for (;;) {
        pollfd p{game.output, POLLIN, 0};
        if (poll(&p, 1, 50) > 0) {
            ssize_t n = read(game.output, buffer, sizeof buffer);
            if (n <= 0) break;
            r.output.append(buffer, static_cast<size_t>(n));
        }
        readPeak();
    }
    const GameExit exit = WaitGame(game);
    r.ok = exit.ok;
    r.wallSeconds = exit.wallSeconds;
    r.cpuSeconds = exit.cpuSeconds;
    return r;
}

std::string SaveDir(const char* name) {
    std::filesystem::path p = std::filesystem::temp_directory_path() / ("siegeline-bench-" + std::string(name) + "-" +
                                                                        std::to_string(getpid()));
    std::filesystem::remove_all(p);
    return p.string();
}

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

// Start to first frame: the process runs one frame and ends; the median of several starts, the
// first of them with a fresh save folder (the first start writes the defaults).
void StartUp(bool window) {
    std::vector<double> walls, cpus;
    double fresh = 0;
    const std::string dir = SaveDir(window ? "start-window" : "start-headless");
    for (int i = 0; i < 7; ++i) {
        std::vector<std::string> args = {"--world", "1", "--level", "1", "--frames", "1", "--save-dir", dir};
        if (!window) args.insert(args.begin(), "--headless");
        else args.insert(args.end(), {"--size", "1280x720"});
        ChildRun r = RunGame(args, {"SDL_AUDIODRIVER=dummy"});
        if (!r.ok) {
            std::printf("start to first frame (%s): the game did not run\n", window ? "window" : "headless");
            return;
        }
        if (i == 0) {
            fresh = r.wallSeconds;
        } else {
            walls.push_back(r.wallSeconds);
            cpus.push_back(r.cpuSeconds);
        }
    }
    std::filesystem::remove_all(dir);
    const auto [lo, hi] = std::minmax_element(walls.begin(), walls.end());
    std::printf("start to first frame (%s, battle W1L1, process start to exit after one frame): median %.1fms "
                "(%.1f..%.1f), CPU %.1fms; first start with a fresh save folder %.1fms\n",
                window ? "window" : "headless", Median(walls) * 1000, *lo * 1000, *hi * 1000, Median(cpus) * 1000,
                fresh * 1000);
    std::fflush(stdout);
}

// The line that starts with `prefix`, without it; empty when there is none.
std::string LineAfter(const std::string& output, const std::string& prefix) {
    size_t at = output.rfind(prefix);
    if (at == std::string::npos) return {};
    size_t end = output.find('\n', at);
    return output.substr(at, end == std::string::npos ? std::string::npos : end - at);
}

struct Battle {
    ChildRun run;
    double frames = 0; // as the game counted them
    std::string result;
};

// W1L10 with seed 7 in a window, `frames` long (0: to its result).
Battle PlayBattle(int frames, bool unpaced) {
    const std::string dir = SaveDir(unpaced ? "window-battle-unpaced" : "window-battle");
    std::vector<std::string> args = {"--world", "1",     "--level", "10",  "--autoplay",
                                     "--size",  "1280x720", "--seed", "7", "--save-dir", dir};
    if (frames > 0) args.insert(args.end(), {"--frames", std::to_string(frames)});
    std::vector<std::string> env = {"SDL_AUDIODRIVER=dummy"};
    if (unpaced) env.push_back("SIEGELINE_UNPACED_FRAMES=1");
    Battle b;
    b.run = RunGame(args, env, true);
    std::filesystem::remove_all(dir);
    const std::string shown = LineAfter(b.run.output, "[info] sdl: ");
    size_t digits = shown.find_first_of("0123456789");
    if (shown.find("frames shown") != std::string::npos && digits != std::string::npos)
        b.frames = std::atof(shown.c_str() + digits);
    b.result = LineAfter(b.run.output, "result: ");
    return b;
}

void WindowBattle() {
    int frames = 1800;
    if (const char* env = std::getenv("SIEGELINE_WINDOW_BENCH_FRAMES")) frames = std::atoi(env);
    Battle paced = PlayBattle(frames, false);
    if (!paced.run.ok || paced.frames <= 0) {
        std::printf("window battle W1L10: the game did not run\n");
        return;
    }
    const std::string length = frames > 0 ? "first " + std::to_string(frames) + " frames" : std::string("whole battle");
    std::printf("window battle W1L10 (1280x720, autoplay, %s at 60 fps): %.0f frames in %.1fs, CPU %.2fms/frame, "
                "%.2f cores, peak memory %.1fMB\n",
                length.c_str(), paced.frames, paced.run.wallSeconds, paced.run.cpuSeconds * 1000 / paced.frames,
                paced.run.cpuSeconds / paced.run.wallSeconds, paced.run.peakKb / 1024.0);
    std::fflush(stdout);

    Battle whole = PlayBattle(0, true);
    const std::string dir = SaveDir("window-battle-headless");
    ChildRun headless = RunGame({"--headless", "--world", "1", "--level", "10", "--autoplay", "--seed", "7",
                                 "--save-dir", dir},
                                {});
    std::filesystem::remove_all(dir);
    if (!whole.run.ok || whole.frames <= 0 || whole.result.empty()) {
        std::printf("window battle W1L10, whole battle: the game did not play it to the end\n");
        return;
    }
    const bool same = whole.result == LineAfter(headless.output, "result: ");
    std::printf("window battle W1L10 (1280x720, autoplay, whole battle, 1/60 s frames unpaced): %.0f frames in "
                "%.1fs, CPU %.2fms/frame, peak memory %.1fMB; %s (%s)\n",
                whole.frames, whole.run.wallSeconds, whole.run.cpuSeconds * 1000 / whole.frames,
                whole.run.peakKb / 1024.0, whole.result.c_str(),
                same ? "the headless result" : "NOT the headless result");
    std::fflush(stdout);
}

const bool registered = [] {
    AddBenchSummary("startup", [] { StartUp(false); });
    AddBenchSummary("window", [] {
        if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) {
            std::printf("window benchmarks: skipped, no display (set DISPLAY)\n");
            return;
        }
        StartUp(true);
        WindowBattle();
    });
    return true;
}();

} // namespace
