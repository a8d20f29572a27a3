#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace ombrix {

/// The resolution list (the catalogue of resolutions): labels by position.
inline constexpr std::array<std::string_view, 5> ResolutionList{"4CIF", "DCIF", "2CIF", "CIF",
                                                                "QCIF"};

/// Labels of the video-standard list, by position: 0 is PAL, 1 is NTSC.
inline constexpr std::array<std::string_view, 2> VideoStandard{"PAL", "NTSC"};

/// Number of entries of each frame-rate list.
inline constexpr int kFrameRateCount = 17;

/// The frame-rate list shown under PAL.
inline constexpr std::array<std::string_view, kFrameRateCount> FrameRateListPal{
    "25 FPS", "22 FPS", "20 FPS", "18 FPS", "16 FPS",  "15 FPS",  "12 FPS",  "10 FPS",  "8 FPS",
    "6 FPS",  "4 FPS",  "2 FPS",  "1 FPS",  "1/2 FPS", "1/4 FPS", "1/8 FPS", "1/16 FPS"};

/// The frame-rate list shown under NTSC; it differs from PAL's at position 0 only.
inline constexpr std::array<std::string_view, kFrameRateCount> FrameRateListNtsc{
    "30 FPS", "22 FPS", "20 FPS", "18 FPS", "16 FPS",  "15 FPS",  "12 FPS",  "10 FPS",  "8 FPS",
    "6 FPS",  "4 FPS",  "2 FPS",  "1 FPS",  "1/2 FPS", "1/4 FPS", "1/8 FPS", "1/16 FPS"};

/// The frame-rate list of a standard position: PAL for 0, NTSC for every other value.
constexpr const std::array<std::string_view, kFrameRateCount>& FrameRateList(int standard) {
    return standard == 0 ? FrameRateListPal : FrameRateListNtsc;
}

/// Number of entries of the cameras list; the camera count is the position plus 1.
inline constexpr int kCameraCountEntries = 128;

/// The cameras list: position p is labelled with the decimal text of p + 1.
struct CameraCountList {
    static constexpr int size() { return kCameraCountEntries; }
    static std::string label(int position) { return std::to_string(position + 1); }
};

/// One entry of the storage list: its label and the capacity of one drive in GB.
struct StorageOption {
    std::string_view label;
    std::int32_t capacityGb;
};

/// The storage list; a terabyte counts 1000 GB.
inline constexpr std::array<StorageOption, 13> StorageOptionList{{
    {"80GB", 80},
    {"160GB", 160},
    {"250GB", 250},
    {"320GB", 320},
    {"400GB", 400},
    {"500GB", 500},
    {"600GB", 600},
    {"640GB", 640},
    {"750GB", 750},
    {"1TB", 1000},
    {"1.2TB", 1200},
    {"1.5TB", 1500},
    {"2TB", 2000},
}};

/// The capacity of the storage entry at a position; -1 when the position names no entry.
constexpr std::int32_t storageCapacityAt(int position) {
    if (position < 0 || position >= static_cast<int>(StorageOptionList.size())) {
        return -1;
    }
    return StorageOptionList[static_cast<std::size_t>(position)].capacityGb;
}

/// Initial selections of the lists when the form opens.
inline constexpr int kInitialResolution = 0;
inline constexpr int kInitialStandard = 0;
inline constexpr int kInitialFrameRate = 0;
inline constexpr int kInitialCameras = 15;
inline constexpr int kInitialStorage = 5;

} // namespace ombrix
