#include "core/plan_results.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace ombrix {
namespace {

// One group of a camera at 1 kb/s or 12 cameras at 2 Mb/s (4CIF, PAL, 25 FPS), on 4TB drives.
SitePlan site(RaidLevel raid, std::int32_t arraySize, std::int32_t spares,
              std::variant<RecordingPeriod, InstalledDrives> target, bool slow = false) {
    SitePlan plan;
    plan.storageGb = 4000;
    plan.raid = raid;
    plan.arraySize = arraySize;
    plan.spares = spares;
    plan.target = target;
    CameraGroup lobby;
    lobby.name = "Lobby";
    lobby.cameras = slow ? 1 : 12;
    // The two arms have different types, so the first is spelled out as the variant and the second
    // converts to it.
    lobby.rate =
        slow ? std::variant<FrameRatePosition, CustomKbps>(CustomKbps{1.0}) : FrameRatePosition{0};
    plan.groups = {lobby};
    return plan;
}

TEST(PlanNotesTest, SayWhatTheFieldsDoNot) {
    struct Case {
        const char* name;
        SitePlan plan;
        std::vector<std::string> notes;
    };
    // The slow camera needs only about 432 GB for 36500 days, so its 1000 drives pass the cap. The
    // idle-drive plans stop near 82 days and get no cap note.
    const Case cases[] = {
        {"nothing to say", site(RaidLevel::Raid6, 8, 1, RecordingPeriod{60, 0.0}), {}},
        // 1 drive of volume; RAID 5 builds no array of 1 data drive.
        {"raised for the arrays",
         site(RaidLevel::Raid5, 8, 0, RecordingPeriod{1, 0.0}),
         {"The data drives were raised from 1 to 2 so that the arrays can be built."}},
        // 7 data drives would need 2 arrays and 11 drives; 6 take 8 of the 10.
        {"idle drives",
         site(RaidLevel::Raid6, 8, 0, InstalledDrives{10}),
         {"2 of the 10 installed drives are left idle."}},
        {"one idle drive",
         site(RaidLevel::Raid6, 8, 0, InstalledDrives{9}),
         {"1 of the 9 installed drives is left idle."}},
        {"capped",
         site(RaidLevel::None, 8, 0, InstalledDrives{1000}, true),
         {"The drives hold more than 36500 days; the answer stops at 36500 days."}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(planNotes(planSite(c.plan)), c.notes) << c.name;
    }
}

TEST(PlanNotesTest, ArraysReadAsPeopleCountThem) {
    EXPECT_EQ(arraysText({}), "none");
    // Each pair is a number of arrays and the drives in each. Sizes are joined with a plus sign
    // when each occurs once; repeated sizes are given as counts.
    EXPECT_EQ(arraysText({{1, 8}}), "1 array: 8 drives");
    EXPECT_EQ(arraysText({{1, 8}, {1, 7}}), "2 arrays: 8 + 7 drives");
    EXPECT_EQ(arraysText({{5, 2}}), "5 arrays of 2 drives");
    EXPECT_EQ(arraysText({{4, 8}, {3, 7}}), "7 arrays: 4 of 8 drives and 3 of 7 drives");
    // Expands the pairs to one entry per array: two of 8 and one of 7 become 8, 8, 7.
    EXPECT_EQ(arrayDrives({{2, 8}, {1, 7}}), (std::vector<std::int64_t>{8, 8, 7}));
}

// Names in tables of text: up to 40 characters as they are, then cut; every control byte
// written out, so that a name keeps to its row and its column.
TEST(TableNameTest, CutsAtFortyCharactersAndWritesControlBytesOut) {
    const std::string e = "\xc3\xa9";
    const std::string forty(40, 'n');
    std::string eForty;
    for (int i = 0; i < 40; ++i) {
        eForty += e;
    }
    const struct {
        std::string name;
        std::string shown;
    } cases[] = {
        {"", ""},
        {"Lobby", "Lobby"},
        {forty, forty},
        {forty + "x", forty + "..."},
        {eForty, eForty},
        {eForty + e, eForty + "..."},
        {"Two\nlines", "Two\\x0alines"},
        {"tab\there\r", "tab\\x09here\\x0d"},
        {"bell\a del\x7f", "bell\\x07 del\\x7f"},
        // Forty characters of which the escaped one counts one.
        {"\x01" + std::string(39, 'n') + "x", "\\x01" + std::string(39, 'n') + "..."},
        {std::string(1U << 20U, 'n'), forty + "..."},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(tableName(c.name), c.shown) << c.name.substr(0, 60);
    }
}

} // namespace
} // namespace ombrix
