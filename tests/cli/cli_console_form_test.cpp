/*
 * Checks estimates made from list positions and typed values, without a window. Selections preset
 * the lists and the customized rate box, and runConsoleEstimate returns the boxes shown, in order,
 * together with the values held afterwards. estimateText then turns that result into printed
 * lines. The worked figures rest on one sum: 16 cameras at 900 MB/h fill 16.171875 GB per hour,
 * which is 16 * 900 / 1024 with 15 percent added.
 */
#include "cli/console_form.h"
#include "cli/report.h"

#include "core/messages.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace ombrix::cli {
namespace {

using Kind = ShownMessage::Kind;

ShownMessage message(std::string_view text) {
    return {Kind::Message, std::string(kMessageCaption), std::string(text)};
}

// showWarning takes no caption: the form records the application name itself, so the name is fixed
// here.
ShownMessage warning(std::string_view text) {
    return {Kind::Warning, "Ombrix Record Calculator", std::string(text)};
}

TEST(ConsoleForm, AnswersFromTheChosenSelections) {
    Selections s;
    s.resolution = 4;
    s.standard = 1;
    s.frameRate = 16;
    s.cameras = 127;
    s.storage = 12;
    s.customRate = true;
    ConsoleForm form(s);
    EXPECT_EQ(form.selectedIndex(FormList::Resolution), 4);
    EXPECT_EQ(form.selectedIndex(FormList::Standard), 1);
    EXPECT_EQ(form.selectedIndex(FormList::FrameRate), 16);
    EXPECT_EQ(form.selectedIndex(FormList::Cameras), 127);
    EXPECT_EQ(form.selectedIndex(FormList::Storage), 12);
    EXPECT_TRUE(form.isChecked(FormCheck::CustomRate));
}

TEST(ConsoleForm, ItemDataGivesCapacitiesAndMinusOneOutsideTheList) {
    ConsoleForm form(Selections{});
    EXPECT_EQ(form.itemData(FormList::Storage, 0), 80);
    EXPECT_EQ(form.itemData(FormList::Storage, 9), 1000);
    EXPECT_EQ(form.itemData(FormList::Storage, 12), 2000);
    // Thirteen capacities fill positions 0 to 12, so 13 is the first position outside the list.
    EXPECT_EQ(form.itemData(FormList::Storage, 13), -1);
    EXPECT_EQ(form.itemData(FormList::Storage, -1), -1);
    // The other lists carry no integer on their entries.
    EXPECT_EQ(form.itemData(FormList::Cameras, 127), 0);
    // Position 127 is the last of 128 entries. A 0 there means an entry without a number, while -1
    // means no entry at all.
    EXPECT_EQ(form.itemData(FormList::Cameras, 128), -1);
    EXPECT_EQ(form.itemData(FormList::FrameRate, 17), -1);
}

TEST(ConsoleForm, RecordsBoxesInOrderWithTheApplicationNameOnWarnings) {
    ConsoleForm form(Selections{});
    form.showWarning("w");
    form.showMessage("m", "caption");
    EXPECT_EQ(form.messages(),
              (std::vector<ShownMessage>{{Kind::Warning, "Ombrix Record Calculator", "w"},
                                         {Kind::Message, "caption", "m"}}));
}

TEST(ConsoleEstimate, WorkedExamples) {
    // With the default 16 cameras and 500 GB, 30 days are 720 h and need 11643.75 GB. That is
    // 23.29 drives, rounded up to 24.
    EstimateRequest drives;
    drives.typed.days = 30;
    const auto a = runConsoleEstimate(drives);
    EXPECT_EQ(a.messages,
              std::vector<ShownMessage>{message("Storage Option: 500G Number of Hard Drives: 24")});
    EXPECT_EQ(a.values.m_nDrives, 24);
    EXPECT_EQ(a.values.m_dRate, 900.0);

    // Mode 1 turns the sum round: 4 * 500 GB at 16.171875 GB per hour last 123.67 h, or 5 days and
    // 3.67 h. The part of an hour is dropped, and the result replaces the held days and hours.
    EstimateRequest time;
    time.typed.mode = 1;
    time.typed.drives = 4;
    const auto b = runConsoleEstimate(time);
    EXPECT_EQ(b.messages, std::vector<ShownMessage>{message("RecordTime: 5 Day(s) 3 Hour(s)")});
    EXPECT_EQ(b.values.m_nDays, 5);
    EXPECT_EQ(b.values.m_dHours, 3.0);
}

TEST(ConsoleEstimate, ListSelectionsSetCamerasAndCapacity) {
    EstimateRequest r;
    r.selections.storage = 9; // "1TB"
    // Positions count from 0 and cameras from 1, so position 127 means 128 cameras.
    r.selections.cameras = 127;
    r.typed.days = 30;
    const auto out = runConsoleEstimate(r);
    EXPECT_EQ(out.values.m_nStorageGb, 1000);
    EXPECT_EQ(out.values.m_nCameras, 128);
    // 128 cameras at 900 MB/h for 720 h is 93150 GB: 93.15 drives of 1000 GB.
    EXPECT_EQ(out.messages, std::vector<ShownMessage>{
                                message("Storage Option: 1000G Number of Hard Drives: 94")});
}

TEST(ConsoleEstimate, SizeBeyondTheListComputesWithItsGb) {
    EstimateRequest r;
    // Position 13 lies one past the built-in list and gets its meaning from addedStorageGb.
    r.selections.storage = 13;
    r.selections.addedStorageGb = 3000;
    r.typed.days = 30;
    const auto out = runConsoleEstimate(r);
    EXPECT_EQ(out.values.m_nStorageGb, 3000);
    // 16 cameras at 900 MB/h for 720 h is 11643.75 GB: 3.88 drives of 3000 GB.
    EXPECT_EQ(out.messages,
              std::vector<ShownMessage>{message("Storage Option: 3000G Number of Hard Drives: 4")});
    EXPECT_EQ(out.values.m_nDrives, 4);

    // Without an added size, the position after the list names no entry, as in the window.
    ConsoleForm form(Selections{});
    EXPECT_EQ(form.itemData(FormList::Storage, 13), -1);
}

TEST(ConsoleEstimate, RateDisplayShowsTheSelectionsEvenWithTheCustomizedRate) {
    // The estimate does not refresh the display while the customized rate is on, so what it
    // shows must come from the selection events that came before.
    EstimateRequest r;
    r.selections.resolution = 4; // QCIF
    r.selections.standard = 1;
    r.selections.frameRate = 16;
    r.selections.customRate = true;
    r.typed.customKbps = 32.0;
    r.typed.mode = 1;
    r.typed.drives = 1;
    const auto out = runConsoleEstimate(r);
    EXPECT_EQ(out.values.m_strBitRate, "32 kb/s");
    // The held working rate stays at 900 MB/h. If it followed the customized rate it would be
    // about 14, since 2048 kb/s corresponds to 900.
    EXPECT_EQ(out.values.m_dRate, 900.0);
    EXPECT_EQ(out.values.m_dCustomKbps, 32.0);
}

// Each bad value gets its own box, and the estimate still runs, on the corrected values. 36500
// days and 23 hours are 876023 h; at 2048 kb/s, the same as 900 MB/h, they need about 14166934 GB,
// or 28333.87 drives of 500 GB.
TEST(ConsoleEstimate, CorrectionsComeInTheWindowsOrder) {
    EstimateRequest r;
    r.selections.customRate = true;
    r.typed.customKbps = -1.0;
    r.typed.days = 40000;
    r.typed.hours = 30.0;
    const auto out = runConsoleEstimate(r);
    EXPECT_EQ(out.messages, (std::vector<ShownMessage>{
                                warning(kCustomRateOutOfRange),
                                message(kHoursTooLarge),
                                message(kDaysTooLarge),
                                message("Storage Option: 500G Number of Hard Drives: 28334"),
                            }));
    EXPECT_EQ(out.values.m_dCustomKbps, 2048.0);
    EXPECT_EQ(out.values.m_dHours, 23.0);
    EXPECT_EQ(out.values.m_nDays, 36500);
}

// Seven drives hold 3500 GB, enough for 216.43 h: 9 days and less than one hour. The mode comes
// back as -1, not changed to 1.
TEST(ConsoleEstimate, AnyModeOtherThanZeroEstimatesTheRecordingTime) {
    EstimateRequest r;
    r.typed.mode = -1;
    r.typed.drives = 7;
    const auto out = runConsoleEstimate(r);
    EXPECT_EQ(out.messages, std::vector<ShownMessage>{message("RecordTime: 9 Day(s) 0 Hour(s)")});
    EXPECT_EQ(out.values.m_nMode, -1);
}

// 40000 is over the limit, so the rate falls back to 2048 kb/s and the time matches the worked
// example with 4 drives. The hours and days printed are the computed ones.
TEST(EstimateText, ShowsBoxesThenTheHeldValues) {
    EstimateRequest r;
    r.selections.customRate = true;
    r.typed.customKbps = 40000.0;
    r.typed.mode = 1;
    r.typed.drives = 4;
    EXPECT_EQ(estimateText(runConsoleEstimate(r)),
              "warning: The value of the definition bitstream needs to between 0 and 32768!\n"
              "Ombrix Record Calculator: RecordTime: 5 Day(s) 3 Hour(s)\n"
              "Capacity of one drive: 500 GB\n"
              "Cameras: 16\n"
              "Working rate: 900 MB per hour per camera\n"
              "Recommended bit rate: 2 Mb/s\n"
              "Hours: 3\n"
              "Days: 5\n"
              "Customized bit rate: 2048 kb/s\n"
              "Mode: 1 (Storage Option)\n"
              "Hard drives: 4\n");
}

// 23.999999999999996 is the double just below 24, so printing fewer digits would lose it. A whole
// number is written without a decimal point.
TEST(EstimateText, RealsReadBackToTheSameValue) {
    EXPECT_EQ(formatExact(0.1), "0.1");
    EXPECT_EQ(formatExact(23.999999999999996), "23.999999999999996");
    EXPECT_EQ(formatExact(3.0), "3");
}

} // namespace
} // namespace ombrix::cli
