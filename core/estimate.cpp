#include "core/estimate.h"

#include "core/form_operations.h"
#include "core/form_values.h"
#include "core/messages.h"
#include "core/number_format.h"
#include "core/numeric.h"
#include "core/rate_table.h"

#include <limits>

namespace ombrix {
namespace {

void settlePerCameraRate(FormValues& v, FormOperations& form) {
    if (!form.isChecked(FormCheck::CustomRate)) {
        refreshRate(v, form);
        return;
    }
    // Written as "not at least the minimum" so that NaN is rejected too.
    if (!(v.m_dCustomKbps >= kCustomKbpsMin) || v.m_dCustomKbps > kCustomKbpsMax) {
        form.showWarning(kCustomRateOutOfRange);
        v.m_dCustomKbps = kCustomKbpsReplacement;
        form.rewrite();
    }
    // A rate of -0 is the rate 0. Held as +0 it shows as "0", and in Storage Option mode the
    // capacity divided by it keeps the capacity's sign, as it does for 0.
    if (v.m_dCustomKbps == 0.0) {
        v.m_dCustomKbps = 0.0;
    }
    v.m_dRate = v.m_dCustomKbps * kKbpsToMegabytesPerHour;
}

void checkDaysAndHours(FormValues& v, FormOperations& form) {
    if (v.m_nDays < 0 || !(v.m_dHours >= 0.0)) {
        form.showMessage(kNegativeDaysOrHours, kMessageCaption);
        v.m_dHours = 0.0;
        v.m_nDays = 0;
        form.rewrite();
    }
    if (v.m_dHours >= kHoursLimit) {
        form.showMessage(kHoursTooLarge, kMessageCaption);
        v.m_dHours = kHoursReplacement;
        form.rewrite();
    }
    if (v.m_nDays > kDaysLimit) {
        form.showMessage(kDaysTooLarge, kMessageCaption);
        v.m_nDays = kDaysLimit;
        form.rewrite();
    }
}

std::string estimateDrives(FormValues& v, FormOperations& form) {
    // The checks have bounded the days to 0..36500, so the product stays far inside 32 bits.
    const double hours = static_cast<double>(saturatingMul32(v.m_nDays, kHoursPerDay)) + v.m_dHours;
    v.m_dRate = hours * v.m_dRate;
    const double quotient = ieeeDivide(v.m_dRate, static_cast<double>(v.m_nStorageGb));
    v.m_nDrives = drivesForQuotient(quotient);
    form.rewrite();
    const int selected = form.selectedIndex(FormList::Storage);
    const int capacity = form.itemData(FormList::Storage, selected);
    return recordingTimeResultText(capacity, v.m_nDrives);
}

std::string estimateRecordingTime(FormValues& v, FormOperations& form) {
    // The total capacity is exact in 64 bits; as a double it is rounded once, as the 32-bit
    // product would be converted where it fits.
    const auto totalGb = static_cast<std::int64_t>(v.m_nDrives) * v.m_nStorageGb;
    const std::int32_t wholeHours =
        truncToInt32(ieeeDivide(static_cast<double>(totalGb), v.m_dRate));
    // Whole hours of 32 bits give days of 32 bits.
    const DaysAndHours split = splitWholeHours(wholeHours);
    v.m_nDays = static_cast<std::int32_t>(split.days);
    v.m_dHours = split.hours;
    form.rewrite();
    return storageOptionResultText(v.m_nDays, truncToInt32(v.m_dHours));
}

} // namespace

std::string recordingTimeResultText(std::int32_t capacityGb, std::int32_t drives) {
    return "Storage Option: " + formatInt(capacityGb) +
           "G Number of Hard Drives: " + formatInt(drives);
}

std::string storageOptionResultText(std::int32_t days, std::int32_t hours) {
    return "RecordTime: " + formatInt(days) + " Day(s) " + formatInt(hours) + " Hour(s)";
}

std::int32_t drivesForQuotient(double quotient) noexcept {
    const std::int32_t whole = truncToInt32(quotient);
    if (static_cast<double>(whole) < quotient && whole < std::numeric_limits<std::int32_t>::max()) {
        return whole + 1;
    }
    return whole;
}

void runEstimate(FormValues& values, FormOperations& form) {
    form.readBack();
    settlePerCameraRate(values, form);
    checkDaysAndHours(values, form);

    values.m_dRate = (static_cast<double>(values.m_nCameras) * values.m_dRate) *
                     kMegabytesToGigabytesWithOverhead;

    const std::string result = values.m_nMode == static_cast<std::int32_t>(CalcMode::RecordingTime)
                                   ? estimateDrives(values, form)
                                   : estimateRecordingTime(values, form);
    form.showMessage(result, kMessageCaption);

    if (values.m_nDays > kDaysLimit) {
        form.showMessage(kDaysTooLarge, kMessageCaption);
        values.m_nDays = kDaysLimit;
        form.rewrite();
    }
    values.m_dRate = kDefaultWorkingRate;
    form.rewrite();
}

} // namespace ombrix
