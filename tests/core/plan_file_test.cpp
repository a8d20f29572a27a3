/*
 * Checks the JSON plan reader, the CSV group reader and the plan writer, down to the exact
 * wording, line and column of a refusal. Small builders make one-line texts with known columns, so
 * the tests can state positions as plain numbers. Good input is compared with hand-built SitePlan
 * or CameraGroup values. Bad input comes as tables of BadFile rows, run by two parameterised
 * suites, one for JSON and one for CSV. Further tests write a plan out and read it back, which
 * ties the writer to the reader. The tests share constants and builders but no changing state.
 */
#include "core/plan_file.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace ombrix {
namespace {

// This text is 78 characters long, and many expected columns count on it. In a plan from site()
// with "days":3 the first group fills columns 37 to 114, so whatever follows its comma starts at
// 116. Adding a field here, or one space, shifts those numbers.
const std::string kGroup =
    R"({"name":"L","cameras":4,"resolution":"4CIF","standard":"PAL","frameRate":"25"})";

// Builds an expected group from the leading members only; the others keep the defaults of
// CameraGroup. Resolution, standard and frame rate are positions in lists, not names. Tests that
// expect events, a retention or a missing resolution set those members on the result afterwards.
CameraGroup group(std::string name, std::int32_t cameras, int resolution, int standard,
                  std::variant<FrameRatePosition, CustomKbps> rate, double hoursPerDay = 24.0,
                  double activityPercent = 100.0) {
    // The values are matched to members by position, so this list has to follow the order in which
    // CameraGroup declares them.
    return {std::move(name), cameras, resolution, standard, rate, hoursPerDay, activityPercent};
}

// Wraps fields in a one-line plan. The prefix up to the first comma takes 17 characters, so fields
// start at column 18: for "days":3, the value stands at column 25 and the groups array at column
// 36. The argument must be empty or end in a comma, because "groups" follows it directly. Expected
// positions throughout the tables rest on this layout.
std::string site(const std::string& fields, const std::string& groups = "[" + kGroup + "]") {
    return "{\"storage\":\"8TB\"," + fields + "\"groups\":" + groups + "}";
}

TEST(PlanJsonReadTest, ReadsSiteAndGroupsWithTheirDefaults) {
    const std::string text = R"({
  "storage": "1.2tb",
  "days": 30,
  "groups": [
    {"name": "Lobby", "cameras": 12, "resolution": "4cif", "standard": "pal", "frameRate": "25"},
    {"name": "Gate", "cameras": 3, "resolution": "QCIF", "standard": "NTSC",
     "frameRate": "1/2 FPS", "hoursPerDay": 12.5, "activityPercent": 30},
    {"name": "", "cameras": 100000, "resolution": "CIF", "standard": "PAL", "customKbps": 0.5}
  ]
})";
    // The second argument serves only as the name put in front of messages; the text itself is
    // already in memory, and no file of that name is opened.
    const auto read = readPlanJson(text, "site.json");
    ASSERT_TRUE(read) << read.error;
    SitePlan expected;
    // A TB counts as 1000 GB, so "1.2tb" becomes 1200, and the unit is taken in lower case too.
    // The text gives no raid, arraySize or spares, so the next three values are what the reader
    // fills in.
    expected.storageGb = 1200;
    expected.raid = RaidLevel::None;
    expected.arraySize = 8;
    expected.spares = 0;
    expected.target = RecordingPeriod{30, 0.0};
    // Positions count from 0 in the order the refusal messages list the names: 4CIF is 0, CIF 3
    // and QCIF 4; PAL is 0 and NTSC 1. "1/2 FPS" is the fourteenth frame rate of its list, hence
    // 13. The first group gives neither hours nor activity and gets 24 and 100.
    expected.groups = {group("Lobby", 12, 0, 0, FrameRatePosition{0}),
                       group("Gate", 3, 4, 1, FrameRatePosition{13}, 12.5, 30.0),
                       group("", 100000, 3, 0, CustomKbps{0.5})};
    EXPECT_EQ(*read.value, expected);
}

TEST(PlanJsonReadTest, ReadsRaidSparesAndInstalledDrives) {
    // RAID names are matched without regard to case, and 4 is the smallest array that raid6 takes.
    const auto read =
        readPlanJson(site(R"("raid":"RAID6","arraySize":4,"spares":2,"drives":12,)"), "site.json");
    ASSERT_TRUE(read) << read.error;
    EXPECT_EQ(read.value->raid, RaidLevel::Raid6);
    EXPECT_EQ(read.value->arraySize, 4);
    EXPECT_EQ(read.value->spares, 2);
    // The extra parentheses are needed: the preprocessor splits macro arguments at commas, and
    // neither angle brackets nor braces protect the comma between the two template arguments. The
    // same holds for the other parenthesised values in these tests.
    EXPECT_EQ(read.value->target,
              (std::variant<RecordingPeriod, InstalledDrives>{InstalledDrives{12}}));
    // 2147483647 is the largest 32-bit signed integer. It has to arrive exactly, neither wrapped
    // nor refused, although far more drives than spares are then installed.
    const auto most = readPlanJson(site(R"("spares":2,"drives":2147483647,)"), "site.json");
    ASSERT_TRUE(most) << most.error;
    EXPECT_EQ(std::get<InstalledDrives>(most.value->target).count, 2147483647);
}

// The project's texts, the price and the currency are read as given, and nothing of them is
// made up where the file leaves them out.
TEST(PlanJsonReadTest, ReadsTheProjectThePriceAndTheCurrency) {
    // Inside a raw string \n is a backslash and an n, so the JSON parser turns it into a line
    // break. The expected values below are ordinary literals, in which C++ itself has already made
    // the break. Both sides therefore hold the same characters.
    const auto read = readPlanJson(
        site(R"("days":30,"pricePerDrive":189.9,"currency":"EUR","project":{"name":"Harbour )"
             R"(Hotel","site":"1 Quay Road\nPortsmouth","date":"2024-02-29",)"
             R"("notes":"Two lines\r\nof notes\twith a tab","customer":""},)"),
        "site.json");
    ASSERT_TRUE(read) << read.error;
    EXPECT_EQ(read.value->pricePerDrive, 189.9);
    EXPECT_EQ(read.value->currency, "EUR");
    PlanProject project;
    project.name = "Harbour Hotel";
    // An empty text that was given differs from one left out: customer must come back as an empty
    // string, while installer, absent from the file, stays unset. Comparing the whole project
    // checks both.
    project.customer = "";
    project.site = "1 Quay Road\nPortsmouth";
    project.date = "2024-02-29";
    project.notes = "Two lines\r\nof notes\twith a tab";
    EXPECT_EQ(read.value->project, project);

    // An empty project object yields a project without members, whereas no project field at all
    // yields nullopt further down. Were the two merged, a plan would not come back the same after
    // being written.
    const auto bare = readPlanJson(site(R"("days":30,"project":{},)"), "site.json");
    ASSERT_TRUE(bare) << bare.error;
    EXPECT_EQ(bare.value->project, PlanProject{});
    EXPECT_EQ(bare.value->pricePerDrive, std::nullopt);
    EXPECT_EQ(bare.value->currency, std::nullopt);
    const auto none = readPlanJson(site(R"("days":30,)"), "site.json");
    ASSERT_TRUE(none) << none.error;
    EXPECT_EQ(none.value->project, std::nullopt);

    // The texts of 200 characters and the dearest drive are taken, one more is not.
    const std::string name200(200, 'x');
    // Both upper limits are inclusive, so a name of exactly 200 characters and a price of exactly
    // 1000000000 pass together. The refusals just past them are the rows
    // customer_of_201_characters and price_above_the_most in the table of bad files.
    const auto longest = readPlanJson(site(R"("days":30,"pricePerDrive":1000000000,"project":)"
                                           R"({"name":")" +
                                           name200 + R"("},)"),
                                      "site.json");
    ASSERT_TRUE(longest) << longest.error;
    EXPECT_EQ(longest.value->project->name, name200);
}

// A JSON number with a fraction of 0 is a whole number, however it is written.
TEST(PlanJsonReadTest, WholeNumbersMayBeWrittenWithAFractionOfZero) {
    const auto read = readPlanJson(
        site(
            R"("arraySize":8.0,"spares":1e0,"days":30.0,)",
            R"([{"name":"L","cameras":4.0,"resolution":"4CIF","standard":"PAL","frameRate":"25"}])"),
        "site.json");
    ASSERT_TRUE(read) << read.error;
    EXPECT_EQ(read.value->arraySize, 8);
    EXPECT_EQ(read.value->spares, 1);
    EXPECT_EQ(std::get<RecordingPeriod>(read.value->target).days, 30);
    EXPECT_EQ(read.value->groups[0].cameras, 4);
}

// Under a customized rate a group needs no resolution, standard or frame rate; what it gives
// is kept, and written back as it was given.
TEST(PlanJsonReadTest, CustomizedGroupsKeepWhatTheyGive) {
    // The three groups give nothing beside the rate, a standard with a frame rate, and a
    // resolution alone. Together they show that the flags for resolution and standard are set
    // independently of each other.
    const std::string text =
        site(R"("days":3,)",
             R"([{"name":"A","cameras":2,"customKbps":100},)"
             R"({"name":"B","cameras":2,"standard":"NTSC","frameRate":"30","customKbps":100.5},)"
             R"({"name":"C","cameras":2,"resolution":"CIF","customKbps":1}])");
    const auto read = readPlanJson(text, "site.json");
    ASSERT_TRUE(read) << read.error;
    const auto& g = read.value->groups;
    EXPECT_FALSE(g[0].givesResolution);
    EXPECT_FALSE(g[0].givesStandard);
    EXPECT_EQ(std::get<CustomKbps>(g[0].rate), CustomKbps(100.0));
    EXPECT_FALSE(g[1].givesResolution);
    EXPECT_TRUE(g[1].givesStandard);
    EXPECT_EQ(g[1].standard, 1);
    // The second member is the position of the frame rate that the group keeps beside its
    // customized rate. "30" heads the NTSC list, so it is 0, which is different from keeping none.
    EXPECT_EQ(std::get<CustomKbps>(g[1].rate), CustomKbps(100.5, 0));
    EXPECT_TRUE(g[2].givesResolution);
    EXPECT_EQ(g[2].resolution, 3);
    const std::string written = writePlanJson(*read.value);
    // The search text runs straight from cameras to customKbps, so it fails if the writer puts in
    // a resolution or standard that the group never gave. The 100 of the input is written as 100.0
    // because the rate is a floating-point number.
    EXPECT_NE(written.find("\"name\": \"A\",\n      \"cameras\": 2,\n      \"customKbps\": 100.0"),
              std::string::npos)
        << written;
    // The kept frame rate is stored as a position, not as text, so "30" comes back in the writer's
    // own form, "30 FPS". The reader takes both spellings.
    EXPECT_NE(written.find("\"standard\": \"NTSC\",\n      \"frameRate\": \"30 FPS\",\n      "
                           "\"customKbps\": 100.5"),
              std::string::npos)
        << written;
    const auto back = readPlanJson(written, "written.json");
    ASSERT_TRUE(back) << back.error;
    EXPECT_EQ(*back.value, *read.value);
}

// Hostile texts: deep nesting, a NUL byte, a key given twice deep inside, all refused at
// their place with memory and time that grow with the text only.
TEST(PlanJsonReadTest, HostileTextsAreRefusedWhereTheyGoWrong) {
    // A well-formed text, so nothing but its depth can be refused. The brackets of levels 1 to 64
    // stand at columns 1 to 64 and the one at column 65 is too deep. The path in the message shows
    // the first six steps rather than all of them, which keeps the message short.
    const std::string deep = std::string(70000, '[') + std::string(70000, ']');
    EXPECT_EQ(
        readPlanJson(deep, "deep.json").error,
        "deep.json:1:65: [0][0][0][0][0][0]: wants at most 64 levels of objects and arrays, found "
        "more");
    const std::string deepValue =
        site(R"("days":3,)", "[{\"name\":" + std::string(100000, '[') + "}]");
    // The plan, the groups array and the group are levels 1 to 3. The name's first bracket is
    // level 4 at column 45, so level 64 is at column 105 and the fault at 106. Again six path
    // steps are shown: groups, [0], name and three times [0].
    EXPECT_EQ(
        readPlanJson(deepValue, "deep.json").error,
        "deep.json:1:106: groups[0].name[0][0][0]: wants at most 64 levels of objects and arrays, "
        "found more");
    // Within the limit the depth is fine, though the field is refused.
    const std::string sixtyFour =
        site(R"("days":3,)", "[{\"name\":" + std::string(61, '[') + std::string(61, ']') + "}]");
    // Three outer levels and 61 brackets make exactly 64, so the reading succeeds and the refusal
    // now comes from the check of the name field. It points at the start of the value, column 45,
    // instead of a bracket deep inside.
    EXPECT_EQ(readPlanJson(sixtyFour, "ok.json").error,
              "ok.json:1:45: groups[0].name: wants text of at most 100 characters, found an array");
    // The explicit length is essential: built from the bare literal, the string would end at the
    // first NUL and the reader would see a different fault. Here 17 characters stand before the
    // NUL, which puts it at column 18.
    EXPECT_EQ(readPlanJson(std::string("{\"storage\":\"8TB\",\0\"days\":3}", 28), "nul.json").error,
              "nul.json:1:18: wants text, found a NUL byte");
    // Within a value the message names the field as well. The quote opens at column 12 and 8 and T
    // follow, so the NUL is at column 15, and the position given is that of the byte, not of the
    // start of the value.
    EXPECT_EQ(readPlanJson(std::string("{\"storage\":\"8T\0B\"}", 19), "nul.json").error,
              "nul.json:1:15: storage: wants text, found a NUL byte");
    // The plan proper ends at column 116, so this NUL comes after a complete document. It is
    // refused all the same; text after the closing brace is not ignored.
    EXPECT_EQ(readPlanJson(site(R"("days":3,)") + std::string(1, '\0'), "nul.json").error,
              "nul.json:1:117: wants text, found a NUL byte");
    // A syntax error that stands before a NUL is the one reported: x is at column 12, the NUL at
    // column 13.
    EXPECT_EQ(readPlanJson(std::string("{\"storage\":x\0", 14), "nul.json").error,
              "nul.json:1:12: storage: syntax error while parsing value - invalid literal; last "
              "read: '\"storage\":x'");
    // The repeated key is found while the text is read, before the fields are checked. That is why
    // the message speaks of b at column 58 and not of a name that is an object instead of text.
    EXPECT_EQ(
        readPlanJson(site(R"("days":3,)", R"([{"name":{"a":[{"b":1,"b":2}]}}])"), "dup.json").error,
        "dup.json:1:58: groups[0].name.a[0].b: wants the field once, found it again");
}

// A plan holds at most 10000 groups, and names their most characters: one more is refused by
// the readers of plan files, batch plans and CSV plans alike, and a window cannot open it.
TEST(PlanJsonReadTest, GroupsAndNamesAtTheirLimits) {
    // Joins count copies of the same group. The first is put in before the loop so that commas
    // fall only between groups; a count of 0 would still give one group.
    const auto groupsOf = [](std::size_t count) {
        std::string out = "[" + kGroup;
        for (std::size_t i = 1; i < count; ++i) {
            out += "," + kGroup;
        }
        return out + "]";
    };
    const auto most = readPlanJson(site(R"("days":3,)", groupsOf(10000)), "most.json");
    ASSERT_TRUE(most) << most.error;
    EXPECT_EQ(most.value->groups.size(), 10000U);
    const std::string tooMany = site(R"("days":3,)", groupsOf(10001));
    // The fault is placed at the opening bracket of the array, column 36, and not at the group
    // that is one too many, because the message is about the whole array and gives its full count.
    const std::string message =
        "many.json:1:36: groups: wants an array of 1 to 10000 camera groups, found 10001 groups";
    EXPECT_EQ(readPlanJson(tooMany, "many.json").error, message);
    EXPECT_EQ(readPlanJsonAsIs(tooMany, "many.json").error, message);
    // A value that is already parsed carries no line or column, so the message has only the given
    // origin in front. The rest of the wording must match that of the text readers.
    EXPECT_EQ(readPlanValue(nlohmann::ordered_json::parse(tooMany), "plan").error,
              "plan: groups: wants an array of 1 to 10000 camera groups, found 10001 groups");

    // Puts one name on the group and one on its only period. The customKbps it also writes for the
    // group merely keeps the builder simple, and the helper below has to remove it before the text
    // is read.
    const auto named = [](const std::string& group, const std::string& period) {
        return site(R"("days":3,)", R"([{"name":")" + group +
                                        R"(","cameras":1,"customKbps":64,"schedule":[{"name":")" +
                                        period + R"(","hours":24,"customKbps":64}]}])");
    };
    // The schedule leaves no customKbps of the group beside it.
    const auto scheduled = [](std::string text) {
        // The 16 characters replaced are "customKbps":64, with its quotes and comma. Searching for
        // them together with "schedule" finds the group's rate; the period has the same field
        // later in the text, and it has to stay.
        return text.replace(text.find(R"("customKbps":64,"schedule")"), 16, "");
    };
    // One character of three bytes. Names built from it can tell a limit counted in characters
    // from one counted in bytes: 100 of them are within the limit for a group name but take 300
    // bytes.
    const std::string euro = "\xe2\x82\xac";
    std::string group100;
    std::string period40;
    for (int i = 0; i < 100; ++i) {
        group100 += euro;
        period40 += i < 40 ? euro : "";
    }
    const auto fine = readPlanJson(scheduled(named(group100, period40)), "names.json");
    ASSERT_TRUE(fine) << fine.error;
    // size() counts bytes, so 300 here means that all 100 characters arrived whole.
    EXPECT_EQ(fine.value->groups[0].name.size(), 300U);
    EXPECT_EQ(readPlanJson(scheduled(named(group100 + "x", period40)), "names.json").error,
              "names.json:1:45: groups[0].name: wants text of at most 100 characters, found 101 "
              "characters");
    // Columns count characters too. The group's name with its quotes fills columns 45 to 146, and
    // the period's name starts at 180. Counted in bytes, the 200 extra bytes of the group's name
    // would move it to 380.
    EXPECT_EQ(readPlanJson(scheduled(named(group100, period40 + "x")), "names.json").error,
              "names.json:1:180: groups[0].schedule[0].name: wants text of at most 40 "
              "characters, found 41 characters");
}

// The fullest group, of every field, a schedule of the most periods and each period with its
// events, makes 88 values: the most groups of it read within the values a plan file may hold. A
// text of more values is refused as it is read, at the first one past them.
TEST(PlanJsonReadTest, TheFullestPlanReadsWithinTheValuesAPlanHolds) {
    // Sets every optional setting of the site, as the count below relies on them all being
    // written: storage, raid, arraySize, spares, drives, price and currency are the 7 settings.
    SitePlan plan;
    plan.storageGb = 8000;
    plan.spares = 1;
    plan.target = InstalledDrives{40};
    plan.pricePerDrive = 100.0;
    plan.currency = "EUR";
    plan.project = PlanProject{"n", "c", "s", "i", "2025-03-14", "notes"};
    // The local variable hides the helper function of the same name for the rest of this test, so
    // the group is built by naming its type.
    CameraGroup group = CameraGroup{std::string(100, 'g'), 1, 0, 0, FrameRatePosition{0}};
    group.retention = RecordingPeriod{1, 0.5};
    // Eight is the largest number of periods in a schedule, and eight times 3 hours fills the day
    // of 24 exactly. Longer periods would be refused for their sum.
    for (int p = 0; p < 8; ++p) {
        // The rate keeps frame rate position 3 beside the 64, so both frameRate and customKbps are
        // written. With name and hours that makes the 4 fields of a period. Events take the place
        // of activityPercent, since the reader refuses the two together.
        group.schedule.push_back(SchedulePeriod{std::string(40, 'p'), 3.0, CustomKbps{64.0, 3},
                                                100.0, EventRecording{1.0, 2.0, 3.0, 4.0}});
    }
    // Two groups suffice to show what one more group adds to the count; writing the full number of
    // groups would only make the test slower.
    plan.groups.assign(2, group);
    const std::string text = writePlanJson(plan);
    const auto read = readPlanJson(text, "full.json");
    ASSERT_TRUE(read) << read.error;
    EXPECT_EQ(*read.value, plan);
    // 88 values a group (the group, 6 fields, the schedule, and 8 periods of 4 fields with
    // events of 4), and 16 of the site: the root, 7 settings, the project and its 6 texts, and the
    // array of the groups.
    const std::size_t values = 2 * 88 + 16;
    // The two calls pin the count from both sides. For 2 groups it is 192: with a limit of 192 the
    // parsed document comes back, the first alternative of the result, and with 191 the other one.
    // Had the writer gained or lost a single field, one of these lines would fail.
    EXPECT_EQ(readPositionedJson(text, 1, values).index(), 0U);
    EXPECT_EQ(readPositionedJson(text, 1, values - 1).index(), 1U);
    // Ties the two limits together: 10000 groups of 88 values and 16 for the site make 880016,
    // within the 900100 allowed. Anyone who adds a field to groups or periods has to check this
    // sum again, or plans within the group limit could become unreadable.
    EXPECT_LE(kMostGroups * 88 + 16, kMostPlanValues);
    // Of the 1800201 characters those at even positions stay zeros and the others become commas,
    // which leaves 900101 zeros in a valid array. The odd length makes the list end in a zero and
    // not in a comma.
    std::string zeros(2 * kMostPlanValues + 1, '0');
    for (std::size_t i = 1; i < zeros.size(); i += 2) {
        zeros[i] = ',';
    }
    const std::string many =
        R"({"storage":"8TB","days":3,"x":[)" + zeros + R"(],"groups":[)" + kGroup + "]}";
    // The plan, storage, days and the array use up 4 values, so 900096 zeros still fit. The next
    // one stands at column 31 + 2 * 900096 + 1 = 1800224. The unknown field x is not what gets
    // reported, because the limit strikes while the text is being read.
    EXPECT_EQ(readPlanJson(many, "many.json").error,
              // The root, the storage, the days, the array and 900097 zeros of 2 characters each
              // after the 31 of the text before them.
              "many.json:1:1800224: x: wants at most 900100 values in all, objects and arrays "
              "too, found more");
}

// Plan files are read at most 16 MiB, and a window's reads never wait: a FIFO or a device is
// refused before anything is read.
TEST(PlanFileReadTest, ReadsAreBoundedAndRegularFilesOnlyWhereAsked) {
    // This must be a writable array, not a pointer to a literal: mkdtemp overwrites the X
    // characters in place with the name it has chosen.
    char folder[] = "/tmp/ombrix-read-XXXXXX";
    ASSERT_NE(mkdtemp(folder), nullptr);
    const std::string dir = folder;
    const std::string plain = dir + "/plan.json";
    std::ofstream(plain) << "{}";
    const std::string sparse = dir + "/sparse.json";
    std::ofstream(sparse).close();
    // truncate extends the empty file to one byte over the limit without writing any data, so the
    // test needs next to no disk space. The second file gets exactly 16 MiB, to show that the
    // limit itself is allowed.
    ASSERT_EQ(truncate(sparse.c_str(), 16 * 1024 * 1024 + 1), 0);
    const std::string exact = dir + "/exact.json";
    std::ofstream(exact).close();
    ASSERT_EQ(truncate(exact.c_str(), 16 * 1024 * 1024), 0);
    const std::string fifo = dir + "/fifo.json";
    // Nothing ever opens this FIFO for writing. A plain blocking open for reading would wait for a
    // writer and hang the test, so a reader that gets the check wrong shows up as a test that does
    // not end.
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);

    // The path to open and the name for messages are separate arguments. This lets the expected
    // messages leave out the random folder name.
    EXPECT_EQ(*readPlanFileText(plain, "plan.json", PlanFileSource::RegularFileOnly).value, "{}");
    EXPECT_EQ(readPlanFileText(exact, "exact.json", PlanFileSource::AnyFile).value->size(),
              16U * 1024 * 1024);
    EXPECT_EQ(readPlanFileText(sparse, "sparse.json", PlanFileSource::AnyFile).error,
              "sparse.json: larger than 16 MiB; not a plan file");
    // The device never reaches an end, so the limit has to be applied to the bytes as they arrive;
    // looking for the end of the file first would not return.
    EXPECT_EQ(readPlanFileText("/dev/zero", "/dev/zero", PlanFileSource::AnyFile).error,
              "/dev/zero: larger than 16 MiB; not a plan file");
    // The same device that AnyFile read up to the limit is refused here for its kind, as are the
    // FIFO and the folder. The path goes into the failure output because the three cases share one
    // message.
    for (const std::string& path : {fifo, std::string("/dev/zero"), dir}) {
        EXPECT_EQ(readPlanFileText(path, "x", PlanFileSource::RegularFileOnly).error,
                  "x: not a regular file; a plan is read from a file")
            << path;
    }
    // A file that cannot be opened is reported with the system's own reason and in a form of its
    // own, without the name and colon at the front.
    EXPECT_EQ(readPlanFileText(dir + "/none.json", "none.json", PlanFileSource::AnyFile).error,
              "cannot read none.json: No such file or directory");
    for (const std::string& path : {plain, sparse, exact, fifo}) {
        std::remove(path.c_str());
    }
    // rmdir removes empty folders only, so the files have to be deleted first.
    rmdir(folder);
}

// An object of very many keys is read in time that grows with its keys, not their square: a
// repeated key is found through a set, and new keys are appended without a search.
TEST(PlanJsonReadTest, ObjectsOfManyKeysAreReadInOnePass) {
    std::string text = "{\"storage\":\"2TB\"";
    // With this many keys, work that grows with their square would take some 200000 * 200000 / 2 =
    // 20 billion comparisons, which would be noticed in the running time. No time is measured
    // here.
    for (int i = 0; i < 200000; ++i) {
        text += ",\"k" + std::to_string(i) + "\":1";
    }
    // storage takes 16 characters and the comma one, so k0 stands at column 18. It is the first of
    // 200000 unknown fields and the only one named.
    EXPECT_EQ(readPlanJson(text + "}", "wide.json").error,
              "wide.json:1:18: k0: unknown field; wants one of storage, raid, arraySize, spares, "
              "days, hours, drives, groups, project, pricePerDrive, currency");
    // Although k0 is unknown as well, the repeated key far behind it is reported: repeats are
    // found while the text is read, unknown fields in a later pass over the result. This also
    // shows that a key is remembered across the whole object.
    EXPECT_EQ(readPlanJson(text + ",\"k199999\":2}", "wide.json").error,
              "wide.json:1:2288908: k199999: wants the field once, found it again");
}

// The window's reader: the plan as the file gives it, with every range refusal placed.
TEST(PlanJsonReadTest, AsIsGivesThePlanWithEveryRefusalAndItsPlace) {
    // Three values are out of range, but each has the right type, and that is the difference that
    // matters here: such a text still describes a plan. The second group is valid and must add no
    // refusal.
    const std::string text = "{\n  \"storage\": \"8TB\",\n  \"days\": 0,\n  \"groups\": [\n"
                             "    {\"name\": \"a\", \"cameras\": 0, \"customKbps\": 40000},\n"
                             "    {\"name\": \"b\", \"cameras\": 4, \"customKbps\": 10}\n  ]\n}";
    const auto read = readPlanJsonAsIs(text, "unfinished.json");
    ASSERT_TRUE(read) << read.error;
    ASSERT_EQ(read.value->refusals.size(), 3U);
    const auto& r = read.value->refusals;
    // Refusals come in the order in which the fields are checked, the site before its groups. Each
    // has both a finished message with its position and the plain parts, field and place, for
    // callers that need them apart.
    EXPECT_EQ(r[0].message, "unfinished.json:3:11: days: not set yet; wants days and hours that "
                            "make a recording time above 0");
    EXPECT_EQ(r[1].refusal.field, "groups[0].cameras");
    EXPECT_EQ(r[1].place, (TextPlace{5, 30}));
    EXPECT_EQ(r[2].message, "unfinished.json:5:47: groups[0].customKbps: wants a number above 0 "
                            "and at most 32768, found 40000");
    // The refused value is kept as it was given, not corrected or replaced by a default.
    EXPECT_EQ(read.value->plan.groups[0].cameras, 0);
    // The strict reader gives the first of these refusals, word for word, and no plan.
    EXPECT_EQ(readPlanJson(text, "unfinished.json").error, r[0].message);
    // A fault of shape gives no plan at all.
    EXPECT_EQ(readPlanJsonAsIs(site(R"("days":"3",)"), "x.json").error,
              "x.json:1:25: days: wants a whole number from 0 to 36500, found \"3\"");
}

TEST(PlanJsonReadTest, HoursAloneAndMinusZero) {
    // Days may be left out when hours are given, and then count as 0. Half a day short of a full
    // one is enough, since the two together have to be above 0.
    const auto hours = readPlanJson(site(R"("hours":23.5,)"), "site.json");
    ASSERT_TRUE(hours) << hours.error;
    EXPECT_EQ(std::get<RecordingPeriod>(hours.value->target), (RecordingPeriod{0, 23.5}));
    const auto minusZero = readPlanJson(site(R"("days":2,"hours":-0.0,)"), "site.json");
    ASSERT_TRUE(minusZero) << minusZero.error;
    // Comparing with 0.0 would prove nothing, because minus zero equals zero. Only the sign bit
    // shows that the reader has turned it into plain zero.
    EXPECT_FALSE(std::signbit(std::get<RecordingPeriod>(minusZero.value->target).hours));
}

TEST(PlanJsonReadTest, TheWorkedExampleReads) {
    std::ifstream in(OMBRIX_EXAMPLE_PLAN);
    std::stringstream text;
    // If the file cannot be opened, the stream stays empty and the read fails with the syntax
    // error for an empty text. The assertion below then prints that error, so the cause has to be
    // looked for in the path.
    text << in.rdbuf();
    const auto read = readPlanJson(text.str(), "mixed-site.json");
    ASSERT_TRUE(read) << read.error;
    EXPECT_EQ(read.value->raid, RaidLevel::Raid6);
    EXPECT_EQ(read.value->spares, 1);
    EXPECT_EQ(read.value->groups.size(), 3U);
}

// One row of a table: a label, the input and the complete message expected for it. Both the JSON
// and the CSV suites use it. Text and message are owned strings because many rows join them from
// parts.
struct BadFile {
    // Becomes the last part of the test's name, so it may hold only letters, digits and
    // underscores and must not occur twice within one table.
    const char* name;
    std::string text;
    std::string message;
};

// GoogleTest finds this function through the type's namespace and uses it to print a parameter.
// Without it, the output would show the raw bytes of the struct.
void PrintTo(const BadFile& file, std::ostream* out) {
    *out << file.name;
}

// The fixture holds nothing of its own. It is filled by two tables, Plan and Schedule, whose names
// go in front of the labels.
class BadJsonFiles : public ::testing::TestWithParam<BadFile> {};

// Compares the whole message, so wording, position and field path are all fixed. When a text has
// several faults the first one checked is expected: storage_missing also has an empty groups
// array, yet only storage is named.
TEST_P(BadJsonFiles, AreRefusedWithOneMessage) {
    const auto read = readPlanJson(GetParam().text, "site.json");
    EXPECT_FALSE(read);
    // A failed read must leave no half-filled plan behind; callers may go by either the value or
    // the error.
    EXPECT_FALSE(read.value.has_value());
    EXPECT_EQ(read.error, GetParam().message);
}

// The rates are listed in the order of their positions, so 25 is 0 and 1/16 is 16. It is used
// where PAL is in force; the NTSC list differs in its first entry, 30, and is written out in its
// own row.
const std::string kFrameRatesPal =
    "25, 22, 20, 18, 16, 15, 12, 10, 8, 6, 4, 2, 1, 1/2, 1/4, 1/8 or 1/16 FPS";

// Positions follow a pattern: a bad value is placed at the value, an unknown or repeated field at
// its key, and a missing field at the brace of the object that lacks it. So days given as text is
// at column 25, the unknown spare at 27, and a group without a standard at 37. Columns count
// characters: after the name Café the rate is at column 114, though the é takes two bytes. A CR
// and LF pair ends one line, not two.
INSTANTIATE_TEST_SUITE_P(
    Plan, BadJsonFiles,
    ::testing::Values(
        BadFile{"empty", "",
                "site.json:1:1: syntax error while parsing value - unexpected end of input; "
                "expected '[', '{', or a literal"},
        BadFile{"trailing_comma", site(R"("days":30,)", "[" + kGroup + "],"),
                "site.json:1:118: syntax error while parsing object key - unexpected '}'; "
                "expected string literal"},
        BadFile{"unclosed", "{\n  \"storage\": \"8TB\",\n  \"days\": 30\n",
                "site.json:4:1: syntax error while parsing object - unexpected end of input; "
                "expected '}'"},
        BadFile{"comment", "{\"storage\":\"8TB\", // drives\n}",
                "site.json:1:19: syntax error while parsing object key - invalid literal; last "
                "read: '\"8TB\", /'; expected string literal"},
        BadFile{"bad_utf8_in_a_value",
                site(R"("days":3,)", R"([{"name":"L)"
                                     "\xff"
                                     R"(","cameras":4}])"),
                "site.json:1:47: groups[0].name: syntax error while parsing value - invalid "
                "string: ill-formed UTF-8 byte; last read: '\"L\\xff'"},
        BadFile{"number_beyond_a_double", site(R"("days":1e400,)"),
                "site.json:1:25: days: number overflow parsing '1e400'"},
        BadFile{"not_an_object", "[1, 2]",
                "site.json:1:1: plan: wants an object with the fields of a plan, found an array"},
        BadFile{"unknown_site_field", site(R"("days":3,"spare":1,)"),
                "site.json:1:27: spare: unknown field; wants one of storage, raid, arraySize, "
                "spares, days, hours, drives, groups, project, pricePerDrive, currency"},
        BadFile{"unknown_odd_field", site(R"("days":3,"a b":1,)"),
                "site.json:1:27: [\"a b\"]: unknown field; wants one of storage, raid, arraySize, "
                "spares, days, hours, drives, groups, project, pricePerDrive, currency"},
        BadFile{"field_twice", site(R"("days":30,"days":31,)"),
                "site.json:1:28: days: wants the field once, found it again"},
        BadFile{"storage_missing", R"({"days":3,"groups":[]})",
                "site.json:1:1: storage: missing; wants a drive size in whole GB, such as "
                "\"750GB\" or \"1.2TB\""},
        BadFile{"storage_a_number", R"({"storage":8000,"days":3,"groups":[]})",
                "site.json:1:12: storage: wants a drive size in whole GB, such as \"750GB\" or "
                "\"1.2TB\", found 8000"},
        BadFile{"storage_not_whole", R"({"storage":"8.5GB","days":3,"groups":[]})",
                "site.json:1:12: storage: wants a whole number of GB (1 TB is 1000 GB), found "
                "\"8.5GB\""},
        BadFile{"raid_unknown", site(R"("raid":"raid4","days":3,)"),
                "site.json:1:25: raid: wants none, raid1, raid5, raid6 or raid10, found \"raid4\""},
        BadFile{"raid5_of_two", site(R"("raid":"raid5","arraySize":2,"days":3,)"),
                "site.json:1:45: arraySize: wants a whole number of 3 or more for raid5, found 2"},
        BadFile{"raid6_of_a_fraction", site(R"("raid":"raid6","arraySize":4.5,"days":3,)"),
                "site.json:1:45: arraySize: wants a whole number of 4 or more for raid6, found "
                "4.5"},
        BadFile{"spares_negative", site(R"("spares":-1,"days":3,)"),
                "site.json:1:27: spares: wants a whole number of 0 or more, found -1"},
        BadFile{"days_as_text", site(R"("days":"30",)"),
                "site.json:1:25: days: wants a whole number from 0 to 36500, found \"30\""},
        BadFile{"days_with_a_fraction", site(R"("days":30.5,)"),
                "site.json:1:25: days: wants a whole number from 0 to 36500, found 30.5"},
        BadFile{"days_too_many", site(R"("days":36501,)"),
                "site.json:1:25: days: wants a whole number from 0 to 36500, found 36501"},
        BadFile{"hours_of_a_day", site(R"("days":1,"hours":24,)"),
                "site.json:1:35: hours: wants a number from 0 up to but not including 24, found "
                "24"},
        BadFile{"no_time", site(R"("days":0,"hours":0,)"),
                "site.json:1:25: days: not set yet; wants days and hours that make a recording "
                "time above 0"},
        BadFile{"no_time_in_hours_alone", site(R"("hours":0.0,)"),
                "site.json:1:1: days: not set yet; wants days and hours that make a recording "
                "time above 0"},
        BadFile{"neither_time_nor_drives", site(""),
                "site.json:1:1: days: missing; wants days and hours, or drives"},
        BadFile{"time_and_drives", site(R"("days":3,"drives":4,)"),
                "site.json:1:36: drives: wants either days and hours, or drives, found both"},
        BadFile{"no_drives", site(R"("drives":0,)"),
                "site.json:1:27: drives: wants a whole number of 1 or more, found 0"},
        BadFile{"spares_beyond_the_drives", site(R"("drives":3,"spares":4,)"),
                "site.json:1:38: spares: wants at most the 3 drives installed, found 4"},
        BadFile{"groups_missing", R"({"storage":"8TB","days":3})",
                "site.json:1:1: groups: missing; wants an array of 1 to 10000 camera groups"},
        BadFile{"groups_an_object", site(R"("days":3,)", "{}"),
                "site.json:1:36: groups: wants an array of 1 to 10000 camera groups, found an "
                "object"},
        BadFile{"groups_empty", site(R"("days":3,)", "[]"),
                "site.json:1:36: groups: wants at least one camera group, found none"},
        BadFile{"group_a_number", site(R"("days":3,)", "[" + kGroup + ",5]"),
                "site.json:1:116: groups[1]: wants a camera group object, found 5"},
        BadFile{"group_field_misspelt",
                "{\n  \"storage\": \"8TB\",\n  \"days\": 30,\n  \"groups\": [\n    "
                "{\"name\":\"L\",\"cameras\":4,\"resolution\":\"4CIF\",\"standard\":\"PAL\","
                "\"frameRat\":\"25\"}\n  ]\n}",
                "site.json:5:66: groups[0].frameRat: unknown field; wants one of name, cameras, "
                "resolution, standard, frameRate, customKbps, hoursPerDay, activityPercent, "
                "schedule, events, retentionDays, retentionHours"},
        BadFile{"no_cameras",
                "{\n  \"storage\": \"8TB\",\n  \"days\": 30,\n  \"groups\": [\n    "
                "{\"name\":\"L\",\"cameras\":0,\"resolution\":\"4CIF\",\"standard\":\"PAL\","
                "\"frameRate\":\"25\"}\n  ]\n}",
                "site.json:5:27: groups[0].cameras: wants a whole number from 1 to 100000, found "
                "0"},
        BadFile{"cameras_beyond_32_bits",
                site(R"("days":3,)", R"([{"name":"L","cameras":40000000000}])"),
                "site.json:1:59: groups[0].cameras: wants a whole number from 1 to 100000, found "
                "40000000000"},
        BadFile{"name_missing", site(R"("days":3,)", R"([{"cameras":4}])"),
                "site.json:1:37: groups[0].name: missing; wants text of at most 100 characters"},
        BadFile{"name_a_number", site(R"("days":3,)", R"([{"name":7}])"),
                "site.json:1:45: groups[0].name: wants text of at most 100 characters, found 7"},
        BadFile{"resolution_unknown",
                site(R"("days":3,)", R"([{"name":"L","cameras":4,"resolution":"8CIF"}])"),
                "site.json:1:74: groups[0].resolution: wants one of 4CIF, DCIF, 2CIF, CIF, QCIF, "
                "found \"8CIF\""},
        BadFile{"standard_missing",
                site(R"("days":3,)", R"([{"name":"L","cameras":4,"resolution":"CIF"}])"),
                "site.json:1:37: groups[0].standard: missing; wants PAL or NTSC"},
        BadFile{"frame_rate_of_the_other_standard",
                site(R"("days":3,)", R"([{"name":"L","cameras":4,"resolution":"4CIF",)"
                                     R"("standard":"NTSC","frameRate":"25"}])"),
                "site.json:1:111: groups[0].frameRate: wants a frame rate of the NTSC list: 30, "
                "22, 20, 18, 16, 15, 12, 10, 8, 6, 4, 2, 1, 1/2, 1/4, 1/8 or 1/16 FPS, found "
                "\"25\""},
        BadFile{
            "no_rate",
            site(R"("days":3,)", R"([{"name":"L","cameras":4,"resolution":"4CIF",)"
                                 R"("standard":"PAL"}])"),
            "site.json:1:37: groups[0].frameRate: missing; wants a frame rate of the PAL list: " +
                kFrameRatesPal + ", or customKbps instead"},
        BadFile{"rate_of_zero_after_a_wide_name",
                site(R"("days":3,)", "[{\"name\":\"Caf\xc3\xa9\",\"cameras\":4,"
                                     "\"resolution\":\"4CIF\",\"standard\":\"PAL\","
                                     "\"customKbps\":0}]"),
                "site.json:1:114: groups[0].customKbps: wants a number above 0 and at most "
                "32768, found 0"},
        BadFile{"hours_per_day_null",
                site(R"("days":3,)", R"([{"name":"L","cameras":4,"resolution":"4CIF",)"
                                     R"("standard":"PAL","frameRate":"25","hoursPerDay":null}])"),
                "site.json:1:129: groups[0].hoursPerDay: wants a number above 0 and at most 24, "
                "found null"},
        BadFile{"activity_above_all",
                site(R"("days":3,)", "[" + kGroup +
                                         R"(,{"name":"P","cameras":4,)"
                                         R"("resolution":"4CIF","standard":"PAL","frameRate":"25",)"
                                         R"("activityPercent":100.5}])"),
                "site.json:1:212: groups[1].activityPercent: wants a number above 0 and at most "
                "100, found 100.5"},
        BadFile{"crlf_lines", "{\r\n  \"storage\": \"8TB\",\r\n  \"days\": true\r\n}",
                "site.json:3:11: days: wants a whole number from 0 to 36500, found true"},
        BadFile{"project_not_an_object", site(R"("days":3,"project":"Hotel",)"),
                "site.json:1:37: project: wants an object of texts: name, customer, site, "
                "installer, date, notes, found \"Hotel\""},
        BadFile{"project_member_unknown", site(R"("days":3,"project":{"title":"Hotel"},)"),
                "site.json:1:38: project.title: unknown field; wants one of name, customer, "
                "site, installer, date, notes"},
        BadFile{"project_member_a_number", site(R"("days":3,"project":{"date":20250314},)"),
                "site.json:1:45: project.date: wants a day written YYYY-MM-DD, such as "
                "2025-03-14, found 20250314"},
        BadFile{"project_member_twice", site(R"("days":3,"project":{"name":"A","name":"B"},)"),
                "site.json:1:49: project.name: wants the field once, found it again"},
        BadFile{"date_not_in_the_calendar", site(R"("days":3,"project":{"date":"2025-02-29"},)"),
                "site.json:1:45: project.date: wants a day written YYYY-MM-DD, such as "
                "2025-03-14, found \"2025-02-29\""},
        BadFile{"date_of_a_century_without_a_leap_day",
                site(R"("days":3,"project":{"date":"1900-02-29"},)"),
                "site.json:1:45: project.date: wants a day written YYYY-MM-DD, such as "
                "2025-03-14, found \"1900-02-29\""},
        BadFile{"date_without_leading_zeros", site(R"("days":3,"project":{"date":"2025-3-14"},)"),
                "site.json:1:45: project.date: wants a day written YYYY-MM-DD, such as "
                "2025-03-14, found \"2025-3-14\""},
        BadFile{"date_of_year_zero", site(R"("days":3,"project":{"date":"0000-01-01"},)"),
                "site.json:1:45: project.date: wants a day written YYYY-MM-DD, such as "
                "2025-03-14, found \"0000-01-01\""},
        BadFile{"date_of_day_32", site(R"("days":3,"project":{"date":"2025-01-32"},)"),
                "site.json:1:45: project.date: wants a day written YYYY-MM-DD, such as "
                "2025-03-14, found \"2025-01-32\""},
        BadFile{"name_of_two_lines", site(R"("days":3,"project":{"name":"Harbour\nHotel"},)"),
                "site.json:1:45: project.name: wants text of at most 200 characters on one "
                "line, found a line break"},
        BadFile{"installer_with_a_control_character",
                site(R"("days":3,"project":{"installer":"A\u0007B"},)"),
                "site.json:1:50: project.installer: wants text of at most 200 characters on "
                "one line, found a control character"},
        BadFile{"customer_of_201_characters",
                site(R"("days":3,"project":{"customer":")" + std::string(201, 'c') + "\"},"),
                "site.json:1:49: project.customer: wants text of at most 200 characters on "
                "one line, found 201 characters"},
        BadFile{"notes_of_10001_wide_characters",
                site(R"("days":3,"project":{"notes":")" +
                     [] {
                         // The function is called on the spot, so that the long text can be built
                         // inside the table.
                         std::string euros;
                         // 10001 characters are one too many, while their bytes number 30003. The
                         // message has to give the first figure, as the limit is on characters.
                         for (int i = 0; i < 10001; ++i) {
                             euros += "\xe2\x82\xac";
                         }
                         return euros;
                     }() +
                     "\"},"),
                "site.json:1:46: project.notes: wants text of at most 10000 characters, found "
                "10001 characters"},
        BadFile{"price_of_zero", site(R"("days":3,"pricePerDrive":0,)"),
                "site.json:1:43: pricePerDrive: wants a number above 0 and at most 1000000000, "
                "found 0"},
        BadFile{"price_below_zero", site(R"("days":3,"pricePerDrive":-5,)"),
                "site.json:1:43: pricePerDrive: wants a number above 0 and at most 1000000000, "
                "found -5"},
        BadFile{"price_above_the_most", site(R"("days":3,"pricePerDrive":1000000000.5,)"),
                "site.json:1:43: pricePerDrive: wants a number above 0 and at most 1000000000, "
                "found 1000000000.5"},
        BadFile{"price_as_text", site(R"("days":3,"pricePerDrive":"120",)"),
                "site.json:1:43: pricePerDrive: wants a number above 0 and at most 1000000000, "
                "found \"120\""},
        BadFile{"currency_a_number", site(R"("days":3,"currency":978,)"),
                "site.json:1:38: currency: wants text of at most 16 characters on one line, "
                "found 978"},
        BadFile{"currency_too_long", site(R"("days":3,"currency":"Euro of the Union",)"),
                "site.json:1:38: currency: wants text of at most 16 characters on one line, "
                "found 17 characters"},
        BadFile{"currency_of_two_lines", site(R"("days":3,"currency":"EUR\n",)"),
                "site.json:1:38: currency: wants text of at most 16 characters on one line, "
                "found a line break"}),
    [](const auto& row) { return std::string(row.param.name); });

// The third group of a plan whose first two are kGroup: its schedule, events and retention.
std::string third(const std::string& fields) {
    // The two leading groups fill columns 37 to 114 and 116 to 193, so the third opens at column
    // 195. Its four fixed fields run to column 254, and the given fields start at 255. They must
    // not end in a comma, unlike those for site(), because the closing brace follows directly.
    return site(R"("days":3,)",
                "[" + kGroup + "," + kGroup +
                    R"(,{"name":"S","cameras":2,"resolution":"CIF","standard":"PAL",)" + fields +
                    "}]");
}

// 29 characters long. As the first period of a schedule it fills columns 267 to 295, so a period
// after it opens at 297 and the value of its leading hours field stands at 306. It also uses up
// half of the day's 24 hours.
const std::string kTwelve = R"({"hours":12,"frameRate":"25"})";

// A schedule given first has its array at column 266 and its first period at 267. In
// hours_beyond_a_day the second period's 12.5 hours are fine alone but make 24.5 with the 12
// before, so that period is blamed and the sum is given. Fields that exclude one another are
// placed at the key: frameRate beside a schedule at column 255, events beside activityPercent at
// 292. A period takes its frame rates from the group's standard, so "30" is refused under PAL.
INSTANTIATE_TEST_SUITE_P(
    Schedule, BadJsonFiles,
    ::testing::Values(
        BadFile{"period_of_no_hours",
                third(R"("schedule":[)" + kTwelve + R"(,{"hours":0,"frameRate":"8"}])"),
                "site.json:1:306: groups[2].schedule[1].hours: wants a number above 0 and at "
                "most 24, found 0"},
        BadFile{"hours_beyond_a_day",
                third(R"("schedule":[)" + kTwelve + R"(,{"hours":12.5,"frameRate":"8"}])"),
                "site.json:1:306: groups[2].schedule[1].hours: wants hours that add up with the "
                "periods before to at most 24, found 12.5, 24.5 in all"},
        BadFile{"no_periods", third(R"("schedule":[])"),
                "site.json:1:266: groups[2].schedule: wants an array of 1 to 8 periods, found "
                "none"},
        BadFile{"nine_periods",
                third(R"("schedule":[)" +
                      [] {
                          std::string periods;
                          // Nine periods of one hour stay well within a day, so nothing but their
                          // number can be refused.
                          for (int i = 0; i < 9; ++i) {
                              // The comma goes before each period but the first, which keeps the
                              // array valid JSON; a stray comma would turn the expected refusal
                              // into a syntax error.
                              periods +=
                                  std::string(i ? "," : "") + R"({"hours":1,"frameRate":"8"})";
                          }
                          return periods;
                      }() +
                      "]"),
                "site.json:1:266: groups[2].schedule: wants an array of 1 to 8 periods, found 9 "
                "periods"},
        BadFile{"schedule_not_an_array", third(R"("schedule":{"hours":12})"),
                "site.json:1:266: groups[2].schedule: wants an array of 1 to 8 periods, found an "
                "object"},
        BadFile{"group_rate_beside_a_schedule",
                third(R"("frameRate":"25","schedule":[)" + kTwelve + "]"),
                "site.json:1:255: groups[2].frameRate: wants no frameRate of the group beside a "
                "schedule; each period gives its own"},
        BadFile{"group_hours_beside_a_schedule",
                third(R"("schedule":[)" + kTwelve + R"(],"hoursPerDay":3)"),
                "site.json:1:298: groups[2].hoursPerDay: wants no hoursPerDay of the group beside "
                "a schedule; each period gives its own"},
        BadFile{"activity_and_events",
                third(R"("frameRate":"25","activityPercent":5,"events":{"perHour":1,)"
                      R"("eventSeconds":3})"),
                "site.json:1:292: groups[2].events: wants either activityPercent or events, found "
                "both"},
        BadFile{"period_activity_and_events",
                third(R"("schedule":[{"hours":12,"frameRate":"25","activityPercent":5,)"
                      R"("events":{"perHour":1,"eventSeconds":3}}])"),
                "site.json:1:316: groups[2].schedule[0].events: wants either activityPercent or "
                "events, found both"},
        BadFile{"period_without_rate", third(R"("schedule":[{"hours":12}])"),
                "site.json:1:267: groups[2].schedule[0].frameRate: missing; wants a frame rate "
                "of the PAL list: " +
                    kFrameRatesPal + ", or customKbps instead"},
        BadFile{"period_without_hours", third(R"("schedule":[{"frameRate":"25"}])"),
                "site.json:1:267: groups[2].schedule[0].hours: missing; wants a number above 0 "
                "and at most 24"},
        BadFile{"period_rate_of_another_standard",
                third(R"("schedule":[{"hours":12,"frameRate":"30"}])"),
                "site.json:1:291: groups[2].schedule[0].frameRate: wants a frame rate of the PAL "
                "list: " +
                    kFrameRatesPal + ", found \"30\""},
        BadFile{"group_field_in_a_period",
                third(R"("schedule":[{"hours":12,"frameRate":"25","hoursPerDay":3}])"),
                "site.json:1:296: groups[2].schedule[0].hoursPerDay: unknown field; wants one of "
                "name, hours, frameRate, customKbps, activityPercent, events"},
        BadFile{"no_events_an_hour",
                third(R"("frameRate":"25","events":{"perHour":0,"eventSeconds":3})"),
                "site.json:1:292: groups[2].events.perHour: wants a number above 0 and at most "
                "3600, found 0"},
        BadFile{"events_beyond_one_a_second",
                third(R"("frameRate":"25","events":{"perHour":3601,"eventSeconds":3})"),
                "site.json:1:292: groups[2].events.perHour: wants a number above 0 and at most "
                "3600, found 3601"},
        BadFile{"seconds_before_beyond_600",
                third(R"("frameRate":"25","events":{"perHour":1,"eventSeconds":3,)"
                      R"("preSeconds":600.5})"),
                "site.json:1:324: groups[2].events.preSeconds: wants a number from 0 to 600, "
                "found 600.5"},
        BadFile{"event_of_no_seconds",
                third(R"("frameRate":"25","events":{"perHour":1,"eventSeconds":0})"),
                "site.json:1:309: groups[2].events.eventSeconds: wants a number above 0 and at "
                "most 3600, found 0"},
        BadFile{"event_seconds_missing", third(R"("frameRate":"25","events":{"perHour":1})"),
                "site.json:1:281: groups[2].events.eventSeconds: missing; wants a number above 0 "
                "and at most 3600"},
        BadFile{"unknown_event_field",
                third(R"("frameRate":"25","events":{"perHour":1,"eventSeconds":3,"seconds":3})"),
                "site.json:1:311: groups[2].events.seconds: unknown field; wants one of perHour, "
                "preSeconds, eventSeconds, postSeconds"},
        BadFile{"events_not_an_object", third(R"("frameRate":"25","events":5)"),
                "site.json:1:281: groups[2].events: wants an object of perHour, preSeconds, "
                "eventSeconds and postSeconds, found 5"},
        BadFile{"period_seconds_after_below_0",
                third(R"("schedule":[{"hours":12,"frameRate":"25","events":{"perHour":1,)"
                      R"("eventSeconds":3,"postSeconds":-1}}])"),
                "site.json:1:349: groups[2].schedule[0].events.postSeconds: wants a number from 0 "
                "to 600, found -1"},
        BadFile{"retention_days_of_a_fraction", third(R"("frameRate":"25","retentionDays":1.5)"),
                "site.json:1:288: groups[2].retentionDays: wants a whole number from 0 to 36500, "
                "found 1.5"},
        BadFile{"retention_days_beyond_the_limit",
                third(R"("frameRate":"25","retentionDays":36501)"),
                "site.json:1:288: groups[2].retentionDays: wants a whole number from 0 to 36500, "
                "found 36501"},
        BadFile{"retention_hours_of_a_day", third(R"("frameRate":"25","retentionHours":24)"),
                "site.json:1:289: groups[2].retentionHours: wants a number from 0 up to but not "
                "including 24, found 24"},
        BadFile{"retention_of_nothing",
                third(R"("frameRate":"25","retentionDays":0,"retentionHours":0)"),
                "site.json:1:288: groups[2].retentionDays: wants retentionDays and "
                "retentionHours that make a retention above 0, found 0 days and 0 hours"}),
    [](const auto& row) { return std::string(row.param.name); });

TEST(PlanJsonReadTest, ReadsSchedulesEventsAndRetention) {
    // The hours of the first group add up to 14 + 9.5 + 0.5 = 24, the full day that is still
    // allowed. The groups cover a schedule, events with a retention in hours alone, and a
    // retention in days alone.
    const auto read = readPlanJson(
        site(R"("days":3,)",
             R"([{"name":"Yard","cameras":16,"resolution":"4CIF","standard":"PAL","schedule":[)"
             R"({"name":"day","hours":14,"frameRate":"25 FPS"},)"
             R"({"hours":9.5,"customKbps":640.5,"activityPercent":40},)"
             R"({"name":"dusk","hours":0.5,"frameRate":"8","events":{"perHour":12,)"
             R"("eventSeconds":30}}]},)"
             R"({"name":"Bay","cameras":8,"customKbps":1536,"events":{"perHour":12,)"
             R"("preSeconds":10,"eventSeconds":30,"postSeconds":20},"retentionHours":12.5},)"
             R"({"name":"Door","cameras":6,"resolution":"CIF","standard":"NTSC",)"
             R"("frameRate":"30","retentionDays":90}])"),
        "site.json");
    ASSERT_TRUE(read) << read.error;
    const auto& groups = read.value->groups;
    ASSERT_EQ(groups.size(), 3U);
    // What a period leaves out is filled in: no name becomes an empty one, no activityPercent
    // becomes 100, and missing seconds before and after an event become 0. "8" is the ninth rate
    // of the PAL list, hence position 8.
    EXPECT_EQ(groups[0].schedule,
              (std::vector<SchedulePeriod>{
                  {"day", 14.0, FrameRatePosition{0}, 100.0, std::nullopt},
                  {"", 9.5, CustomKbps{640.5}, 40.0, std::nullopt},
                  {"dusk", 0.5, FrameRatePosition{8}, 100.0, EventRecording{12.0, 0.0, 30.0, 0.0}},
              }));
    EXPECT_EQ(groups[0].retention, std::nullopt);
    CameraGroup bay = group("Bay", 8, 0, 0, CustomKbps{1536.0});
    // The builder leaves these flags at their defaults, under which both count as given. Bay gives
    // neither, so they have to be cleared or the comparison would fail although the positions, 0
    // and 0, agree.
    bay.givesResolution = bay.givesStandard = false;
    bay.events = EventRecording{12.0, 10.0, 30.0, 20.0};
    bay.retention = RecordingPeriod{0, 12.5};
    EXPECT_EQ(groups[1], bay);
    CameraGroup door = group("Door", 6, 3, 1, FrameRatePosition{0});
    door.retention = RecordingPeriod{90, 0.0};
    EXPECT_EQ(groups[2], door);
    // What it reads, it writes back the same.
    const auto again = readPlanJson(writePlanJson(*read.value), "again.json");
    ASSERT_TRUE(again) << again.error;
    EXPECT_EQ(again.value->groups, groups);
}

TEST(PlanJsonReadTest, PlanValueMessagesNameTheOrigin) {
    const auto json = nlohmann::ordered_json::parse(site(R"("days":3,"drives":4,)"));
    const auto read = readPlanValue(json, "line 7");
    EXPECT_EQ(read.error, "line 7: drives: wants either days and hours, or drives, found both");
    const auto good = readPlanValue(nlohmann::ordered_json::parse(site(R"("days":3,)")), "line 8");
    ASSERT_TRUE(good) << good.error;
    EXPECT_EQ(good.value->groups.at(0).cameras, 4);
}

// Draws a plan that the reader should accept, apart from the number of arrays that the RAID choice
// can lead to. Each range follows a limit that the refusals above spell out, so a change of a
// limit has to be made here as well. Schedules, events and retentions are not drawn.
SitePlan randomPlan(std::mt19937_64& rng) {
    // Both ends can be drawn, which is why pick(0, 1) == 0 is true half the time.
    auto pick = [&](int low, int high) {
        return std::uniform_int_distribution<int>(low, high)(rng);
    };
    auto real = [&](double low, double high) {
        const double value = std::uniform_real_distribution<double>(low, high)(rng);
        // The distribution can return low but not high. Swapping a low for high gives a range
        // above low and up to high, which is what the limits ask for: 0 would be refused as a
        // rate, while 32768 is allowed.
        return value > low ? value : high;
    };
    SitePlan plan;
    // Half the plans get an arbitrary number of GB and half a whole number of TB from 1 to 30, so
    // that both ways of writing the size, with GB and with TB, are likely to be tried.
    plan.storageGb = pick(0, 1) == 0 ? pick(1, 2147483647) : pick(1, 30) * 1000;
    plan.raid = static_cast<RaidLevel>(pick(0, 4));
    // The smallest array depends on the RAID level, 3 drives for raid5 and 4 for raid6 for
    // example, so the level has to be drawn first.
    plan.arraySize = pick(minimumArraySize(plan.raid), 64);
    plan.spares = pick(0, 3);
    if (pick(0, 1) == 0) {
        // Fewer drives than the level, one array and the spares need would be refused, so the draw
        // starts at that number. It uses the three values set above and has to come after them.
        const auto least =
            static_cast<int>(leastInstalledDrives(plan.raid, plan.arraySize, plan.spares));
        plan.target = InstalledDrives{pick(least, 100000)};
    } else {
        // Days start at 1, so the recording time is above 0 even with no hours. Hours stop at 23.9
        // because 24 is refused; a further day has to be counted in days.
        plan.target =
            RecordingPeriod{pick(1, 36500), real(0.0, 24.0) == 24.0 ? 0.0 : real(0.0, 23.9)};
    }
    // The names hold what a JSON writer has to escape or pass through unharmed: quotes, a
    // backslash, a line break, a tab and characters of several bytes. The empty name is valid as
    // well.
    const char* const names[] = {"Lobby", "", "Caf\xc3\xa9 \"North\"", "a\\b\n\tc", "\xe2\x82\xac"};
    for (int g = pick(1, 5); g > 0; --g) {
        CameraGroup group;
        group.name = names[pick(0, 4)];
        group.cameras = pick(1, 100000);
        group.resolution = pick(0, 4);
        group.standard = pick(0, 1);
        if (pick(0, 1) == 0) {
            // About a third of the customized groups keep a frame rate beside their rate. Both
            // lists have 17 entries, so 0 to 16 suits either standard.
            const std::optional<int> kept =
                pick(0, 2) == 0 ? std::optional<int>(pick(0, 16)) : std::nullopt;
            group.rate = CustomKbps{real(0.0, 32768.0), kept};
            group.givesResolution = pick(0, 1) == 0;
            // A kept frame rate forces the standard to be given, because a position has a meaning
            // only within a list: 0 is 25 under PAL and 30 under NTSC.
            group.givesStandard = kept || pick(0, 1) == 0;
            // What is not given is not written, so it reads back as position 0. Any other number
            // left here would make the plans differ after the round trip, without a fault in the
            // writer or the reader.
            if (!group.givesResolution) {
                group.resolution = 0;
            }
            if (!group.givesStandard) {
                group.standard = 0;
            }
        } else {
            group.rate = FrameRatePosition{pick(0, 16)};
        }
        // Half the groups get the default and half a fraction with many digits, which tests
        // whether numbers are written precisely enough to be read back unchanged.
        group.hoursPerDay = pick(0, 1) == 0 ? 24.0 : real(0.0, 24.0);
        group.activityPercent = pick(0, 1) == 0 ? 100.0 : real(0.0, 100.0);
        plan.groups.push_back(group);
    }
    if (pick(0, 1) == 0) {
        // The exact upper limit is drawn now and then, since a random fraction would hardly ever
        // hit it.
        plan.pricePerDrive = pick(0, 3) == 0 ? 1e9 : real(0.0, 5000.0);
    }
    if (pick(0, 2) == 0) {
        // An empty currency that is given has to stay apart from none at all.
        const char* const currencies[] = {"EUR", "", "\xe2\x82\xac", "US dollars"};
        plan.currency = currencies[pick(0, 3)];
    }
    if (pick(0, 1) == 0) {
        PlanProject project;
        const char* const texts[] = {"", "Harbour Hotel", "Caf\xc3\xa9 \"North\"", "a\\b c"};
        // Only site and notes draw from these, as the other texts of a project have to fit on one
        // line. The lone line break and the tab check that such texts are neither trimmed nor
        // converted.
        const char* const lines[] = {"1 Quay Road\nPortsmouth", "\r\n", "x\ty"};
        if (pick(0, 1) == 0) {
            project.name = texts[pick(0, 3)];
        }
        if (pick(0, 1) == 0) {
            project.customer = texts[pick(0, 3)];
        }
        if (pick(0, 1) == 0) {
            project.site = lines[pick(0, 2)];
        }
        if (pick(0, 1) == 0) {
            project.installer = texts[pick(0, 3)];
        }
        if (pick(0, 1) == 0) {
            // A leap day and the last day that four digits of a year can express, both valid dates
            // at the edge of the calendar check.
            project.date = pick(0, 1) == 0 ? "2024-02-29" : "9999-12-31";
        }
        if (pick(0, 1) == 0) {
            project.notes = lines[pick(0, 2)];
        }
        // Reached even when none of the six draws set a member, so an empty project is among the
        // plans tried.
        plan.project = project;
    }
    return plan;
}

TEST(PlanJsonWriteTest, WrittenPlansReadBackToTheSamePlan) {
    // The fixed seed gives the same plans on each run of a build, so a failure can be repeated.
    // The distributions may differ between standard libraries, and with them the plans.
    std::mt19937_64 rng(1111);
    for (int i = 0; i < 500; ++i) {
        const SitePlan plan = randomPlan(rng);
        // A plan of more arrays than an answer lists is refused, and read back as it is.
        if (const auto refusal = checkPlan(plan)) {
            // Only the RAID choice may lead to a refusal. One on another field means that the
            // builder and the limits no longer agree, and the test stops there instead of passing
            // over the plan.
            ASSERT_EQ(refusal->field, "raid") << refusal->reason;
            // A refused plan still has to survive being saved: the strict reader would turn it
            // down, so the lenient one reads it back and the comparison is the same.
            const auto asIs = readPlanJsonAsIs(writePlanJson(plan), "saved.json");
            ASSERT_TRUE(asIs) << asIs.error;
            EXPECT_EQ(asIs.value->plan, plan);
            continue;
        }
        const std::string text = writePlanJson(plan);
        const auto read = readPlanJson(text, "saved.json");
        ASSERT_TRUE(read) << read.error << "\n" << text;
        // Equality is exact for floating-point members too, with no tolerance, so the writer has
        // to print enough digits. The text is printed on failure because the plan itself is not
        // kept anywhere.
        EXPECT_EQ(*read.value, plan) << text;
    }
}

TEST(PlanJsonWriteTest, WritesTheShapeThatTheReaderTakes) {
    SitePlan plan;
    plan.storageGb = 8000;
    plan.raid = RaidLevel::Raid6;
    plan.spares = 1;
    plan.target = RecordingPeriod{30, 0.0};
    // Two groups, one with a frame rate and one with a customized rate, show the two forms a group
    // can take in the file.
    plan.groups = {group("Lobby", 12, 0, 1, FrameRatePosition{0}),
                   group("Parking", 8, 3, 0, CustomKbps{512.25}, 12.0, 35.0)};
    // Compares the entire text, including the indentation, the order of the fields and the final
    // line break. Whole amounts of the floating-point fields keep their .0, hours are written even
    // at 0, and arraySize appears with its default of 8 though nothing set it here.
    EXPECT_EQ(writePlanJson(plan), R"({
  "storage": "8TB",
  "raid": "raid6",
  "arraySize": 8,
  "spares": 1,
  "days": 30,
  "hours": 0.0,
  "groups": [
    {
      "name": "Lobby",
      "cameras": 12,
      "resolution": "4CIF",
      "standard": "NTSC",
      "frameRate": "30 FPS",
      "hoursPerDay": 24.0,
      "activityPercent": 100.0
    },
    {
      "name": "Parking",
      "cameras": 8,
      "resolution": "CIF",
      "standard": "PAL",
      "customKbps": 512.25,
      "hoursPerDay": 12.0,
      "activityPercent": 35.0
    }
  ]
}
)");
    // The target is either a recording time or a number of drives. Assigning the other kind
    // replaces the first, so days and hours must vanish from the text and drives take their place.
    plan.target = InstalledDrives{24};
    EXPECT_NE(writePlanJson(plan).find("\"spares\": 1,\n  \"drives\": 24,\n  \"groups\""),
              std::string::npos);

    // The price, the currency and the project's members that are given, before the groups.
    plan.pricePerDrive = 249.5;
    plan.currency = "EUR";
    plan.project = PlanProject{};
    // The members are set here with the date before the name but are expected with the name first:
    // the writer has a fixed order. Members left unset are not written, not even as null.
    plan.project->date = "2025-03-14";
    plan.project->name = "Harbour Hotel";
    plan.project->notes = "Cabling by others.\nKeys at the desk.";
    EXPECT_NE(writePlanJson(plan).find(R"(  "drives": 24,
  "pricePerDrive": 249.5,
  "currency": "EUR",
  "project": {
    "name": "Harbour Hotel",
    "date": "2025-03-14",
    "notes": "Cabling by others.\nKeys at the desk."
  },
  "groups": [)"),
              std::string::npos)
        << writePlanJson(plan);
}

// Eight columns, so a row needs seven commas. The line break at its end is part of the text, and
// tests of other line endings cut it off with substr.
const std::string kHeader =
    "name,cameras,resolution,standard,frameRate,customKbps,hoursPerDay,activityPercent\n";

TEST(PlanCsvReadTest, ReadsGroupsWithColumnsInAnyOrderAndCase) {
    // The byte order mark stands in a literal of its own for a reason: C and a are hexadecimal
    // digits, so joined to the header they would be read as part of the last \x escape.
    const auto read = readCsvGroups("\xef\xbb\xbf"
                                    "Cameras, NAME ,standard,resolution,FrameRate,customKbps,"
                                    "hoursPerDay\r\n"
                                    "12,\"Lobby, east\",pal,4CIF,25 FPS,,\r\n"
                                    "\r\n"
                                    "  3 ,\"Gate \"\"B\"\"\",NTSC,QCIF,,1.5e3,  8 \n"
                                    "1,\"Two\nlines\",PAL,CIF,1/16,,\n",
                                    "groups.csv");
    ASSERT_TRUE(read) << read.error;
    const std::vector<CameraGroup> expected = {
        group("Lobby, east", 12, 0, 0, FrameRatePosition{0}),
        group("Gate \"B\"", 3, 4, 1, CustomKbps{1500.0}, 8.0),
        group("Two\nlines", 1, 3, 0, FrameRatePosition{16}),
    };
    // Shows several rules at once: a quoted cell may hold commas, doubled quotes and line breaks,
    // spaces around plain cells are dropped, a blank line is skipped, and 1.5e3 is a number. There
    // is no activityPercent column, so the groups get 100.
    EXPECT_EQ(*read.value, expected);
}

// Spreadsheets write rows of empty cells below a table and may end lines in CR alone; a
// customized row may leave its resolution and standard empty, and keep a frame rate.
TEST(PlanCsvReadTest, ReadsWhatSpreadsheetsWrite) {
    // The header's own line break is removed and replaced by a CR, and the last row ends in CR and
    // LF, so two kinds of line ending meet in one text. The empty rows stand between groups as
    // well as at the end.
    const auto read = readCsvGroups(kHeader.substr(0, kHeader.size() - 1) + "\r" +
                                        "L,4.0,4CIF,PAL,25,,,\r"
                                        ",,,,,,,\r"
                                        "P,2,,,,512,12,\r"
                                        "K,2,,NTSC,30,512,,\r"
                                        ",,,,,,,\r,,,,,,,\r\n",
                                    "groups.csv");
    ASSERT_TRUE(read) << read.error;
    // Three groups from six rows after the header: rows whose cells are all empty are neither
    // groups nor faults.
    ASSERT_EQ(read.value->size(), 3U);
    EXPECT_EQ((*read.value)[0].cameras, 4);
    EXPECT_FALSE((*read.value)[1].givesResolution);
    EXPECT_FALSE((*read.value)[1].givesStandard);
    EXPECT_EQ(std::get<CustomKbps>((*read.value)[1].rate), CustomKbps(512.0));
    // The row gives NTSC and 30 beside its 512, so position 0 of the NTSC list is kept, just as in
    // a JSON plan. The row before it gives no frame rate and keeps none.
    EXPECT_EQ(std::get<CustomKbps>((*read.value)[2].rate), CustomKbps(512.0, 0));
    EXPECT_EQ((*read.value)[2].standard, 1);
    // Lines counted the same with CR alone: the fault is on the fourth line.
    EXPECT_EQ(readCsvGroups(kHeader.substr(0, kHeader.size() - 1) +
                                "\rL,1,4CIF,PAL,25,,,\r,,,,,,,\rX,0,4CIF,PAL,25,,,\r",
                            "groups.csv")
                  .error,
              "groups.csv:4:3: cameras: wants a whole number from 1 to 100000, found 0");
}

// A row of millions of cells is counted, not kept: the empty cells that spreadsheets add past
// the header's are taken, a cell given past them refuses the row by its count, and a row of
// commas only is skipped, in memory that does not grow with it.
TEST(PlanCsvReadTest, LongRowsAreCountedNotKept) {
    // The header has 1000 empty cells past its eight names and the row a million, so the two need
    // not match: empty cells beyond the named columns do not count.
    const auto padded =
        readCsvGroups(kHeader.substr(0, kHeader.size() - 1) + std::string(1000, ',') + "\n" +
                          "L,1,4CIF,PAL,25,,," + std::string(1000000, ',') + "\n",
                      "groups.csv");
    ASSERT_TRUE(padded) << padded.error;
    EXPECT_EQ(padded.value->size(), 1U);
    // The seven commas of the row and the million after them make 1000008 cells, the last one
    // holding the x. The position is the start of the row, because the fault lies in its length
    // and not in one cell.
    EXPECT_EQ(readCsvGroups(kHeader + "L,1,4CIF,PAL,25,,," + std::string(1000000, ',') + "x\n",
                            "groups.csv")
                  .error,
              "groups.csv:2:1: wants 8 cells, one for each column of the header row, found "
              "1000008");
    const auto read =
        readCsvGroups(kHeader + std::string(1000000, ',') + "\nL,1,4CIF,PAL,25,,,\n", "groups.csv");
    ASSERT_TRUE(read) << read.error;
    EXPECT_EQ(read.value->size(), 1U);
}

TEST(PlanCsvReadTest, GroupRowsAndNamesAtTheirLimits) {
    // Rows that are identical in every cell are allowed; neither the names nor the rows have to
    // differ.
    std::string rows;
    for (int i = 0; i < 10000; ++i) {
        rows += "L,1,4CIF,PAL,25,,,\n";
    }
    const auto most = readCsvGroups(kHeader + rows, "groups.csv");
    ASSERT_TRUE(most) << most.error;
    EXPECT_EQ(most.value->size(), 10000U);
    EXPECT_EQ(readCsvGroups(kHeader + rows + "L,1,4CIF,PAL,25,,,\n", "groups.csv").error,
              "groups.csv:10002:1: groups: wants at most 10000 camera group rows, found more");
    const std::string name100(100, 'n');
    EXPECT_TRUE(readCsvGroups(kHeader + name100 + ",1,4CIF,PAL,25,,,\n", "groups.csv"));
    // The n in front of the comma joins the 100 before it, which makes the name 101 characters
    // long.
    EXPECT_EQ(readCsvGroups(kHeader + name100 + "n,1,4CIF,PAL,25,,,\n", "groups.csv").error,
              "groups.csv:2:1: name: wants text of at most 100 characters, found 101 characters");
}

// A suite of its own, because its test calls the CSV reader. The rows have the same type as the
// JSON ones, and the two tables, Plan and Retention, fill it.
class BadCsvFiles : public ::testing::TestWithParam<BadFile> {};

TEST_P(BadCsvFiles, AreRefusedWithOneMessage) {
    const auto read = readCsvGroups(GetParam().text, "groups.csv");
    EXPECT_FALSE(read);
    EXPECT_EQ(read.error, GetParam().message);
}

INSTANTIATE_TEST_SUITE_P(
    Plan, BadCsvFiles,
    ::testing::Values(
        BadFile{"empty", "",
                "groups.csv:1:1: wants a header row naming the group columns, found nothing"},
        BadFile{"blank_lines", "\n  \n",
                "groups.csv:1:1: wants a header row naming the group columns, found nothing"},
        BadFile{"header_only", kHeader,
                "groups.csv:1:1: groups: wants at least one camera group row after the header, "
                "found none"},
        BadFile{"unknown_column", "name,cameras,resolution,standard,frameRat\nL,1,CIF,PAL,25\n",
                "groups.csv:1:34: \"frameRat\": unknown column; wants one of name, cameras, "
                "resolution, standard, frameRate, customKbps, hoursPerDay, activityPercent, "
                "retentionDays, retentionHours, perHour, preSeconds, eventSeconds, postSeconds, "
                "schedule"},
        BadFile{"column_twice", "name,cameras,Cameras,resolution,standard,frameRate\n",
                "groups.csv:1:14: cameras: wants the column once, found it again"},
        BadFile{"column_missing", "name,cameras,resolution,frameRate\nL,1,CIF,25\n",
                "groups.csv:1:1: standard: missing; wants a column of that name"},
        BadFile{"no_rate_column", "name,cameras,resolution,standard\nL,1,CIF,PAL\n",
                "groups.csv:1:1: frameRate: missing; wants a frameRate or a customKbps column, or "
                "schedule"},
        BadFile{"short_row", kHeader + "L,12,4CIF,PAL,25,,\n",
                "groups.csv:2:1: wants 8 cells, one for each column of the header row, found 7"},
        BadFile{"no_cameras_on_the_third_line",
                kHeader + "L,12,4CIF,PAL,25 FPS,,,\nGate,0,CIF,PAL,,256,12,50\n",
                "groups.csv:3:6: cameras: wants a whole number from 1 to 100000, found 0"},
        BadFile{"cameras_in_words", kHeader + "L,twelve,4CIF,PAL,25,,,\n",
                "groups.csv:2:3: cameras: wants a whole number from 1 to 100000, found \"twelve\""},
        BadFile{"cameras_beyond_32_bits", kHeader + "L,99999999999,4CIF,PAL,25,,,\n",
                "groups.csv:2:3: cameras: wants a whole number from 1 to 100000, found "
                "\"99999999999\""},
        BadFile{"cameras_empty", kHeader + "L,,4CIF,PAL,25,,,\n",
                "groups.csv:2:3: cameras: missing; wants a whole number from 1 to 100000"},
        BadFile{"resolution_unknown", kHeader + "L,1,8CIF,PAL,25,,,\n",
                "groups.csv:2:5: resolution: wants one of 4CIF, DCIF, 2CIF, CIF, QCIF, found "
                "\"8CIF\""},
        BadFile{"frame_rate_of_the_other_standard", kHeader + "L,1,4CIF,NTSC,25 FPS,,,\n",
                "groups.csv:2:15: frameRate: wants a frame rate of the NTSC list: 30, 22, 20, 18, "
                "16, 15, 12, 10, 8, 6, 4, 2, 1, 1/2, 1/4, 1/8 or 1/16 FPS, found \"25 FPS\""},
        BadFile{"no_rate", kHeader + "L,1,4CIF,PAL,,,,\n",
                "groups.csv:2:14: frameRate: missing; wants a frame rate of the PAL list: " +
                    kFrameRatesPal + ", or customKbps instead"},
        BadFile{"rate_of_zero", kHeader + "L,1,4CIF,PAL,,0,,\n",
                "groups.csv:2:15: customKbps: wants a number above 0 and at most 32768, found 0"},
        BadFile{"rate_beyond_a_double", kHeader + "L,1,4CIF,PAL,,1e400,,\n",
                "groups.csv:2:15: customKbps: wants a number above 0 and at most 32768, found "
                "\"1e400\""},
        BadFile{"rate_as_a_word", kHeader + "L,1,4CIF,PAL,,inf,,\n",
                "groups.csv:2:15: customKbps: wants a number above 0 and at most 32768, found "
                "\"inf\""},
        BadFile{"no_hours_a_day", kHeader + "L,1,4CIF,PAL,25,,0,\n",
                "groups.csv:2:18: hoursPerDay: wants a number above 0 and at most 24, found 0"},
        BadFile{"activity_in_words", kHeader + "L,1,4CIF,PAL,25,,12,abc\n",
                "groups.csv:2:21: activityPercent: wants a number above 0 and at most 100, found "
                "\"abc\""},
        BadFile{"unclosed_quote", kHeader + "\"Lobby,12,4CIF,PAL,25,,12,50\n",
                "groups.csv:2:1: name: wants a closing quote"},
        BadFile{"text_after_a_quote", kHeader + "\"Lob\"by,12,4CIF,PAL,25,,12,50\n",
                "groups.csv:2:6: name: wants a comma or the end of the line after the closing "
                "quote"},
        BadFile{"line_after_a_two_line_name",
                kHeader + "\"Two\nlines\",12,4CIF,PAL,25,,12,50\nX,0,4CIF,PAL,25,,,\n",
                "groups.csv:4:3: cameras: wants a whole number from 1 to 100000, found 0"},
        BadFile{"name_not_utf8", kHeader + "Caf\xe9,12,4CIF,PAL,25,,,\n",
                "groups.csv:2:1: name: wants UTF-8 text, found \"Caf\\xe9\""}),
    [](const auto& row) { return std::string(row.param.name); });

// A CSV row is one period: the group's rate and share, with events as four columns and a
// retention of its own.
TEST(PlanCsvReadTest, ReadsRetentionAndEventColumns) {
    // Thirteen columns, with most cells left empty. An empty cell counts as not given, so Gate has
    // no events at all even though the four event columns exist, and Bay may leave activityPercent
    // empty beside its events.
    const auto read = readCsvGroups(
        "name,cameras,resolution,standard,frameRate,customKbps,activityPercent,retentionDays,"
        "retentionHours,perHour,preSeconds,eventSeconds,postSeconds\n"
        "Gate,4,CIF,PAL,25,,,90,,,,,\n"
        "Bay,8,,,,1536,,,12.5,12,10,30,20\n"
        "Hall,2,CIF,PAL,25,,40,0,6,,,,\n"
        "Door,1,QCIF,NTSC,30,,,,,0.5,,3600,\n",
        "groups.csv");
    ASSERT_TRUE(read) << read.error;
    CameraGroup gate = group("Gate", 4, 3, 0, FrameRatePosition{0});
    gate.retention = RecordingPeriod{90, 0.0};
    CameraGroup bay = group("Bay", 8, 0, 0, CustomKbps{1536.0});
    bay.givesResolution = bay.givesStandard = false;
    bay.events = EventRecording{12.0, 10.0, 30.0, 20.0};
    bay.retention = RecordingPeriod{0, 12.5};
    CameraGroup hall = group("Hall", 2, 3, 0, FrameRatePosition{0}, 24.0, 40.0);
    // A retention of 0 days is fine as long as the hours make it more than nothing.
    hall.retention = RecordingPeriod{0, 6.0};
    CameraGroup door = group("Door", 1, 4, 1, FrameRatePosition{0});
    // Half an event an hour and an event of 3600 seconds, the longest allowed. The empty cells for
    // the seconds before and after are read as 0, whereas perHour and eventSeconds are both
    // required once one of the four is given.
    door.events = EventRecording{0.5, 0.0, 3600.0, 0.0};
    EXPECT_EQ(*read.value, (std::vector<CameraGroup>{gate, bay, hall, door}));
}

// The schedule column holds a number of periods, so 9 and 1.5 are refused as counts. A rate beside
// it is refused as in JSON, here at the cell with the 100. If a column that the events need is
// absent, there is no cell to point to and the message gives the start of the row, as in
// event_seconds_missing at 2:1. The limits and most of the wording match those for JSON plans, so
// a changed limit touches both sets of tables.
INSTANTIATE_TEST_SUITE_P(
    Retention, BadCsvFiles,
    ::testing::Values(
        BadFile{"activity_and_events",
                "name,cameras,customKbps,activityPercent,perHour,eventSeconds\nA,1,100,50,3,4\n",
                "groups.csv:2:9: activityPercent: wants either activityPercent or the event "
                "columns, found both"},
        BadFile{"event_seconds_missing", "name,cameras,customKbps,perHour\nA,1,100,3\n",
                "groups.csv:2:1: eventSeconds: missing; wants a number above 0 and at most 3600 "
                "beside the other event columns"},
        BadFile{"events_an_hour_missing", "name,cameras,customKbps,preSeconds\nA,1,100,5\n",
                "groups.csv:2:1: perHour: missing; wants a number above 0 and at most 3600 "
                "beside the other event columns"},
        BadFile{"events_beyond_one_a_second",
                "name,cameras,customKbps,eventSeconds,perHour\nA,1,100,4,3601\n",
                "groups.csv:2:11: perHour: wants a number above 0 and at most 3600, found 3601"},
        BadFile{"seconds_after_beyond_600",
                "name,cameras,customKbps,perHour,eventSeconds,postSeconds\nA,1,100,1,4,600.25\n",
                "groups.csv:2:13: postSeconds: wants a number from 0 to 600, found 600.25"},
        BadFile{"retention_of_nothing",
                "name,cameras,customKbps,retentionDays,retentionHours\nA,1,100,0,0\n",
                "groups.csv:2:9: retentionDays: wants retentionDays and retentionHours that make "
                "a retention above 0, found 0 days and 0 hours"},
        BadFile{"retention_days_of_a_fraction",
                "name,cameras,customKbps,retentionDays\nA,1,100,2.5\n",
                "groups.csv:2:9: retentionDays: wants a whole number from 0 to 36500, found "
                "\"2.5\""},
        BadFile{"retention_hours_of_a_day", "name,cameras,customKbps,retentionHours\nA,1,100,24\n",
                "groups.csv:2:9: retentionHours: wants a number from 0 up to but not including "
                "24, found 24"},
        BadFile{"rate_beside_a_schedule", "name,cameras,customKbps,schedule\nA,1,100,2\n",
                "groups.csv:2:5: customKbps: wants no customKbps of the group beside a schedule; "
                "each period gives its own"},
        BadFile{"nine_periods", "name,cameras,customKbps,schedule\nA,1,,9\n",
                "groups.csv:2:6: schedule: wants a count of periods from 1 to 8, found \"9\""},
        BadFile{"a_fraction_of_a_period", "name,cameras,customKbps,schedule\nA,1,,1.5\n",
                "groups.csv:2:6: schedule: wants a count of periods from 1 to 8, found \"1.5\""}),
    [](const auto& row) { return std::string(row.param.name); });

} // namespace
} // namespace ombrix
