#pragma once

#include "cli/arguments.h"

#include <array>
#include <string>

namespace CLI {
class App;
class Option;
} // namespace CLI

namespace ombrix::cli {

/// The options that describe one estimate by the window's lists and fields: --mode,
/// --resolution, --standard, --frame-rate, --cameras, --storage, --custom-kbps, --days, --hours
/// and --drives. A command that runs estimates declares them on its parser and reads them after
/// parsing; the options left out keep the window's defaults.
class EstimateOptions {
public:
    /// Number of options.
    static constexpr std::size_t kCount = 10;

    /// Declares the options on the parser, which must live until read() has run.
    void declare(CLI::App& parser);
    /// The estimate that the options given describe, or the reason the first one that does not
    /// read was refused, led by its name ("--days: 'x' is not a whole number").
    Parsed<EstimateRequest> read() const;

private:
    std::array<std::string, kCount> m_texts;
    std::array<CLI::Option*, kCount> m_options{};
};

} // namespace ombrix::cli
