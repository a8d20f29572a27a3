// Launches the calculator window and the bare dialog in interleaved pairs, on the offscreen
// platform and under a real X server (an Xvfb of its own), and reports for each platform the ratio
// of every pair (calculator / bare) for the time to first paint and for the peak memory: its
// median, quartiles and extremes, beside the medians of the two programs.
//
//   ombrix_startup_bench [pairs] [offscreen|xcb|both]     (default 40 pairs, both platforms)
//
// OMBRIX_STARTUP_CALCULATOR and OMBRIX_STARTUP_BARE name other programs to compare in place of the
// two built here, for instance an older build of the calculator against this one.
//
// Each pair runs the two programs back to back, the calculator first in one pair and the bare
// dialog first in the next, so that a drift of the machine's load falls on both alike. A ratio
// per pair, rather than a ratio of medians, keeps a slow moment of the machine from counting
// against one program only.
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <optional>
#include <string>
#include <vector>

extern char** environ;

namespace {

struct Run {
    double ms = 0;
    long maxRssKb = 0;
};

long long monotonicNs() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<long long>(ts.tv_sec) * 1'000'000'000LL + ts.tv_nsec;
}

bool startsWith(const std::string& s, const char* prefix) {
    return s.rfind(prefix, 0) == 0;
}

// The environment of a run: the caller's, with the platform, the display and the launch time
// of this run in place of their own.
std::vector<std::string> environmentFor(const std::string& platform, const std::string& display) {
    std::vector<std::string> env;
    for (char** e = environ; *e != nullptr; ++e) {
        const std::string entry = *e;
        if (!startsWith(entry, "QT_QPA_PLATFORM=") && !startsWith(entry, "OMBRIX_LAUNCH_NS=") &&
            !startsWith(entry, "DISPLAY=") && !startsWith(entry, "WAYLAND_DISPLAY=")) {
            env.push_back(entry);
        }
    }
    env.push_back("QT_QPA_PLATFORM=" + platform);
    if (!display.empty()) {
        env.push_back("DISPLAY=" + display);
    }
    return env;
}

bool launch(const char* program, std::vector<std::string> env, Run& run) {
    int out[2];
    if (pipe(out) != 0) {
        return false;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);

    env.push_back("OMBRIX_LAUNCH_NS=" + std::to_string(monotonicNs()));
    std::vector<char*> envp;
    for (std::string& e : env) {
        envp.push_back(e.data());
    }
    envp.push_back(nullptr);
    char* argv[] = {const_cast<char*>(program), nullptr};

    pid_t pid = 0;
    const int rc = posix_spawn(&pid, program, &actions, nullptr, argv, envp.data());
    posix_spawn_file_actions_destroy(&actions);
    close(out[1]);
    if (rc != 0) {
        close(out[0]);
        return false;
    }
    std::string output;
    char buffer[256];
    ssize_t n = 0;
    while ((n = read(out[0], buffer, sizeof buffer)) > 0) {
        output.append(buffer, static_cast<std::size_t>(n));
    }
    close(out[0]);
    int status = 0;
    rusage usage{};
    if (wait4(pid, &status, 0, &usage) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        return false;
    }
    run.ms = std::strtod(output.c_str(), nullptr) / 1e6;
    run.maxRssKb = usage.ru_maxrss;
    return run.ms > 0;
}

// An X server of the benchmark's own on a free display, ended with the benchmark.
class Xvfb {
public:
    Xvfb() = default;
    Xvfb(const Xvfb&) = delete;
    Xvfb& operator=(const Xvfb&) = delete;
    ~Xvfb() {
        if (m_pid > 0) {
            kill(m_pid, SIGTERM);
            int status = 0;
            waitpid(m_pid, &status, 0);
        }
    }

    // Starts the server and waits until it takes connections; the display name, or nothing.
    std::optional<std::string> start() {
        int ready[2];
        if (pipe(ready) != 0) {
            return std::nullopt;
        }
        // The server writes its display number to this descriptor once it is ready.
        const std::string fd = std::to_string(ready[1]);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addclose(&actions, ready[0]);
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
        const char* args[] = {"Xvfb",         "-displayfd", fd.c_str(), "-screen",  "0",
                              "1280x1024x24", "-nolisten",  "tcp",      "-noreset", nullptr};
        const int rc =
            posix_spawnp(&m_pid, "Xvfb", &actions, nullptr, const_cast<char**>(args), environ);
        posix_spawn_file_actions_destroy(&actions);
        close(ready[1]);
        if (rc != 0) {
            m_pid = 0;
            close(ready[0]);
            return std::nullopt;
        }
        std::string number;
        char c = 0;
        while (read(ready[0], &c, 1) == 1 && c != '\n') {
            number += c;
        }
        close(ready[0]);
        if (number.empty()) {
            return std::nullopt;
        }
        return ":" + number;
    }

private:
    pid_t m_pid = 0;
};

// Quantile q of sorted values, interpolated between the two nearest ranks.
double quantile(const std::vector<double>& sorted, double q) {
    const double at = q * static_cast<double>(sorted.size() - 1);
    const auto lo = static_cast<std::size_t>(std::floor(at));
    const std::size_t hi = std::min(lo + 1, sorted.size() - 1);
    return sorted[lo] + (sorted[hi] - sorted[lo]) * (at - static_cast<double>(lo));
}

struct Spread {
    double median, q1, q3, min, max;
};

Spread spreadOf(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return {quantile(v, 0.5), quantile(v, 0.25), quantile(v, 0.75), v.front(), v.back()};
}

constexpr double kGoal = 1.05;

// Runs the pairs on one platform and prints its table; false when a program could not run.
bool measure(const char* platform, const std::string& display, int pairs) {
    const char* calculator = std::getenv("OMBRIX_STARTUP_CALCULATOR");
    const char* bare = std::getenv("OMBRIX_STARTUP_BARE");
    const char* programs[2] = {calculator != nullptr ? calculator : OMBRIX_STARTUP_CALCULATOR,
                               bare != nullptr ? bare : OMBRIX_STARTUP_BARE};
    const std::vector<std::string> env = environmentFor(platform, display);
    // Two warm-up runs each, so that the first measured pair does not pay for a cold disk cache
    // or a server that has not drawn yet.
    for (int i = 0; i < 2; ++i) {
        for (const char* p : programs) {
            Run warm;
            if (!launch(p, env, warm)) {
                std::fprintf(stderr, "cannot run %s on %s\n", p, platform);
                return false;
            }
        }
    }
    std::vector<double> ms[2];
    std::vector<double> kb[2];
    std::vector<double> timeRatio;
    std::vector<double> memoryRatio;
    for (int i = 0; i < pairs; ++i) {
        Run runs[2];
        for (int k = 0; k < 2; ++k) {
            const int which = (i % 2 == 0) ? k : 1 - k;
            if (!launch(programs[which], env, runs[which])) {
                std::fprintf(stderr, "cannot run %s on %s\n", programs[which], platform);
                return false;
            }
        }
        for (int k = 0; k < 2; ++k) {
            ms[k].push_back(runs[k].ms);
            kb[k].push_back(static_cast<double>(runs[k].maxRssKb));
        }
        timeRatio.push_back(runs[0].ms / runs[1].ms);
        memoryRatio.push_back(static_cast<double>(runs[0].maxRssKb) /
                              static_cast<double>(runs[1].maxRssKb));
    }

    const Spread t[2] = {spreadOf(ms[0]), spreadOf(ms[1])};
    const Spread m[2] = {spreadOf(kb[0]), spreadOf(kb[1])};
    const Spread tr = spreadOf(timeRatio);
    const Spread mr = spreadOf(memoryRatio);
    std::printf("\n%s%s%s: %d interleaved pairs\n", platform, display.empty() ? "" : " on ",
                display.c_str(), pairs);
    std::printf("  %-24s %12s %22s\n", "", "first paint", "peak RSS");
    std::printf("  %-24s %9.1f ms %19.0f KiB\n", "calculator window, median", t[0].median,
                m[0].median);
    std::printf("  %-24s %9.1f ms %19.0f KiB\n", "bare Qt dialog, median", t[1].median,
                m[1].median);
    std::printf("  ratio per pair (calculator / bare)\n");
    std::printf("  %-24s %12.3f %22.3f\n", "median", tr.median, mr.median);
    std::printf("  %-24s %5.3f..%5.3f %15.3f..%5.3f\n", "quartiles", tr.q1, tr.q3, mr.q1, mr.q3);
    std::printf("  %-24s %5.3f..%5.3f %15.3f..%5.3f\n", "min..max", tr.min, tr.max, mr.min, mr.max);
    std::printf("  goal: median at most %.2f; time %s, memory %s\n", kGoal,
                tr.median <= kGoal ? "within" : "ABOVE", mr.median <= kGoal ? "within" : "ABOVE");
    return true;
}

} // namespace

int main(int argc, char** argv) {
    const int pairs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 40;
    const std::string which = argc > 2 ? argv[2] : "both";
    if (which != "offscreen" && which != "xcb" && which != "both") {
        std::fprintf(stderr, "usage: %s [pairs] [offscreen|xcb|both]\n", argv[0]);
        return 2;
    }
    if (which != "xcb" && !measure("offscreen", "", pairs)) {
        return 1;
    }
    if (which != "offscreen") {
        Xvfb server;
        const std::optional<std::string> display = server.start();
        if (!display) {
            std::fprintf(stderr, "cannot start Xvfb (install the xvfb package)\n");
            return 1;
        }
        if (!measure("xcb", *display, pairs)) {
            return 1;
        }
    }
    return 0;
}
