/*
 * Passes the arguments and standard streams to runCommandLine and returns its result as the exit
 * status.
 */
#include "cli/command_line.h"
#include "cli/output.h"

#include <string>
#include <unistd.h>
#include <vector>

int main(int argc, char** argv) {
    // The program's name is skipped; with argc at 0 there is none, and the range stays empty.
    const std::vector<std::string> args(argv + (argc > 0 ? 1 : 0), argv + argc);
    ombrix::cli::DescriptorOutput out(STDOUT_FILENO);
    ombrix::cli::DescriptorOutput err(STDERR_FILENO);
    return ombrix::cli::runCommandLine(args, out, err, STDIN_FILENO);
}
