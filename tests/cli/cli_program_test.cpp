/*
 * Runs the built calculator as a separate process and checks its exit status, standard output and
 * standard error as a caller would see them. The tests hand argument lists to the local
 * runProgram, which supplies the executable path and passes on where standard output should go,
 * then read the returned ProgramRun. JSON output is parsed again with an order-keeping type so
 * that key order can be compared, while text output is searched for fixed lines. Three exit codes
 * matter here: 0 for a result, even after corrected inputs, 1 for output that could not be
 * written, and 2 for refused arguments.
 */
#include <nlohmann/json.hpp>

#include "tests/support/program_run.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <array>
#include <bit>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

namespace {

using Json = nlohmann::ordered_json;

using ombrix::testing::ProgramRun;
using ombrix::testing::Stdout;

// The path comes from the OMBRIX_CALC_PATH macro, so the build has to define it for this file to
// compile. Tests that read run.out keep the default Stdout::File; the lost-output tests pass
// another target.
ProgramRun runProgram(const std::vector<std::string>& args, Stdout stdoutTo = Stdout::File) {
    return ombrix::testing::runProgram(OMBRIX_CALC_PATH, args, "", stdoutTo);
}

// Returns the keys in document order. This works because Json is ordered_json, which keeps the
// parsed order; plain nlohmann::json would sort them by name, and the comparisons below would no
// longer see the order the program wrote.
std::vector<std::string> keys(const Json& object) {
    std::vector<std::string> out;
    for (const auto& item : object.items()) {
        out.push_back(item.key());
    }
    return out;
}

// Comparing bit patterns demands the identical double. A plain == would treat 0.0 and -0.0 as
// equal, and a tolerance would hide a lost last digit.
std::uint64_t bits(double value) {
    return std::bit_cast<std::uint64_t>(value);
}

TEST(ProgramJson, HasExactlyTheDocumentedShape) {
    // Three inputs are out of range at once, yet the run still succeeds. The bit rate -1 falls
    // back to 2048, days 40000 becomes 36500 and hours 30 becomes 23, and each correction leaves
    // one message ahead of the result.
    const ProgramRun run = runProgram(
        {"--json", "--custom-kbps=-1", "--days", "40000", "--hours", "30", "--cameras", "8"});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "");
    // The whole document has to sit on one line closed by a single newline, so a script can read
    // it as one record.
    ASSERT_EQ(std::count(run.out.begin(), run.out.end(), '\n'), 1);
    const Json doc = Json::parse(run.out);

    ASSERT_TRUE(doc.is_object());
    EXPECT_EQ(keys(doc), (std::vector<std::string>{"messages", "values"}));

    const Json& messages = doc["messages"];
    ASSERT_TRUE(messages.is_array());
    // Kind and text of each message, in the order they must appear. That order is not the order of
    // the arguments: --days is given before --hours, but the hours message comes first. The
    // estimate itself is the last message.
    const std::vector<std::pair<std::string, std::string>> expected{
        {"warning", "The value of the definition bitstream needs to between 0 and 32768!"},
        {"message", "The value of the hours needs to be less than 24!"},
        {"message", "The value of the days needs to be less than 36500!"},
        {"message", "Storage Option: 500G Number of Hard Drives: 14167"},
    };
    // Fatal on a mismatch, because the loop indexes messages by the length of expected.
    ASSERT_EQ(messages.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(keys(messages[i]), (std::vector<std::string>{"kind", "caption", "text"}));
        EXPECT_EQ(messages[i]["kind"], expected[i].first);
        EXPECT_EQ(messages[i]["caption"], "Ombrix Record Calculator");
        EXPECT_EQ(messages[i]["text"], expected[i].second);
    }

    const Json& values = doc["values"];
    EXPECT_EQ(keys(values),
              (std::vector<std::string>{"storageGb", "cameras", "workingRate", "bitRateText",
                                        "hours", "days", "customKbps", "mode", "drives"}));
    // The parser calls a number an integer only when it is written without a decimal point or
    // exponent, so these checks pin how the program spells each number as well as its value.
    for (const char* integer : {"storageGb", "cameras", "days", "mode", "drives"}) {
        EXPECT_TRUE(values[integer].is_number_integer()) << integer;
    }
    for (const char* real : {"workingRate", "hours", "customKbps"}) {
        EXPECT_TRUE(values[real].is_number_float()) << real;
    }
    EXPECT_TRUE(values["bitRateText"].is_string());
    // These are the values after correction, not the ones typed, so days reads 36500 and not
    // 40000. The drive count must also agree with the 14167 in the last message.
    EXPECT_EQ(values["storageGb"], 500);
    EXPECT_EQ(values["cameras"], 8);
    EXPECT_EQ(values["days"], 36500);
    EXPECT_EQ(values["mode"], 0);
    EXPECT_EQ(values["drives"], 14167);
    EXPECT_EQ(values["bitRateText"], "2 Mb/s");
    // Whole reals are written as reals, so a script reads them with their type.
    EXPECT_NE(run.out.find("\"workingRate\":900.0,"), std::string::npos) << run.out;
    // The hours were given as 30, so this checks the corrected value and its spelling together; a
    // bare 23 would be parsed as an integer.
    EXPECT_NE(run.out.find("\"hours\":23.0,"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("\"customKbps\":2048.0,"), std::string::npos) << run.out;
}

TEST(ProgramJson, NoCorrectionsGiveOnlyTheResult) {
    // Here --json stands last, while the test above puts it first, so the flag has to work in
    // either place.
    const ProgramRun run = runProgram({"--mode", "storage-option", "--drives", "4", "--json"});
    ASSERT_EQ(run.status, 0) << run.err;
    const Json doc = Json::parse(run.out);
    // One message means that nothing was corrected: the list holds the result and no more.
    ASSERT_EQ(doc["messages"].size(), 1u);
    EXPECT_EQ(doc["messages"][0]["kind"], "message");
    EXPECT_EQ(doc["messages"][0]["text"], "RecordTime: 5 Day(s) 3 Hour(s)");
    EXPECT_EQ(doc["values"]["days"], 5);
    // Json compares numbers by value across integer and real, so a 3 written without a decimal
    // point would pass this line. The type check that follows is what catches it.
    EXPECT_EQ(doc["values"]["hours"], 3.0);
    EXPECT_TRUE(doc["values"]["hours"].is_number_float());
}

TEST(ProgramText, WorkedExamples) {
    // Mode storage-option turns a number of drives into a recording time; the run further down,
    // without --mode, turns days into a number of drives. Together they cover both directions of
    // the calculation.
    const ProgramRun recordTime = runProgram({"--mode", "storage-option", "--drives", "4"});
    EXPECT_EQ(recordTime.status, 0);
    // Takes the text up to the first newline. With no correction to report, the result has to be
    // the very first line.
    EXPECT_EQ(recordTime.out.substr(0, recordTime.out.find('\n')),
              "Ombrix Record Calculator: RecordTime: 5 Day(s) 3 Hour(s)");
    // The newline on each side ties the match to a whole line, so "Days: 50" or a longer label
    // ending in "Days: 5" would not pass.
    EXPECT_NE(recordTime.out.find("\nDays: 5\n"), std::string::npos) << recordTime.out;
    // Text output drops the fraction of a whole real: the same value that JSON writes as 3.0
    // appears here as 3.
    EXPECT_NE(recordTime.out.find("\nHours: 3\n"), std::string::npos) << recordTime.out;

    const ProgramRun drives = runProgram({"--days", "30"});
    EXPECT_EQ(drives.status, 0);
    EXPECT_EQ(drives.out.substr(0, drives.out.find('\n')),
              "Ombrix Record Calculator: Storage Option: 500G Number of Hard Drives: 24");
    EXPECT_NE(drives.out.find("\nHard drives: 24\n"), std::string::npos) << drives.out;
}

TEST(ProgramText, MarksWarningsAndKeepsTheWindowsOrder) {
    // 32768.5 lies just above the upper limit, which shows that the limit is tested on the real
    // value and not on one cut to 32768. The negative day count is corrected as well, and the
    // status stays 0.
    const ProgramRun run = runProgram({"--custom-kbps", "32768.5", "--days=-1", "--hours", "5"});
    EXPECT_EQ(run.status, 0);
    // Everything before the word "Capacity" is compared as one block, which fixes the order and
    // the absence of extra lines. A message of kind warning starts with "warning: ", and the
    // others start with the caption.
    EXPECT_EQ(run.out.substr(0, run.out.find("Capacity")),
              "warning: The value of the definition bitstream needs to between 0 and 32768!\n"
              "Ombrix Record Calculator: The values of the days and hours need to be more than 0!\n"
              "Ombrix Record Calculator: Storage Option: 500G Number of Hard Drives: 0\n");
}

TEST(ProgramValues, SeventeenDigitRealsRoundTrip) {
    const double hours = 23.999999999999996; // the largest double below 24
    // Needs many digits to be written exactly and lies inside the accepted 0 to 32768, so no
    // correction replaces it.
    const double kbps = 1234.5678901234567;
    char hoursText[40];
    char kbpsText[40];
    // Seventeen significant digits are enough to identify any double, so the text handed to the
    // program stands for exactly the value held here. The longest %.17g form of a finite double is
    // 24 characters, well within the 40 byte buffers.
    std::snprintf(hoursText, sizeof hoursText, "%.17g", hours);
    std::snprintf(kbpsText, sizeof kbpsText, "%.17g", kbps);

    const ProgramRun json = runProgram({"--json", "--hours", hoursText, "--custom-kbps", kbpsText});
    ASSERT_EQ(json.status, 0) << json.err;
    const Json doc = Json::parse(json.out);
    // A single message shows that the hours were not corrected. Rounding the input to fewer digits
    // would turn it into 24, which is no longer below the limit.
    EXPECT_EQ(doc["messages"].size(), 1u) << json.out;
    EXPECT_EQ(bits(doc["values"]["hours"].get<double>()), bits(hours));
    EXPECT_EQ(bits(doc["values"]["customKbps"].get<double>()), bits(kbps));

    const ProgramRun text = runProgram({"--hours", hoursText, "--custom-kbps", kbpsText});
    ASSERT_EQ(text.status, 0) << text.err;
    // Eight is the length of "\nHours: ", counting the newline and the blank, so the offset lands
    // on the first digit. The 22 further down does the same for the longer label.
    const auto hoursAt = text.out.find("\nHours: ") + 8;
    // strtod stops at the end of the line by itself, so the number need not be cut out of the
    // output first.
    EXPECT_EQ(bits(std::strtod(text.out.c_str() + hoursAt, nullptr)), bits(hours));
    const auto kbpsAt = text.out.find("\nCustomized bit rate: ") + 22;
    EXPECT_EQ(bits(std::strtod(text.out.c_str() + kbpsAt, nullptr)), bits(kbps));
}

// Hostile command lines: each is refused with exit 2 and exactly this one line on standard error.
struct HostileCase {
    // Becomes the last part of the test name through the lambda at the end of the case list.
    // GoogleTest accepts only letters, digits and underscores there, and the names must be unique
    // within the list.
    const char* name;
    // Held as std::string so that a case can carry control characters and bytes that are not valid
    // UTF-8. A zero byte cannot be passed, since program arguments end at the first one.
    std::vector<std::string> args;
    const char* error; ///< the whole of standard error
};

// Has no members of its own; it only gives the parameterised test a suite name and GetParam().
class ProgramRefusal : public ::testing::TestWithParam<HostileCase> {};

// Refusal differs from correction. Days of 40000 fit the type and are corrected with exit 0, while
// text that is no number, a value outside 32 bits or a camera count outside 1 to 128 ends the run.
// An empty value after "=" does not take the next argument, and an option name is not taken as a
// value. Unexpected words are gathered into one message in the order given, even around a
// subcommand.
TEST_P(ProgramRefusal, ExitsTwoWithOneCleanLine) {
    const auto& c = GetParam();
    const ProgramRun run = runProgram(c.args);
    EXPECT_EQ(run.status, 2);
    // Nothing may reach standard output on refusal, so a caller reading it cannot mistake part of
    // a result for an answer.
    EXPECT_EQ(run.out, "");
    // An exact match of the whole stream also proves that the message stays on one line. The
    // newline in "3\nrm -rf /" must come back as the two characters \n, and other control or
    // non-ASCII characters as escapes.
    EXPECT_EQ(run.err, c.error);
}

// 5000 nines, of which the message may repeat only the first 40 followed by "...". The value is
// still reported as out of range, not as malformed.
const std::string kLongValue(5000, '9');
// 101 characters, so the cut leaves the x and 39 of the y. The case appends a newline to it, which
// falls behind the cut and must leave no escape in the message.
const std::string kLongWord = "x" + std::string(100, 'y');

// clang-format off
INSTANTIATE_TEST_SUITE_P(Cases, ProgramRefusal, ::testing::Values(
    HostileCase{"empty_after_equals", {"--days="},
                "ombrix-calc: --days: the value is empty (see --help)\n"},
    HostileCase{"empty_after_equals_takes_not_the_next_argument", {"--days=", "3"},
                "ombrix-calc: --days: the value is empty (see --help)\n"},
    HostileCase{"empty_next_argument", {"--hours", ""},
                "ombrix-calc: --hours: the value is empty (see --help)\n"},
    HostileCase{"blank_value", {"--drives", "   "},
                "ombrix-calc: --drives: the value is empty (see --help)\n"},
    HostileCase{"empty_label", {"--storage="},
                "ombrix-calc: --storage: the value is empty (see --help)\n"},
    HostileCase{"no_value_at_the_end", {"--days"},
                "ombrix-calc: --days needs a value (see --help)\n"},
    HostileCase{"option_where_the_value_belongs", {"--days", "--hours", "3"},
                "ombrix-calc: --days needs a value (see --help)\n"},
    HostileCase{"line_break_in_a_value", {"--days=3\nrm -rf /"},
                "ombrix-calc: --days: '3\\nrm -rf /' is not a whole number (see --help)\n"},
    HostileCase{"control_characters_in_a_value", {"--resolution", "\t\r\x1b[31m\x7f"},
                "ombrix-calc: --resolution: '\\t\\r\\x1b[31m\\x7f' is not one of 4CIF, DCIF, 2CIF, "
                "CIF or QCIF (see --help)\n"},
    HostileCase{"quote_and_backslash_in_a_value", {"--mode", "a'b\\c"},
                "ombrix-calc: --mode: 'a\\'b\\\\c' is not recording-time, storage-option or a whole "
                "number (see --help)\n"},
    HostileCase{"beyond_ascii_and_broken_utf8", {"--standard", "P\xc3\xa5L\xe2\x80\xae\xff"},
                "ombrix-calc: --standard: 'P\\u00e5L\\u202e\\xff' is not one of PAL or NTSC (see "
                "--help)\n"},
    HostileCase{"long_value_cut", {"--days", kLongValue},
                "ombrix-calc: --days: '9999999999999999999999999999999999999999...' is out of "
                "range (-2147483648 to 2147483647) (see --help)\n"},
    HostileCase{"one_unexpected_argument", {"30"},
                "ombrix-calc: Unexpected argument: '30' (see --help)\n"},
    HostileCase{"unexpected_arguments_in_the_order_given", {"--bogus", "x", "--days", "3", "y", "--z=1"},
                "ombrix-calc: Unexpected arguments: '--bogus', 'x', 'y', '--z=1' (see --help)\n"},
    HostileCase{"unexpected_arguments_around_the_subcommand", {"a", "rates", "b", "c"},
                "ombrix-calc: Unexpected arguments: 'a', 'b', 'c' (see --help)\n"},
    HostileCase{"unexpected_after_double_dash", {"--", "--days=1"},
                "ombrix-calc: Unexpected argument: '--days=1' (see --help)\n"},
    HostileCase{"unexpected_long_word_cut", {kLongWord + "\n"},
                "ombrix-calc: Unexpected argument: 'xyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyy...' "
                "(see --help)\n"},
    HostileCase{"option_given_twice", {"--days", "1", "--days=2"},
                "ombrix-calc: --days is given more than once (see --help)\n"},
    HostileCase{"integer_out_of_range", {"--drives=2147483648"},
                "ombrix-calc: --drives: '2147483648' is out of range (-2147483648 to 2147483647) "
                "(see --help)\n"},
    HostileCase{"real_out_of_range", {"--hours=1e309"},
                "ombrix-calc: --hours: '1e309' is out of range of a double (see --help)\n"},
    HostileCase{"cameras_out_of_range", {"--cameras=0"},
                "ombrix-calc: --cameras: '0' is out of range (1 to 128) (see --help)\n"},
    HostileCase{"infinity_refused", {"--hours", "inf"},
                "ombrix-calc: --hours: 'inf' is not a number (see --help)\n"},
    HostileCase{"hexadecimal_refused", {"--days", "0x10"},
                "ombrix-calc: --days: '0x10' is not a whole number (see --help)\n"}),
    [](const auto& row) { return std::string(row.param.name); });
// clang-format on

TEST(ProgramRates, TextListsEveryEntry) {
    const ProgramRun run = runProgram({"rates"});
    ASSERT_EQ(run.status, 0);
    std::istringstream lines(run.out);
    std::string line;
    // The first line is the column header. It is read off here so that the loop below counts only
    // table entries.
    std::getline(lines, line);
    // rfind with position 0 can only match at the start, which makes this a prefix test.
    EXPECT_EQ(line.rfind("Standard", 0), 0u) << line;
    int entries = 0;
    while (std::getline(lines, line)) {
        ++entries;
    }
    // Two standards with 17 frame rates and five resolutions each make 170 lines. A blank line or
    // a footer would be counted too and fail the test.
    EXPECT_EQ(entries, 2 * 17 * 5);
    // A rate below 1 is shown in kb/s with 1024 to the megabit: 0.1875 * 1024 = 192.
    EXPECT_NE(run.out.find("\nNTSC      0         30 FPS      QCIF        0.1875    192 kb/s\n"),
              std::string::npos)
        << run.out;
    // From 1 upwards the rate keeps the unit Mb/s, so 1.75 appears unchanged in the last column.
    EXPECT_NE(run.out.find("\nPAL       1         22 FPS      4CIF        1.75      1.75 Mb/s\n"),
              std::string::npos);
}

// The whole recommended-rate table, written out here rather than taken from the code.
struct RateRow {
    // The rows must stay in the order of the program's output, PAL positions 0 to 16 and then NTSC
    // 0 to 16, because the test walks them with one running index and does not search by name.
    const char* standard;
    // Index of the frame rate within its standard's list, starting again at 0 for NTSC.
    int position;
    const char* label;
    std::array<double, 5> mbps; ///< 4CIF, DCIF, 2CIF, CIF, QCIF
    // The same rate as the program words it, in the order of mbps. Below 1 it is given in kb/s, so
    // 0.875 becomes 0.875 * 1024 = 896 kb/s; from 1 on it is given in Mb/s without trailing zeros.
    std::array<const char*, 5> text;
};

// clang-format off
const RateRow kRateRows[] = {
    {"PAL", 0, "25 FPS", {2.0, 1.5, 1.25, 0.75, 0.1875}, {"2 Mb/s", "1.5 Mb/s", "1.25 Mb/s", "768 kb/s", "192 kb/s"}},
    {"PAL", 1, "22 FPS", {1.75, 1.5, 1.25, 0.75, 0.1875}, {"1.75 Mb/s", "1.5 Mb/s", "1.25 Mb/s", "768 kb/s", "192 kb/s"}},
    {"PAL", 2, "20 FPS", {1.75, 1.25, 1.0, 0.625, 0.15625}, {"1.75 Mb/s", "1.25 Mb/s", "1 Mb/s", "640 kb/s", "160 kb/s"}},
    {"PAL", 3, "18 FPS", {1.5, 1.25, 1.0, 0.625, 0.15625}, {"1.5 Mb/s", "1.25 Mb/s", "1 Mb/s", "640 kb/s", "160 kb/s"}},
    {"PAL", 4, "16 FPS", {1.25, 1.0, 0.875, 0.5, 0.125}, {"1.25 Mb/s", "1 Mb/s", "896 kb/s", "512 kb/s", "128 kb/s"}},
    {"PAL", 5, "15 FPS", {1.25, 1.0, 0.75, 0.5, 0.125}, {"1.25 Mb/s", "1 Mb/s", "768 kb/s", "512 kb/s", "128 kb/s"}},
    {"PAL", 6, "12 FPS", {1.0, 0.875, 0.625, 0.375, 0.09375}, {"1 Mb/s", "896 kb/s", "640 kb/s", "384 kb/s", "96 kb/s"}},
    {"PAL", 7, "10 FPS", {0.875, 0.625, 0.5, 0.3125, 0.078125}, {"896 kb/s", "640 kb/s", "512 kb/s", "320 kb/s", "80 kb/s"}},
    {"PAL", 8, "8 FPS", {0.625, 0.5, 0.4375, 0.25, 0.0625}, {"640 kb/s", "512 kb/s", "448 kb/s", "256 kb/s", "64 kb/s"}},
    {"PAL", 9, "6 FPS", {0.5, 0.375, 0.3125, 0.1875, 0.046875}, {"512 kb/s", "384 kb/s", "320 kb/s", "192 kb/s", "48 kb/s"}},
    {"PAL", 10, "4 FPS", {0.3125, 0.25, 0.21875, 0.125, 0.03125}, {"320 kb/s", "256 kb/s", "224 kb/s", "128 kb/s", "32 kb/s"}},
    {"PAL", 11, "2 FPS", {0.15625, 0.125, 0.125, 0.0625, 0.03125}, {"160 kb/s", "128 kb/s", "128 kb/s", "64 kb/s", "32 kb/s"}},
    {"PAL", 12, "1 FPS", {0.078125, 0.0625, 0.0625, 0.03125, 0.03125}, {"80 kb/s", "64 kb/s", "64 kb/s", "32 kb/s", "32 kb/s"}},
    {"PAL", 13, "1/2 FPS", {0.078125, 0.046875, 0.046875, 0.03125, 0.03125}, {"80 kb/s", "48 kb/s", "48 kb/s", "32 kb/s", "32 kb/s"}},
    {"PAL", 14, "1/4 FPS", {0.0625, 0.046875, 0.046875, 0.03125, 0.03125}, {"64 kb/s", "48 kb/s", "48 kb/s", "32 kb/s", "32 kb/s"}},
    {"PAL", 15, "1/8 FPS", {0.046875, 0.03125, 0.03125, 0.03125, 0.03125}, {"48 kb/s", "32 kb/s", "32 kb/s", "32 kb/s", "32 kb/s"}},
    {"PAL", 16, "1/16 FPS", {0.03125, 0.03125, 0.03125, 0.03125, 0.03125}, {"32 kb/s", "32 kb/s", "32 kb/s", "32 kb/s", "32 kb/s"}},
    {"NTSC", 0, "30 FPS", {2.0, 1.5, 1.25, 0.75, 0.1875}, {"2 Mb/s", "1.5 Mb/s", "1.25 Mb/s", "768 kb/s", "192 kb/s"}},
    {"NTSC", 1, "22 FPS", {1.5, 1.25, 1.0, 0.625, 0.15625}, {"1.5 Mb/s", "1.25 Mb/s", "1 Mb/s", "640 kb/s", "160 kb/s"}},
    {"NTSC", 2, "20 FPS", {1.5, 1.0, 0.875, 0.5, 0.125}, {"1.5 Mb/s", "1 Mb/s", "896 kb/s", "512 kb/s", "128 kb/s"}},
    {"NTSC", 3, "18 FPS", {1.25, 1.0, 0.75, 0.5, 0.125}, {"1.25 Mb/s", "1 Mb/s", "768 kb/s", "512 kb/s", "128 kb/s"}},
    {"NTSC", 4, "16 FPS", {1.25, 0.875, 0.75, 0.4375, 0.125}, {"1.25 Mb/s", "896 kb/s", "768 kb/s", "448 kb/s", "128 kb/s"}},
    {"NTSC", 5, "15 FPS", {1.0, 0.75, 0.625, 0.375, 0.09375}, {"1 Mb/s", "768 kb/s", "640 kb/s", "384 kb/s", "96 kb/s"}},
    {"NTSC", 6, "12 FPS", {0.875, 0.625, 0.5, 0.3125, 0.078125}, {"896 kb/s", "640 kb/s", "512 kb/s", "320 kb/s", "80 kb/s"}},
    {"NTSC", 7, "10 FPS", {0.75, 0.5, 0.4375, 0.25, 0.0625}, {"768 kb/s", "512 kb/s", "448 kb/s", "256 kb/s", "64 kb/s"}},
    {"NTSC", 8, "8 FPS", {0.625, 0.4375, 0.375, 0.21875, 0.0625}, {"640 kb/s", "448 kb/s", "384 kb/s", "224 kb/s", "64 kb/s"}},
    {"NTSC", 9, "6 FPS", {0.4375, 0.3125, 0.25, 0.15625, 0.046875}, {"448 kb/s", "320 kb/s", "256 kb/s", "160 kb/s", "48 kb/s"}},
    {"NTSC", 10, "4 FPS", {0.3125, 0.21875, 0.1875, 0.125, 0.03125}, {"320 kb/s", "224 kb/s", "192 kb/s", "128 kb/s", "32 kb/s"}},
    {"NTSC", 11, "2 FPS", {0.15625, 0.125, 0.09375, 0.0625, 0.03125}, {"160 kb/s", "128 kb/s", "96 kb/s", "64 kb/s", "32 kb/s"}},
    {"NTSC", 12, "1 FPS", {0.078125, 0.0625, 0.046875, 0.03125, 0.03125}, {"80 kb/s", "64 kb/s", "48 kb/s", "32 kb/s", "32 kb/s"}},
    {"NTSC", 13, "1/2 FPS", {0.078125, 0.046875, 0.046875, 0.03125, 0.03125}, {"80 kb/s", "48 kb/s", "48 kb/s", "32 kb/s", "32 kb/s"}},
    {"NTSC", 14, "1/4 FPS", {0.0625, 0.046875, 0.046875, 0.03125, 0.03125}, {"64 kb/s", "48 kb/s", "48 kb/s", "32 kb/s", "32 kb/s"}},
    {"NTSC", 15, "1/8 FPS", {0.046875, 0.03125, 0.03125, 0.03125, 0.03125}, {"48 kb/s", "32 kb/s", "32 kb/s", "32 kb/s", "32 kb/s"}},
    {"NTSC", 16, "1/16 FPS", {0.03125, 0.03125, 0.03125, 0.03125, 0.03125}, {"32 kb/s", "32 kb/s", "32 kb/s", "32 kb/s", "32 kb/s"}},
};
// clang-format on

TEST(ProgramRates, JsonHoldsTheWholeTable) {
    const ProgramRun run = runProgram({"rates", "--json"});
    ASSERT_EQ(run.status, 0) << run.err;
    ASSERT_EQ(std::count(run.out.begin(), run.out.end(), '\n'), 1);
    const Json doc = Json::parse(run.out);
    EXPECT_EQ(keys(doc), (std::vector<std::string>{"standards"}));
    ASSERT_EQ(doc["standards"].size(), 2u);
    const std::array<const char*, 5> resolutions{"4CIF", "DCIF", "2CIF", "CIF", "QCIF"};
    // Runs on across both standards and is not reset between them, so NTSC position 0 meets row
    // 17.
    std::size_t row = 0;
    for (const Json& standard : doc["standards"]) {
        EXPECT_EQ(keys(standard), (std::vector<std::string>{"name", "frameRates"}));
        ASSERT_EQ(standard["frameRates"].size(), 17u);
        for (const Json& frameRate : standard["frameRates"]) {
            // Checked before the row is read, so surplus entries in the output stop the test and
            // do not run past the end of kRateRows.
            ASSERT_LT(row, std::size(kRateRows));
            const RateRow& want = kRateRows[row++];
            // Adds the standard and frame rate to each failure reported inside this pass of the
            // loop; otherwise a mismatch would not tell which of the 34 rows it belongs to.
            SCOPED_TRACE(std::string(want.standard) + " " + want.label);
            EXPECT_EQ(standard["name"], want.standard);
            EXPECT_EQ(keys(frameRate), (std::vector<std::string>{"position", "label", "rates"}));
            EXPECT_EQ(frameRate["position"], want.position);
            EXPECT_EQ(frameRate["label"], want.label);
            // Fatal, because the loop reads rates, resolutions and both arrays of the row with the
            // same index.
            ASSERT_EQ(frameRate["rates"].size(), 5u);
            for (std::size_t r = 0; r < 5; ++r) {
                const Json& rate = frameRate["rates"][r];
                EXPECT_EQ(keys(rate), (std::vector<std::string>{"resolution", "mbps", "text"}));
                EXPECT_EQ(rate["resolution"], resolutions[r]);
                EXPECT_TRUE(rate["mbps"].is_number_float());
                // Exact equality is right here: every rate in the table is a multiple of 1/64,
                // which a double holds without rounding.
                EXPECT_EQ(rate["mbps"].get<double>(), want.mbps[r]);
                EXPECT_EQ(rate["text"], want.text[r]);
            }
        }
    }
    // The check inside the loop catches too many rows; this one catches too few.
    EXPECT_EQ(row, std::size(kRateRows));
    // Whole rates are written as reals.
    EXPECT_NE(run.out.find("{\"resolution\":\"4CIF\",\"mbps\":2.0,\"text\":\"2 Mb/s\"}"),
              std::string::npos);
}

TEST(ProgramInfo, VersionAndHelp) {
    const ProgramRun version = runProgram({"--version"});
    EXPECT_EQ(version.status, 0);
    // The whole output is compared, so this literal has to change along with the program's
    // version.
    EXPECT_EQ(version.out, "ombrix-calc 2.0.6\n");

    const ProgramRun help = runProgram({"--help"});
    EXPECT_EQ(help.status, 0);
    // Only the usage line is looked for, which leaves the rest of the help text free to change.
    EXPECT_NE(help.out.find("Usage: ombrix-calc"), std::string::npos) << help.out;
    EXPECT_EQ(help.err, "");
}

// A result that cannot be written is a failed run: exit 1 with the reason, for every command.
struct LostOutputCase {
    // Forms the test name, under the same limits as the name in HostileCase.
    const char* name;
    // The expected status and message are not part of the case, since they are the same for each
    // command.
    std::vector<std::string> args;
};

// Both tests below run on the same list of commands, so a new entry is checked against a full
// device and a closed output alike.
class ProgramLostOutput : public ::testing::TestWithParam<LostOutputCase> {};

// Output is commonly buffered, so a full device may show up only when the buffer is flushed. The
// program has to notice that late failure too before it chooses its exit code.
TEST_P(ProgramLostOutput, FullDeviceExitsOneWithTheReason) {
    const ProgramRun run = runProgram(GetParam().args, Stdout::DevFull);
    EXPECT_EQ(run.status, 1);
    // The tail is the system's text for ENOSPC, so the message gives the actual cause and not a
    // general failure.
    EXPECT_EQ(run.err, "ombrix-calc: cannot write the result: No space left on device\n");
}

// With standard output closed the reason changes to the text for EBADF, while the status and the
// start of the message stay the same.
TEST_P(ProgramLostOutput, ClosedOutputExitsOneWithTheReason) {
    const ProgramRun run = runProgram(GetParam().args, Stdout::Closed);
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, "ombrix-calc: cannot write the result: Bad file descriptor\n");
}

// Six commands with two tests each give twelve runs. Help and version are listed because they
// write through standard output as well and must not report success when that text is lost.
INSTANTIATE_TEST_SUITE_P(
    Commands, ProgramLostOutput,
    ::testing::Values(LostOutputCase{"estimate", {"--days", "3"}},
                      LostOutputCase{"estimate_json", {"--days", "3", "--json"}},
                      LostOutputCase{"rates", {"rates"}},
                      LostOutputCase{"rates_json", {"rates", "--json"}},
                      LostOutputCase{"help", {"--help"}}, LostOutputCase{"version", {"--version"}}),
    [](const auto& row) { return std::string(row.param.name); });

// A usage error keeps its own status when the output is lost as well.
TEST(ProgramLostOutput, UsageErrorStillExitsTwo) {
    // The value is refused with a message on standard error, so the unusable standard output must
    // not turn the 2 into a 1.
    const ProgramRun run = runProgram({"--days", "abc"}, Stdout::DevFull);
    EXPECT_EQ(run.status, 2);
    // Only the start is compared, as the full wording of refusals is checked by ProgramRefusal.
    EXPECT_EQ(run.err.rfind("ombrix-calc: --days: ", 0), 0u) << run.err;
}

} // namespace
