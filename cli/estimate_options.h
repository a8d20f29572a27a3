#pragma once

#include "cli/arguments.h"
#include "cli/field_texts.h"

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
    Checked<EstimateRequest> read() const;

private:
    OptionTexts m_texts;
};

/// The estimate that the texts describe, by the keys "mode", "resolution", "standard",
/// "frameRate", "cameras", "storage", "customKbps", "days", "hours" and "drives"; the first text
/// that does not read is refused, led by its name.
Checked<EstimateRequest> readEstimate(const FieldTexts& texts);

/// True for the keys that readEstimate reads.
bool isEstimateKey(std::string_view key);

} // namespace ombrix::cli
