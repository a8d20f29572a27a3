// Launches the calculator window and the bare dialog alternately, each many times, on the
// offscreen platform; prints the median time to first paint and the median peak memory of each
// and their ratios.
//
//   ombrix_startup_bench [runs]     (default 30 runs of each)
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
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

bool launch(const char* program, Run& run) {
    int out[2];
    if (pipe(out) != 0) {
        return false;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);

    std::vector<std::string> env;
    for (char** e = environ; *e != nullptr; ++e) {
        const std::string entry = *e;
        if (entry.rfind("QT_QPA_PLATFORM=", 0) != 0 && entry.rfind("OMBRIX_LAUNCH_NS=", 0) != 0) {
            env.push_back(entry);
        }
    }
    env.push_back("QT_QPA_PLATFORM=offscreen");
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

template <typename T>
T median(std::vector<T> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

} // namespace

int main(int argc, char** argv) {
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 30;
    const char* programs[2] = {OMBRIX_STARTUP_CALCULATOR, OMBRIX_STARTUP_BARE};
    std::vector<double> ms[2];
    std::vector<long> rss[2];
    // One warm-up run each, so the first measured run does not pay for a cold disk cache.
    for (const char* p : programs) {
        Run warm;
        if (!launch(p, warm)) {
            std::fprintf(stderr, "cannot run %s\n", p);
            return 1;
        }
    }
    for (int i = 0; i < runs; ++i) {
        for (int k = 0; k < 2; ++k) {
            Run run;
            if (!launch(programs[k], run)) {
                std::fprintf(stderr, "cannot run %s\n", programs[k]);
                return 1;
            }
            ms[k].push_back(run.ms);
            rss[k].push_back(run.maxRssKb);
        }
    }
    const double t[2] = {median(ms[0]), median(ms[1])};
    const long m[2] = {median(rss[0]), median(rss[1])};
    std::printf("%-22s %16s %16s\n", "median of runs", "first paint (ms)", "peak RSS (KiB)");
    std::printf("%-22s %16.1f %16ld\n", "calculator window", t[0], m[0]);
    std::printf("%-22s %16.1f %16ld\n", "bare Qt dialog", t[1], m[1]);
    std::printf("%-22s %16.3f %16.3f\n", "ratio", t[0] / t[1],
                static_cast<double>(m[0]) / static_cast<double>(m[1]));
    std::printf("(%d runs of each, alternating; goal: at most 1.10 on both)\n", runs);
    return 0;
}
