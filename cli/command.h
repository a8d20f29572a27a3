#pragma once

#include "cli/output.h"

#include <memory>
#include <span>
#include <string>
#include <string_view>

namespace CLI {
class App;
}

namespace ombrix::cli {

/// What every command takes besides its own options.
struct CommonOptions {
    bool json = false; ///< --json: the result as one JSON object
};

/// One command of ombrix-calc. It is made before the command line is parsed and declares its
/// options on its parser then; after parsing it reads them and, when they read, runs.
class Command {
public:
    Command() = default;
    Command(const Command&) = delete;
    Command& operator=(const Command&) = delete;
    virtual ~Command() = default;

    /// Turns the texts of the options given into values, while the parser still lives; gives the
    /// one-line reason when one does not read, nothing when all do.
    virtual std::string read() { return {}; }
    /// The one-line reason why the options read do not go with the common ones; nothing when
    /// they do.
    virtual std::string check(const CommonOptions&) const { return {}; }
    /// True when a reason that read() gave is about the command's input, a file's contents
    /// rather than the command line, so that it is shown without pointing at the help.
    virtual bool faultInInput() const { return false; }
    /// Writes the result to out; the caller checks that it arrived.
    virtual void run(const CommonOptions&, Output&) const {}
    /// Runs with the standard input at hand and complaints going to err: run() by default.
    /// Gives the exit status of a run whose result arrived in full.
    virtual int execute(const CommonOptions& common, int input, Output& out, Output& err) const {
        static_cast<void>(input);
        static_cast<void>(err);
        run(common, out);
        return 0;
    }
};

/// A command that prints a fixed text: the help or the version.
class TextCommand final : public Command {
public:
    explicit TextCommand(std::string text) : m_text(std::move(text)) {}

    void run(const CommonOptions&, Output& out) const override { out.write(m_text); }
    const std::string& text() const { return m_text; }

private:
    std::string m_text;
};

/// A subcommand: the word that selects it, its line in the help, what --json does to its answer
/// (its own help lists the option), and the function that makes its command, declaring the
/// command's options on the subcommand's own parser.
struct Subcommand {
    std::string_view name;
    std::string_view summary;
    std::string_view json;
    std::unique_ptr<Command> (*make)(CLI::App& parser);
};

/// Every subcommand, in the order that the help lists them.
std::span<const Subcommand> subcommands();

} // namespace ombrix::cli
