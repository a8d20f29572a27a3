#pragma once

#include <cstdint>
#include <string>

namespace ombrix {

/// The calculation mode held in `FormValues::m_nMode`; every value other than 0 estimates as
/// StorageOption.
enum class CalcMode : std::int32_t {
    RecordingTime = 0, ///< days and hours given, drives computed
    StorageOption = 1, ///< drives given, days and hours computed
};

/// The calculator form's held values, in their declared order, with their defaults.
struct FormValues {
    std::int32_t m_nStorageGb = 500; ///< capacity of one drive in GB
    std::int32_t m_nCameras = 16;    ///< number of recording cameras
    double m_dRate = 900.0;          ///< working rate; MB per hour per camera between operations
    std::string m_strBitRate = "2 Mb/s"; ///< display text of the recommended rate
    double m_dHours = 0.0;               ///< hours part of the recording time
    std::int32_t m_nDays = 0;            ///< days part of the recording time
    double m_dCustomKbps = 2048.0;       ///< customized per-camera rate in kb/s
    std::int32_t m_nMode = 0;            ///< position of the checked radio button, -1 for none
    std::int32_t m_nDrives = 0;          ///< number of hard drives

    bool operator==(const FormValues&) const = default;
};

} // namespace ombrix
