#pragma once

#include "core/catalogues.h"
#include "core/form_operations.h"

#include <cstddef>

namespace ombrix {

/// The selected positions of the form's five lists, as a form that answers from state of its own
/// holds them (the console, a test's stand-in); they start where the window's lists start.
struct ListPositions {
    int resolution = kInitialResolution;
    int standard = kInitialStandard;
    int frameRate = kInitialFrameRate;
    int cameras = kInitialCameras; ///< the camera count minus 1
    int storage = kInitialStorage;

    /// The position of a list, by the name the core gives it.
    constexpr int& operator[](FormList list) { return this->*field(list); }
    constexpr int operator[](FormList list) const { return this->*field(list); }

private:
    static constexpr int ListPositions::*field(FormList list) {
        // In the order of FormList.
        constexpr int ListPositions::*fields[] = {
            &ListPositions::resolution, &ListPositions::standard, &ListPositions::frameRate,
            &ListPositions::cameras,    &ListPositions::storage,
        };
        return fields[static_cast<std::size_t>(list)];
    }
};

/// The number of entries of a list; both frame-rate lists hold the same number.
constexpr int listEntryCount(FormList list) {
    // In the order of FormList.
    constexpr int counts[] = {
        static_cast<int>(ResolutionList.size()),
        static_cast<int>(VideoStandard.size()),
        kFrameRateCount,
        CameraCountList::size(),
        static_cast<int>(StorageOptionList.size()),
    };
    return counts[static_cast<std::size_t>(list)];
}

} // namespace ombrix
