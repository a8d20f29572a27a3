/*
 * Runs runEstimate against a RecordingForm, which logs the calls made on it with a snapshot of the
 * values at that moment, then checks the boxes shown, the final FormValues and the call order.
 * Mode 0 turns days and hours into a number of drives; modes 1 and -1 turn drives into days and
 * hours. Single estimates are rows of two tables that share one parameterized test, while the
 * separate tests pin down call order, replacement of bad input, signed zero and saturation.
 * Doubles are compared exactly, so reordering a product in the calculation can fail a case.
 */
#include "core/estimate.h"

#include "core/form_values.h"
#include "core/number_format.h"
#include "tests/support/recording_form.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace ombrix {
namespace {

using testing::FormCall;
using testing::RecordingForm;
using K = FormCall::Kind;

// The 32-bit limits are expected results here: hours and drive counts too large for the type have
// to stop at these values instead of wrapping.
constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();
// NaN compares unequal to itself, so it can serve as an input in these cases but never as an
// expected value under EXPECT_EQ.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

// The texts the user reads, written out here rather than taken from the code under test.
const std::string kCaption = "Ombrix Record Calculator";
// Cases compare boxes with these texts in full, so a change of wording in the calculator has to be
// repeated here. This one covers negative days, negative hours and NaN hours, and both fields then
// become 0.
const std::string kNeg = "The values of the days and hours need to be more than 0!";
// The limit itself is refused: 24.0 hours brings this box and is replaced by 23.
const std::string kHours = "The value of the hours needs to be less than 24!";
// A value of 36500 passes without this box, as longest_recording shows; 40000 brings it and is
// replaced by 36500.
const std::string kDays = "The value of the days needs to be less than 36500!";
// Both ends are accepted, 0 and 32768. Anything outside, NaN included, is replaced by 2048, but
// only when the customized rate is switched on.
const std::string kRate = "The value of the definition bitstream needs to between 0 and 32768!";

/// The inputs of one estimate: held values as read back, list selections and the check box.
struct Inputs {
    std::int32_t mode = 0;
    std::int32_t days = 0;
    double hours = 0.0;
    std::int32_t drives = 0;
    // With the first entry of each rate list, 16 cameras write (16 * 900) * 0.001123046875 =
    // 16.171875 GB per hour, the figure behind the expected results of the rows that leave cameras
    // and rate alone.
    std::int32_t cameras = 16;
    int storage = 5; // position in the storage list; m_nStorageGb follows it
    bool custom = false;
    // Also the value that replaces a rate out of range.
    double customKbps = 2048.0;
    int resolution = 0;
    int standard = 0;
    int frameRate = 0;
};

// What one run leaves behind: the texts of warnings and messages together, in the order shown, and
// the values as they stand after the last step.
struct Outcome {
    std::vector<std::string> boxes;
    FormValues values;
};

// Builds the values and the form from one set of inputs, so that a table row names only what
// differs from the defaults. The form carries the list positions and the check box, the values
// carry the numbers, and runEstimate changes the local v, which is returned as the final state.
Outcome estimate(const Inputs& in) {
    FormValues v;
    v.m_nMode = in.mode;
    v.m_nDays = in.days;
    v.m_dHours = in.hours;
    v.m_nDrives = in.drives;
    v.m_nCameras = in.cameras;
    // Taken from the list position so that the held capacity, which the arithmetic uses, agrees
    // with the one quoted in the result text. in.storage must be a valid position, as it is used
    // directly as the index.
    v.m_nStorageGb = StorageOptionList[static_cast<std::size_t>(in.storage)].capacityGb;
    v.m_dCustomKbps = in.customKbps;
    RecordingForm form(v);
    form.storage = in.storage;
    form.customRate = in.custom;
    form.resolution = in.resolution;
    form.standard = in.standard;
    form.frameRate = in.frameRate;
    runEstimate(v, form);
    return {form.boxes(), v};
}

// One table row: inputs, then the expected boxes and the expected values after the run. Days and
// hours are outputs in one mode and possibly corrected inputs in the other, and drives the
// reverse, so all three are stated in either mode.
struct Case {
    const char* name;
    Inputs in;
    std::vector<std::string> boxes;
    std::int32_t days;
    double hours;
    std::int32_t drives;
    // The default fits rows that leave the rate alone and also rows whose bad rate is replaced by
    // 2048. A row with an accepted or ignored rate of another value has to state it, such as -1.0
    // with the box unchecked.
    double customKbps = 2048.0;
};

class EstimateCases : public ::testing::TestWithParam<Case> {};

// Runs once for each row of both tables. For 266 days 16 hours the time is 6400 hours, the volume
// 6400 * 16.171875 = 103500 GB, and 103500 / 500 is exactly 207, so nothing is rounded up; one
// hour less gives about 206.97 and still needs 207 drives.
TEST_P(EstimateCases, MessagesAndFinalValues) {
    const Case& c = GetParam();
    const Outcome out = estimate(c.in);
    EXPECT_EQ(out.boxes, c.boxes);
    EXPECT_EQ(out.values.m_nDays, c.days);
    EXPECT_EQ(out.values.m_dHours, c.hours);
    EXPECT_EQ(out.values.m_nDrives, c.drives);
    EXPECT_EQ(out.values.m_dCustomKbps, c.customKbps);
    // m_dRate doubles as working storage during a run and has to be back at 900 whatever the mode,
    // rate or rejected input.
    EXPECT_EQ(out.values.m_dRate, 900.0);
}

// clang-format off
const Case kRecordingTime[] = {
    {"thirty_days", {.days = 30}, {"Storage Option: 500G Number of Hard Drives: 24"}, 30, 0.0, 24},
    {"nothing_to_record", {}, {"Storage Option: 500G Number of Hard Drives: 0"}, 0, 0.0, 0},
    {"whole_quotient_not_raised", {.days = 266, .hours = 16.0}, {"Storage Option: 500G Number of Hard Drives: 207"}, 266, 16.0, 207},
    {"fraction_raised", {.days = 266, .hours = 15.0}, {"Storage Option: 500G Number of Hard Drives: 207"}, 266, 15.0, 207},
    {"half_hour_counts", {.hours = 23.5}, {"Storage Option: 500G Number of Hard Drives: 1"}, 0, 23.5, 1},
    {"longest_recording", {.days = 36500, .hours = 23.0}, {"Storage Option: 500G Number of Hard Drives: 28334"}, 36500, 23.0, 28334},
    {"largest_rate_and_drive", {.days = 1, .cameras = 128, .storage = 12, .custom = true, .customKbps = 32768.0},
     {"Storage Option: 2000G Number of Hard Drives: 25"}, 1, 0.0, 25, 32768.0},
    {"zero_custom_rate", {.days = 10, .custom = true, .customKbps = 0.0}, {"Storage Option: 500G Number of Hard Drives: 0"}, 10, 0.0, 0, 0.0},
    {"custom_rate_above_range", {.days = 30, .custom = true, .customKbps = 32768.5},
     {kRate, "Storage Option: 500G Number of Hard Drives: 24"}, 30, 0.0, 24},
    {"custom_rate_negative", {.days = 30, .custom = true, .customKbps = -1.0}, {kRate, "Storage Option: 500G Number of Hard Drives: 24"}, 30, 0.0, 24},
    {"custom_rate_nan", {.days = 30, .custom = true, .customKbps = kNaN}, {kRate, "Storage Option: 500G Number of Hard Drives: 24"}, 30, 0.0, 24},
    {"custom_rate_ignored_when_off", {.days = 30, .customKbps = -1.0}, {"Storage Option: 500G Number of Hard Drives: 24"}, 30, 0.0, 24, -1.0},
    {"hours_exactly_24", {.days = 2, .hours = 24.0}, {kHours, "Storage Option: 500G Number of Hard Drives: 3"}, 2, 23.0, 3},
    {"hours_infinite", {.hours = kInf}, {kHours, "Storage Option: 500G Number of Hard Drives: 1"}, 0, 23.0, 1},
    {"hours_nan", {.days = 4, .hours = kNaN}, {kNeg, "Storage Option: 500G Number of Hard Drives: 0"}, 0, 0.0, 0},
    {"negative_days", {.days = -1, .hours = 5.0}, {kNeg, "Storage Option: 500G Number of Hard Drives: 0"}, 0, 0.0, 0},
    {"negative_hours", {.days = 3, .hours = -0.5}, {kNeg, "Storage Option: 500G Number of Hard Drives: 0"}, 0, 0.0, 0},
    {"days_and_hours_too_large", {.days = 40000, .hours = 30.0}, {kHours, kDays, "Storage Option: 500G Number of Hard Drives: 28334"}, 36500, 23.0, 28334},
    {"one_terabyte", {.days = 30, .storage = 9}, {"Storage Option: 1000G Number of Hard Drives: 12"}, 30, 0.0, 12},
    {"ntsc_rate", {.days = 30, .standard = 1, .frameRate = 1}, {"Storage Option: 500G Number of Hard Drives: 18"}, 30, 0.0, 18},
    // The all-camera rate is (cameras x rate) x factor; cameras x (rate x factor) and
    // (cameras x factor) x rate differ from it by a unit in the last place here, and the count
    // comes out one lower (105 cameras) or one higher (115 cameras). Found by a search in plain
    // doubles written apart from this code.
    {"product_order_105_cameras", {.days = 27653, .hours = 9.0, .cameras = 105, .storage = 0, .custom = true, .customKbps = 28018.43},
     {"Storage Option: 80G Number of Hard Drives: 12045171"}, 27653, 9.0, 12045171, 28018.43},
    {"product_order_115_cameras", {.days = 27547, .hours = 15.0, .cameras = 115, .storage = 0, .custom = true, .customKbps = 28062.07},
     {"Storage Option: 80G Number of Hard Drives: 13162349"}, 27547, 15.0, 13162349, 28062.07},
};

// Drives to time. Four drives hold 2000 GB, and 2000 / 16.171875 is about 123.7, cut to 123 whole
// hours, or 5 days 3 hours. Cutting is toward zero, so -4 drives give -5 days and -3 hours.
// Saturated hours split the same way: 2147483647 is 89478485 days 7 hours, and -2147483648 is
// -89478485 days -8 hours. The days limit is applied after the result box, and negative results
// pass it without a box.
const Case kStorageOption[] = {
    {"four_drives", {.mode = 1, .drives = 4}, {"RecordTime: 5 Day(s) 3 Hour(s)"}, 5, 3.0, 4},
    {"one_400gb_drive", {.mode = 1, .drives = 1, .storage = 4}, {"RecordTime: 1 Day(s) 0 Hour(s)"}, 1, 0.0, 1},
    {"41_cameras_2tb", {.mode = 1, .drives = 1, .cameras = 41, .storage = 12}, {"RecordTime: 2 Day(s) 0 Hour(s)"}, 2, 0.0, 1},
    {"21_cameras_1tb", {.mode = 1, .drives = 1, .cameras = 21, .storage = 9}, {"RecordTime: 1 Day(s) 23 Hour(s)"}, 1, 23.0, 1},
    {"seven_drives_whole_days", {.mode = 1, .drives = 7}, {"RecordTime: 9 Day(s) 0 Hour(s)"}, 9, 0.0, 7},
    {"no_drives", {.mode = 1}, {"RecordTime: 0 Day(s) 0 Hour(s)"}, 0, 0.0, 0},
    {"negative_drives", {.mode = 1, .drives = -4}, {"RecordTime: -5 Day(s) -3 Hour(s)"}, -5, -3.0, -4},
    {"mode_minus_one_is_storage_option", {.mode = -1, .drives = 4}, {"RecordTime: 5 Day(s) 3 Hour(s)"}, 5, 3.0, 4},
    {"days_beyond_limit_after_result", {.mode = 1, .drives = 13, .cameras = 1, .storage = 12, .custom = true, .customKbps = 1.0},
     {"RecordTime: 2195086 Day(s) 15 Hour(s)", kDays}, 36500, 15.0, 13, 1.0},
    {"old_outputs_checked_first", {.mode = 1, .days = -5, .hours = -3.0, .drives = 4}, {kNeg, "RecordTime: 5 Day(s) 3 Hour(s)"}, 5, 3.0, 4},
    // A rate of 0 kb/s: capacity over no rate saturates to the largest whole hours; no capacity
    // at no rate is no time at all.
    {"zero_rate_saturates", {.mode = 1, .drives = 4, .custom = true, .customKbps = 0.0},
     {"RecordTime: 89478485 Day(s) 7 Hour(s)", kDays}, 36500, 7.0, 4, 0.0},
    {"zero_rate_no_drives", {.mode = 1, .custom = true, .customKbps = 0.0}, {"RecordTime: 0 Day(s) 0 Hour(s)"}, 0, 0.0, 0, 0.0},
    {"zero_rate_negative_drives", {.mode = 1, .drives = -1, .custom = true, .customKbps = 0.0},
     {"RecordTime: -89478485 Day(s) -8 Hour(s)"}, -89478485, -8.0, -1, 0.0},
    // Hours beyond 32 bits saturate the same way.
    {"hours_beyond_32_bits", {.mode = 1, .drives = 1000000, .cameras = 1, .storage = 12, .custom = true, .customKbps = 1.0},
     {"RecordTime: 89478485 Day(s) 7 Hour(s)", kDays}, 36500, 7.0, 1000000, 1.0},
    // Drives times capacity beyond 32 bits is computed exactly, not wrapped.
    {"capacity_beyond_32_bits", {.mode = 1, .drives = 2000000, .storage = 12}, {"RecordTime: 10305958 Day(s) 3 Hour(s)", kDays}, 36500, 3.0, 2000000},
    {"capacity_far_negative", {.mode = 1, .drives = kMin, .storage = 12}, {"RecordTime: -89478485 Day(s) -8 Hour(s)"}, -89478485, -8.0, kMin},
    // The product order of the all-camera rate decides the last hour: the other two orders give
    // 9 hours (105 cameras) and 14 hours (115 cameras).
    {"product_order_105_cameras", {.mode = 1, .drives = 12045170, .cameras = 105, .storage = 0, .custom = true, .customKbps = 28018.43},
     {"RecordTime: 27653 Day(s) 8 Hour(s)"}, 27653, 8.0, 12045170, 28018.43},
    {"product_order_115_cameras", {.mode = 1, .drives = 13162349, .cameras = 115, .storage = 0, .custom = true, .customKbps = 28062.07},
     {"RecordTime: 27547 Day(s) 15 Hour(s)"}, 27547, 15.0, 13162349, 28062.07},
};
// clang-format on

std::string caseName(const ::testing::TestParamInfo<Case>& info) {
    // GoogleTest puts this into the test's name, so a row's name must be unique within its table
    // and hold only letters, digits and underscores.
    return info.param.name;
}

// The prefix keeps the two tables apart, which matters because both have rows named
// product_order_105_cameras and product_order_115_cameras.
INSTANTIATE_TEST_SUITE_P(RecordingTime, EstimateCases, ::testing::ValuesIn(kRecordingTime),
                         caseName);
INSTANTIATE_TEST_SUITE_P(StorageOption, EstimateCases, ::testing::ValuesIn(kStorageOption),
                         caseName);

// A rate of -5 brings the warning and 40000 days bring a message before the result, so both kinds
// of box occur in one run. The caption is checked on messages, the text on warnings.
TEST(EstimateTest, ResultMessagesCarryTheCaption) {
    FormValues v;
    RecordingForm form(v);
    form.customRate = true;
    v.m_dCustomKbps = -5.0;
    v.m_nDays = 40000;
    runEstimate(v, form);
    for (const auto& call : form.calls) {
        if (call.kind == K::Message) {
            EXPECT_EQ(call.caption, kCaption);
        }
        if (call.kind == K::Warning) {
            EXPECT_EQ(call.text, kRate);
        }
    }
}

// Pins the full sequence for a rate taken from the table. The first three SelectedIndex calls
// belong to the rate lookup; the later one, with ItemData, fetches the capacity quoted in the
// result. A step added or moved in runEstimate shifts the positions used below.
TEST(EstimateTest, RecordingTimeCallOrder) {
    FormValues v;
    v.m_nDays = 30;
    RecordingForm form(v);
    runEstimate(v, form);
    EXPECT_EQ(form.kinds(),
              (std::vector<K>{K::ReadBack, K::IsChecked, K::SelectedIndex, K::SelectedIndex,
                              K::SelectedIndex, K::Rewrite, K::Rewrite, K::SelectedIndex,
                              K::ItemData, K::Message, K::Rewrite}));
    // The drives are written before the result is shown; the rate is reset only at the end.
    const FormCall& drivesWritten = form.calls[6];
    EXPECT_EQ(drivesWritten.snapshot.m_nDrives, 24);
    // At this point m_dRate holds the volume, not a rate: 720 hours * 16.171875 = 11643.75 GB.
    // Divided by 500 it gives 23.2875, hence the 24 drives.
    EXPECT_EQ(drivesWritten.snapshot.m_dRate, 11643.75);
    EXPECT_EQ(form.calls.back().snapshot.m_dRate, 900.0);
}

// Three bad inputs in one run fix the order of the checks: rate, then hours, then days. Each box
// is followed by its own rewrite, so the user sees one field corrected before reading about the
// next.
TEST(EstimateTest, EachReplacementIsWrittenBeforeTheNextMessage) {
    FormValues v;
    v.m_nDays = 40000;
    v.m_dHours = 30.0;
    v.m_dCustomKbps = 40000.0;
    RecordingForm form(v);
    form.customRate = true;
    runEstimate(v, form);
    EXPECT_EQ(form.kinds(),
              (std::vector<K>{K::ReadBack, K::IsChecked, K::Warning, K::Rewrite, K::Message,
                              K::Rewrite, K::Message, K::Rewrite, K::Rewrite, K::SelectedIndex,
                              K::ItemData, K::Message, K::Rewrite}));
    EXPECT_EQ(form.calls[3].snapshot.m_dCustomKbps, 2048.0);
    EXPECT_EQ(form.calls[5].snapshot.m_dHours, 23.0);
    // The days are still the typed 40000 while the hours are already corrected, which shows that
    // the replacements are not gathered into one rewrite.
    EXPECT_EQ(form.calls[5].snapshot.m_nDays, 40000);
    EXPECT_EQ(form.calls[7].snapshot.m_nDays, 36500);
}

// 13 drives of 2000 GB at 1 kb/s last 52682079 hours, or 2195086 days 15 hours. The result box
// reports that in full, then the days alone are cut to 36500 and the 15 hours stay.
TEST(EstimateTest, StorageOptionDaysCheckAfterResultKeepsTheRemainder) {
    FormValues v;
    v.m_nMode = 1;
    v.m_nDrives = 13;
    v.m_nCameras = 1;
    // Set by hand because the arithmetic reads the held capacity; moving the form's list to
    // position 12 does not change it.
    v.m_nStorageGb = 2000;
    v.m_dCustomKbps = 1.0;
    RecordingForm form(v);
    form.customRate = true;
    form.storage = 12;
    runEstimate(v, form);
    // No list is asked: the rate is customized, and the result text of this mode quotes no
    // capacity.
    EXPECT_EQ(form.kinds(), (std::vector<K>{K::ReadBack, K::IsChecked, K::Rewrite, K::Message,
                                            K::Message, K::Rewrite, K::Rewrite}));
    EXPECT_EQ(form.calls[2].snapshot.m_nDays, 2195086);
    EXPECT_EQ(form.calls[5].snapshot.m_nDays, 36500);
    EXPECT_EQ(form.calls[5].snapshot.m_dHours, 15.0);
}

// A customized rate of -0 gives what 0 gives: the same boxes, the same outputs, and +0 held, so
// the field shows "0".
TEST(EstimateTest, NegativeZeroCustomRateIsZero) {
    // Expected results shared by both signs of zero. The name appears only in failure output.
    struct ZeroCase {
        const char* name;
        std::int32_t mode;
        std::int32_t days;
        std::int32_t drives;
        std::vector<std::string> boxes;
        std::int32_t daysAfter;
        double hoursAfter;
        std::int32_t drivesAfter;
    };
    // clang-format off
    const ZeroCase cases[] = {
        {"storage option, one drive", 1, 0, 1,
         {"RecordTime: 89478485 Day(s) 7 Hour(s)", kDays}, 36500, 7.0, 1},
        {"storage option, no drives", 1, 0, 0, {"RecordTime: 0 Day(s) 0 Hour(s)"}, 0, 0.0, 0},
        {"storage option, negative drives", 1, 0, -1,
         {"RecordTime: -89478485 Day(s) -8 Hour(s)"}, -89478485, -8.0, -1},
        {"recording time", 0, 10, 0, {"Storage Option: 500G Number of Hard Drives: 0"}, 10, 0.0, 0},
    };
    // clang-format on
    for (const double typed : {-0.0, 0.0}) {
        for (const ZeroCase& c : cases) {
            // The two zeros compare equal, so the trace reads the sign bit to tell which pass
            // failed.
            SCOPED_TRACE(std::string(c.name) + (std::signbit(typed) ? ", -0" : ", 0"));
            FormValues v;
            v.m_nMode = c.mode;
            v.m_nDays = c.days;
            v.m_nDrives = c.drives;
            v.m_dCustomKbps = typed;
            RecordingForm form(v);
            form.customRate = true;
            runEstimate(v, form);
            // Dividing a positive capacity by +0 gives +infinity and by -0 gives -infinity, so a
            // sign left in place would turn 89478485 days into -89478485.
            EXPECT_EQ(form.boxes(), c.boxes);
            EXPECT_EQ(v.m_nDays, c.daysAfter);
            EXPECT_EQ(v.m_dHours, c.hoursAfter);
            EXPECT_EQ(v.m_nDrives, c.drivesAfter);
            EXPECT_EQ(v.m_dCustomKbps, 0.0);
            // The comparison above accepts -0 as well, so the sign needs a check of its own.
            EXPECT_FALSE(std::signbit(v.m_dCustomKbps));
            EXPECT_EQ(formatFieldReal(v.m_dCustomKbps), "0");
            // The last rewrite puts +0 into the field.
            ASSERT_EQ(form.calls.back().kind, K::Rewrite);
            EXPECT_FALSE(std::signbit(form.calls.back().snapshot.m_dCustomKbps));
        }
    }
}

// The display text is set beforehand and must survive the run, since a customized rate bypasses
// the table and its text.
TEST(EstimateTest, CustomRateLeavesTheDisplayAlone) {
    FormValues v;
    v.m_strBitRate = "768 kb/s";
    v.m_nDays = 1;
    RecordingForm form(v);
    form.customRate = true;
    form.resolution = 4;
    runEstimate(v, form);
    EXPECT_EQ(v.m_strBitRate, "768 kb/s");
    // No rate lookup: the only list asked is the storage list, for the result text.
    EXPECT_EQ(form.kinds(), (std::vector<K>{K::ReadBack, K::IsChecked, K::Rewrite, K::SelectedIndex,
                                            K::ItemData, K::Message, K::Rewrite}));
}

// The count comes from the held 500 GB, 11643.75 / 500 raised to 24, while the text names the
// 1000G of the list. With 1000 GB in the division the count would be 12.
TEST(EstimateTest, ResultQuotesTheListsCapacityNotTheHeldOne) {
    FormValues v;
    v.m_nDays = 30;
    v.m_nStorageGb = 500; // held from an earlier choice
    RecordingForm form(v);
    form.storage = 9; // the list shows 1TB
    runEstimate(v, form);
    EXPECT_EQ(form.boxes(),
              (std::vector<std::string>{"Storage Option: 1000G Number of Hard Drives: 24"}));
}

TEST(EstimateTest, StorageCapacityOfZeroOrLessIsDefined) {
    struct CapacityCase {
        std::int32_t capacity;
        std::int32_t days;
        std::int32_t drives;
    };
    // Thirty days are 11643.75 GB. Over 0 that is infinity, which saturates; 0 over 0 is NaN,
    // which counts as 0; over -500 it is -23.2875, and rounding up gives -23.
    const CapacityCase cases[] = {
        {0, 30, kMax}, // any volume over no capacity: as many drives as there can be
        {0, 0, 0},     // no volume over no capacity
        {-500, 30, -23},
    };
    for (const auto& c : cases) {
        FormValues v;
        v.m_nStorageGb = c.capacity;
        v.m_nDays = c.days;
        RecordingForm form(v);
        runEstimate(v, form);
        EXPECT_EQ(v.m_nDrives, c.drives) << c.capacity << " GB, " << c.days << " days";
    }
}

// Covers the conversion by itself: round up, hold the result within 32 bits, and turn NaN into 0,
// because converting such a double straight to an integer is undefined in C++.
TEST(EstimateTest, DrivesForQuotientRoundsUpAndSaturates) {
    EXPECT_EQ(drivesForQuotient(23.2875), 24);
    EXPECT_EQ(drivesForQuotient(207.0), 207);
    EXPECT_EQ(drivesForQuotient(0.0), 0);
    EXPECT_EQ(drivesForQuotient(-0.5), 0);
    // Rounding up lands exactly on the maximum here, the last quotient that fits without being
    // cut.
    EXPECT_EQ(drivesForQuotient(2147483646.5), kMax);
    EXPECT_EQ(drivesForQuotient(3e9), kMax);
    EXPECT_EQ(drivesForQuotient(kInf), kMax);
    EXPECT_EQ(drivesForQuotient(-kInf), kMin);
    EXPECT_EQ(drivesForQuotient(kNaN), 0);
}

// The second run starts from the first one's outputs, including the 24 drives and the reset
// m_dRate, so a leftover working value that reached the result would show up as a difference.
TEST(EstimateTest, RepeatedEstimatesAgree) {
    FormValues v;
    v.m_nDays = 30;
    RecordingForm form(v);
    runEstimate(v, form);
    const FormValues first = v;
    runEstimate(v, form);
    EXPECT_EQ(v, first);
}

} // namespace
} // namespace ombrix
