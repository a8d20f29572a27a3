#include "core/planning.h"

#include "core/drive_size.h"
#include "core/estimate.h"
#include "core/numeric.h"
#include "core/plan_text.h"
#include "core/rate_table.h"

#include <bit>
#include <string>

namespace ombrix {
namespace {

constexpr std::int32_t kHoursPerDay = 24;

using plan_text::shortest;
using plan_text::wants;

std::optional<Refusal> checkSelection(const CameraSelection& s) {
    if (s.resolution < 0 || s.resolution >= static_cast<int>(ResolutionList.size())) {
        return Refusal{"resolution",
                       wants("a resolution position from 0 to 4", std::to_string(s.resolution))};
    }
    if (s.standard < 0 || s.standard >= static_cast<int>(VideoStandard.size())) {
        return Refusal{"standard", wants("0 for PAL or 1 for NTSC", std::to_string(s.standard))};
    }
    if (s.frameRate < 0 || s.frameRate >= kFrameRateCount) {
        return Refusal{"frameRate",
                       wants("a frame-rate position from 0 to 16", std::to_string(s.frameRate))};
    }
    // Written as "not at least the minimum" so that NaN is refused too.
    if (s.customKbps && (!(*s.customKbps >= kCustomKbpsMin) || *s.customKbps > kCustomKbpsMax)) {
        return Refusal{"customKbps", wants("a number from 0 to 32768", shortest(*s.customKbps))};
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

std::optional<Refusal> checkPeriod(const RecordingPeriod& p) {
    if (p.days < 0 || p.days > kDaysLimit) {
        return Refusal{"days",
                       wants(plan_text::wholeFromTo(0, kDaysLimit), std::to_string(p.days))};
    }
    if (!(p.hours >= 0.0) || p.hours >= kHoursLimit) {
        return Refusal{"hours", wants(plan_text::kHoursRange, shortest(p.hours))};
    }
    return std::nullopt;
}

// A binary search over the bit patterns of the non-negative doubles, which order as the doubles
// do. The drive count never falls as the rate grows, so the doubles that fit form a prefix.
template <typename Fits>
double largestFittingKbps(Fits fits) {
    std::uint64_t low = 0;
    std::uint64_t high = std::bit_cast<std::uint64_t>(kCustomKbpsMax);
    if (fits(kCustomKbpsMax)) {
        return kCustomKbpsMax;
    }
    if (!fits(0.0)) {
        return 0.0;
    }
    // fits(low) holds and fits(high) does not.
    while (high - low > 1) {
        const std::uint64_t middle = low + (high - low) / 2;
        if (fits(std::bit_cast<double>(middle))) {
            low = middle;
        } else {
            high = middle;
        }
    }
    return std::bit_cast<double>(low);
}

} // namespace

double recordingHours(const RecordingPeriod& period) noexcept {
    return static_cast<double>(saturatingMul32(period.days, kHoursPerDay)) + period.hours;
}

std::optional<double> perCameraRate(const CameraSelection& selection) noexcept {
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
    return (static_cast<double>(cameras) * perCameraMbPerHour) * kMegabytesToGigabytesWithOverhead;
}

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
        return Refusal{"drives", wants(plan_text::wholeAtLeast(1), std::to_string(q.drives))};
    }
    if (auto refusal = checkPeriod(q.period)) {
        return refusal;
    }
    if (!(recordingHours(q.period) > 0.0)) {
        return Refusal{"days", wants(plan_text::kPositiveTime, "0 days and 0 hours")};
    }
    return std::nullopt;
}

FitAnswer solveFit(const FitQuestion& q) {
    const double hours = recordingHours(q.period);
    const auto fits = [&](std::int32_t cameras, double perCameraMbPerHour) {
        return drivesNeeded(allCameraRate(cameras, perCameraMbPerHour), hours, q.storageGb) <=
               q.drives;
    };

    FitAnswer answer;
    if (const auto rate = perCameraRate(q.selection)) {
        for (std::int32_t cameras = CameraCountList::size(); cameras >= 1; --cameras) {
            if (fits(cameras, *rate)) {
                answer.maxCameras = cameras;
                break;
            }
        }
    }
    answer.maxCustomKbps = largestFittingKbps(
        [&](double kbps) { return fits(q.cameras, kbps * kKbpsToMegabytesPerHour); });
    answer.maxWholeKbps = truncToInt32(answer.maxCustomKbps);
    for (std::size_t resolution = 0; resolution < ResolutionList.size(); ++resolution) {
        for (int position = 0; position < kFrameRateCount; ++position) {
            const auto mbps =
                recommendedRate(static_cast<int>(resolution), q.selection.standard, position);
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
