#include "app/site_planner_app.h"

#include "app/display_start.h"
#include "app/record_calculator_app.h"
#include "cli/quoting.h"
#include "core/plan_file.h"
#include "core/version.h"
#include "form/dialog/document_opener.h"
#include "form/planner/site_planner_dlg.h"
#include "form/user_guide.h"

#include <CLI/CLI.hpp>

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QTimer>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

namespace ombrix {
namespace {

// How many characters of a file's name, or of a parser's or the window's message, a line keeps.
constexpr std::size_t kShownFileNameCharacters = 200;
constexpr std::size_t kShownMessageCharacters = 400;

PlannerCommandLine refused(std::string reason) {
    PlannerCommandLine line;
    line.error = std::move(reason);
    return line;
}

PlannerCommandLine printed(std::string text) {
    PlannerCommandLine line;
    line.mode = PlannerCommandLine::Mode::Text;
    if (text.empty() || text.back() != '\n') {
        text += '\n';
    }
    line.text = std::move(text);
    return line;
}

// Writes all of the text to the descriptor; the system's reason when it cannot.
std::optional<std::string> writeAll(int fd, std::string_view text) {
    while (!text.empty()) {
        const ssize_t written = ::write(fd, text.data(), text.size());
        if (written < 0) {
            if (errno == EINTR) {
                continue;
            }
            return std::string(std::strerror(errno));
        }
        text.remove_prefix(static_cast<std::size_t>(written));
    }
    return std::nullopt;
}

int sayFailure(int status, const std::string& line) {
    static_cast<void>(
        writeAll(STDERR_FILENO, std::string(kPlannerProgramName) + ": " + line + "\n"));
    return status;
}

// The window's warning as the one line of the program: lower case as the companion's lines
// begin, on one line of plain ASCII.
std::string warningLine(const QString& warning) {
    QString text = warning;
    if (text.size() > 1 && text[0].isUpper() && text[1].isLower()) {
        text[0] = text[0].toLower();
    }
    return cli::escaped(text.toStdString(), kShownMessageCharacters);
}

QtMessageHandler gQtMessages = nullptr;

// Qt's messages during a run without a window, but those about the desktop session's runtime
// folder (unset under cron, a container or a login by ssh), which such a run never uses: a run
// that succeeds says nothing.
void passOnMessage(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    if (text.startsWith(QLatin1String("QStandardPaths: ")) &&
        text.contains(QLatin1String("XDG_RUNTIME_DIR"))) {
        return;
    }
    if (gQtMessages != nullptr) {
        gQtMessages(type, context, text);
    }
}

// The report or the CSV of the plan, written as the planner's window writes them, by a planner
// that is never shown.
int writeWithoutWindow(const PlannerCommandLine& line, int argc, char** argv) {
    // The plan is read as ombrix-calc reads it, and a fault said in its words, before anything
    // of Qt starts.
    const std::string shown = line.plan == "-" ? std::string("<stdin>")
                                               : cli::escaped(line.plan, kShownFileNameCharacters);
    const auto text = readPlanFileText(line.plan, shown, PlanFileSource::AnyFile);
    if (!text) {
        return sayFailure(kPlannerExitUsage, text.error);
    }
    const auto plan = readPlanJson(*text.value, shown);
    if (!plan) {
        return sayFailure(kPlannerExitUsage, plan.error);
    }

    // An export over the plan it is made of would lose the plan.
    struct stat in {};
    struct stat out {};
    if (line.plan != "-" && ::stat(line.plan.c_str(), &in) == 0 &&
        ::stat(line.output.c_str(), &out) == 0 && in.st_dev == out.st_dev &&
        in.st_ino == out.st_ino) {
        return sayFailure(kPlannerExitUsage,
                          "the output " + cli::escaped(line.output, kShownFileNameCharacters) +
                              " is the plan file itself; nothing is written");
    }

    // Nothing is shown, so no display is needed or waited for: the offscreen platform gives the
    // fonts and the pages whatever display there is, or none.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    gQtMessages = qInstallMessageHandler(passOnMessage);
    QtArguments arguments(argc, argv);
    QApplication qt(arguments.argc(), arguments.argv());
    configureApplication(QStringLiteral(OMBRIX_PLANNER_APP_ID));

    SitePlannerDlg planner(planFromCalculator(CalculatorState{}));
    QString warning;
    planner.setWarningSink([&warning](const QString& said) {
        if (warning.isEmpty()) {
            warning = said;
        }
    });
    // Named after its file, as the window names a report of the plan it opened.
    const QString file = QFile::decodeName(QByteArray::fromStdString(line.plan));
    planner.setPlan(*plan.value, line.plan == "-" ? QString() : QFileInfo(file).absoluteFilePath());
    const QString output = QFile::decodeName(QByteArray::fromStdString(line.output));
    const bool written = line.mode == PlannerCommandLine::Mode::Report ? planner.exportPdf(output)
                                                                       : planner.exportCsv(output);
    if (!written) {
        return sayFailure(kPlannerExitNotWritten,
                          warning.isEmpty()
                              ? "cannot write " +
                                    cli::escaped(line.output, kShownFileNameCharacters)
                              : warningLine(warning));
    }
    return kPlannerExitOk;
}

// The planner's window, on the plan file given or on a new plan, until it is closed.
int showWindow(const PlannerCommandLine& line, int argc, char** argv) {
    QtArguments arguments(argc, argv);
    std::optional<DisplayStartGuard> displayStart;
    displayStart.emplace(applicationNameFromPath(QString::fromLocal8Bit(arguments.argv()[0])));
    QApplication qt(arguments.argc(), arguments.argv());
    displayStart.reset();
    configureApplication(QStringLiteral(OMBRIX_PLANNER_APP_ID));

    // A new plan is the one the calculator's F2 gives at the calculator's first values.
    SitePlannerDlg planner(planFromCalculator(CalculatorState{}));
    planner.setRemembersLayout(true);
    planner.setUserGuide([](QWidget* owner) {
        static DesktopDocumentOpener opener;
        openUserGuide(owner, opener);
    });
    if (!line.plan.empty()) {
        // Opened once the window is up, so that a file that does not open is said in a box over
        // it, as Open says it.
        const QString file = QFile::decodeName(QByteArray::fromStdString(line.plan));
        QTimer::singleShot(0, &planner, [&planner, file] { planner.onOpenFile(file); });
    }
    static_cast<void>(planner.exec());
    return kPlannerExitOk;
}

// The options that take a value, by every name they have.
struct ValueOption {
    std::string_view name;
    std::string_view shortName;
};
constexpr ValueOption kValueOptions[] = {
    {"--report", {}},
    {"--csv", {}},
    {"--output", "-o"},
};

// The faults of a value that ombrix-calc finds before its parser, in its words: an option given
// twice, without its value, or with an empty one; nothing when every value is there.
std::string valueFault(const std::vector<std::string>& args) {
    std::vector<std::string_view> seen;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg == "--") {
            break;
        }
        for (const ValueOption& option : kValueOptions) {
            const bool named = arg == option.name || arg == option.shortName;
            const bool joined = arg.starts_with(std::string(option.name) + "=");
            const bool attached =
                !option.shortName.empty() && !named && arg.starts_with(option.shortName);
            if (!named && !joined && !attached) {
                continue;
            }
            const std::string_view said =
                attached || (named && arg == option.shortName) ? option.shortName : option.name;
            if (std::find(seen.begin(), seen.end(), option.name) != seen.end()) {
                return std::string(said) + " is given more than once";
            }
            seen.push_back(option.name);
            std::string_view value;
            if (joined) {
                value = std::string_view(arg).substr(option.name.size() + 1);
            } else if (attached) {
                value = std::string_view(arg).substr(option.shortName.size());
            } else if (i + 1 == args.size() ||
                       (args[i + 1].starts_with("-") && args[i + 1] != "-")) {
                return std::string(said) + " needs a value";
            } else {
                value = args[++i];
            }
            if (value.empty()) {
                return std::string(said) + ": the value is empty";
            }
        }
    }
    return {};
}

} // namespace

PlannerCommandLine parsePlannerCommandLine(const std::vector<std::string>& args) {
    CLI::App app{"Plans the disk storage of a site of camera groups in the site planner of "
                 "Ombrix Record Calculator, opened on a plan file; or writes the report or the "
                 "CSV of a plan file with no window and no display.",
                 std::string(kPlannerProgramName)};
    std::string plan;
    std::string report;
    std::string csv;
    std::string output;
    bool versionWanted = false;
    // What the parser does not take is said as ombrix-calc says it, in the order given.
    app.allow_extras();
    app.add_flag("--version", versionWanted, "Print the version and exit");
    app.add_option("file", plan,
                   "the plan file that the window opens, a JSON plan as "
                   "ombrix-calc plan reads it; without it, a new plan")
        ->type_name("FILE");
    app.add_option("--report", report,
                   "write the report of the JSON plan FILE to the PDF file that -o names, as the "
                   "planner's Export PDF writes it; - reads standard input")
        ->type_name("FILE");
    app.add_option("--csv", csv,
                   "write the CSV export of the JSON plan FILE to the file that -o names, as the "
                   "planner's Export CSV writes it; - reads standard input")
        ->type_name("FILE");
    app.add_option("-o,--output", output,
                   "the file that --report or --csv writes; it is whole or not there at all, "
                   "and a symbolic link is kept")
        ->type_name("OUT");
    app.footer("A completed report or CSV exits 0; a bad argument, or a plan file that cannot be "
               "read or holds a fault, exits 2 with ombrix-calc's words and writes nothing; an "
               "output that cannot be written exits 1. The window needs a display; without one "
               "it exits 1. The window remembers its size, its layout and the recent plans in "
               "~/.config/Ombrix Record Calculator/site-planner.conf.");

    if (std::string fault = valueFault(args); !fault.empty()) {
        return refused(cli::escaped(fault, kShownMessageCharacters));
    }
    std::vector<std::string> reversed(args.rbegin(), args.rend());
    try {
        app.parse(reversed);
    } catch (const CLI::CallForHelp&) {
        return printed(app.help());
    } catch (const CLI::CallForAllHelp&) {
        return printed(app.help());
    } catch (const CLI::ParseError& e) {
        return refused(cli::escaped(e.what(), kShownMessageCharacters));
    }
    if (versionWanted) {
        return printed(std::string(kPlannerProgramName) + " " +
                       std::string(version::kVersionText.view()));
    }
    std::vector<std::string> extra = app.remaining(true);
    extra.erase(std::remove(extra.begin(), extra.end(), "--"), extra.end());
    if (!extra.empty()) {
        std::string said = extra.size() == 1 ? "Unexpected argument: " : "Unexpected arguments: ";
        for (std::size_t i = 0; i < extra.size(); ++i) {
            said += (i > 0 ? ", " : "") + cli::inQuotes(extra[i]);
        }
        return refused(said);
    }

    const bool reporting = app.count("--report") > 0;
    const bool exporting = app.count("--csv") > 0;
    const bool toOutput = app.count("--output") > 0;
    if (reporting && exporting) {
        return refused("--report and --csv go one at a time");
    }
    if ((reporting || exporting) && !plan.empty()) {
        return refused("the plan file goes after " + std::string(reporting ? "--report" : "--csv") +
                       ", not also on its own: " + cli::inQuotes(plan));
    }
    if ((reporting || exporting) && !toOutput) {
        return refused(std::string(reporting ? "--report" : "--csv") +
                       " needs -o and the file to write");
    }
    if (toOutput && !reporting && !exporting) {
        return refused("-o goes with --report or --csv");
    }
    PlannerCommandLine line;
    if (reporting || exporting) {
        line.mode = reporting ? PlannerCommandLine::Mode::Report : PlannerCommandLine::Mode::Csv;
        line.plan = reporting ? report : csv;
        line.output = output;
    } else {
        line.plan = plan;
    }
    return line;
}

int sitePlannerMain(int argc, char** argv) {
    const std::vector<std::string> args(argv + (argc > 0 ? 1 : 0), argv + argc);
    const PlannerCommandLine line = parsePlannerCommandLine(args);
    if (!line.error.empty()) {
        return sayFailure(kPlannerExitUsage, line.error + " (see --help)");
    }
    switch (line.mode) {
    case PlannerCommandLine::Mode::Text:
        if (const auto failure = writeAll(STDOUT_FILENO, line.text)) {
            return sayFailure(kPlannerExitNotWritten, "cannot write the result: " + *failure);
        }
        return kPlannerExitOk;
    case PlannerCommandLine::Mode::Report:
    case PlannerCommandLine::Mode::Csv:
        return writeWithoutWindow(line, argc, argv);
    case PlannerCommandLine::Mode::Window:
        break;
    }
    return showWindow(line, argc, argv);
}

} // namespace ombrix
