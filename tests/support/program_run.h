#pragma once

#include <string>
#include <vector>

namespace ombrix::testing {

/// What a run of a program gave: its exit status (-1 when it did not exit normally), and all it
/// wrote to standard output and standard error.
struct ProgramRun {
    int status = -1;
    std::string out;
    std::string err;
};

/// Where the program's standard output goes.
enum class Stdout { File, DevFull, Closed };

/// Runs the program with the arguments and the input on standard input, its output going to a
/// file of its own, to /dev/full or to no open file at all, and its errors to a file of their own.
ProgramRun runProgram(const std::string& program, const std::vector<std::string>& args,
                      const std::string& input = "", Stdout stdoutTo = Stdout::File);

/// The whole content of a file, empty when it cannot be read.
std::string readFile(const std::string& path);

} // namespace ombrix::testing
