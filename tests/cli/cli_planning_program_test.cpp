// The planning commands and the batch of the real program: what a user sees on standard output
// and standard error, and the exit status.

#include "tests/support/program_run.h"

#include "core/plan_csv.h"
#include "core/plan_file.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

using ombrix::testing::ProgramRun;

/// A file of its own under /tmp with the text, removed when the test is done with it.
class TempFile {
public:
    // Creates the file, fills it and keeps its path. The checks are EXPECT_ macros because an
    // ASSERT_ macro returns from the function on failure, which a constructor cannot do. A failed
    // step is therefore reported and construction still goes on to the end.
    explicit TempFile(const std::string& text, const std::string& suffix = "") {
        // mkstemps writes the real letters over the six X's inside this string, so it must be a
        // modifiable string of our own, and the path may be read from it only after the call. The
        // X's have to stand directly before the suffix.
        std::string pattern = "/tmp/ombrix-plan-XXXXXX" + suffix;
        // The suffix length tells mkstemps where the X's end. With a length that does not match
        // the suffix it would not find them and would return -1.
        const int fd = mkstemps(pattern.data(), static_cast<int>(suffix.size()));
        EXPECT_GE(fd, 0);
        // The size is passed explicitly, so a NUL byte inside the text reaches the file like any
        // other byte. The text goes out in a single write, and a short write counts as a failure.
        EXPECT_EQ(write(fd, text.data(), text.size()), static_cast<ssize_t>(text.size()));
        close(fd);
        m_path = pattern;
    }
    // The object owns the file on disk. With two copies, the first one destroyed would remove the
    // file while the other still hands out its path. Declaring the copy operations also leaves the
    // class without implicit moves.
    TempFile(const TempFile&) = delete;
    TempFile& operator=(const TempFile&) = delete;
    // Removal is tied to scope, so the object has to outlive the runs that open its path. A
    // temporary destroyed before the run would leave the program a name without a file. The result
    // of remove is ignored.
    ~TempFile() { std::remove(m_path.c_str()); }
    // The reference stays valid as long as the TempFile lives; copy the string if it is needed for
    // longer.
    const std::string& path() const { return m_path; }

private:
    std::string m_path;
};

/// Runs the program with the input on standard input, its output going to a file, or to
/// /dev/full when full is set.
ProgramRun runProgram(const std::vector<std::string>& args, const std::string& input = "",
                      bool full = false) {
    // The qualified name reaches the support function of the same name. OMBRIX_CALC_PATH is a
    // macro that has to be defined when this file is compiled, and it gives the program to start.
    return ombrix::testing::runProgram(OMBRIX_CALC_PATH, args, input,
                                       full ? ombrix::testing::Stdout::DevFull
                                            : ombrix::testing::Stdout::File);
}

// The text up to the first newline, without it. When there is no newline, find returns npos and
// substr gives back the whole text, so empty or unterminated output needs no special case.
std::string firstLine(const std::string& text) {
    return text.substr(0, text.find('\n'));
}

const std::string kGoodCsv = "name,cameras,resolution,standard,frameRate\n"
                             "Lobby,12,4CIF,PAL,25\n";

// A plan file with a fault, or options that do not go with it: refused with exit 2, one line
// on standard error naming the file, the line (and column for JSON), the field and what it
// wants, and nothing on standard output.
struct PlanFault {
    // Becomes the last part of the test's name through the lambda at the end of the list.
    // GoogleTest wants such names unique within the suite and made of letters, digits and
    // underscores.
    const char* name;
    // A std::string instead of a pointer, because one case carries a NUL byte in its text and a C
    // string would end there.
    std::string text;   ///< the plan file
    const char* suffix; ///< its name's ending
    // Arguments placed after the file's path on the command line; empty when the fault lies in the
    // file alone.
    std::vector<std::string> options;
    // Positions count lines and columns from 1. For an unknown JSON key the column is that of its
    // opening quote: in {"storage": "4TB", "dayz": 30} the key starts at 20. For a wrong value it
    // is where the value starts, and in a CSV row where the cell starts: in Gate,2,CIF,NTSC,25 the
    // 25 begins at column 17.
    std::string error; ///< standard error with FILE for the file's path
};

class PlanFileFault : public ::testing::TestWithParam<PlanFault> {};

// Writes the case's text to a temporary file, runs plan on it with the case's options and compares
// all three results whole. Because standard error is compared for equality, a second message or a
// missing newline fails the case just as wrong wording does.
TEST_P(PlanFileFault, IsRefusedWithOneLineAndNothingComputed) {
    const auto& c = GetParam();
    // Declared before the run and kept to the end of the test, since the program opens the file by
    // its path and the expected message needs that path too.
    const TempFile file(c.text, c.suffix);
    std::vector<std::string> args{"plan", file.path()};
    args.insert(args.end(), c.options.begin(), c.options.end());
    const ProgramRun run = runProgram(args);
    // A copy, because the test parameter is const and the real path is known only now that the
    // file exists.
    std::string error = c.error;
    // Messages about an option, such as a missing --storage, name no file and hold no FILE, so
    // finding none is normal and the text stays as it is. Only the first occurrence is replaced; a
    // message naming the file twice would need a loop.
    if (const auto at = error.find("FILE"); at != std::string::npos) {
        error.replace(at, 4, file.path());
    }
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, error);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Cases, PlanFileFault, ::testing::Values(
    PlanFault{"json_group_cameras_out_of_range",
              "{\"storage\": \"4TB\", \"days\": 30,\n \"groups\": [\n  {\"name\": \"Lobby\", \"cameras\": 0, "
              "\"resolution\": \"4CIF\", \"standard\": \"PAL\", \"frameRate\": \"25\"}]}\n",
              ".json", {},
              "ombrix-calc: FILE:3:32: groups[0].cameras: wants a whole number from 1 to 100000, found 0\n"},
    PlanFault{"json_unknown_field", "{\"storage\": \"4TB\", \"dayz\": 30}", ".json", {},
              "ombrix-calc: FILE:1:20: dayz: unknown field; wants one of storage, raid, arraySize, "
              "spares, days, hours, drives, groups, project, pricePerDrive, currency\n"},
    PlanFault{"json_date_not_a_day",
              "{\"storage\": \"4TB\", \"days\": 30, \"project\": {\"date\": \"2025-02-29\"},\n"
              " \"groups\": [{\"name\": \"L\", \"cameras\": 1, \"customKbps\": 512}]}\n",
              ".json", {},
              "ombrix-calc: FILE:1:52: project.date: wants a day written YYYY-MM-DD, such as "
              "2025-03-14, found \"2025-02-29\"\n"},
    PlanFault{"csv_price_of_zero", kGoodCsv, ".csv",
              {"--storage", "2TB", "--days", "1", "--price-per-drive", "0"},
              "ombrix-calc: --price-per-drive: wants a number above 0 and at most 1000000000, "
              "found 0 (see --help)\n"},
    PlanFault{"json_site_option_refused", "{}", ".json", {"--raid", "raid5"},
              "ombrix-calc: --raid goes with a CSV plan only; a JSON plan gives its site itself "
              "(see --help)\n"},
    PlanFault{"csv_row_with_a_bad_frame_rate", kGoodCsv + "Gate,2,CIF,NTSC,25\n", ".csv",
              {"--storage", "2TB", "--days", "1"},
              "ombrix-calc: FILE:3:17: frameRate: wants a frame rate of the NTSC list: 30, 22, 20, "
              "18, 16, 15, 12, 10, 8, 6, 4, 2, 1, 1/2, 1/4, 1/8 or 1/16 FPS, found \"25\"\n"},
    PlanFault{"csv_without_a_storage_option", kGoodCsv, ".csv", {"--days", "1"},
              "ombrix-calc: --storage: missing; a CSV plan wants a drive size in whole GB, such as "
              "\"750GB\" or \"1.2TB\", as a storage setting row or this option (see --help)\n"},
    PlanFault{"csv_with_days_and_drives", kGoodCsv, ".csv",
              {"--storage", "2TB", "--days", "1", "--drives", "4"},
              "ombrix-calc: --drives: wants either days and hours, or drives, found both (see --help)\n"},
    PlanFault{"csv_raid6_array_too_small", kGoodCsv, ".csv",
              {"--storage", "2TB", "--days", "1", "--raid", "raid6", "--array-size", "3"},
              "ombrix-calc: --array-size: wants a whole number of 4 or more for raid6, found 3 (see --help)\n"},
    PlanFault{"csv_unknown_raid", kGoodCsv, ".csv", {"--storage", "2TB", "--days", "1", "--raid", "raid4"},
              "ombrix-calc: --raid: wants none, raid1, raid5, raid6 or raid10, found \"raid4\" (see --help)\n"},
    PlanFault{"csv_spares_beyond_the_drives", kGoodCsv, ".csv",
              {"--storage", "2TB", "--drives", "2", "--spares", "3"},
              "ombrix-calc: --spares: wants at most the 2 drives installed, found 3 (see --help)\n"},
    PlanFault{"csv_raid1_on_one_drive", kGoodCsv, ".csv",
              {"--storage", "2TB", "--drives", "1", "--raid", "raid1"},
              "ombrix-calc: --drives: wants at least 2 drives for raid1, found 1 (see --help)\n"},
    PlanFault{"json_no_drive_beside_the_spares",
              "{\"storage\": \"4TB\", \"spares\": 2, \"drives\": 2,\n \"groups\": [{\"name\": \"L\", "
              "\"cameras\": 1, \"customKbps\": 100}]}", ".json", {},
              "ombrix-calc: FILE:1:43: drives: wants at least 3 drives for none and 2 spares, found 2\n"},
    PlanFault{"json_time_not_set_yet",
              "{\"storage\": \"4TB\", \"days\": 0, \"hours\": 0,\n \"groups\": [{\"name\": \"L\", "
              "\"cameras\": 1, \"customKbps\": 100}]}", ".json", {},
              "ombrix-calc: FILE:1:28: days: not set yet; wants days and hours that make a recording "
              "time above 0\n"},
    PlanFault{"json_volume_underflows",
              "{\"storage\": \"4TB\", \"days\": 30,\n \"groups\": [{\"name\": \"L\", "
              "\"cameras\": 1, \"customKbps\": 5e-324}]}", ".json", {},
              "ombrix-calc: FILE:2:55: groups[0].customKbps: wants a number large enough that the volume "
              "of group 1 is above 0, found 5e-324\n"},
    PlanFault{"json_nested_too_deep",
              "{\"storage\": \"4TB\", \"days\": 30, \"groups\": " + std::string(80000, '[') + "}",
              ".json", {},
              "ombrix-calc: FILE:1:105: groups[0][0][0][0][0]: wants at most 64 levels of objects and arrays, found more\n"},
    PlanFault{"json_nul_byte", std::string("{\"storage\": \"4TB\",\0 \"days\": 30}", 30), ".json", {},
              "ombrix-calc: FILE:1:19: wants text, found a NUL byte\n"},
    PlanFault{"csv_with_its_column", kGoodCsv + "Gate,2,CIF,PAL,25,x\n", ".csv",
              {"--storage", "2TB", "--days", "1"},
              "ombrix-calc: FILE:3:1: wants 5 cells, one for each column of the header row, found 6\n"}),
    [](const auto& row) { return std::string(row.param.name); });
// clang-format on

TEST(PlanCommand, MissingFileIsNamed) {
    // The directory does not exist either, so opening fails with the system's text for a missing
    // entry. The message carries no line or column because nothing was read.
    const ProgramRun run = runProgram({"plan", "/nonexistent/site.json"});
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err,
              "ombrix-calc: cannot read /nonexistent/site.json: No such file or directory\n");
}

TEST(PlanCommand, FileNameIsShownOnOneLineOfPlainAscii) {
    // The name holds a newline, a control byte and a byte outside ASCII. Printed raw, the newline
    // would split the message in two. In the literal, a hex escape runs on as long as hex digits
    // follow; here a backslash and a dot end them, and a letter from a to f in their place would
    // be swallowed.
    const ProgramRun run = runProgram({"plan", "/nonexistent/a\nb\x03\xff.json"});
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.err,
              "ombrix-calc: cannot read /nonexistent/a\\nb\\x03\\xff.json: No such file or "
              "directory\n");
}

TEST(PlanCommand, ReadsStandardInputAndNamesIt) {
    // With "-" the plan comes from standard input, and <stdin> takes the place of the path in
    // messages. The value 4 sits at column 13, after the brace, the nine characters of the quoted
    // key, the colon and the blank. A bare number has no unit and is refused as a drive size.
    const ProgramRun bad = runProgram({"plan", "-"}, "{\"storage\": 4}");
    EXPECT_EQ(bad.status, 2);
    EXPECT_EQ(bad.err, "ombrix-calc: <stdin>:1:13: storage: wants a drive size in whole GB, such "
                       "as \"750GB\" or \"1.2TB\", found 4\n");

    // 12 cameras at 2 Mb/s (900 MB/h) for 30 days: 8732.8125 GB, 3 data drives of 4 TB, and
    // RAID 6 in arrays of 8 adds 2 * ceil(3 / 6) = 2, with one spare: 6.
    const ProgramRun good = runProgram(
        {"plan", "-", "--storage", "4TB", "--raid", "raid6", "--spares", "1", "--days", "30"},
        kGoodCsv);
    // Stops here on failure and prints standard error, since the searches below would say nothing
    // useful about a run that gave no result.
    ASSERT_EQ(good.status, 0) << good.err;
    // The leading newline ties the match to the start of a line, so "Drives: 6" cannot be found at
    // the end of some longer label. One fragment over four lines also fixes their order and that
    // nothing stands between them.
    EXPECT_NE(good.out.find("\nData drives: 3\nParity drives: 2\nLayout: 1 array: 5 drives\n"
                            "Drives: 6\n"),
              std::string::npos)
        << good.out;
    // Searched on its own because this line stands apart from the four above, among the lines that
    // repeat the site's settings.
    EXPECT_NE(good.out.find("\nSpare drives: 1\n"), std::string::npos) << good.out;
}

TEST(PlanCommand, InstalledDrivesGiveTheTime) {
    // 12 cameras write 12.128906249999998 GB an hour; 4 drives of 2 TB, one of them a spare,
    // under RAID 5 in arrays of 3: data d + ceil(d / 2) + 1 <= 4 gives d = 2, 4000 GB, which hold
    // trunc(4000 / 12.128906249999998) = 329 hours: 13 days 17 hours.
    const ProgramRun run =
        runProgram({"plan", "-", "--storage", "2TB", "--raid", "raid5", "--array-size", "3",
                    "--spares", "1", "--drives", "4", "--json"},
                   kGoodCsv);
    ASSERT_EQ(run.status, 0) << run.err;
    // 329 hours are 13 * 24 = 312 and 17 more. The days are written as an integer and the hours as
    // a floating-point number, hence 17.0.
    EXPECT_NE(run.out.find("\"days\":13,\"hours\":17.0,"), std::string::npos) << run.out;
    // A third data drive would need a second array and its parity drive: 3 + 2 + 1 spare = 6, more
    // than the 4 installed. With two data drives, 2 + 1 + 1 = 4 uses them all, so none is idle;
    // the spare counts as used. The closing braces and newline pin these as the last fields, with
    // no cost after them when no price is given.
    EXPECT_NE(run.out.find("\"volumeDrives\":2,\"dataDrives\":2,\"parityDrives\":1,\"arrays\":[3],"
                           "\"drives\":4,\"installedDrives\":4,\"idleDrives\":0}}\n"),
              std::string::npos)
        << run.out;
}

// Reads are bounded: a device, a pipe that does not end, or a file of more than 16 MiB is
// refused as soon as that much was read.
TEST(PlanCommand, RefusesFilesLargerThanAPlan) {
    // This device never reports an end, so a reader that first collected the whole input would not
    // come back. The run ends only because reading stops at the limit.
    const ProgramRun zero = runProgram({"plan", "/dev/zero"});
    EXPECT_EQ(zero.status, 2);
    EXPECT_EQ(zero.out, "");
    EXPECT_EQ(zero.err, "ombrix-calc: /dev/zero: larger than 16 MiB; not a plan file\n");
    // One byte past 16 MiB, the smallest input that is too large. Blanks alone are no plan either,
    // so the expected message also shows that the size is judged before the content.
    const ProgramRun piped = runProgram({"plan", "-"}, std::string(16 * 1024 * 1024 + 1, ' '));
    EXPECT_EQ(piped.status, 2);
    EXPECT_EQ(piped.err, "ombrix-calc: <stdin>: larger than 16 MiB; not a plan file\n");
    // On Linux a directory can be opened for reading and it is the read that fails, so an error
    // while reading has to be reported as well as one while opening.
    const ProgramRun directory = runProgram({"plan", "/tmp"});
    EXPECT_EQ(directory.status, 2);
    EXPECT_EQ(directory.err, "ombrix-calc: cannot read /tmp: Is a directory\n");
}

// RAID 5 in arrays of 8 for a volume of 13 drives: 2 arrays, 7 + 6 data drives with a parity
// drive each; RAID 6 in arrays of 4 for 3 drives raises them to 4 (2 arrays of 2 data drives).
TEST(PlanCommand, TextSaysTheArraysAndWhenDrivesWereRaised) {
    // One camera at 1000 kb/s writes about 0.4935 GB an hour. With drives of 1 GB the number of
    // hours alone sets how many drives the volume takes, and the three runs below use that to
    // reach 6, 13 and 3.
    const std::string groups = "name,cameras,customKbps\nL,1,1000\n";
    // 1000 kb/s: (1000 * 0.439453125) * 0.001123046875 GB an hour, for 24 hours.
    const ProgramRun five =
        runProgram({"plan", "-", "--storage", "1GB", "--raid", "raid5", "--hours", "12"}, groups);
    ASSERT_EQ(five.status, 0) << five.err;
    // 12 hours give about 5.92 GB, so 6 drives. An array of 8 under RAID 5 holds up to 7 data
    // drives, so one array with one parity drive is enough: 7 drives.
    EXPECT_NE(five.out.find("\nDrives of the volume: 6\nData drives: 6\nParity drives: 1\n"
                            "Layout: 1 array: 7 drives\nDrives: 7\n"),
              std::string::npos)
        << five.out;
    const ProgramRun thirteen = runProgram(
        {"plan", "-", "--storage", "1GB", "--raid", "raid5", "--days", "1", "--hours", "2"},
        groups);
    ASSERT_EQ(thirteen.status, 0) << thirteen.err;
    // 26 hours give about 12.83 GB, so 13 drives. At 7 data drives an array that takes two arrays,
    // and 13 + 2 = 15 drives are split as evenly as possible, the larger array first: 8 + 7.
    EXPECT_NE(thirteen.out.find("\nData drives: 13\nParity drives: 2\nLayout: 2 arrays: 8 + 7 "
                                "drives\n"),
              std::string::npos)
        << thirteen.out;
    const ProgramRun six = runProgram(
        {"plan", "-", "--storage", "1GB", "--raid", "raid6", "--array-size", "4", "--hours", "6"},
        groups);
    ASSERT_EQ(six.status, 0) << six.err;
    // 6 hours give about 2.96 GB, so 3 drives. An array of 4 under RAID 6 has 2 data drives, so 3
    // need two arrays, and the second would have 1 + 2 = 3 drives where RAID 6 wants at least 4.
    // One more data drive fills it: 4 data and 4 parity drives.
    EXPECT_NE(six.out.find("\nDrives of the volume: 3\nData drives: 4\nParity drives: 4\n"
                           "Layout: 2 arrays: 4 + 4 drives\nDrives: 8\n"),
              std::string::npos)
        << six.out;
    // The volume's own count and the raised count are both shown above, and this sentence explains
    // why they differ.
    EXPECT_NE(six.out.find("\nThe data drives were raised from 3 to 4 so that the arrays can be "
                           "built.\n"),
              std::string::npos)
        << six.out;
}

// Installed drives that hold more than 36500 days: capped, said in the text, the JSON and the
// explanation; drives left idle are said too.
TEST(PlanCommand, CappedTimeAndIdleDrivesAreSaid) {
    // One camera at 2048 kb/s writes 1.0107421875 GB an hour, which over 36500 days (876000 hours)
    // makes 885410.15625 GB. A single drive of 885412 GB holds that already, so any data drive at
    // all takes the answer past the cap.
    const std::string groups = "name,cameras,customKbps\nL,1,2048\n";
    // Shared by the three runs below, which differ only in their last option. No array size is
    // given, so arrays of 8 apply.
    const std::vector<std::string> site{"plan",   "-",     "--storage", "885412GB",
                                        "--raid", "raid6", "--drives",  "10"};
    const ProgramRun text = runProgram(site, groups);
    ASSERT_EQ(text.status, 0) << text.err;
    // The capped time is shown as whole days with 0 hours, not as the longer time the drives could
    // hold.
    EXPECT_NE(text.out.find("\nRecording time: 36500 days 0 hours\n"), std::string::npos)
        << text.out;
    // In an array of 8, RAID 6 uses 6 data and 2 parity drives. A seventh data drive would open a
    // second array with 2 more parity drives, 7 + 4 = 11 in all, beyond the 10 installed. So 8 are
    // in use and 2 stay idle.
    EXPECT_NE(text.out.find("\nThe drives hold more than 36500 days; the answer stops at 36500 "
                            "days.\n2 of the 10 installed drives are left idle.\n"),
              std::string::npos)
        << text.out;
    // A fresh copy of the options for the JSON run and another for the explanation, because the
    // program refuses --explain together with --json.
    std::vector<std::string> json = site;
    json.push_back("--json");
    const ProgramRun record = runProgram(json, groups);
    EXPECT_NE(record.out.find("\"days\":36500,\"hours\":0.0,\"capped\":true,"), std::string::npos)
        << record.out;
    // "drives" counts those in use and "installedDrives" those given, so idleDrives is 10 - 8 = 2.
    EXPECT_NE(record.out.find("\"drives\":8,\"installedDrives\":10,\"idleDrives\":2}}"),
              std::string::npos)
        << record.out;
    std::vector<std::string> explain = site;
    explain.push_back("--explain");
    const ProgramRun steps = runProgram(explain, groups);
    EXPECT_NE(steps.out.find("\ncapped "), std::string::npos) << steps.out;
    // 876000 is the cap in hours, 36500 * 24. The explanation compares in hours and gives the days
    // in brackets.
    EXPECT_NE(steps.out.find("> 876000 (36500 days)"), std::string::npos) << steps.out;
}

// The worked example with a price of 240 EUR a drive: 13 drives cost 3120 EUR, over 60 days
// 52 EUR a day; the text rounds to the cent, the JSON keeps every digit, and the project's
// texts change no figure.
TEST(PlanCommand, DriveCostInTextJsonAndExplanation) {
    const TempFile plan(R"({"storage": "4TB", "raid": "raid6", "spares": 1, "days": 60,
 "pricePerDrive": 240.015, "currency": "EUR",
 "project": {"name": "Harbour Hotel", "notes": "Cabling by others."},
 "groups": [
  {"name": "Lobby", "cameras": 12, "resolution": "4CIF", "standard": "PAL", "frameRate": "25"},
  {"name": "Corridors", "cameras": 20, "resolution": "2CIF", "standard": "PAL", "frameRate": "12"},
  {"name": "Parking", "cameras": 16, "customKbps": 1200, "hoursPerDay": 12, "activityPercent": 35}
 ]})",
                        ".json");
    const ProgramRun text = runProgram({"plan", plan.path()});
    ASSERT_EQ(text.status, 0) << text.err;
    // 13 * 240.015 = 3120.195 (3120.19499999999971); that over 60 days is 52.00325.
    EXPECT_NE(text.out.find("\nDrives: 13\nDrive cost: 3,120.19 EUR\nCost per day: 52.00 EUR\n"),
              std::string::npos)
        << text.out;
    EXPECT_EQ(text.out.find("Harbour"), std::string::npos) << text.out;
    EXPECT_EQ(text.out.find("Currency"), std::string::npos) << text.out;
    const ProgramRun json = runProgram({"plan", plan.path(), "--json"});
    ASSERT_EQ(json.status, 0) << json.err;
    EXPECT_NE(json.out.find("\"drives\":13,\"driveCost\":3120.1949999999997,"
                            "\"costPerDay\":52.003249999999994,\"currency\":\"EUR\"}}\n"),
              std::string::npos)
        << json.out;
    const ProgramRun steps = runProgram({"plan", plan.path(), "--explain"});
    ASSERT_EQ(steps.status, 0) << steps.err;
    EXPECT_NE(steps.out.find("\ndrive cost    "), std::string::npos) << steps.out;
    EXPECT_NE(steps.out.find("13 * 240.015"), std::string::npos) << steps.out;
    EXPECT_NE(steps.out.find("3120.1949999999997 / (1440 / 24)"), std::string::npos) << steps.out;

    // Without a price, no cost anywhere.
    const ProgramRun bare =
        runProgram({"plan", "-", "--storage", "2TB", "--days", "1", "--json"}, kGoodCsv);
    ASSERT_EQ(bare.status, 0) << bare.err;
    EXPECT_EQ(bare.out.find("Cost"), std::string::npos) << bare.out;
    EXPECT_EQ(bare.out.find("cost"), std::string::npos) << bare.out;
}

// A CSV plan takes the price and the currency as options; installed drives count only the
// drives in use, and say so when some stay idle.
TEST(PlanCommand, DriveCostOfInstalledDrivesLeavesTheIdleOnesOut) {
    // The currency is the euro sign as its three UTF-8 bytes. It has to come out unchanged behind
    // both amounts, unlike a file name in an error message, where bytes outside ASCII are written
    // as escapes.
    const ProgramRun run =
        runProgram({"plan", "-", "--storage", "885412GB", "--raid", "raid6", "--drives", "10",
                    "--price-per-drive", "99.5", "--currency", "\xe2\x82\xac"},
                   "name,cameras,customKbps\nL,1,2048\n");
    ASSERT_EQ(run.status, 0) << run.err;
    // 8 drives in use, 2 idle: 796 over the 36500 days of the cap.
    EXPECT_NE(run.out.find("\nDrives: 8\nInstalled drives: 10\nIdle drives: 2\n"
                           "Drive cost: 796.00 \xe2\x82\xac\nCost per day: 0.02 \xe2\x82\xac\n"),
              std::string::npos)
        << run.out;
    // The sentence about the cost follows the one about idle drives because it refers back to
    // them.
    EXPECT_NE(run.out.find("\n2 of the 10 installed drives are left idle.\nThe drive cost counts "
                           "the 8 drives in use, not the idle ones.\n"),
              std::string::npos)
        << run.out;
    // 100000 cameras write about 101074 GB an hour, so a drive of 1 GB is full in a small fraction
    // of an hour and the time comes down to 0 whole hours. There are then no days to divide the
    // cost by.
    const ProgramRun full = runProgram(
        {"plan", "-", "--storage", "1GB", "--drives", "1", "--price-per-drive", "80", "--json"},
        "name,cameras,resolution,standard,frameRate\n"
        "A,100000,4CIF,PAL,25\n");
    ASSERT_EQ(full.status, 0) << full.err;
    // The object closes right after driveCost: costPerDay is left out when the time is 0, rather
    // than written as zero or infinity, and no currency field appears as none was given.
    EXPECT_NE(full.out.find("\"idleDrives\":0,\"driveCost\":80.0}}\n"), std::string::npos)
        << full.out;
}

// Groups that all keep their own retention take no time of the site, so the drives have a cost
// but no cost per day, even where the site gives days.
TEST(PlanCommand, NoCostPerDayWhereEveryGroupKeepsItsOwnRetention) {
    // Four cameras at 1024 kb/s write 2.021484375 GB an hour, over their own 14 days 679.21875 GB,
    // which fits one drive. Were the site's 30 days used, it would be about 1455 GB and two
    // drives, so the single drive below also shows which time counted.
    const std::string plan =
        R"({"storage":"1TB","days":30,"pricePerDrive":100,"groups":[)"
        R"({"name":"Gate","cameras":4,"customKbps":1024,"retentionDays":14}]})";
    const ProgramRun json = runProgram({"plan", "-", "--json"}, plan);
    ASSERT_EQ(json.status, 0) << json.err;
    // The record ends after driveCost, so the missing cost per day is seen here as an absent
    // field, while the text says it in a sentence.
    EXPECT_NE(json.out.find("\"drives\":1,\"driveCost\":100.0}}\n"), std::string::npos) << json.out;
    const ProgramRun text = runProgram({"plan", "-"}, plan);
    ASSERT_EQ(text.status, 0) << text.err;
    // Without a currency the amount stands alone, with no unit and no trailing blank.
    EXPECT_NE(text.out.find("\nDrive cost: 100.00\nEvery group keeps its own retention, so there "
                            "is no cost per day.\n"),
              std::string::npos)
        << text.out;
}

// A day and night schedule with a retention of its own, and events: the groups' table, a
// table of their periods, the site, and the retention check, met and short.
TEST(PlanCommand, TextListsPeriodsAndTheRetentionCheck) {
    const std::string plan =
        R"({"storage":"1TB","drives":2,"groups":[)"
        R"({"name":"Gate","cameras":4,"retentionDays":14,"schedule":[)"
        R"({"name":"day","hours":12,"customKbps":1024},)"
        R"({"name":"night","hours":12,"customKbps":512,"activityPercent":50}]},)"
        R"({"name":"Dock","cameras":2,"customKbps":2048,)"
        R"("events":{"perHour":6,"eventSeconds":50,"postSeconds":10}}]})";
    const ProgramRun met = runProgram({"plan", "-"}, plan);
    ASSERT_EQ(met.status, 0) << met.err;
    // Rounded as people read them, from the exact 2.021484375 GB an hour, 30.322265625 and
    // 4.8515625 GB a day, volumes of 424.51171875 and 1575.3427734375 GB in all 1999.8544921875.
    EXPECT_EQ(met.out,
              "Group  Cameras  kb/s per camera  Mb/s  GB per hour  GB per day  Volume GB  "
              "Retention days  Retention hours\n"
              "Gate   4        1,024            4.0   2.0          30.3        424.5      "
              "14              0\n"
              "Dock   2        2,048            4.0   2.0          4.9         1,575.3\n"
              "Group  Period  Hours  kb/s per camera  Mb/s  GB per hour  Share  GB per day\n"
              "Gate   day     12     1,024            4.0   2.0          0.5    24.3\n"
              "Gate   night   12     512              2.0   1.0          0.25   6.1\n"
              "Dock           24     2,048            4.0   2.0          0.1    4.9\n"
              "Drive size: 1TB (1,000 GB)\n"
              "RAID: No RAID\n"
              "Spare drives: 0\n"
              "Recording time: 324 days 17 hours\n"
              "Total Mb/s: 8.0\n"
              "GB per day: 35.2\n"
              "Volume GB: 1,999.9\n"
              "Drives of the volume: 2\n"
              "Data drives: 2\n"
              "Parity drives: 0\n"
              "Drives: 2\n"
              "Installed drives: 2\n"
              "Idle drives: 0\n"
              "Volume GB of the groups of their own retention: 424.5\n"
              "Retention met: yes\n");
    std::string small = plan;
    small.replace(small.find(R"("storage":"1TB","drives":2)"), 26,
                  R"("storage":"400GB","drives":1)");
    const ProgramRun shortOf = runProgram({"plan", "-"}, small);
    ASSERT_EQ(shortOf.status, 0) << shortOf.err;
    EXPECT_NE(shortOf.out.find("\nRecording time: 0 days 0 hours\n"), std::string::npos)
        << shortOf.out;
    EXPECT_NE(shortOf.out.find("\nVolume GB of the groups of their own retention: 424.5\n"
                               "Retention met: no\nShort by GB: 24.5\n"
                               "Drives to meet the retention: 2\n"
                               "The retention is not met, so the other groups get 0 hours.\n"),
              std::string::npos)
        << shortOf.out;
}

// Lines of a text, without their ends.
std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> out;
    std::size_t from = 0;
    for (std::size_t end = text.find('\n'); end != std::string::npos;
         from = end + 1, end = text.find('\n', from)) {
        out.push_back(text.substr(from, end - from));
    }
    return out;
}

// A name of the most characters, with control bytes and characters of several bytes: the text
// tables show its first 40 characters, control bytes written out, and stay in their columns;
// the JSON has it whole. The steps name it alike.
TEST(PlanCommand, NamesAreCutInTablesAndWholeInJson) {
    std::string name = "Gate\t\x01\xc3\xa9";
    name.append(100 - 7, 'n');
    std::string jsonName = "Gate\\t\\u0001\xc3\xa9" + std::string(93, 'n');
    const std::string plan = R"({"storage":"1TB","days":1,"groups":[)"
                             R"({"name":")" +
                             jsonName +
                             R"(","cameras":4,"customKbps":1024,"retentionDays":2},)"
                             R"({"name":"Dock","cameras":2,"customKbps":2048}]})";
    const ProgramRun text = runProgram({"plan", "-"}, plan);
    ASSERT_EQ(text.status, 0) << text.err;
    const std::vector<std::string> lines = linesOf(text.out);
    ASSERT_GE(lines.size(), 3U);
    // 40 characters: "Gate", the two escaped bytes, the accented letter and 33 letters n.
    const std::string shown = "Gate\\x09\\x01\xc3\xa9" + std::string(33, 'n') + "...";
    EXPECT_EQ(lines[1].substr(0, shown.size() + 2), shown + "  ") << text.out;
    // The column of the cameras starts at the same character on every line: the header's
    // blanks make up for the byte of two in the name.
    const std::size_t cameras = lines[0].find("Cameras");
    EXPECT_EQ(cameras, shown.size() - 1 + 2);
    EXPECT_EQ(lines[1].substr(cameras + 1, 3), "4  ");
    EXPECT_EQ(lines[2].substr(cameras, 3), "2  ");

    const ProgramRun json = runProgram({"plan", "--json", "-"}, plan);
    ASSERT_EQ(json.status, 0) << json.err;
    EXPECT_NE(json.out.find(R"("name":")" + jsonName + "\""), std::string::npos) << json.out;

    const ProgramRun steps = runProgram({"plan", "--explain", "-"}, plan);
    ASSERT_EQ(steps.status, 0) << steps.err;
    EXPECT_NE(steps.out.find("\n" + shown + ": kb/s per camera  "), std::string::npos) << steps.out;
    EXPECT_EQ(steps.out.find('\x01'), std::string::npos);
    EXPECT_EQ(steps.out.find(std::string(34, 'n')), std::string::npos);
}

// The steps of a site of many groups: the sums over the groups are written whole, and no other
// row is padded to their width.
TEST(PlanCommand, LongStepsAreWrittenWholeAndPadNoOtherRow) {
    std::string groups;
    for (int i = 0; i < 500; ++i) {
        groups += std::string(i == 0 ? "" : ",") + R"({"name":"G)" + std::to_string(i) +
                  R"(","cameras":3,"customKbps":1000})";
    }
    const ProgramRun steps = runProgram({"plan", "--explain", "-"},
                                        R"({"storage":"1TB","days":1,"groups":[)" + groups + "]}");
    ASSERT_EQ(steps.status, 0) << steps.err;
    const std::vector<std::string> lines = linesOf(steps.out);
    const auto sum = std::find_if(lines.begin(), lines.end(), [](const std::string& line) {
        return line.starts_with("total Mb/s  ");
    });
    ASSERT_NE(sum, lines.end());
    // "0" and 500 times " + 2.9296875".
    EXPECT_NE(sum->find("0" + std::string() + " + 2.9296875"), std::string::npos);
    EXPECT_GT(sum->size(), 500U * 12U);
    // The rows that sum over the groups are the long ones; each other row stays short.
    std::size_t widest = 0;
    std::size_t sums = 0;
    for (const std::string& line : lines) {
        std::size_t terms = 0;
        for (std::size_t at = line.find(" + "); at != std::string::npos;
             at = line.find(" + ", at + 3)) {
            ++terms;
        }
        if (terms > 2) {
            ++sums;
        } else {
            widest = std::max(widest, line.size());
        }
    }
    EXPECT_EQ(sums, 3U); // total Mb/s, GB per day and volume GB
    // The widest label, the computation padded to at most 80 and the widest value.
    EXPECT_LT(widest, 200U);
}

std::string exampleText(const std::string& name) {
    std::ifstream file(std::string(OMBRIX_EXAMPLES) + "/" + name);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

// The planner's export of a plan, as its CSV file.
std::string exportOf(const std::string& json) {
    const auto plan = ombrix::readPlanJson(json, "plan.json");
    EXPECT_TRUE(plan) << plan.error;
    return plan ? ombrix::planCsv(*plan.value, ombrix::planSite(*plan.value)) : std::string();
}

// The export of any plan that CSV expresses answers as the plan itself: the example plans, and
// one of every kind of group, whose texts hold commas, quotes, line breaks and formulas.
TEST(PlanCommand, ExportedCsvAnswersAsThePlanItself) {
    const std::string crafted =
        R"({"storage":"8TB","raid":"raid10","spares":2,"drives":40,"pricePerDrive":199.5,)"
        R"("currency":"=EUR","project":{"name":"Quay, \"East\"","notes":"a\nb\r\nc",)"
        R"("date":"2024-02-29"},"groups":[)"
        R"({"name":"-Gate\tA","cameras":4,"resolution":"CIF","standard":"NTSC","schedule":[)"
        R"({"name":"@day","hours":14,"frameRate":"30"},{"hours":10,"customKbps":256.5,)"
        R"("events":{"perHour":3,"preSeconds":5,"eventSeconds":20}}]},)"
        R"({"name":" Dock ","cameras":2,"customKbps":2048,"retentionDays":30,)"
        R"("retentionHours":12.5,"events":{"perHour":6,"eventSeconds":50,"postSeconds":10}},)"
        R"({"name":"","cameras":100000,"resolution":"QCIF","standard":"PAL","frameRate":"1/16",)"
        R"("hoursPerDay":0.5,"activityPercent":0.25}]})";
    for (const std::string& json :
         {exampleText("mixed-site.json"), exampleText("retention-site.json"),
          exampleText("harbour-hotel.json"), crafted}) {
        const TempFile plan(json, ".json");
        const TempFile csv(exportOf(json), ".csv");
        for (const std::vector<std::string>& form :
             {std::vector<std::string>{"--json"}, std::vector<std::string>{}}) {
            std::vector<std::string> ofPlan = {"plan", plan.path()};
            std::vector<std::string> ofCsv = {"plan", csv.path()};
            ofPlan.insert(ofPlan.end(), form.begin(), form.end());
            ofCsv.insert(ofCsv.end(), form.begin(), form.end());
            const ProgramRun expected = runProgram(ofPlan);
            ASSERT_EQ(expected.status, 0) << expected.err;
            const ProgramRun got = runProgram(ofCsv);
            ASSERT_EQ(got.status, 0) << got.err;
            EXPECT_EQ(got.out, expected.out);
        }
    }
}

// Options replace the settings of a CSV plan; a value of the file that the site refuses is
// named at its place in the file, an option's value by the option.
TEST(PlanCommand, OptionsReplaceTheSettingsOfACsvPlan) {
    const std::string csv = exportOf(exampleText("harbour-hotel.json"));
    const TempFile file(csv, ".csv");
    const ProgramRun days = runProgram({"plan", "--json", "--days", "90", file.path()});
    ASSERT_EQ(days.status, 0) << days.err;
    EXPECT_NE(days.out.find(R"("days":90,"hours":0.0,)"), std::string::npos) << days.out;
    const ProgramRun drives = runProgram({"plan", "--json", "--drives", "20", file.path()});
    ASSERT_EQ(drives.status, 0) << drives.err;
    EXPECT_NE(drives.out.find(R"("installedDrives":20,)"), std::string::npos) << drives.out;
    const ProgramRun cost =
        runProgram({"plan", "--price-per-drive", "100", "--currency", "USD", file.path()});
    ASSERT_EQ(cost.status, 0) << cost.err;
    EXPECT_NE(cost.out.find("\nDrive cost: 1,300.00 USD\n"), std::string::npos) << cost.out;

    const ProgramRun few = runProgram({"plan", "--drives", "4", file.path()});
    EXPECT_EQ(few.status, 2);
    EXPECT_EQ(few.err,
              "ombrix-calc: --drives: wants at least 5 drives for raid6 and 1 spare, found 4 "
              "(see --help)\n");
    std::string spares = csv;
    spares.replace(spares.find("\r\nspares,1\r\n"), 12, "\r\nspares,14\r\n");
    const TempFile edited(spares, ".csv");
    const ProgramRun refused = runProgram({"plan", "--drives", "13", edited.path()});
    EXPECT_EQ(refused.status, 2);
    // The settings follow the three groups, an empty line and their header.
    EXPECT_EQ(refused.err, "ombrix-calc: " + edited.path() +
                               ":10:8: spares: wants at most the 13 drives installed, found 14\n");
    const ProgramRun noStorage =
        runProgram({"plan", "-"}, "name,cameras,customKbps\nL,1,100\nsetting,value\ndays,1\n");
    EXPECT_EQ(noStorage.status, 2);
    EXPECT_EQ(noStorage.err,
              "ombrix-calc: --storage: missing; a CSV plan wants a drive size in whole GB, such "
              "as \"750GB\" or \"1.2TB\", as a storage setting row or this option (see --help)\n");
    const ProgramRun settings =
        runProgram({"plan", "-"}, "name,cameras,customKbps\nL,1,100\nsetting,value\nstorage,1TB\n"
                                  "days,1\n");
    EXPECT_EQ(settings.status, 0) << settings.err;
}

TEST(FitCommand, WorkedExampleAndItsExplanation) {
    // 16 cameras of 900 MB/h for 30 days write 11643.75 GB; each camera adds 727.734375 GB, so
    // 8 drives of 8 TB (64000 GB) hold 87 cameras.
    const ProgramRun run =
        runProgram({"fit", "--storage", "8TB", "--drives", "8", "--days", "30", "--explain"});
    ASSERT_EQ(run.status, 0) << run.err;
    // No camera count or bit rate is given, so the defaults of 16 cameras at 900 MB an hour apply.
    // One more camera would need 88 * 727.734375 = 64040.625 GB, just above the 64000 GB there
    // are, so the count is rounded down.
    EXPECT_NE(run.out.find("\nMost cameras that fit: 87\n"), std::string::npos) << run.out;
    // --explain adds its steps to the normal result, so both are found in the same output.
    EXPECT_NE(run.out.find("\nStep "), std::string::npos) << run.out;
}

// Usage errors of fit and compare: exit 2, one line, no corrections.
struct UsageCase {
    // Used as the test's name, under the same rules as in PlanFault.
    const char* name;
    // The complete command line, beginning with the command itself.
    std::vector<std::string> args;
    // The exact text of standard error. These runs read no file, so it holds no placeholder and is
    // compared as it stands.
    const char* error;
};

class PlanningUsage : public ::testing::TestWithParam<UsageCase> {};

// Runs the command line with empty standard input and compares all three results. A value out of
// range is refused and not adjusted: 24 hours, for example, are not carried over into another day.
TEST_P(PlanningUsage, ExitsTwoWithOneLine) {
    const auto& c = GetParam();
    const ProgramRun run = runProgram(c.args);
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, c.error);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Cases, PlanningUsage, ::testing::Values(
    UsageCase{"fit_without_a_time", {"fit"},
              "ombrix-calc: --days: wants days and hours that make a recording time above 0, found 0 "
              "days and 0 hours (see --help)\n"},
    UsageCase{"fit_hours_not_corrected", {"fit", "--days", "1", "--hours", "24"},
              "ombrix-calc: --hours: wants a number from 0 up to but not including 24, found 24 (see --help)\n"},
    UsageCase{"fit_no_drives", {"fit", "--days", "1", "--drives", "0"},
              "ombrix-calc: --drives: wants a whole number of 1 or more, found 0 (see --help)\n"},
    UsageCase{"fit_kbps_beyond_the_range", {"fit", "--days", "1", "--custom-kbps", "32768.5"},
              "ombrix-calc: --custom-kbps: wants a number from 0 to 32768, found 32768.5 (see --help)\n"},
    UsageCase{"fit_storage_not_whole_gb", {"fit", "--days", "1", "--storage", "0.5GB"},
              "ombrix-calc: --storage: wants a whole number of GB (1 TB is 1000 GB), found \"0.5GB\" (see --help)\n"},
    UsageCase{"compare_takes_no_storage", {"compare", "--storage", "2TB"},
              "ombrix-calc: --storage is not an option of compare (see --help)\n"},
    UsageCase{"compare_days_beyond_the_range", {"compare", "--days", "36501"},
              "ombrix-calc: --days: wants a whole number from 0 to 36500, found 36501 (see --help)\n"},
    UsageCase{"explain_with_json", {"fit", "--days", "1", "--explain", "--json"},
              "ombrix-calc: --explain prints text; leave out --json (see --help)\n"},
    UsageCase{"explain_of_compare", {"compare", "--explain"},
              "ombrix-calc: --explain is not an option of compare (see --help)\n"}),
    [](const auto& row) { return std::string(row.param.name); });
// clang-format on

TEST(Batch, AnswersGoodLinesAndRefusesBadOnesInOrder) {
    // Holds nine lines with content and two blank ones. The blank ones, one empty and one of
    // blanks, a tab and a carriage return, get no answer and do not count. Some lines end in CR
    // LF, and the last has no newline at all and must still be answered.
    const std::string input =
        "{\"command\":\"estimate\",\"days\":30}\n"
        "{\"command\":\"estimate\",\"dayz\":30}\n"
        "not json\n"
        "\n  \t\r\n"
        "{\"command\":\"fit\",\"storage\":\"8TB\",\"drives\":8,\"days\":30,\"frameRate\":false}"
        "\r\n"
        "{\"command\":\"estimate\",\"mode\":\"storage-option\",\"drives\":4}\r\n"
        "{\"command\":\"compare\",\"days\":30,\"storage\":\"2TB\"}\n"
        "{\"command\":\"estimate\",\n"
        "{\"command\":\"plan\",\"plan\":{\"storage\":\"4TB\",\"days\":1,\"groups\":[]}}\n"
        "{ \"days\" : 30 , \"command\" : \"estimate\" }";
    const ProgramRun run = runProgram({"batch"}, input);
    // Status 1 says that the batch ran but some lines were refused; a command line that cannot be
    // used gives 2 in the tests above. The good answers are on standard output either way.
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, "ombrix-calc: 6 of 9 lines were not answered\n");
    // Expected twice, for the first and the last line. The last has its keys in another order and
    // extra blanks, which must not change the answer. 16 cameras over 30 days write 11643.75 GB,
    // and 11643.75 / 500 rounded up is 24 drives.
    const std::string estimate30 =
        "{\"messages\":[{\"kind\":\"message\",\"caption\":\"Ombrix Record "
        "Calculator\",\"text\":"
        "\"Storage Option: 500G Number of Hard Drives: 24\"}],\"values\":{\"storageGb\":500,"
        "\"cameras\":16,\"workingRate\":900.0,\"bitRateText\":\"2 "
        "Mb/s\",\"hours\":0.0,\"days\":30,"
        "\"customKbps\":2048.0,\"mode\":0,\"drives\":24}}\n";
    EXPECT_EQ(run.out,
              estimate30 +
                  "{\"error\":\"\\\"dayz\\\": unknown key for estimate\"}\n"
                  "{\"error\":\"not JSON: parse error at line 1, column 2: syntax error while "
                  "parsing value - invalid literal; last read: 'no'\"}\n"
                  "{\"error\":\"frameRate: wants a number or a text, found false\"}\n"
                  "{\"messages\":[{\"kind\":\"message\",\"caption\":\"Ombrix Record Calculator\","
                  "\"text\":\"RecordTime: 5 Day(s) 3 Hour(s)\"}],\"values\":{\"storageGb\":500,"
                  "\"cameras\":16,\"workingRate\":900.0,\"bitRateText\":\"2 Mb/s\",\"hours\":3.0,"
                  "\"days\":5,\"customKbps\":2048.0,\"mode\":1,\"drives\":4}}\n"
                  "{\"error\":\"\\\"storage\\\": unknown key for compare\"}\n"
                  "{\"error\":\"not JSON: parse error at line 1, column 23: syntax error while "
                  "parsing object key - unexpected end of input; expected string literal\"}\n"
                  "{\"error\":\"plan: groups: wants at least one camera group, found none\"}\n" +
                  estimate30);
}

TEST(Batch, AllAnsweredExitsZero) {
    // Blank lines around the questions get no answer and leave the status as it is.
    const ProgramRun run =
        runProgram({"batch"}, "\n{\"command\":\"estimate\",\"days\":30}\n   \n\t\r\n");
    EXPECT_EQ(run.status, 0);
    // The count of unanswered lines is left out when there are none, so a clean batch leaves
    // standard error empty.
    EXPECT_EQ(run.err, "");
    EXPECT_NE(run.out.find("Number of Hard Drives: 24"), std::string::npos);
}

// A number beyond a double, bare or as a value, is one refused line: the answers before it
// are written and the batch goes on.
TEST(Batch, NumberBeyondADoubleIsAnErrorLine) {
    // The refused numbers stand between two good questions, so a run that stopped at the first of
    // them would lose the last answer. A bare 9E606 is a complete JSON text by its grammar and
    // fails only for its size.
    const ProgramRun run = runProgram({"batch"}, "{\"command\":\"estimate\",\"days\":30}\n"
                                                 "9E606\n"
                                                 "{\"command\":\"estimate\",\"days\":-1e999}\n"
                                                 "{\"command\":\"estimate\",\"days\":30}\n");
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, "ombrix-calc: 2 of 4 lines were not answered\n");
    const std::string lines = run.out;
    // Four questions must give exactly four lines. This catches an answer that is missing, doubled
    // or broken over two lines, which the searches below would not notice.
    EXPECT_EQ(std::count(lines.begin(), lines.end(), '\n'), 4) << lines;
    EXPECT_EQ(firstLine(lines).find("Number of Hard Drives: 24") != std::string::npos, true);
    EXPECT_NE(lines.find("{\"error\":\"not JSON: parse error at line 1, column 1: number overflow "
                         "parsing '9E606'\"}\n"),
              std::string::npos)
        << lines;
    // Column 30 is where the number itself begins, after the 29 characters of
    // {"command":"estimate","days":.
    EXPECT_NE(lines.find("{\"error\":\"not JSON: parse error at line 1, column 30: number "
                         "overflow parsing '-1e999'\"}\n"),
              std::string::npos)
        << lines;
}

// A line of 70,000 nested brackets in a value, or as the command: one error line each, and the
// batch goes on.
TEST(Batch, DeepNestingIsAnErrorLine) {
    // The brackets are balanced, so the text is valid JSON and only its depth is wrong. At 140,000
    // bytes it stays below the limit on a line's length, so that refusal cannot come first.
    const std::string deep = std::string(70000, '[') + std::string(70000, ']');
    // The nesting is tried as the command, as a plain value and as a whole plan. The command has
    // to be checked before it is known which command is asked for, so that case cannot rely on
    // checks made for one command.
    const ProgramRun run = runProgram({"batch"}, "{\"command\":" + deep +
                                                     "}\n{\"command\":\"fit\","
                                                     "\"days\":" +
                                                     deep +
                                                     "}\n{\"command\":\"plan\","
                                                     "\"plan\":" +
                                                     deep +
                                                     "}\n{\"command\":\"estimate\","
                                                     "\"days\":30}\n");
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, "ombrix-calc: 3 of 4 lines were not answered\n");
    // The error names the key that holds the nested value. The last question is answered as usual,
    // so the refused lines leave nothing behind that changes a later answer.
    EXPECT_EQ(run.out,
              "{\"error\":\"command: wants at most 64 levels of objects and arrays, found more\"}\n"
              "{\"error\":\"days: wants at most 64 levels of objects and arrays, found more\"}\n"
              "{\"error\":\"plan: wants at most 64 levels of objects and arrays, found more\"}\n"
              "{\"messages\":[{\"kind\":\"message\",\"caption\":\"Ombrix Record "
              "Calculator\",\"text\":"
              "\"Storage Option: 500G Number of Hard Drives: 24\"}],\"values\":{\"storageGb\":500,"
              "\"cameras\":16,\"workingRate\":900.0,\"bitRateText\":\"2 "
              "Mb/s\",\"hours\":0.0,\"days\":30,"
              "\"customKbps\":2048.0,\"mode\":0,\"drives\":24}}\n");
}

TEST(Batch, TooLongLineIsAnErrorAndTheNextIsAnswered) {
    // The digits alone fill 1048576 bytes, so with the keys and quotes around them the line is
    // over the limit.
    const std::string input = "{\"command\":\"estimate\",\"cameras\":\"" +
                              std::string(1024 * 1024, '1') + "\"}\n" +
                              "{\"command\":\"estimate\",\"days\":30}\n";
    const ProgramRun run = runProgram({"batch"}, input);
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(firstLine(run.out), "{\"error\":\"the line is longer than 1048576 bytes\"}");
    EXPECT_NE(run.out.find("Number of Hard Drives: 24"), std::string::npos);
    // The count of 2 shows that the rest of the long line was skipped up to its newline. Taken up
    // again in the middle, it would have been counted as a further question.
    EXPECT_EQ(run.err, "ombrix-calc: 1 of 2 lines were not answered\n");
}

// A result that cannot be written fails the run, whatever the command computed.
TEST(PlanningOutput, FullDiskFailsEveryCommand) {
    // Written once and used by the plan run below; it must live until the loop is done.
    const TempFile plan(kGoodCsv, ".csv");
    // One command line for each planning command and one for the batch, with JSON output among
    // them, so that each way of writing a result is tried.
    const std::vector<std::vector<std::string>> runs{
        {"fit", "--days", "30"},
        {"compare", "--days", "30", "--json"},
        {"plan", plan.path(), "--storage", "2TB", "--days", "30"},
        {"batch"},
    };
    for (const auto& args : runs) {
        // The question on standard input is there for batch; the other command lines take their
        // data from arguments or the plan file. Writing to /dev/full fails with "No space left on
        // device". Short output may wait in a buffer, so the failure can first show when it is
        // flushed, and a program has to check that as well.
        const ProgramRun run = runProgram(args, "{\"command\":\"estimate\"}\n", true);
        EXPECT_EQ(run.status, 1) << args[0];
        // The write error must be the whole of standard error, so batch adds no count of
        // unanswered lines to it.
        EXPECT_EQ(run.err, "ombrix-calc: cannot write the result: No space left on device\n")
            << args[0];
    }
}

TEST(PlanningHelp, ListsTheCommandsAndTheirOptions) {
    const ProgramRun top = runProgram({"--help"});
    // The newline, the indent and the blank behind the name tie the match to an entry in the list
    // of commands; the bare word could also occur within a description.
    for (const char* word : {"\n  fit ", "\n  compare ", "\n  plan ", "\n  batch "}) {
        EXPECT_NE(top.out.find(word), std::string::npos) << word << top.out;
    }
    const ProgramRun fit = runProgram({"fit", "--help"});
    // Searched anywhere in the text, so the help may be reordered or reworded as long as these
    // options are still named.
    for (const char* option : {"--storage", "--drives", "--days", "--hours", "--custom-kbps",
                               "--frame-rate", "--explain"}) {
        EXPECT_NE(fit.out.find(option), std::string::npos) << option << fit.out;
    }
    const ProgramRun plan = runProgram({"plan", "--help"});
    // FILE is the argument of plan and not an option, listed here so that the help shows where the
    // plan's path goes.
    for (const char* option : {"--raid", "--array-size", "--spares", "FILE"}) {
        EXPECT_NE(plan.out.find(option), std::string::npos) << option << plan.out;
    }
}

// Each subcommand's own help lists --json, and --json after the subcommand's name answers as
// before it: one JSON object, the same bytes.
TEST(PlanningHelp, EverySubcommandTakesJsonAfterItsName) {
    const TempFile plan(kGoodCsv, ".csv");
    const std::vector<std::vector<std::string>> questions{
        {"rates"},
        {"fit", "--storage", "8TB", "--drives", "8", "--days", "30"},
        {"compare", "--days", "30"},
        {"plan", plan.path(), "--storage", "2TB", "--days", "30"},
        {"batch"},
    };
    for (const auto& question : questions) {
        const std::string& name = question.front();
        const ProgramRun help = runProgram({name, "--help"});
        EXPECT_EQ(help.status, 0) << name;
        EXPECT_NE(help.out.find("\n  --json "), std::string::npos) << name << "\n" << help.out;

        std::vector<std::string> before{"--json"};
        before.insert(before.end(), question.begin(), question.end());
        std::vector<std::string> after = question;
        after.emplace_back("--json");
        const std::string input = "{\"command\":\"estimate\",\"days\":3}\n";
        const ProgramRun jsonBefore = runProgram(before, input);
        const ProgramRun jsonAfter = runProgram(after, input);
        EXPECT_EQ(jsonAfter.status, 0) << name << ": " << jsonAfter.err;
        EXPECT_TRUE(jsonAfter.out.starts_with('{')) << name << ": " << jsonAfter.out;
        EXPECT_EQ(jsonAfter.out, jsonBefore.out) << name;
    }
}

} // namespace
