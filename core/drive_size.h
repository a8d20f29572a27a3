#pragma once

#include "core/catalogues.h"
#include "core/checked.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace ombrix {

/// The drive sizes that the planning answers go through: the storage list, then larger drives.
inline constexpr std::array<StorageOption, 25> ExtendedStorageSizes{{
    {"80GB", 80},    {"160GB", 160},  {"250GB", 250},  {"320GB", 320},  {"400GB", 400},
    {"500GB", 500},  {"600GB", 600},  {"640GB", 640},  {"750GB", 750},  {"1TB", 1000},
    {"1.2TB", 1200}, {"1.5TB", 1500}, {"2TB", 2000},   {"3TB", 3000},   {"4TB", 4000},
    {"6TB", 6000},   {"8TB", 8000},   {"10TB", 10000}, {"12TB", 12000}, {"14TB", 14000},
    {"16TB", 16000}, {"18TB", 18000}, {"20TB", 20000}, {"22TB", 22000}, {"24TB", 24000},
}};

/// Reads a drive size such as "500GB", "1.2TB" or "3 tb" into whole GB (1 TB is 1000 GB). The
/// decimal text is read exactly; a size that is not a whole number of GB, not above 0 or beyond
/// 2147483647 GB is refused with what it wants.
Checked<std::int32_t> parseDriveSize(std::string_view text);

/// The label of a size: whole GB below 1000 GB ("750GB"), else TB with the decimals it needs
/// ("1TB", "1.2TB", "2.25TB"); parseDriveSize reads it back to the same size.
std::string driveSizeLabel(std::int32_t gb);

} // namespace ombrix
