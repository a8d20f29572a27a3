/*
 * Checks and answers two planning questions: what still fits in a given number of drives, and how
 * many drives of each listed size a recording needs. The check functions return the first refusal
 * they meet, or nothing when the question is accepted, and the solvers expect an accepted
 * question. Both solvers take the same path from a per-camera rate through the all-camera rate to
 * a drive count. The fit answer runs that path repeatedly with one quantity varied, rather than
 * inverting the formula.
 */
#include "core/planning.h"

#include "core/drive_size.h"
#include "core/estimate.h"
#include "core/numeric.h"
#include "core/plan_fields.h"
#include "core/plan_text.h"
#include "core/rate_table.h"

#include <string>

namespace ombrix {
namespace {

using plan_text::shortest;
using plan_text::wants;

// "a resolution position from 0 to 4", from the list's size.
std::string positionWanted(std::string_view list, std::size_t size) {
    // Needs a non-empty list, because size is unsigned and 0 - 1 would wrap to a huge number.
    return "a " + std::string(list) + " position from 0 to " + std::to_string(size - 1);
}

// The list positions are checked even when a customized rate overrides them, since solveFit still
// reads the standard to find the fastest frame rates.
std::optional<Refusal> checkSelection(const CameraSelection& s) {
    if (auto refusal = resolutionRefusal(s.resolution)) {
        return refusal;
    }
    if (auto refusal = standardRefusal(s.standard)) {
        return refusal;
    }
    if (auto refusal = frameRateRefusal(s.frameRate)) {
        return refusal;
    }
    // Written as "not at least the minimum" so that NaN is refused too.
    if (s.customKbps && (!(*s.customKbps >= kCustomKbpsMin) || *s.customKbps > kCustomKbpsMax)) {
        return Refusal{"customKbps", wants("a number from " + shortest(kCustomKbpsMin) + " to " +
                                               shortest(kCustomKbpsMax),
                                           shortest(*s.customKbps))};
    }
    return std::nullopt;
}

std::optional<Refusal> checkCameras(std::int32_t cameras) {
    if (cameras < 1 || cameras > CameraCountList::size()) {
        return Refusal{"cameras", wants(plan_text::wholeFromTo(1, CameraCountList::size()),
                                        std::to_string(cameras))};
    }
    return std::nullopt;
}

// Accepts a period of zero length, which checkFit then refuses and checkCompare allows.
std::optional<Refusal> checkPeriod(const RecordingPeriod& p) {
    if (p.days < 0 || p.days > kDaysLimit) {
        return Refusal{"days", wants(rangeText(PlanField::Days), std::to_string(p.days))};
    }
    // The upper bound is exclusive, as a full 24 hours belongs in days. The negated comparison
    // also refuses NaN.
    if (!(p.hours >= 0.0) || p.hours >= kHoursLimit) {
        return Refusal{"hours", wants(rangeText(PlanField::Hours), shortest(p.hours))};
    }
    return std::nullopt;
}

} // namespace

std::optional<Refusal> resolutionRefusal(int position) {
    if (position < 0 || position >= static_cast<int>(ResolutionList.size())) {
        return Refusal{"resolution", wants(positionWanted("resolution", ResolutionList.size()),
                                           std::to_string(position))};
    }
    return std::nullopt;
}

std::optional<Refusal> standardRefusal(int standard) {
    if (standard < 0 || standard >= static_cast<int>(VideoStandard.size())) {
        return Refusal{"standard", wants("0 for " + std::string(VideoStandard[0]) + " or 1 for " +
                                             std::string(VideoStandard[1]),
                                         std::to_string(standard))};
    }
    return std::nullopt;
}

std::optional<Refusal> frameRateRefusal(int position) {
    if (position < 0 || position >= kFrameRateCount) {
        return Refusal{"frameRate", wants(positionWanted("frame-rate", kFrameRateCount),
                                          std::to_string(position))};
    }
    return std::nullopt;
}

// 60 days and 12 hours give 1440 + 12 = 1452. The longest accepted period, 36500 days, gives
// 876000, far inside 32 bits.
double recordingHours(const RecordingPeriod& period) noexcept {
    return static_cast<double>(saturatingMul32(period.days, kHoursPerDay)) + period.hours;
}

std::optional<double> perCameraRate(const CameraSelection& selection) noexcept {
    // A customized rate of 0 still counts as set. Both branches use one scale: 1024 kb/s *
    // 0.439453125 and 1 Mb/s * 450 are each 450 MB per hour.
    if (selection.customKbps) {
        return *selection.customKbps * kKbpsToMegabytesPerHour;
    }
    const auto mbps =
        recommendedRate(selection.resolution, selection.standard, selection.frameRate);
    if (!mbps) {
        return std::nullopt;
    }
    return *mbps * kMegabytesPerHourPerMbps;
}

double allCameraRate(std::int32_t cameras, double perCameraMbPerHour) noexcept {
    // 16 cameras at 450 MB per hour give 7200 * 0.001123046875 = 8.0859375 GB per hour. Regrouping
    // the product could change its last bits, and with them a drive count at a boundary.
    return (static_cast<double>(cameras) * perCameraMbPerHour) * kMegabytesToGigabytesWithOverhead;
}

// At 8.0859375 GB per hour, 720 hours make 5821.875 GB; over 500 GB drives that is 11.64, so 12
// drives.
std::int32_t drivesNeeded(double gbPerHour, double hours, std::int32_t storageGb) noexcept {
    const double volume = hours * gbPerHour;
    return drivesForQuotient(ieeeDivide(volume, static_cast<double>(storageGb)));
}

std::optional<Refusal> checkFit(const FitQuestion& q) {
    if (auto refusal = checkSelection(q.selection)) {
        return refusal;
    }
    if (auto refusal = checkCameras(q.cameras)) {
        return refusal;
    }
    if (q.storageGb < 1) {
        return Refusal{"storage", wants("a drive size above 0 GB", driveSizeLabel(q.storageGb))};
    }
    if (q.drives < 1) {
        return Refusal{"drives", wants(rangeText(PlanField::Drives), std::to_string(q.drives))};
    }
    if (auto refusal = checkPeriod(q.period)) {
        return refusal;
    }
    // Days and hours are known to be non-negative here, so a failure means that both are zero, as
    // the fixed text says.
    if (!(recordingHours(q.period) > 0.0)) {
        return Refusal{"days", wants(plan_text::kPositiveTime, "0 days and 0 hours")};
    }
    return std::nullopt;
}

FitAnswer solveFit(const FitQuestion& q) {
    const double hours = recordingHours(q.period);
    // The one test behind all three searches; time, drive size and drive count stay fixed while
    // cameras or rate change.
    const auto fits = [&](std::int32_t cameras, double perCameraMbPerHour) {
        return drivesNeeded(allCameraRate(cameras, perCameraMbPerHour), hours, q.storageGb) <=
               q.drives;
    };

    FitAnswer answer;
    if (const auto rate = perCameraRate(q.selection)) {
        // Counting down makes the first fit the largest. If none fits, or the selection has no
        // rate, maxCameras stays 0.
        for (std::int32_t cameras = CameraCountList::size(); cameras >= 1; --cameras) {
            if (fits(cameras, *rate)) {
                answer.maxCameras = cameras;
                break;
            }
        }
    }
    // Searches for a rate with the asked camera count, so the selection's own rate plays no part.
    answer.maxCustomKbps = largestFittingDouble(kCustomKbpsMax, [&](double kbps) {
        return fits(q.cameras, kbps * kKbpsToMegabytesPerHour);
    });
    // Truncating keeps the whole rate at or below the limit: 1234.9 becomes 1234, where 1235 would
    // exceed it.
    answer.maxWholeKbps = truncToInt32(answer.maxCustomKbps);
    for (std::size_t resolution = 0; resolution < ResolutionList.size(); ++resolution) {
        for (int position = 0; position < kFrameRateCount; ++position) {
            const auto mbps =
                recommendedRate(static_cast<int>(resolution), q.selection.standard, position);
            // Positions without a table entry are skipped. The break ends only this resolution's
            // search, and a resolution where nothing fits keeps an empty entry.
            if (mbps && fits(q.cameras, *mbps * kMegabytesPerHourPerMbps)) {
                answer.fastestFrameRates[resolution] = position;
                break;
            }
        }
    }
    return answer;
}

std::optional<Refusal> checkCompare(const CompareQuestion& q) {
    if (auto refusal = checkSelection(q.selection)) {
        return refusal;
    }
    if (auto refusal = checkCameras(q.cameras)) {
        return refusal;
    }
    return checkPeriod(q.period);
}

std::vector<SizeRow> compareDriveSizes(const CompareQuestion& q) {
    // Computed once, since only the capacity differs between rows. A selection without a rate
    // counts as 0 GB per hour.
    const double gbPerHour = allCameraRate(q.cameras, perCameraRate(q.selection).value_or(0.0));
    const double hours = recordingHours(q.period);
    std::vector<SizeRow> rows;
    rows.reserve(ExtendedStorageSizes.size());
    for (const StorageOption& size : ExtendedStorageSizes) {
        rows.push_back({size, drivesNeeded(gbPerHour, hours, size.capacityGb)});
    }
    return rows;
}

} // namespace ombrix
