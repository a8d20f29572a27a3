/*
 * Checks how command-line text becomes numbers, list positions and finally a command, and what is
 * said when the text is refused. The first tables call the single-value parsers directly; the
 * later ones pass whole argument lists to parseCommandLine and look at the command or the error
 * that comes back. Two helpers, requestOf and textOf, cast the command to its concrete type so
 * that a row can check the contents. Each table row supplies its own test name, which must be
 * unique within its table and made of letters, digits and underscores, as GoogleTest requires.
 */
#include "cli/arguments.h"
#include "cli/command_line.h"
#include "cli/estimate_command.h"

#include <gtest/gtest.h>

#include <bit>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <string>
#include <vector>

namespace ombrix::cli {
namespace {

// An empty expected value marks a row that must be refused; errorPart is read for those rows only.
struct IntCase {
    const char* name;
    const char* text;
    std::optional<std::int32_t> expected;
    const char* errorPart; ///< part of the reason when refused
};

class Int32Parsing : public ::testing::TestWithParam<IntCase> {};

// A result is checked on both sides: an accepted text must leave the error empty, and a refused
// one must give no value and a reason containing errorPart. The value comparison covers refusals
// too, since two empty optionals compare equal.
TEST_P(Int32Parsing, ReadsAsTheWindowsFieldsRead) {
    const auto& c = GetParam();
    const auto parsed = parseInt32(c.text);
    EXPECT_EQ(parsed.value, c.expected);
    if (c.expected) {
        EXPECT_TRUE(parsed.error.empty());
    } else {
        EXPECT_NE(parsed.error.find(c.errorPart), std::string::npos) << parsed.error;
    }
}

// The companion reads numbers as the window's fields do; each refusal says why.
INSTANTIATE_TEST_SUITE_P(
    Cases, Int32Parsing,
    ::testing::Values(
        IntCase{"zero", "0", 0, ""}, IntCase{"negative", "-1", -1, ""},
        IntCase{"largest", "2147483647", 2147483647, ""},
        IntCase{"smallest", "-2147483648", std::numeric_limits<std::int32_t>::min(), ""},
        IntCase{"leading_blank", " 12", 12, ""}, IntCase{"trailing_blank", "12 ", 12, ""},
        IntCase{"plus_sign", "+5", 5, ""},
        IntCase{"one_above_the_range", "2147483648", std::nullopt,
                "'2147483648' is out of range (-2147483648 to 2147483647)"},
        IntCase{"one_below_the_range", "-2147483649", std::nullopt, "out of range"},
        IntCase{"far_above_the_range", "99999999999999999999", std::nullopt, "out of range"},
        IntCase{"empty", "", std::nullopt, "the value is empty"},
        IntCase{"only_blanks", "  ", std::nullopt, "the value is empty"},
        IntCase{"fraction", "1.5", std::nullopt, "'1.5' is not a whole number"},
        IntCase{"trailing_junk", "12x", std::nullopt, "not a whole number"},
        IntCase{"tab_before", "\t1", std::nullopt, "not a whole number"},
        IntCase{"hexadecimal", "0x10", std::nullopt, "not a whole number"},
        IntCase{"words", "ten", std::nullopt, "not a whole number"}),
    [](const auto& row) { return std::string(row.param.name); });

// Has the same layout as IntCase, but the expected double is compared by its bits, so it must be
// written precisely enough to name one exact value.
struct RealCase {
    const char* name;
    const char* text;
    std::optional<double> expected;
    const char* errorPart;
};

class RealParsing : public ::testing::TestWithParam<RealCase> {};

// Whether a value is present is asserted first, because the bit comparison dereferences both
// optionals and must not be reached when one is empty.
TEST_P(RealParsing, ReadsAsTheWindowsFieldsRead) {
    const auto& c = GetParam();
    const auto parsed = parseReal(c.text);
    ASSERT_EQ(parsed.value.has_value(), c.expected.has_value()) << parsed.error;
    if (c.expected) {
        // Comparing bits tells -0.0 from 0.0, which == treats as equal. The row "-0" therefore
        // passes only if the sign survives the parse.
        EXPECT_EQ(std::bit_cast<std::uint64_t>(*parsed.value),
                  std::bit_cast<std::uint64_t>(*c.expected));
    } else {
        EXPECT_NE(parsed.error.find(c.errorPart), std::string::npos) << parsed.error;
    }
}

// The range rows sit on either side of what a double can hold. DBL_MAX and the smallest subnormal
// are read, while 1e309 and 1e-400 are refused instead of turning into infinity or zero. The words
// inf and nan are refused as well, although the C library's strtod would take them. The decimal
// separator is a point, so "1,5" is not a number.
INSTANTIATE_TEST_SUITE_P(
    Cases, RealParsing,
    ::testing::Values(RealCase{"whole", "3", 3.0, ""}, RealCase{"negative", "-0.5", -0.5, ""},
                      RealCase{"negative_zero", "-0", -0.0, ""},
                      RealCase{"exponent", "2.5e3", 2500.0, ""},
                      RealCase{"blanks_around", " 1.5 ", 1.5, ""},
                      RealCase{"plus_sign", "+2048", 2048.0, ""},
                      RealCase{"largest", "1.7976931348623157e308", DBL_MAX, ""},
                      RealCase{"smallest_subnormal", "4.9406564584124654e-324",
                               std::numeric_limits<double>::denorm_min(), ""},
                      RealCase{"infinity", "inf", std::nullopt, "'inf' is not a number"},
                      RealCase{"infinity_spelt_out", "-infinity", std::nullopt, "not a number"},
                      RealCase{"not_a_number", "nan", std::nullopt, "'nan' is not a number"},
                      RealCase{"beyond_the_largest", "1e309", std::nullopt,
                               "'1e309' is out of range of a double"},
                      RealCase{"beyond_the_smallest", "1e-400", std::nullopt, "out of range"},
                      RealCase{"empty", "", std::nullopt, "the value is empty"},
                      RealCase{"trailing_junk", "1.5x", std::nullopt, "not a number"},
                      RealCase{"comma_decimal", "1,5", std::nullopt, "not a number"},
                      RealCase{"hexadecimal", "0x1p3", std::nullopt, "not a number"}),
    [](const auto& row) { return std::string(row.param.name); });

// Seventeen significant digits are enough to identify any IEEE double, so printing a value that
// way and reading it back must give the same bits. A parser that rounds even slightly wrong in the
// last place fails here.
TEST(RealParsing, SeventeenSignificantDigitsReadBackToTheSameDouble) {
    // Several values are chosen to sit next to a round number: 23.999999999999996 is the last
    // double below 24, and 2048.0000000000005 is the first one above 2048. The limits DBL_MAX,
    // DBL_MIN and the smallest subnormal cover both ends of the exponent range.
    const double values[] = {0.1,
                             1.0 / 3.0,
                             23.999999999999996,
                             2048.0000000000005,
                             DBL_MAX,
                             std::numeric_limits<double>::denorm_min(),
                             DBL_MIN,
                             -1234.5678901234567};
    for (const double value : values) {
        // The longest text %.17g can give for a double is 24 characters: a sign, 17 digits, a
        // point and an exponent such as e-308. With the closing null it fits in 40.
        char text[40];
        std::snprintf(text, sizeof text, "%.17g", value);
        const auto parsed = parseReal(text);
        ASSERT_TRUE(parsed.value.has_value()) << text;
        EXPECT_EQ(std::bit_cast<std::uint64_t>(*parsed.value), std::bit_cast<std::uint64_t>(value))
            << text;
    }
}

// The parser is part of the row, so one test body serves the whole table. It is a plain function
// pointer: a parser with another signature or an extra argument needs a small wrapper like the
// ones below.
struct LabelCase {
    const char* name;
    Checked<int> (*parse)(std::string_view);
    const char* text;
    std::optional<int> expected;
};

// Fixes the standard to position 0, PAL, because parseFrameRate needs to know whose list to search
// and a LabelCase row can pass only the text.
Checked<int> palFrameRate(std::string_view text) {
    return parseFrameRate(text, 0);
}
// The same wrapper for position 1, NTSC. The two lists differ in their first entry, 25 against 30,
// which is why the table tries each rate under the other standard.
Checked<int> ntscFrameRate(std::string_view text) {
    return parseFrameRate(text, 1);
}
// Rebuilds parseMode's result as a Checked<int> to fit LabelCase, passing on the value when there
// is one and the error text otherwise.
Checked<int> mode(std::string_view text) {
    const auto parsed = parseMode(text);
    return parsed.value ? Checked<int>::ok(*parsed.value) : Checked<int>::fail(parsed.error);
}

class LabelParsing : public ::testing::TestWithParam<LabelCase> {};

// The table expects zero-based positions. An expected empty value again stands for a refusal, and
// the parser's own error is printed if the comparison fails.
TEST_P(LabelParsing, GivesTheListPosition) {
    const auto& c = GetParam();
    const auto parsed = c.parse(c.text);
    EXPECT_EQ(parsed.value, c.expected) << parsed.error;
    // A refusal names the text that was refused.
    if (!c.expected) {
        // The quotes are part of the search, so the refused text must appear whole and exactly as
        // it was given, not merely somewhere inside another word.
        EXPECT_NE(parsed.error.find(std::string("'") + c.text + "'"), std::string::npos)
            << parsed.error;
    }
}

// Positions count from zero, so "128" cameras gives 127, and "1/2" gives 13 because thirteen PAL
// rates, 25 down to 1, come before it. Mode is the exception: its two words give 0 and 1, but a
// whole number stands for itself, so "7" gives 7 and "-1" gives -1. parseStorage takes only the
// labels of its list, in any case; "500" without a unit and "2 TB" with a blank are refused here,
// although the --storage option accepts a blank before the unit.
INSTANTIATE_TEST_SUITE_P(
    Cases, LabelParsing,
    ::testing::Values(LabelCase{"mode_recording_time", mode, "recording-time", 0},
                      LabelCase{"mode_storage_option", mode, "storage-option", 1},
                      LabelCase{"mode_held_integer", mode, "-1", -1},
                      LabelCase{"mode_other_integer", mode, "7", 7},
                      LabelCase{"mode_unknown_word", mode, "drives", std::nullopt},
                      LabelCase{"mode_overflow", mode, "2147483648", std::nullopt},
                      LabelCase{"resolution_first", parseResolution, "4CIF", 0},
                      LabelCase{"resolution_last", parseResolution, "QCIF", 4},
                      LabelCase{"resolution_any_case", parseResolution, "dcif", 1},
                      LabelCase{"resolution_unknown", parseResolution, "8CIF", std::nullopt},
                      LabelCase{"standard_pal", parseStandard, "PAL", 0},
                      LabelCase{"standard_ntsc", parseStandard, "ntsc", 1},
                      LabelCase{"standard_unknown", parseStandard, "SECAM", std::nullopt},
                      LabelCase{"pal_25", palFrameRate, "25", 0},
                      LabelCase{"pal_25_with_suffix", palFrameRate, "25 FPS", 0},
                      LabelCase{"pal_half", palFrameRate, "1/2", 13},
                      LabelCase{"pal_sixteenth_with_suffix", palFrameRate, "1/16 FPS", 16},
                      LabelCase{"pal_refuses_30", palFrameRate, "30", std::nullopt},
                      LabelCase{"ntsc_30", ntscFrameRate, "30", 0},
                      LabelCase{"ntsc_22", ntscFrameRate, "22", 1},
                      LabelCase{"ntsc_refuses_25", ntscFrameRate, "25", std::nullopt},
                      LabelCase{"frame_rate_suffix_alone", palFrameRate, "FPS", std::nullopt},
                      LabelCase{"frame_rate_not_listed", palFrameRate, "24", std::nullopt},
                      LabelCase{"cameras_one", parseCameras, "1", 0},
                      LabelCase{"cameras_most", parseCameras, "128", 127},
                      LabelCase{"cameras_none", parseCameras, "0", std::nullopt},
                      LabelCase{"cameras_too_many", parseCameras, "129", std::nullopt},
                      LabelCase{"cameras_negative", parseCameras, "-1", std::nullopt},
                      LabelCase{"cameras_not_a_number", parseCameras, "many", std::nullopt},
                      LabelCase{"storage_smallest", parseStorage, "80GB", 0},
                      LabelCase{"storage_one_terabyte", parseStorage, "1TB", 9},
                      LabelCase{"storage_fractional_terabytes", parseStorage, "1.2TB", 10},
                      LabelCase{"storage_largest_any_case", parseStorage, "2tb", 12},
                      LabelCase{"storage_bare_number", parseStorage, "500", std::nullopt},
                      LabelCase{"storage_with_blank", parseStorage, "2 TB", std::nullopt}),
    [](const auto& row) { return std::string(row.param.name); });

// Gives the request held by an estimate command. GoogleTest's ASSERT macros work only in functions
// returning void, so a wrong command type is recorded with EXPECT and an empty request is handed
// back. The caller's comparisons can then go on without touching a null pointer. Use the result
// only while the CommandLine is alive.
const EstimateRequest& requestOf(const CommandLine& line) {
    const auto* estimate = dynamic_cast<const EstimateCommand*>(line.command.get());
    EXPECT_NE(estimate, nullptr) << "not the estimate";
    // Static because a reference to it is returned and has to stay valid after the function ends.
    static const EstimateRequest none;
    return estimate != nullptr ? estimate->request() : none;
}

// Gives the text of a command that only prints. For another kind of command, or for none, the
// marker string comes back, so a failed comparison shows what went wrong instead of crashing.
std::string textOf(const CommandLine& line) {
    const auto* text = dynamic_cast<const TextCommand*>(line.command.get());
    return text != nullptr ? text->text() : "(not a text command)";
}

// The arguments leave out the program's name, so an empty list is a run with nothing typed. Since
// check is a plain function pointer, the lambdas in the table cannot capture anything.
struct CommandCase {
    const char* name;
    std::vector<std::string> args;
    void (*check)(const CommandLine&);
};

class CommandLineParsing : public ::testing::TestWithParam<CommandCase> {};

// The command is asserted before check runs, so a refused line stops the test here and prints the
// parser's reason.
TEST_P(CommandLineParsing, GivesTheCommand) {
    const auto& c = GetParam();
    const auto line = parseCommandLine(c.args);
    ASSERT_NE(line.command, nullptr) << line.error;
    c.check(line);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CommandLineParsing,
    ::testing::Values(
        CommandCase{"no_arguments_take_the_window_defaults",
                    {},
                    [](const CommandLine& line) {
                        // The estimate is what runs without a subcommand, and it is reported as an
                        // empty name.
                        EXPECT_EQ(line.subcommand, "");
                        EXPECT_FALSE(line.common.json);
                        const Selections& s = requestOf(line).selections;
                        EXPECT_EQ(s.resolution, 0);
                        EXPECT_EQ(s.standard, 0);
                        EXPECT_EQ(s.frameRate, 0);
                        // Positions again: 15 is the sixteenth entry, 16 cameras, and the 5 below
                        // is 500GB, the sixth drive size. The help text names the same defaults.
                        EXPECT_EQ(s.cameras, 15);
                        EXPECT_EQ(s.storage, 5);
                        EXPECT_FALSE(s.customRate);
                        const TypedValues& typed = requestOf(line).typed;
                        // Nothing was typed, so none of these may be filled in by the parser; the
                        // defaults belong to the selections alone.
                        EXPECT_FALSE(typed.days || typed.hours || typed.drives ||
                                     typed.customKbps || typed.mode);
                    }},
        // A size the storage list holds selects its entry however it is written; any other is
        // added after the list's last entry.
        CommandCase{"storage_in_the_list_written_in_gb",
                    {"--storage", "1000 GB"},
                    [](const CommandLine& line) {
                        const Selections& s = requestOf(line).selections;
                        // A terabyte counts as 1000 GB, so "1000 GB" finds the 1TB entry at
                        // position 9 and no size is added.
                        EXPECT_EQ(s.storage, 9);
                        EXPECT_FALSE(s.addedStorageGb);
                    }},
        CommandCase{"storage_beyond_the_list",
                    {"--storage", "3tb"},
                    [](const CommandLine& line) {
                        const Selections& s = requestOf(line).selections;
                        // The list holds thirteen sizes at positions 0 to 12, so an added one
                        // lands on 13. Its size is kept in GB: 3 times 1000 is 3000.
                        EXPECT_EQ(s.storage, 13);
                        EXPECT_EQ(s.addedStorageGb, 3000);
                    }},
        CommandCase{"storage_between_list_sizes",
                    {"--storage", "700GB"},
                    [](const CommandLine& line) {
                        const Selections& s = requestOf(line).selections;
                        // 700 would fall between 640GB and 750GB, but it is still put after the
                        // last entry. The positions of the listed sizes therefore stay as they
                        // are.
                        EXPECT_EQ(s.storage, 13);
                        EXPECT_EQ(s.addedStorageGb, 700);
                    }},
        CommandCase{"every_value_set",
                    {"--mode",        "storage-option",
                     "--resolution",  "CIF",
                     "--standard",    "NTSC",
                     "--frame-rate",  "30 FPS",
                     "--cameras",     "128",
                     "--storage",     "2TB",
                     "--custom-kbps", "32768",
                     "--days",        "3",
                     "--hours",       "4.5",
                     "--drives",      "7",
                     "--json"},
                    [](const CommandLine& line) {
                        EXPECT_TRUE(line.common.json);
                        const Selections& s = requestOf(line).selections;
                        EXPECT_EQ(s.resolution, 3);
                        EXPECT_EQ(s.standard, 1);
                        EXPECT_EQ(s.frameRate, 0);
                        EXPECT_EQ(s.cameras, 127);
                        EXPECT_EQ(s.storage, 12);
                        // Giving --custom-kbps does two things: it switches the customized rate on
                        // here and stores the number in the typed values below.
                        EXPECT_TRUE(s.customRate);
                        const TypedValues& typed = requestOf(line).typed;
                        EXPECT_EQ(typed.mode, 1);
                        // 32768 is the upper end of the range the help gives for this option, so
                        // the limit itself is accepted.
                        EXPECT_EQ(typed.customKbps, 32768.0);
                        EXPECT_EQ(typed.days, 3);
                        EXPECT_EQ(typed.hours, 4.5);
                        EXPECT_EQ(typed.drives, 7);
                    }},
        CommandCase{"frame_rate_read_under_a_standard_given_after_it",
                    {"--frame-rate", "30", "--standard", "NTSC"},
                    [](const CommandLine& line) {
                        // 30 is in the NTSC list but not in the PAL list, which is the default.
                        // The label can therefore be looked up only after every option has been
                        // read; doing it on sight would refuse this line.
                        EXPECT_EQ(requestOf(line).selections.standard, 1);
                        EXPECT_EQ(requestOf(line).selections.frameRate, 0);
                    }},
        CommandCase{"negative_value_after_an_equals_sign",
                    {"--days=-1", "--hours=-.5", "--mode=-1"},
                    [](const CommandLine& line) {
                        // Negative days and hours pass the parser unchanged, and -.5 is read
                        // without a digit before the point. Only the form of the number is checked
                        // at this stage.
                        EXPECT_EQ(requestOf(line).typed.days, -1);
                        EXPECT_EQ(requestOf(line).typed.hours, -0.5);
                        EXPECT_EQ(requestOf(line).typed.mode, -1);
                    }},
        CommandCase{"negative_number_as_the_next_argument",
                    {"--days", "-1", "--drives", "-4", "--custom-kbps", "-1", "--hours", "-.5"},
                    [](const CommandLine& line) {
                        // Here the value is an argument of its own that starts with a dash, as
                        // options do. It must be taken as the value of the option before it, even
                        // for -.5, where a point and not a digit follows the dash.
                        EXPECT_EQ(requestOf(line).typed.days, -1);
                        EXPECT_EQ(requestOf(line).typed.drives, -4);
                        EXPECT_EQ(requestOf(line).typed.customKbps, -1.0);
                        EXPECT_EQ(requestOf(line).typed.hours, -0.5);
                    }},
        CommandCase{"blanks_and_plus_as_the_window_reads_them",
                    {"--days", " 12", "--drives=12 ", "--cameras", "+5", "--hours= 1.5"},
                    [](const CommandLine& line) {
                        // The blanks are inside the arguments, as after quoting in a shell, and
                        // are dropped with either way of giving a value.
                        EXPECT_EQ(requestOf(line).typed.days, 12);
                        EXPECT_EQ(requestOf(line).typed.drives, 12);
                        // "+5" is five cameras, which is position 4.
                        EXPECT_EQ(requestOf(line).selections.cameras, 4);
                        EXPECT_EQ(requestOf(line).typed.hours, 1.5);
                    }},
        CommandCase{"rates",
                    {"rates"},
                    [](const CommandLine& line) {
                        EXPECT_EQ(line.subcommand, "rates");
                        EXPECT_FALSE(line.common.json);
                    }},
        CommandCase{"rates_with_json_after_it",
                    {"rates", "--json"},
                    [](const CommandLine& line) {
                        // --json belongs to the whole command line and not to one subcommand, so
                        // this row and the next expect the same result with it on either side of
                        // rates.
                        EXPECT_EQ(line.subcommand, "rates");
                        EXPECT_TRUE(line.common.json);
                    }},
        CommandCase{"rates_with_json_before_it",
                    {"--json", "rates"},
                    [](const CommandLine& line) {
                        EXPECT_EQ(line.subcommand, "rates");
                        EXPECT_TRUE(line.common.json);
                    }},
        CommandCase{
            "version",
            {"--version"},
            [](const CommandLine& line) { EXPECT_EQ(textOf(line), "ombrix-calc 2.0.6\n"); }},
        CommandCase{"help_lists_every_option",
                    {"--help"},
                    [](const CommandLine& line) {
                        const std::string help = textOf(line);
                        for (const char* option :
                             {"--mode", "--resolution", "--standard", "--frame-rate", "--cameras",
                              "--storage", "--custom-kbps", "--days", "--hours", "--drives",
                              "--json", "--version", "rates"}) {
                            // The option is printed on failure, since the loop runs through many
                            // of them in a single test.
                            EXPECT_NE(help.find(option), std::string::npos) << option;
                        }
                    }}),
    [](const auto& row) { return std::string(row.param.name); });

// The help lists what the catalogues hold, word for word.
TEST(CommandLineHelp, ListsTheCataloguesChoices) {
    // --help is parsed like any other line and yields a text command, so the text can be read
    // without printing anything.
    const std::string help = textOf(parseCommandLine({"--help"}));
    // Each entry is one full line of help, from its leading blanks to the newline, so the column
    // spacing counts too. The literals are split only to fit the source; the compiler joins
    // adjacent ones, and the help itself is expected not to wrap. A change to a list, a default or
    // a range has to be repeated here.
    for (const char* line : {
             "  --resolution RESOLUTION     4CIF, DCIF, 2CIF, CIF or QCIF (default 4CIF)\n",
             "  --standard STANDARD         PAL or NTSC (default PAL)\n",
             "  --frame-rate FPS            a label of the standard's frame-rate list, with or "
             "without \" FPS\": 25 (PAL) or 30 (NTSC), 22, 20, 18, 16, 15, 12, 10, 8, 6, 4, 2, 1, "
             "1/2, 1/4, 1/8 or 1/16 (default the first)\n",
             "  --cameras N                 number of recording cameras, 1 to 128 (default 16)\n",
             "  --storage SIZE              capacity of one drive: 80GB, 160GB, 250GB, 320GB, "
             "400GB, 500GB, 600GB, 640GB, 750GB, 1TB, 1.2TB, 1.5TB or 2TB, or any whole number of "
             "GB "
             "written with GB or TB (\"3TB\", \"750 GB\"; 1TB is 1000GB) (default 500GB)\n",
             "  --custom-kbps KBPS          use this customized per-camera bit rate in kb/s, 0 to "
             "32768, instead of the recommended one\n",
         }) {
        EXPECT_NE(help.find(line), std::string::npos) << line << "\nin\n" << help;
    }
}

// The rows cover both stages of refusal. Some values are malformed by themselves, such as
// 1.2345TB, which is 1234.5 GB and not a whole number. Others are wrong only in company: 25 is a
// valid PAL rate but not an NTSC one, and --days is refused with rates whether it comes before or
// after it.
struct RefusalCase {
    const char* name;
    std::vector<std::string> args;
    const char* error; ///< the one-line reason, exactly
};

class CommandLineRefusal : public ::testing::TestWithParam<RefusalCase> {};

// A refused line has no command, and its error must match in full, unlike the single-value tests
// above, which look for a part. That fixes the option's name in front of the reason and rules out
// a trailing newline.
TEST_P(CommandLineRefusal, GivesTheReasonOnOneLine) {
    const auto& c = GetParam();
    const auto line = parseCommandLine(c.args);
    EXPECT_EQ(line.command, nullptr);
    EXPECT_EQ(line.error, c.error);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Cases, CommandLineRefusal,
    ::testing::Values(
        RefusalCase{"integer_overflow", {"--drives", "2147483648"},
                    "--drives: '2147483648' is out of range (-2147483648 to 2147483647)"},
        RefusalCase{"fractional_days", {"--days", "1.5"}, "--days: '1.5' is not a whole number"},
        RefusalCase{"real_out_of_range", {"--hours", "1e309"}, "--hours: '1e309' is out of range of a double"},
        RefusalCase{"real_with_junk", {"--custom-kbps", "2048kb"}, "--custom-kbps: '2048kb' is not a number"},
        RefusalCase{"not_a_number", {"--custom-kbps", "nan"}, "--custom-kbps: 'nan' is not a number"},
        RefusalCase{"unknown_mode", {"--mode", "drives"},
                    "--mode: 'drives' is not recording-time, storage-option or a whole number"},
        RefusalCase{"mode_out_of_range", {"--mode", "-2147483649"},
                    "--mode: '-2147483649' is out of range (-2147483648 to 2147483647)"},
        RefusalCase{"frame_rate_of_the_other_standard", {"--standard", "NTSC", "--frame-rate", "25"},
                    "--frame-rate: '25' is not in the NTSC frame-rate list: 30, 22, 20, 18, 16, 15, "
                    "12, 10, 8, 6, 4, 2, 1, 1/2, 1/4, 1/8 or 1/16"},
        RefusalCase{"unknown_resolution", {"--resolution", "HD"},
                    "--resolution: 'HD' is not one of 4CIF, DCIF, 2CIF, CIF or QCIF"},
        RefusalCase{"unknown_standard", {"--standard", "SECAM"}, "--standard: 'SECAM' is not one of PAL or NTSC"},
        RefusalCase{"cameras_out_of_range", {"--cameras", "129"}, "--cameras: '129' is out of range (1 to 128)"},
        RefusalCase{"cameras_not_a_number", {"--cameras", "many"}, "--cameras: 'many' is not a whole number"},
        RefusalCase{"unknown_storage", {"--storage", "3XB"},
                    "--storage: wants a drive size in whole GB, such as \"750GB\" or \"1.2TB\", found \"3XB\""},
        RefusalCase{"storage_not_whole_gb", {"--storage", "1.2345TB"},
                    "--storage: wants a whole number of GB (1 TB is 1000 GB), found \"1.2345TB\""},
        RefusalCase{"rates_with_an_estimate_option", {"rates", "--days", "1"}, "--days is not an option of rates"},
        RefusalCase{"estimate_option_before_rates", {"--days", "1", "rates"}, "--days is not an option of rates"},
        RefusalCase{"parsers_own_message_kept_on_one_line", {"--json=maybe"}, "Could not convert: --json = maybe"}),
    [](const auto& row) { return std::string(row.param.name); });
// clang-format on

} // namespace
} // namespace ombrix::cli
