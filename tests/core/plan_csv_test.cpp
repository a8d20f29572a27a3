/*
 * Holds the CSV form of a plan to exact text, to a round trip and to the wording and place of its
 * refusals. A plan goes through planSite and planCsv to text, and comes back through readCsvPlan
 * and siteOf, which lays the file's settings over defaults that show when one is lost. The round
 * trip draws its plans from randomPlan with a fixed seed and compares against expressedInCsv,
 * since CSV carries less than a plan can hold. The refusal tests join shared pieces of a file, so
 * the line and column in each expected message depend on the exact text of those pieces.
 */
#include "core/plan_csv.h"

#include "core/csv_reader.h"
#include "core/plan_fields.h"
#include "core/plan_file.h"
#include "core/plan_json.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace ombrix {
namespace {

// Cuts at each CR LF and keeps empty lines, so the blank lines between blocks can be compared too.
// It knows nothing of quotes: a CR LF inside a quoted cell would be cut as well, so it suits
// exports whose texts hold none.
std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> out;
    std::size_t from = 0;
    for (std::size_t end = text.find("\r\n"); end != std::string::npos;
         from = end + 2, end = text.find("\r\n", from)) {
        out.push_back(text.substr(from, end - from));
    }
    // After the loop `from` stands just past the last CR LF, so any tail without a line end makes
    // it differ from the size. That tail is not in the result. EXPECT rather than ASSERT, because
    // ASSERT needs a function that returns void.
    EXPECT_EQ(from, text.size()) << "the text ends with CR LF";
    return out;
}

// A plan that cannot be read is reported here and replaced by a default one, so the calling test
// goes on and its comparisons fail as well.
SitePlan examplePlan(const char* path) {
    std::ifstream file(path);
    std::stringstream text;
    text << file.rdbuf();
    const auto plan = readPlanJson(text.str(), "example.json");
    EXPECT_TRUE(plan) << plan.error;
    return plan ? *plan.value : SitePlan{};
}

// The example of the retention chapter: figures as the user guide works them out by hand (the
// yard's 16.171875 GB an hour, 246.62 GB a day over its two periods, the loading bay's 0.2 share
// of events, the entrances' 90 days of 13099.22 GB, 54 days held).
TEST(PlanCsvWriteTest, ExportOfTheRetentionSite) {
    // The totals can be followed by hand. Volume: 13317.54 + 1571.91 + 13099.22 = 27988.66 GB,
    // which takes 7 drives of 4000 GB. Arrays of 5 and 4 drives lose one each to parity, so 9
    // drives hold 7 of data, and the spare makes 10. Days: 28000 GB less the entrances' 13099.22
    // leaves 14900.78, and at 246.62 + 29.11 GB a day that lasts 54 whole days.
    const SitePlan plan = examplePlan(OMBRIX_RETENTION_PLAN);
    const std::vector<std::string> lines = linesOf(planCsv(plan, planSite(plan)));
    const std::vector<std::string> expected = {
        "name,cameras,resolution,standard,frameRate,customKbps,hoursPerDay,activityPercent,"
        "retentionDays,retentionHours,perHour,preSeconds,eventSeconds,postSeconds,schedule,"
        "perCameraKbps,mbps,gbPerHour,gbPerDay,volumeGb",
        // The yard's own fields are not in force: its two periods give them.
        "Yard,16,4CIF,PAL,,,,,,,,,,,2,2048,32,16.171875,246.62109375000003,13317.5390625",
        // Events in place of the activity; a customized rate needs no resolution or standard.
        "Loading bay,8,,,,1536,24,,,,12,10,30,20,,1536,12,6.064453124999999,29.109374999999996,"
        "1571.90625",
        "Entrances,6,4CIF,PAL,25 FPS,,24,100,90,0,,,,,,2048,12,6.064453124999999,"
        "145.54687499999997,13099.218749999998",
        "",
        "group,name,hours,frameRate,customKbps,activityPercent,perHour,preSeconds,eventSeconds,"
        "postSeconds,perCameraKbps,mbps,gbPerHour,share,gbPerDay",
        "Yard,day,14,25 FPS,,100,,,,,2048,32,16.171875,0.5833333333333334,226.40625000000003",
        "Yard,night,10,8 FPS,,40,,,,,640,10,5.0537109375,0.16666666666666669,20.214843750000004",
        "Loading bay,,24,,1536,,12,10,30,20,1536,12,6.064453124999999,0.2,29.109374999999996",
        "",
        "setting,value",
        "storage,4TB",
        "raid,raid5",
        "arraySize,6",
        "spares,1",
        "drives,10",
        "",
        "result,value",
        "storageGb,4000",
        "raid,raid5",
        "arraySize,6",
        "spares,1",
        "days,54",
        "hours,0",
        "capped,false",
        "totalMbps,56",
        "gbPerDay,421.27734375",
        "volumeGb,27988.6640625",
        "volumeDrives,7",
        "dataDrives,7",
        "parityDrives,2",
        "arrays,5 4",
        "drives,10",
        "installedDrives,10",
        "idleDrives,0",
        "fixedGb,13099.218749999998",
        "retentionMet,true",
        "shortByGb,0",
        "drivesToMeetRetention,6",
        "rawTb,40",
        "usableTb,28",
    };
    // Compared as text to the last digit: figures such as 246.62109375000003 are unrounded
    // doubles, so even a change in the order of the sums or products behind them can fail this
    // test.
    EXPECT_EQ(lines, expected);
}

// The site block carries the project, the price and the currency; texts with commas, quotes and
// line breaks are quoted.
TEST(PlanCsvWriteTest, SettingsCarryTheProjectThePriceAndTheCurrency) {
    // The hotel plan must hold a project, because the next line reaches through the optional
    // without asking. The new customer has both a comma and quotes, so its cell must be quoted and
    // its inner quotes doubled.
    SitePlan plan = examplePlan(OMBRIX_HOTEL_PLAN);
    plan.project->customer = "Harbour Hotel, \"East\"";
    const std::string csv = planCsv(plan, planSite(plan));
    const std::string settings = csv.substr(csv.find("setting,value\r\n"));
    EXPECT_TRUE(settings.starts_with("setting,value\r\nstorage,4TB\r\nraid,raid6\r\narraySize,8\r\n"
                                     "spares,1\r\ndays,60\r\nhours,0\r\npricePerDrive,240\r\n"
                                     "currency,EUR\r\nproject.name,Harbour Hotel\r\n"
                                     "project.customer,\"Harbour Hotel, \"\"East\"\"\"\r\n"
                                     "project.site,\"1 Quay Street\nPortside\"\r\n"
                                     "project.installer,Secure Installs\r\n"
                                     "project.date,2025-03-14\r\n"))
        << settings;
    // The result block names the currency again beside the costs: 3120 is 13 drives at 240, and 52
    // a day is 3120 over 60 days. The leading line break makes sure that driveCost begins its
    // line.
    EXPECT_NE(csv.find("\r\ndriveCost,3120\r\ncostPerDay,52\r\ncurrency,EUR\r\n"),
              std::string::npos);
}

// A text cell never starts a formula, and reads back to the text; a number cell is written as
// it is. Each is read back by the CSV reader whole, control bytes and blanks at its ends too.
TEST(PlanCsvWriteTest, TextCellsReadBackAndNeverStartAFormula) {
    // An apostrophe goes before a text that begins with =, +, -, @, a tab, a CR or another
    // apostrophe, and inside the quotes where the cell needs them. A text that already begins with
    // an apostrophe must gain one, or reading would take its own away: "'quoted" is written
    // "''quoted". The NUL is added as a string of its own, because a plain literal would end at
    // it.
    const struct {
        std::string text;
        std::string cell;
    } cases[] = {
        {"Lobby", "Lobby"},
        {"", ""},
        {"=SUM(A1:A9)", "'=SUM(A1:A9)"},
        {"+1", "'+1"},
        {"-2", "'-2"},
        {"@here", "'@here"},
        {"\tTab", "'\tTab"},
        {"\rCR", "\"'\rCR\""},
        {"'quoted", "''quoted"},
        {"''", "'''"},
        {"it's", "it's"},
        {"ok=1", "ok=1"},
        {"a,b", "\"a,b\""},
        {"say \"hi\"", "\"say \"\"hi\"\"\""},
        {"two\nlines", "\"two\nlines\""},
        {"two\r\nlines", "\"two\r\nlines\""},
        {" padded ", "\" padded \""},
        {"bell\a nul" + std::string(1, '\0') + " del\x7f",
         "bell\a nul" + std::string(1, '\0') + " del\x7f"},
        {"\xe2\x82\xac 5", "\xe2\x82\xac 5"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(csvTextCell(c.text), c.cell);
        // The cell is put in a file of two columns with a second cell after it, so the empty text
        // still makes a row with a separator and a blank at the end of a cell is not at the end of
        // the line.
        const std::string text = "name,x\r\n" + c.cell + ",1\r\n";
        CsvReader reader(text);
        ASSERT_TRUE(reader.next());
        const auto row = reader.next();
        ASSERT_TRUE(row) << c.cell;
        // Reading back takes two steps: the CSV reader undoes the quoting, then csvCellText takes
        // off the guarding apostrophe. A caller that skipped the second would see "'=SUM(A1:A9)".
        EXPECT_EQ(csvCellText(row->cells[0].text), c.text) << c.cell;
    }
    // The same minus sign that earns the text "-2" an apostrophe stays bare in a number cell, so
    // that a spreadsheet still takes it as a number.
    EXPECT_EQ(csvNumberCell("-5"), "-5");
    EXPECT_EQ(csvNumberCell("1e+300"), "1e+300");
    // A cell that a person wrote with an apostrophe before a letter keeps it.
    EXPECT_EQ(csvCellText("'Tis"), "'Tis");
    // With no character after it the apostrophe guards nothing, so it is kept as text.
    EXPECT_EQ(csvCellText("'"), "'");
}

// Texts that CSV cells must carry: separators, quotes, line breaks, control bytes, formulas.
const std::vector<std::string>& hostileTexts() {
    // Built once and handed out by reference. The text with a NUL gives its length, 8, since the
    // literal alone would stop after "nul". The last entry is as long as the group names in the
    // test of the longest names. randomPlan picks by index over the whole list, so adding or
    // moving an entry changes the plans that a seed gives.
    static const std::vector<std::string> texts = {
        "Lobby",
        "",
        "Caf\xc3\xa9, \"North\"",
        "=HYPERLINK(\"x\")",
        "-1",
        "+ 2",
        "@A1",
        "'lead",
        "'=not a formula",
        "''",
        "\ttab first",
        "\rCR first",
        "two\nlines\r\nand\rmore",
        " blanks ",
        std::string("nul\0byte", 8),
        "bell\a esc\x1b del\x7f",
        std::string(100, 'n'),
    };
    return texts;
}

// A plan with every kind of group that CSV expresses, valid for checkPlan.
SitePlan randomPlan(std::mt19937_64& rng) {
    // Both ends are included. Each draw moves the shared generator on, so adding, removing or
    // reordering a draw changes everything drawn after it. The standard fixes the numbers of
    // mt19937_64 but not how the distributions use them, so one seed can give different plans with
    // different standard libraries.
    auto pick = [&](int low, int high) {
        return std::uniform_int_distribution<int>(low, high)(rng);
    };
    // The distribution can return its low end but is not meant to return its high one. Swapping
    // low for high gives a value above low and at most high, as hours need: 0 is refused and 24 is
    // allowed. Where 0 itself should occur, the callers below draw it separately.
    auto real = [&](double low, double high) {
        const double value = std::uniform_real_distribution<double>(low, high)(rng);
        return value > low ? value : high;
    };
    auto text = [&] {
        return hostileTexts()[static_cast<std::size_t>(
            pick(0, static_cast<int>(hostileTexts().size()) - 1))];
    };
    SitePlan plan;
    // Sizes that need few arrays: a list of a million mirrors is a test of its own.
    plan.storageGb = pick(0, 1) == 0 ? pick(4000, 2147483647) : pick(4, 30) * 1000;
    plan.raid = static_cast<RaidLevel>(pick(0, 4));
    // Drawn after the RAID level, which sets the smallest array.
    plan.arraySize = pick(minimumArraySize(plan.raid), 64);
    plan.spares = pick(0, 3);
    // Positions 0 to 16 cover a list of 17 frame rates, such as the PAL one from 25 down to 1/16
    // FPS. The other half of the draws gives a customized rate above 0.
    const auto rate = [&](int standard) -> std::variant<FrameRatePosition, CustomKbps> {
        if (pick(0, 1) == 0) {
            return CustomKbps{real(0.0, 32768.0)};
        }
        return FrameRatePosition{pick(0, 16) + 0 * standard};
    };
    // One draw in three gives events. The second and fourth values are 0 half of the time, which
    // `real` with a low end of 0 would not return by itself.
    const auto events = [&]() -> std::optional<EventRecording> {
        if (pick(0, 2) != 0) {
            return std::nullopt;
        }
        return EventRecording{real(0.0, 3600.0), pick(0, 1) == 0 ? 0.0 : real(0.0, 600.0),
                              real(0.0, 3600.0), pick(0, 1) == 0 ? 0.0 : real(0.0, 600.0)};
    };
    for (int g = pick(1, 6); g > 0; --g) {
        CameraGroup group;
        group.name = text();
        // Sites of at most some thousand drives, whose answers list their arrays quickly.
        group.cameras = pick(1, 500);
        group.resolution = pick(0, 4);
        group.standard = pick(0, 1);
        if (pick(0, 2) == 0) {
            double left = 24.0;
            // Hours are taken from what is left of the day, so the sum stays below 24. The loop
            // goes on only while more than 1 hour is left: a period of 1 hour then fits, and left
            // / 2 stays above the low end of 0.5. With the longest draws, left runs 24, 12, 6, 3,
            // 1.5, 0.75 and stops. The first pass always runs, so a schedule has at least one
            // period.
            for (int p = pick(1, 8); p > 0 && left > 1.0; --p) {
                SchedulePeriod period;
                // Period names may have 40 characters, fewer than group names. The cut counts
                // bytes, but the one text here longer than 40 is plain ASCII, so no character is
                // split.
                period.name = pick(0, 3) == 0 ? text().substr(0, 40) : "";
                period.hours = pick(0, 1) == 0 ? 1.0 : real(0.5, left / 2.0);
                left -= period.hours;
                period.rate = rate(group.standard);
                period.events = events();
                // Events take the place of the activity, and the export leaves its cell empty
                // beside them. A percentage drawn here as well would be lost in the file and the
                // plans would no longer compare equal.
                if (!period.events) {
                    period.activityPercent = pick(0, 1) == 0 ? 100.0 : real(0.0, 100.0);
                }
                group.schedule.push_back(period);
            }
        } else {
            group.rate = rate(group.standard);
            group.hoursPerDay = pick(0, 1) == 0 ? 24.0 : real(0.0, 24.0);
            group.events = events();
            if (!group.events) {
                group.activityPercent = pick(0, 1) == 0 ? 100.0 : real(0.0, 100.0);
            }
        }
        // Must come after the rate and the schedule are set, as customizedOnly judges the group by
        // them. Only such groups may leave out the resolution or the standard. One left out is set
        // to 0, so that no value drawn earlier remains where the file has an empty cell.
        if (customizedOnly(group)) {
            group.givesResolution = pick(0, 1) == 0;
            group.givesStandard = pick(0, 1) == 0;
            group.resolution = group.givesResolution ? group.resolution : 0;
            group.standard = group.givesStandard ? group.standard : 0;
        }
        if (pick(0, 2) == 0) {
            group.retention = RecordingPeriod{pick(0, 3650), pick(1, 23) + 0.5};
        }
        plan.groups.push_back(group);
    }
    // Installed drives are drawn only when some group has no retention of its own. The fewest
    // drives allowed follow from the RAID level, the array size and the spares, so those must be
    // set before this point.
    if (pick(0, 1) == 0 || everyGroupRetains(plan.groups)) {
        plan.target = RecordingPeriod{pick(0, 3650), pick(1, 23) + 0.25};
    } else {
        const auto least =
            static_cast<int>(leastInstalledDrives(plan.raid, plan.arraySize, plan.spares));
        plan.target = InstalledDrives{pick(least, least + 2000)};
    }
    if (pick(0, 1) == 0) {
        plan.pricePerDrive = pick(0, 3) == 0 ? 1e9 : real(0.0, 5000.0);
    }
    if (pick(0, 2) == 0) {
        // Each is one line within the 16 characters a currency may have. Two begin like a formula,
        // so the settings block is tested for the guarding apostrophe too.
        const char* const currencies[] = {"EUR", "", "\xe2\x82\xac", "-USD", "=x"};
        plan.currency = currencies[pick(0, 4)];
    }
    if (pick(0, 1) == 0) {
        PlanProject project;
        const char* const lines[] = {"1 Quay Road\nPortsmouth", "\r\n", "x\ty", "=1+1", "\"q\", c"};
        const auto line = [&] {
            // One line, no control byte: the texts of one line that a project takes.
            const char* const texts[] = {"",      "Harbour Hotel", "Caf\xc3\xa9, \"North\"",
                                         "+44 1", "'quoted",       " x "};
            return std::string(texts[pick(0, 5)]);
        };
        // Goes through the rules by member pointer, so a project field added to them is drawn
        // without a change here. The date is a real leap day, while the refusal tests use
        // 2025-02-29, which does not exist. Texts with line breaks go only to fields whose rule
        // allows lines. Every field may be skipped, which leaves the project of no texts that
        // expressedInCsv drops.
        for (const ProjectFieldRule& rule : projectFieldRules()) {
            if (pick(0, 1) == 0) {
                project.*rule.member = rule.field == ProjectField::Date ? std::string("2024-02-29")
                                       : rule.lines ? std::string(lines[pick(0, 4)])
                                                    : line();
            }
        }
        plan.project = project;
    }
    return plan;
}

// What a plan file holds of a plan, less what CSV leaves out: the frame rate kept beside a
// customized rate, which is not in force, and a project of no texts.
SitePlan expressedInCsv(const SitePlan& plan) {
    // Goes through the plan file first, so the comparison is with what a saved plan would hold
    // rather than with the plan in memory.
    auto read = readPlanJsonAsIs(writePlanJson(plan), "plan.json");
    EXPECT_TRUE(read) << read.error;
    SitePlan out = read.value->plan;
    // Clears the frame rate remembered inside a customized rate. A rate that is itself a frame
    // rate position is left as it is.
    const auto dropKept = [](std::variant<FrameRatePosition, CustomKbps>& rate) {
        if (auto* custom = std::get_if<CustomKbps>(&rate)) {
            custom->frameRate.reset();
        }
    };
    for (CameraGroup& g : out.groups) {
        dropKept(g.rate);
        for (SchedulePeriod& p : g.schedule) {
            dropKept(p.rate);
        }
    }
    if (out.project && *out.project == PlanProject{}) {
        out.project.reset();
    }
    return out;
}

// The site as the settings give it, over the defaults of a CSV plan.
SitePlan siteOf(const CsvPlan& csv) {
    // Neither default can be drawn by randomPlan: its sizes start at 4000 GB and its periods have
    // at least 1.25 hours. A storage or target setting missing from an export therefore shows as a
    // difference instead of being filled in by chance.
    SitePlan defaults;
    defaults.storageGb = 0;
    defaults.target = RecordingPeriod{0, 0.0};
    return csvSitePlan(csv, defaults);
}

// The export of a plan reads back to the plan, and answers as the plan itself, over varied
// plans: schedules, events, retention, installed drives, every RAID level, prices, currencies
// and project texts of every hostile kind.
TEST(PlanCsvRoundTripTest, ExportsReadBackToThePlanTheyExport) {
    std::mt19937_64 rng(20250314);
    int checked = 0;
    for (int i = 0; i < 400; ++i) {
        const SitePlan plan = randomPlan(rng);
        // checkPlan gives a refusal, so a true value means that the plan is not valid and has no
        // answer to export.
        if (checkPlan(plan)) {
            continue; // a plan of more arrays than an answer lists
        }
        ++checked;
        const PlanAnswer answer = planSite(plan);
        const std::string csv = planCsv(plan, answer);
        const auto read = readCsvPlan(csv, "export.csv");
        ASSERT_TRUE(read) << read.error << "\n" << csv;
        const SitePlan back = siteOf(*read.value);
        const SitePlan expected = expressedInCsv(plan);
        // Stops at the first plan that differs and prints its CSV, instead of repeating one cause
        // over hundreds of plans.
        ASSERT_EQ(back, expected) << csv;
        EXPECT_EQ(planJson(planSite(back)).dump(), planJson(answer).dump());
        // What it reads writes the same text again.
        EXPECT_EQ(planCsv(back, planSite(back)), csv);
    }
    // Keeps the test from passing on nothing: if checkPlan came to refuse most of the drawn plans,
    // the loop would skip them without a word.
    EXPECT_GT(checked, 300);
}

// The edges: groups of the most periods, and names of the most characters. (The most groups a
// CSV plan has are read in the CSV reader's tests.)
TEST(PlanCsvRoundTripTest, TheMostPeriodsAndTheLongestNamesReadBack) {
    SitePlan plan;
    plan.storageGb = 8000;
    plan.target = RecordingPeriod{30, 0.0};
    CameraGroup group;
    group.name = std::string(100, 'g');
    group.cameras = 3;
    // Eight periods of 3 hours fill the 24 of the day exactly, so this is also the edge of the sum
    // of hours.
    for (int p = 0; p < 8; ++p) {
        group.schedule.push_back(
            SchedulePeriod{std::string(40, 'p'), 3.0, FrameRatePosition{p}, 50.0, {}});
    }
    plan.groups.assign(300, group);
    ASSERT_FALSE(checkPlan(plan));
    const std::string csv = planCsv(plan, planSite(plan));
    const auto read = readCsvPlan(csv, "most.csv");
    ASSERT_TRUE(read) << read.error;
    // Compared with the plan itself, without expressedInCsv: it has neither customized rates nor a
    // project, so CSV leaves nothing of it out.
    EXPECT_EQ(siteOf(*read.value), plan);
    EXPECT_EQ(read.value->periodLines.size(), 300U * 8U);
    // A ninth period is refused as a schedule of more than the most: after the name, its 100
    // characters, the cells of cameras, resolution and standard and of the 10 group fields the
    // schedule leaves empty.
    std::string nine = csv;
    // The first ",8," is the schedule cell of the first group. The new text is as long as the old,
    // so nothing shifts: the name and its comma take 101 columns, "3," "4CIF," and "PAL," end at
    // column 112, ten empty cells add ten commas, and the 9 stands at 123.
    nine.replace(nine.find(",8,"), 3, ",9,");
    EXPECT_EQ(readCsvPlan(nine, "most.csv").error,
              "most.csv:2:123: schedule: wants a count of periods from 1 to 8, found \"9\"");
}

// What a CSV plan gives beyond its groups, and how the readers of spreadsheets' files take it.
TEST(PlanCsvReadTest, ReadsSettingsAndPeriodsAsSpreadsheetsWriteThem) {
    // Shows what is forgiven: names and values in any case, columns in another order, rows padded
    // with empty cells, a row of commas as a blank line, "25" without FPS and "2 tb" with a space.
    // The share column and the result block are passed over, since they hold answers and not
    // input.
    const std::string text = "NAME,Cameras,Standard,Resolution,Schedule,retentionDays,"
                             "customKbps,,\r\n"
                             "Gate,4,pal,cif,2,,,,\r\n"
                             "Dock,2,,,,7,100,,\r\n"
                             ",,,,,,,,\r\n"
                             "Group,Name,Hours,FrameRate,customKbps,share,,,\r\n"
                             "Gate,'=day,12,25,,0.5,,,\r\n"
                             "Gate,,12,,512,,,,\r\n"
                             "SETTING,value,,,,,,,\r\n"
                             "storage,2 tb,,,,,,,\r\n"
                             "RAID,RAID6,,,,,,,\r\n"
                             "project.Name,\"Quay, East\",,,,,,,\r\n"
                             "drives,6,,,,,,,\r\n"
                             "result,value,,,,,,,\r\n"
                             "anything,at all,,,,,,,\r\n";
    // Without its customized rate, Dock has no schedule either, and wants the resolution of a
    // recommended rate.
    std::string rateless = text;
    // Takes out the 100 but keeps its comma, so the row has as many cells as before. In
    // "Dock,2,,,," the empty standard is at column 8 and the resolution at column 9, where the
    // refusal points.
    rateless.replace(rateless.find("7,100,"), 6, "7,,");
    EXPECT_EQ(readCsvPlan(rateless, "site.csv").error,
              "site.csv:3:9: resolution: missing; wants one of 4CIF, DCIF, 2CIF, CIF, QCIF");
    const auto fixed = readCsvPlan(text, "site.csv");
    ASSERT_TRUE(fixed) << fixed.error;
    const CsvPlan& csv = *fixed.value;
    ASSERT_EQ(csv.groups.size(), 2U);
    EXPECT_EQ(
        csv.groups[0].schedule,
        (std::vector<SchedulePeriod>{SchedulePeriod{"=day", 12.0, FrameRatePosition{0}, 100.0, {}},
                                     SchedulePeriod{"", 12.0, CustomKbps{512.0}, 100.0, {}}}));
    EXPECT_EQ(csv.groups[1].retention, (RecordingPeriod{7, 0.0}));
    // Holds just the settings that the file gives. The others keep their unset state, so the
    // comparison also fails if the reader fills in a default of its own.
    CsvSite site;
    site.storageGb = 2000;
    site.raid = RaidLevel::Raid6;
    site.drives = 6;
    site.project = PlanProject{};
    site.project->name = "Quay, East";
    EXPECT_EQ(csv.site, site);
    EXPECT_EQ(csv.groupLines, (std::vector<std::size_t>{2, 3}));
    // Line numbers are those of the file: the blank row 4 and the header row 5 are counted, so the
    // periods are at 6 and 7.
    EXPECT_EQ(csv.periodLines, (std::vector<std::size_t>{6, 7}));
}

// One refused file. The name becomes part of the test's name, so it must be unique and made of
// letters, digits and underscores. The message is compared whole, with its file name, line and
// column.
struct BadCsvPlan {
    const char* name;
    std::string text;
    std::string message;
};

class BadCsvPlans : public ::testing::TestWithParam<BadCsvPlan> {};

TEST_P(BadCsvPlans, AreRefusedWithOneLine) {
    const auto read = readCsvPlan(GetParam().text, "site.csv");
    EXPECT_FALSE(read);
    EXPECT_EQ(read.error, GetParam().message);
    // A message must stay on one line even when the refused cell holds a line break, as the
    // currency and project name cases do.
    EXPECT_EQ(read.error.find('\n'), std::string::npos);
}

const std::string kGroups = "name,cameras,resolution,standard,customKbps,perHour,eventSeconds,"
                            "schedule\r\n"
                            "Gate,4,CIF,PAL,,,,2\r\n"
                            "Dock,2,,,100,6,30,\r\n";
const std::string kPeriods = "group,name,hours,frameRate,customKbps,activityPercent\r\n";
const std::string kGatePeriods = "Gate,day,12,25,,\r\nGate,night,12,,64,40\r\n";

// A wrong cell is reported at that cell, a missing row at the group that asks for it. The settings
// cases leave out the period rows that kGroups asks for and still get the message about the
// setting, so they also pin the order: a bad setting is reported before missing period rows.
INSTANTIATE_TEST_SUITE_P(
    Plan, BadCsvPlans,
    ::testing::Values(
        BadCsvPlan{"periods_missing", kGroups,
                   "site.csv:2:1: schedule: wants 2 period rows of the group after the row naming "
                   "the period columns, found 0"},
        BadCsvPlan{"one_period_short", kGroups + kPeriods + "Gate,day,12,25,,\r\n",
                   "site.csv:2:1: schedule: wants 2 period rows of the group after the row naming "
                   "the period columns, found 1"},
        BadCsvPlan{"events_row_missing", kGroups + kPeriods + kGatePeriods,
                   "site.csv:3:1: wants the period row of group 2's events after the row naming "
                   "the period columns, found none"},
        BadCsvPlan{"a_row_too_many",
                   kGroups + kPeriods + kGatePeriods + "Dock,,24,,100,\r\nDock,,24,,100,\r\n",
                   "site.csv:8:1: wants 3 period rows, as the groups' schedules and events ask, "
                   "found more"},
        BadCsvPlan{"row_of_another_group",
                   kGroups + kPeriods + "Gate,day,12,25,,\r\nDock,,12,,64,\r\n",
                   "site.csv:6:1: group: wants the name of group 1, \"Gate\", found \"Dock\""},
        BadCsvPlan{"period_hours_beyond_a_day",
                   kGroups + kPeriods + "Gate,day,12,25,,\r\nGate,night,12.5,,64,40\r\n",
                   "site.csv:6:1: hours: wants hours that add up with the periods before to at "
                   "most 24, found 12.5, 24.5 in all"},
        BadCsvPlan{"period_of_no_hours", kGroups + kPeriods + "Gate,day,0,25,,\r\n",
                   "site.csv:5:10: hours: wants a number above 0 and at most 24, found 0"},
        BadCsvPlan{"period_without_a_rate", kGroups + kPeriods + "Gate,day,12,,,\r\n",
                   "site.csv:5:13: frameRate: missing; wants a frame rate of the PAL list: 25, 22, "
                   "20, 18, 16, 15, 12, 10, 8, 6, 4, 2, 1, 1/2, 1/4, 1/8 or 1/16 FPS, or "
                   "customKbps instead"},
        BadCsvPlan{"period_name_too_long",
                   kGroups + kPeriods + "Gate," + std::string(41, 'p') + ",12,25,,\r\n",
                   "site.csv:5:6: name: wants text of at most 40 characters, found 41 characters"},
        BadCsvPlan{"periods_twice", kGroups + kPeriods + kGatePeriods + kPeriods,
                   "site.csv:7:1: group: wants the row naming these columns once, found it again"},
        BadCsvPlan{"periods_without_hours", kGroups + "group,name\r\n",
                   "site.csv:4:1: hours: missing; wants a column of that name"},
        BadCsvPlan{
            "resolution_missing_for_recommended_periods",
            "name,cameras,schedule\r\nGate,4,1\r\n" + kPeriods + "Gate,,24,25,,\r\n",
            "site.csv:2:1: resolution: missing; wants one of 4CIF, DCIF, 2CIF, CIF, QCIF for "
            "the frame rates of the group's periods"},
        BadCsvPlan{"unknown_setting", kGroups + "setting,value\r\nstorag,4TB\r\n",
                   "site.csv:5:1: \"storag\": unknown setting; wants one of storage, raid, "
                   "arraySize, spares, days, hours, drives, pricePerDrive, currency, project.name, "
                   "project.customer, project.site, project.installer, project.date, "
                   "project.notes"},
        BadCsvPlan{"setting_twice", kGroups + "setting,value\r\nspares,1\r\nSpares,2\r\n",
                   "site.csv:6:1: spares: wants the setting once, found it again"},
        BadCsvPlan{"days_and_drives", kGroups + "setting,value\r\ndays,1\r\ndrives,4\r\n",
                   "site.csv:6:1: drives: wants either days and hours, or drives, found both"},
        BadCsvPlan{"storage_in_words", kGroups + "setting,value\r\nstorage,big\r\n",
                   "site.csv:5:9: storage: wants a drive size in whole GB, such as \"750GB\" or "
                   "\"1.2TB\", found \"big\""},
        BadCsvPlan{"days_beyond_the_most", kGroups + "setting,value\r\ndays,36501\r\n",
                   "site.csv:5:6: days: wants a whole number from 0 to 36500, found 36501"},
        BadCsvPlan{
            "hours_empty", kGroups + "setting,value\r\nhours,\r\n",
            "site.csv:5:7: hours: missing; wants a number from 0 up to but not including 24"},
        BadCsvPlan{"setting_with_a_third_cell", kGroups + "setting,value\r\nspares,1,x\r\n",
                   "site.csv:5:1: wants 2 cells, one for each column of the header row, found 3"},
        BadCsvPlan{"currency_of_two_lines", kGroups + "setting,value\r\ncurrency,\"E\nUR\"\r\n",
                   "site.csv:5:10: currency: wants text of at most 16 characters on one line, "
                   "found a line break"},
        BadCsvPlan{"project_date_no_day", kGroups + "setting,value\r\nproject.date,2025-02-29\r\n",
                   "site.csv:5:14: project.date: wants a day written YYYY-MM-DD, such as "
                   "2025-03-14, found \"2025-02-29\""},
        BadCsvPlan{"project_name_of_two_lines",
                   kGroups + "setting,value\r\nproject.name,\"a\r\nb\"\r\n",
                   "site.csv:5:14: project.name: wants text of at most 200 characters on one "
                   "line, found a line break"},
        BadCsvPlan{"settings_before_any_group",
                   "name,cameras,customKbps\r\nsetting,value\r\nstorage,4TB\r\n",
                   "site.csv:1:1: groups: wants at least one camera group row after the header, "
                   "found none"},
        BadCsvPlan{"unclosed_quote_in_a_setting",
                   kGroups + "setting,value\r\nproject.notes,\"a\r\n",
                   "site.csv:5:15: value: wants a closing quote"}),
    [](const auto& row) { return std::string(row.param.name); });

// A refusal found once the site is complete is placed where the file gives the value.
TEST(PlanCsvReadTest, RefusalsOfTheSiteArePlacedInTheFile) {
    const auto read = readCsvPlan(kGroups + kPeriods + kGatePeriods + "Dock,,24,,100,\r\n" +
                                      "setting,value\r\nstorage,4TB\r\nspares,3\r\ndrives,2\r\n",
                                  "site.csv");
    ASSERT_TRUE(read) << read.error;
    const SitePlan plan = siteOf(*read.value);
    const auto refusal = checkPlan(plan);
    ASSERT_TRUE(refusal);
    EXPECT_EQ(csvRefusalMessage(*read.value, *refusal, "site.csv"),
              "site.csv:10:8: spares: wants at most the 2 drives installed, found 3");
    EXPECT_EQ(csvRefusalMessage(*read.value, Refusal{"groups[1].customKbps", "why"}, "site.csv"),
              "site.csv:3:1: customKbps: why");
    EXPECT_EQ(csvRefusalMessage(*read.value, Refusal{"groups[0].schedule[1].events.perHour", "why"},
                                "site.csv"),
              "site.csv:6:1: perHour: why");
    // The file gives no days, so there is no place to point to and the message falls back to the
    // start of the file.
    EXPECT_EQ(csvRefusalMessage(*read.value, Refusal{"days", "why"}, "site.csv"),
              "site.csv:1:1: days: why");
}

} // namespace
} // namespace ombrix
