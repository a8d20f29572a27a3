/*
 * Runs a program as a child process and collects its exit status and output. Scratch files stand
 * in for pipes, so the child never waits on a full pipe: the input is written before the start,
 * and the output is read after the child has ended.
 */
#include "tests/support/program_run.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <sstream>

extern char** environ;

namespace ombrix::testing {
namespace {

// A file of its own under /tmp, removed again when the run is done with it.
class ScratchFile {
public:
    // mkstemp writes the final name over the X's in m_path, so m_path has to stay declared before
    // m_fd.
    ScratchFile() : m_fd(mkstemp(m_path)) {}
    ScratchFile(const ScratchFile&) = delete;
    ScratchFile& operator=(const ScratchFile&) = delete;
    ~ScratchFile() {
        if (m_fd >= 0) {
            close(m_fd);
            std::remove(m_path);
        }
    }
    int fd() const { return m_fd; }
    const char* path() const { return m_path; }

private:
    char m_path[32] = "/tmp/ombrix-run-XXXXXX";
    int m_fd;
};

} // namespace

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

ProgramRun runProgram(const std::string& program, const std::vector<std::string>& args,
                      const std::string& input, Stdout stdoutTo) {
    const ScratchFile in;
    const ScratchFile out;
    const ScratchFile err;
    ProgramRun run;
    if (in.fd() < 0 || out.fd() < 0 || err.fd() < 0) {
        run.err = "no scratch file for the run";
        return run;
    }
    { std::ofstream(in.path(), std::ios::binary) << input; }

    std::vector<std::string> texts{program};
    texts.insert(texts.end(), args.begin(), args.end());
    // These pointers lead into the strings of texts, which must stay unchanged until the spawn.
    std::vector<char*> argv;
    for (auto& text : texts) {
        argv.push_back(text.data());
    }
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, in.path(), O_RDONLY, 0);
    switch (stdoutTo) {
    case Stdout::File:
        posix_spawn_file_actions_adddup2(&actions, out.fd(), STDOUT_FILENO);
        break;
    case Stdout::DevFull:
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/full", O_WRONLY, 0);
        break;
    case Stdout::Closed:
        posix_spawn_file_actions_addclose(&actions, STDOUT_FILENO);
        break;
    }
    posix_spawn_file_actions_adddup2(&actions, err.fd(), STDERR_FILENO);
    pid_t pid = 0;
    // The program is taken as a path, without a search through PATH. If the spawn fails, status
    // stays -1.
    if (posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ) == 0) {
        int wstatus = 0;
        waitpid(pid, &wstatus, 0);
        // A child ended by a signal has no exit status and gives -1.
        run.status = WIFEXITED(wstatus) ? WEXITSTATUS(wstatus) : -1;
    }
    posix_spawn_file_actions_destroy(&actions);
    // Reading by path starts at the beginning, whatever offset the child left on the shared
    // descriptor. Without Stdout::File this file stays empty.
    run.out = readFile(out.path());
    run.err = readFile(err.path());
    return run;
}

} // namespace ombrix::testing
