#pragma once

#include "core/catalogues.h"
#include "core/checked.h"

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

namespace ombrix {

/// The list positions that pick a recommended per-camera rate, and a customized kb/s that is in
/// force instead when set.
struct CameraSelection {
    int resolution = kInitialResolution;
    int standard = kInitialStandard; ///< 0 is PAL; every other value reads NTSC's table and list
    int frameRate = kInitialFrameRate;
    std::optional<double> customKbps;
};

/// A recording time in days and hours.
struct RecordingPeriod {
    std::int32_t days = 0;
    double hours = 0.0;

    bool operator==(const RecordingPeriod&) const = default;
};

/// T = (days * 24) + hours, the product in 32 bits as the estimate makes it.
double recordingHours(const RecordingPeriod& period) noexcept;

/// The per-camera rate in MB per hour: customized kb/s * 0.439453125, else the recommended Mb/s
/// * 450; none when the positions name no entry of the rate table.
std::optional<double> perCameraRate(const CameraSelection& selection) noexcept;

/// The all-camera rate in GB per hour: (cameras * per-camera MB per hour) * 0.001123046875.
double allCameraRate(std::int32_t cameras, double perCameraMbPerHour) noexcept;

/// The drives of storageGb that hours of recording at gbPerHour need: the volume (hours *
/// gbPerHour) over the capacity, rounded up as the estimate rounds it.
std::int32_t drivesNeeded(double gbPerHour, double hours, std::int32_t storageGb) noexcept;

/// A resolution position outside the resolution list, refused as "resolution".
std::optional<Refusal> resolutionRefusal(int position);
/// A standard outside the standard list, refused as "standard".
std::optional<Refusal> standardRefusal(int standard);
/// A frame-rate position outside the frame-rate lists, refused as "frameRate".
std::optional<Refusal> frameRateRefusal(int position);

/// What still fits in a number of drives for a recording time.
struct FitQuestion {
    CameraSelection selection;
    std::int32_t cameras = 16;
    std::int32_t storageGb = 500;
    std::int32_t drives = 1;
    RecordingPeriod period;
};

/// The answers of a fit question.
struct FitAnswer {
    std::int32_t maxCameras = 0;   ///< largest count in 1..128 that fits; 0 when one does not
    double maxCustomKbps = 0.0;    ///< largest double in [0, 32768] that fits the cameras
    std::int32_t maxWholeKbps = 0; ///< the whole kb/s at or below maxCustomKbps
    /// Per resolution, the first (fastest) frame-rate position of the standard that fits.
    std::array<std::optional<int>, ResolutionList.size()> fastestFrameRates{};
};

/// Why a fit question has no answer: drives 1 or more, days 0 to 36500, hours from 0 up to 24,
/// a time above 0, cameras 1 to 128, a customized rate from 0 to 32768, a size above 0 GB.
std::optional<Refusal> checkFit(const FitQuestion& question);

/// Solves a fit question backwards; checkFit accepts the question.
FitAnswer solveFit(const FitQuestion& question);

/// The drives of every size for a recording.
struct CompareQuestion {
    CameraSelection selection;
    std::int32_t cameras = 16;
    RecordingPeriod period;
};

/// One drive size and the drives of it that the recording needs.
struct SizeRow {
    StorageOption size;
    std::int32_t drives = 0;
};

/// Why a compare question has no answer: as checkFit, without drives and storage, and a time of
/// 0 is allowed.
std::optional<Refusal> checkCompare(const CompareQuestion& question);

/// One row per size of ExtendedStorageSizes, in list order; checkCompare accepts the question.
std::vector<SizeRow> compareDriveSizes(const CompareQuestion& question);

} // namespace ombrix
