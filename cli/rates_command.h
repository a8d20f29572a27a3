#pragma once

#include "cli/command.h"

namespace ombrix::cli {

/// `rates`: the recommended bit-rate table of both standards.
class RatesCommand final : public Command {
public:
    static std::unique_ptr<Command> make(CLI::App& parser);

    void run(const CommonOptions& common, Output& out) const override;
};

} // namespace ombrix::cli
