// The report's words as the core makes them: the first sentence for every kind of site, bounded
// for thousands of groups; the groups as they record, their periods and events beneath them;
// the key figures of a retention that falls short; and the texts of names as tables show them.
// The figures are the companion's answers for the same plans (ombrix-calc plan).

#include "core/site_report.h"

#include "core/figure_text.h"
#include "core/plan_file.h"
#include "core/version.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace ombrix {
namespace {

// Stops short of ASSERT because gtest's fatal assertions return without a value and so can't be
// used in a function that returns a plan. A plan that can't be read is recorded as a failure with
// the reader's message, and the caller goes on with a default SitePlan.
SitePlan readPlan(const std::string& json) {
    const auto plan = readPlanJson(json, "plan.json");
    if (!plan) {
        ADD_FAILURE() << plan.error;
        return {};
    }
    return *plan.value;
}

// Loads the plan from the path that the OMBRIX_WAREHOUSE_PLAN macro gives, then overrides one
// retention, so that the same site can be tested with a target its drives meet (90 days) and one
// they don't (900).
SitePlan warehouse(int entranceDays = 90) {
    std::ifstream file(OMBRIX_WAREHOUSE_PLAN);
    std::stringstream text;
    text << file.rdbuf();
    SitePlan plan = readPlan(text.str());
    // The group at index 2 has to be Entrances, since the expected texts name it. at() throws when
    // the plan has fewer than three groups, which also ends the test if the file gave no plan.
    plan.groups.at(2).retention = RecordingPeriod{entranceDays, 0.0};
    return plan;
}

// Returns the first part of the kind, or nullptr when there is none. An empty title matches any
// part of that kind; a given one is compared with the table's title. The pointer refers into
// report.parts, so the report has to outlive it: callers keep the report in a local variable.
const ReportPart* findPart(const Report& report, ReportPart::Kind kind,
                           const std::string& title = {}) {
    for (const ReportPart& part : report.parts) {
        if (part.kind == kind && (title.empty() || part.table.title == title)) {
            return &part;
        }
    }
    return nullptr;
}

// Reduces a table to plain strings, so that one EXPECT_EQ compares all rows and prints them when
// they differ. The kind of each row is lost here and has to be checked apart from the cells.
std::vector<std::vector<std::string>> cellsOf(const ReportTable& table) {
    std::vector<std::vector<std::string>> out;
    for (const ReportRow& row : table.rows) {
        out.push_back(row.cells);
    }
    return out;
}

// A group of 4CIF PAL cameras at 25 FPS (2048 kb/s), with a retention of its own when given.
std::string group(const std::string& name, int cameras, int retentionDays = 0) {
    // The name goes into the JSON as it is, without escaping, so it must hold no quotes or
    // backslashes.
    std::string out = R"({"name":")" + name + R"(","cameras":)" + std::to_string(cameras) +
                      R"(,"resolution":"4CIF","standard":"PAL","frameRate":"25 FPS")";
    // Zero leaves the key out, so the group has no retention of its own and counts among "the
    // other" cameras in the sentence.
    if (retentionDays > 0) {
        out += R"(,"retentionDays":)" + std::to_string(retentionDays);
    }
    return out + "}";
}

// Builds a plan on 8 TB drives in RAID 6 with one spare. The target is a piece of JSON, one or
// more members without a comma at the end: either a recording time ("days" and "hours"), from
// which the drives are worked out, or a number of installed "drives", from which the time is
// worked out.
std::string site(const std::string& target, const std::vector<std::string>& groups) {
    std::string out = R"({"storage":"8TB","raid":"raid6","spares":1,)" + target + R"(,"groups":[)";
    for (std::size_t i = 0; i < groups.size(); ++i) {
        // The comma goes before each group but the first, as JSON allows none after the last.
        out += (i == 0 ? "" : ",") + groups[i];
    }
    return out + "]}";
}

// The cases cover both directions of planning. With 30 days 12 hours asked for, Entrances needs
// 13,099.2 GB and Lobby about 8,878 GB, together three 8,000 GB data drives; two parity drives and
// a spare make the 6 in the sentence. With 5 drives installed, two hold data, so 900 days of
// Entrances (130,992.2 GB) fall 130,992.2 - 16,000 = 114,992.2 GB short.
TEST(PromiseSentenceTest, SaysWhatTheDrivesHoldForEachKindOfGroup) {
    struct Case {
        // Printed with a failed check, to tell which case of the loop it was.
        const char* name;
        std::string json;
        std::string sentence;
    };
    // Held times are cut to whole hours. Nine 2 TB drives in RAID 5 arrays of 4 with a spare leave
    // 6 data drives, 12,000 GB; at about 97.03 GB a day that is 123.67 days, shown as 123 days 16
    // hours. Groups of equal retention are joined at the place of the first of them, which is why
    // Dock stands beside Gate and ahead of Vault.
    const Case cases[] = {
        {"one drive",
         R"({"storage":"4TB","raid":"none","spares":0,"days":7,"hours":0,
            "groups":[{"name":"Shop","cameras":2,"resolution":"CIF","standard":"PAL",
            "frameRate":"6 FPS"}]})",
         "1 \u00d7 4TB drive holds 7 days for 2 cameras."},
        {"installed drives, hours besides the days",
         R"({"storage":"2TB","raid":"raid5","arraySize":4,"spares":1,"drives":9,
            "groups":[{"name":"Yard","cameras":4,"resolution":"4CIF","standard":"PAL",
            "frameRate":"25 FPS"}]})",
         "9 \u00d7 2TB drives in RAID 5 hold 123 days 16 hours for 4 cameras."},
        {"capped",
         R"({"storage":"24TB","raid":"raid10","spares":0,"drives":4,
            "groups":[{"name":"Door","cameras":1,"resolution":"QCIF","standard":"PAL",
            "frameRate":"1/16 FPS","hoursPerDay":1,"activityPercent":1}]})",
         "4 \u00d7 24TB drives in RAID 10 hold more than 36,500 days for 1 camera."},
        {"one group of its own retention and the others",
         site(R"("days":30,"hours":12)", {group("Entrances", 6, 90), group("Lobby", 12)}),
         "6 \u00d7 8TB drives in RAID 6 hold 90 days for Entrances (6 cameras) and 30 days "
         "12 hours for the other 12 cameras."},
        {"one other camera",
         site(R"("days":30,"hours":0)", {group("Entrances", 6, 90), group("Lobby", 1)}),
         "5 \u00d7 8TB drives in RAID 6 hold 90 days for Entrances (6 cameras) and 30 days for "
         "the other camera."},
        {"equal retentions together, in the plan's order",
         site(R"("days":14,"hours":0)", {group("Gate", 2, 30), group("Lobby", 12),
                                         group("Vault", 1, 365), group("Dock", 3, 30)}),
         "6 \u00d7 8TB drives in RAID 6 hold 30 days for Gate and Dock (5 cameras), 365 days "
         "for Vault (1 camera) and 14 days for the other 12 cameras."},
        {"two groups named, the others of the kind counted",
         site(R"("days":14,"hours":0)", {group("A", 1, 30), group("B", 2, 30), group("C", 3, 30),
                                         group("D", 4, 30), group("Lobby", 12)}),
         "5 \u00d7 8TB drives in RAID 6 hold 30 days for A, B and 2 other groups (10 cameras) and "
         "14 days for the other 12 cameras."},
        {"three kinds named, the others counted",
         site(R"("days":14,"hours":0)", {group("A", 1, 10), group("B", 1, 20), group("C", 1, 30),
                                         group("D", 2, 40), group("E", 3, 50), group("F", 4, 40)}),
         "5 \u00d7 8TB drives in RAID 6 hold 10 days for A (1 camera), 20 days for B (1 camera), "
         "30 days for C (1 camera) and their own retention for 3 other groups (9 cameras)."},
        {"every group of its own retention",
         site(R"("drives":12)", {group("Entrances", 6, 90), group("Vault", 2, 30)}),
         "12 \u00d7 8TB drives in RAID 6 hold 90 days for Entrances (6 cameras) and 30 days for "
         "Vault (2 cameras)."},
        {"falls short, every group of its own retention",
         site(R"("drives":5)", {group("Entrances", 6, 900)}),
         "5 \u00d7 8TB drives in RAID 6 fall 114,992.2 GB short of holding 900 days for Entrances "
         "(6 cameras)."},
        {"one drive falls short",
         R"({"storage":"400GB","drives":1,"groups":[
            {"name":"Gate","cameras":4,"retentionDays":14,
             "schedule":[{"name":"day","hours":12,"customKbps":1024},
                         {"name":"night","hours":12,"customKbps":512,"activityPercent":50}]},
            {"name":"Dock","cameras":2,"customKbps":2048,
             "events":{"perHour":6,"preSeconds":10,"eventSeconds":30,"postSeconds":20}}]})",
         "1 \u00d7 400GB drive falls 24.5 GB short of holding 14 days for Gate (4 cameras), and "
         "holds 0 hours for the other 2 cameras."},
    };
    for (const Case& c : cases) {
        const SitePlan plan = readPlan(c.json);
        // The plan has to pass the check before it is planned. The ASSERT ends the whole test at
        // the first plan refused, while a wrong sentence below lets the remaining cases run.
        ASSERT_EQ(checkPlan(plan), std::nullopt) << c.name;
        EXPECT_EQ(promiseSentence(plan, planSite(plan)), c.sentence) << c.name;
    }
}

// The site of the guide's example: Parking by day and night, the Loading bay on events, and
// Entrances keeping 90 days, then 900, on 12 installed 8 TB drives in RAID 6.
TEST(PromiseSentenceTest, LeadOfTheWarehouseSaysTheShortfallAndTheDrivesThatHoldIt) {
    // Groups with their own retention are served first and the others share what is left. For 90
    // days, 56,000 - 13,099.2 GB remain for about 109.06 GB a day: 393 days 8 hours. For 900 days
    // nothing remains, hence 0 hours. Those 130,992.2 GB need 17 data drives of 8,000 GB; with 6
    // parity drives and the spare that makes 24.
    const struct {
        int days;
        std::string lead;
    } cases[] = {
        {90, "12 \u00d7 8TB drives in RAID 6 hold 90 days for Entrances (6 cameras) and 393 days "
             "8 hours for the other 15 cameras."},
        {900, "12 \u00d7 8TB drives in RAID 6 fall 74,992.2 GB short of holding 900 days for "
              "Entrances (6 cameras), and hold 0 hours for the other 15 cameras. Holding it takes "
              "24 such drives installed, with the same RAID level, arrays and spares."},
    };
    for (const auto& c : cases) {
        const Report report = siteReport(warehouse(c.days), {"warehouse-site.json", "2026-04-23"});
        const ReportPart* lead = findPart(report, ReportPart::Kind::Lead);
        // Must be fatal, since the next line reads through the pointer.
        ASSERT_NE(lead, nullptr);
        EXPECT_EQ(lead->text, c.lead);
    }
}

// One of the 8 drives is the spare, and of the other 7 RAID 10 can use only an even number. Six
// drives give 3 x 8,000 = 24,000 GB, which at about 97.03 GB a day lasts 247 days 8 hours. The
// sentence counts the 7 drives in use, not the 8 installed.
TEST(PromiseSentenceTest, IdleDrivesFollowTheFirstSentence) {
    const SitePlan plan = readPlan(R"({"storage":"8TB","raid":"raid10","arraySize":4,"spares":1,
        "drives":8,"groups":[{"name":"Yard","cameras":4,"resolution":"4CIF","standard":"PAL",
        "frameRate":"25 FPS"}]})");
    const Report report = siteReport(plan, {"yard.json", "2026-04-23"});
    const ReportPart* lead = findPart(report, ReportPart::Kind::Lead);
    ASSERT_NE(lead, nullptr);
    EXPECT_EQ(lead->text, "7 \u00d7 8TB drives in RAID 10 hold 247 days 8 hours for 4 cameras. 1 "
                          "of the 8 drives installed is left idle.");
}

// Ten thousand groups, each of a retention of its own: three kinds named and the rest counted,
// names cut, so that the sentence stays short.
TEST(PromiseSentenceTest, StaysBoundedForThousandsOfGroups) {
    // Built in code rather than from JSON; no RAID level is set, so the sentence names none.
    SitePlan plan;
    plan.storageGb = 24000;
    plan.target = RecordingPeriod{30, 0.0};
    for (int i = 0; i < 10000; ++i) {
        CameraGroup g;
        // The letters differ from group to group, so the checks below can tell which groups were
        // named: the first is all "a", the third all "c".
        g.name = std::string(500, static_cast<char>('a' + i % 26));
        g.rate = CustomKbps{64.0};
        // Retentions run from 1 to 10,000 days without a repeat, so no two groups can be joined
        // under one retention.
        g.retention = RecordingPeriod{1 + i, 0.0};
        plan.groups.push_back(g);
    }
    const std::string sentence = promiseSentence(plan, planSite(plan));
    // A long name is shown as its first 60 characters followed by three dots.
    const std::string cut = std::string(60, 'a') + "...";
    // Compares the start of the sentence up to the end of the first name; the 5 is the length of "
    // for ". The number of drives comes from planSite, so this test checks the wording and not the
    // drive calculation.
    EXPECT_EQ(sentence.substr(0, sentence.find(" for ") + 5 + cut.size()),
              figureText(static_cast<double>(planSite(plan).drives), FigureKind::Drives) +
                  " \u00d7 24TB drives hold 1 day for " + cut);
    // 10,000 groups less the three named leave 9,997, with one camera each, so both counts are the
    // same.
    EXPECT_NE(sentence.find("3 days for " + std::string(60, 'c') +
                            "... (1 camera) and their own "
                            "retention for " +
                            figureText(9997, FigureKind::Drives) + " other groups (" +
                            figureText(9997, FigureKind::Drives) + " cameras)."),
              std::string::npos)
        << sentence;
    // A single name of 500 characters left uncut would already break this limit.
    EXPECT_LT(sentence.size(), 400U);
}

// Each group as it records: a scheduled group's periods beneath it with their rates, hours and
// activity; an event group's events and their share; a retention that is met or short. No
// column gives a value that is not in force.
TEST(SiteReportTest, GroupsTableShowsTheValuesInForce) {
    // Only the volumes and the retention text depend on the days; the other cells are the same in
    // both cases. The shortfall is 130,992.2 GB less the usable 56,000 GB, and the groups without
    // a retention of their own then drop to 0.0.
    const struct {
        int days;
        std::string parking;
        std::string loading;
        std::string entrances;
        std::string retention;
    } cases[] = {
        {90, "37,171.7", "5,724.8", "13,099.2", "90 days, met"},
        {900, "0.0", "0.0", "130,992.2", "900 days, short by 74,992.2 GB"},
    };
    for (const auto& c : cases) {
        const Report report = siteReport(warehouse(c.days), {"warehouse-site.json", "2026-04-23"});
        const ReportPart* groups = findPart(report, ReportPart::Kind::Table, "Camera groups");
        ASSERT_NE(groups, nullptr);
        const ReportTable& table = groups->table;
        EXPECT_EQ(table.header,
                  (std::vector<std::string>{"Group", "Cameras", "Resolution", "Frame rate",
                                            "kb/s per camera", "Hours a day", "Activity %",
                                            "GB per day", "Volume GB", "Retention"}));
        // An empty cell means that the value stands in the rows beneath or doesn't apply; a dash
        // marks a resolution or frame rate replaced by a customized rate. Parking's 94.5 GB a day
        // is the sum of its periods, 77.8 + 16.7. The Loading bay's 20.0% follows from its events:
        // 12 x (10 + 30 + 20) s = 720 s of the 3,600 in an hour. The events row has a single cell,
        // unlike the ten of the others.
        const std::vector<std::vector<std::string>> rows{
            {"Parking", "11", "4CIF", "", "", "", "", "94.5", c.parking, ""},
            {"day", "", "", "12 FPS", "1,024", "14", "100", "77.8", "", ""},
            {"night", "", "", "6 FPS", "512", "10", "60", "16.7", "", ""},
            {"Loading bay", "4", "-", "-", "1,536", "24", "20.0", "14.6", c.loading, ""},
            {"Events: 12 an hour, each with 10 s before, 30 s during and 20 s after: 20.0% of "
             "the time"},
            {"Entrances", "6", "4CIF", "25 FPS", "2,048", "24", "100", "145.5", c.entrances,
             c.retention},
        };
        EXPECT_EQ(cellsOf(table), rows);
        // Checked on their own because cellsOf keeps only the texts: periods are Part rows, the
        // line on events is a Note.
        std::vector<ReportRow::Kind> kinds;
        for (const ReportRow& row : table.rows) {
            kinds.push_back(row.kind);
        }
        using K = ReportRow::Kind;
        EXPECT_EQ(kinds, (std::vector<K>{K::Body, K::Part, K::Part, K::Body, K::Note, K::Body}));
        // The column widths are percentages of the table, one for each header cell, and must fill
        // it. The tolerance allows for rounding in the sum.
        double shares = 0.0;
        for (const double share : table.columnShares) {
            shares += share;
        }
        EXPECT_NEAR(shares, 100.0, 1e-9);
        EXPECT_EQ(table.columnShares.size(), table.header.size());
        // Marks the columns that hold figures. Group, Resolution, Frame rate and Retention count
        // as text.
        EXPECT_EQ(table.numberColumns, (std::vector<bool>{false, true, false, false, true, true,
                                                          true, true, true, false}));
    }
}

// Without a group of its own retention there is no Retention column; a customized rate in force
// shows no resolution or frame rate, a period of events its share, and an unnamed period its
// place.
TEST(SiteReportTest, GroupsTableLeavesOutWhatIsNotInForce) {
    // "Kept rate" has both a resolution with a frame rate and a customKbps; the customized 700
    // kb/s wins, so the other two are shown as dashes. In "Mixed" one period uses a frame rate and
    // the other a customized rate, so the dash stands in the row of the period alone.
    const SitePlan plan = readPlan(R"({"storage":"4TB","days":30,"hours":0,"groups":[
        {"name":"Kept rate","cameras":3,"resolution":"DCIF","standard":"NTSC",
         "customKbps":700,"frameRate":"30 FPS","hoursPerDay":12,"activityPercent":35},
        {"name":"Mixed","cameras":2,"resolution":"CIF","standard":"NTSC","schedule":[
          {"hours":8,"frameRate":"30 FPS"},
          {"name":"night","hours":16,"customKbps":256,
           "events":{"perHour":100,"preSeconds":5,"eventSeconds":30,"postSeconds":5}}]}]})");
    ASSERT_EQ(checkPlan(plan), std::nullopt);
    const Report report = siteReport(plan, {"p.json", "2026-04-23"});
    const ReportPart* groups = findPart(report, ReportPart::Kind::Table, "Camera groups");
    ASSERT_NE(groups, nullptr);
    // One column fewer than the ten of the warehouse's table.
    EXPECT_EQ(groups->table.header.size(), 9U);
    // 100 events of 40 s an hour overlap: they record the whole period.
    const std::vector<std::vector<std::string>> rows{
        {"Kept rate", "3", "-", "-", "700", "12", "35", "4.4", "130.6"},
        {"Mixed", "2", "CIF", "", "", "", "", "10.1", "303.2"},
        {"period 1", "", "", "30 FPS", "768", "8", "100", "6.1", ""},
        {"night", "", "", "-", "256", "16", "100.0", "4.0", ""},
        {"Events: 100 an hour, each with 5 s before, 30 s during and 5 s after: 100.0% of the "
         "time"},
    };
    // Volumes come from the unrounded daily amounts: "Kept rate" records about 4.353 GB a day,
    // shown as 4.4, and 30 days of it give 130.6 GB, not 132.0.
    EXPECT_EQ(cellsOf(groups->table), rows);
}

// Peak bandwidth takes each group at its highest rate, whatever its activity: 11 x 1,024 + 4 x
// 1,536 + 6 x 2,048 = 29,696 kb/s, and divided by 1,024 that is 29.0 Mb/s. The amount per day does
// count hours and activity: 94.5 + 14.6 + 145.5 = 254.6 GB.
TEST(SiteReportTest, KeyFiguresOfARetentionThatFallsShort) {
    const Report report = siteReport(warehouse(900), {"warehouse-site.json", "2026-04-23"});
    const ReportPart* key = findPart(report, ReportPart::Kind::Table, "Key figures");
    ASSERT_NE(key, nullptr);
    // The rows are compared in order. Usable capacity counts the 7 data drives (7 x 8 = 56 TB),
    // raw capacity all 12 (96 TB).
    const std::vector<std::vector<std::string>> rows{
        {"Cameras", "21 in 3 groups"},
        {"Peak bandwidth", "29.0 Mb/s"},
        {"Recorded per day", "254.6 GB"},
        {"Recording time held", "0 days 0 hours"},
        {"Own retention", "1 group, 6 cameras: 130,992.2 GB, short by 74,992.2 GB"},
        {"Drives to meet retention", "24 of 8TB, the same RAID level and spares"},
        {"Drives", "12 of 8TB: 7 data, 4 parity, 1 spare; 12 installed"},
        {"Usable capacity", "56.0 TB"},
        {"Raw capacity", "96.0 TB"},
    };
    EXPECT_EQ(cellsOf(key->table), rows);
    // Each row is a name and its value, so the table has no header row.
    EXPECT_TRUE(key->table.header.empty());
}

TEST(SiteReportTest, TitleAndDetailsOfTheProject) {
    // The plan is first reported without project details, so the title falls back to the name of
    // the plan file. The date is passed in, which keeps the subtitle the same on any day.
    SitePlan plan = warehouse();
    const Report untitled = siteReport(plan, {"warehouse-site.json", "2026-04-23"});
    EXPECT_EQ(untitled.title, "warehouse-site.json");
    EXPECT_EQ(untitled.subtitle, "Recorder storage plan, made with Ombrix Record Calculator " +
                                     std::string(version::kVersionText.view()) + " on 2026-04-23");
    plan.project = PlanProject{};
    // The title is a single line, so the tab becomes a space. The site may keep its line break,
    // with \r\n turned into a single \n.
    plan.project->name = "Depot\tNorth";
    plan.project->site = "1 Quay Street\r\nPortside";
    // A value of blanks alone counts as not given: the details expected below have no row for the
    // customer.
    plan.project->customer = "  ";
    plan.project->notes = "Walked on 12 March.\nNight on motion.";
    const Report named = siteReport(plan, {"warehouse-site.json", "2026-04-23"});
    EXPECT_EQ(named.title, "Depot North");
    const ReportPart* details = findPart(named, ReportPart::Kind::Details);
    ASSERT_NE(details, nullptr);
    EXPECT_EQ(details->details,
              (std::vector<std::pair<std::string, std::string>>{
                  {"Site", "1 Quay Street\nPortside"}, {"Plan file", "warehouse-site.json"}}));
    // The notes have no title to search for. They are found by their heading, and their text has
    // to be the very next part.
    const auto notes =
        std::find_if(named.parts.begin(), named.parts.end(), [](const ReportPart& p) {
            return p.kind == ReportPart::Kind::Heading && p.text == "Notes";
        });
    // Ends the test before the iterator is used if there is no such heading.
    ASSERT_NE(notes, named.parts.end());
    EXPECT_EQ((notes + 1)->text, "Walked on 12 March.\nNight on motion.");
}

// The literals are split after some escapes because a hex escape takes in every hex digit that
// follows: "\x7f" and "A" written together would be read as one escape.
TEST(ReportTextTest, ShowsNamesOnOneLineAndCutsThem) {
    // Nine characters in eleven bytes, as the euro sign takes three. A limit counted in bytes
    // would cut this text at 9, where the cases expect it whole.
    const std::string nine = "\xe2\x82\xac" + std::string("12345678"); // a euro sign and 8 digits
    const struct {
        std::string text;
        // The limit is in characters and doesn't include the dots: nine characters with a limit of
        // 8 keep the first eight and gain "...". With a limit of 0 an empty text stays empty,
        // while "x" becomes the dots alone.
        std::size_t longest;
        // When true, \r\n, \r and \n each become one \n. When false, each control character
        // becomes a space of its own, so \r\n leaves two.
        bool lines;
        std::string shown;
    } cases[] = {
        {"Gate\x01\x1f\x7f"
         "A",
         10, false, "Gate   A"},
        // C1 controls and the line and paragraph separators.
        {"a\xc2\x85"
         "b\xe2\x80\xa8"
         "c\xe2\x80\xa9"
         "d",
         10, false, "a b c d"},
        {"one\r\ntwo\rthree\nfour", 40, true, "one\ntwo\nthree\nfour"},
        {"one\r\ntwo", 40, false, "one  two"},
        // Bytes that are no UTF-8: a stray continuation byte, a cut sequence, an overlong form.
        {"a\x80"
         "b\xe2\x82"
         "c\xc0\xaf",
         20, false,
         "a\xef\xbf\xbd"
         "b\xef\xbf\xbd\xef\xbf\xbd"
         "c\xef\xbf\xbd\xef\xbf\xbd"},
        // Cut at the limit and one past it, by characters, not bytes.
        {nine, 9, false, nine},
        {nine, 8, false,
         "\xe2\x82\xac"
         "1234567..."},
        {"", 0, false, ""},
        {"x", 0, false, "..."},
    };
    for (const auto& c : cases) {
        // Each byte that isn't valid UTF-8 is replaced by one U+FFFD, so the cut sequence of two
        // bytes gives two of them. The input is printed on failure to identify the case.
        EXPECT_EQ(reportText(c.text, c.longest, c.lines), c.shown) << c.text;
    }
}

// The page comes first and the total second; the numbers are written without padding.
TEST(ReportTextTest, PageNumbers) {
    EXPECT_EQ(pageNumberText(1, 1), "Page 1 of 1");
    EXPECT_EQ(pageNumberText(12, 300), "Page 12 of 300");
}

} // namespace
} // namespace ombrix
