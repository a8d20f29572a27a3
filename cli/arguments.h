#pragma once

#include "core/catalogues.h"
#include "core/checked.h"
#include "core/list_positions.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ombrix::cli {

/// The list positions and the check box state, as the window's controls would report them.
struct Selections : ListPositions {
    bool customRate = false;
    /// A drive size outside the storage list, in GB: the window's list with this size added as an
    /// entry after its last, which `storage` then selects.
    std::optional<std::int32_t> addedStorageGb;
};

/// What was typed into the form's edit fields and radio group; unset ones keep their defaults.
struct TypedValues {
    std::optional<std::int32_t> days;
    std::optional<double> hours;
    std::optional<std::int32_t> drives;
    std::optional<double> customKbps;
    std::optional<std::int32_t> mode;
};

/// One estimate as the window would run it.
struct EstimateRequest {
    Selections selections;
    TypedValues typed;
};

/// A signed 32-bit whole number as the window's fields read it: blanks around, an optional sign.
Checked<std::int32_t> parseInt32(std::string_view text);
/// A real as the window's fields read it: no infinities, NaN or hexadecimal, nothing beyond the
/// range of a double.
Checked<double> parseReal(std::string_view text);
/// "recording-time" (0), "storage-option" (1) or any signed 32-bit integer.
Checked<std::int32_t> parseMode(std::string_view text);
/// A resolution label; gives its list position.
Checked<int> parseResolution(std::string_view text);
/// "PAL" or "NTSC"; gives its list position.
Checked<int> parseStandard(std::string_view text);
/// A label of the frame-rate list of the standard, with or without " FPS"; gives its position.
Checked<int> parseFrameRate(std::string_view text, int standard);
/// A camera count of 1 to 128; gives its position in the cameras list.
Checked<int> parseCameras(std::string_view text);
/// A storage list label such as "500GB" or "2TB"; gives its list position.
Checked<int> parseStorage(std::string_view text);
/// Any drive size in whole GB: a storage list label, or a number with GB or TB ("3TB", "750 GB");
/// gives the size in GB.
Checked<std::int32_t> parseStorageSize(std::string_view text);
/// A drive size chosen for the estimate: the position of its storage list entry, or, for a size
/// the list lacks, the position after the list's last entry with the size added there.
void selectStorage(Selections& selections, std::int32_t gb);

/// The labels of the resolution list, in list order.
std::vector<std::string> resolutionLabels();
/// The labels of the video-standard list, in list order.
std::vector<std::string> standardLabels();
/// The labels of a standard's frame-rate list without their " FPS", in list order.
std::vector<std::string> frameRateLabels(int standard);
/// The labels of the storage list, in list order.
std::vector<std::string> storageLabels();
/// Labels joined as a sentence lists them: "a, b or c".
std::string listed(const std::vector<std::string>& labels);

} // namespace ombrix::cli
