#pragma once

#include "core/catalogues.h"
#include "core/site_plan.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace ombrix {

/// One drive size and what a site needs of it.
struct SiteSizeRow {
    StorageOption size;
    std::int64_t dataDrives = 0;
    std::int64_t parityDrives = 0;
    std::int64_t drives = 0; ///< data + parity + spares
    double rawTb = 0.0;      ///< (drives * size in GB) / 1000
};

/// The drives of every size of ExtendedStorageSizes, in list order, with the plan's RAID level,
/// array size and spares. A plan with a recording time needs the drives for that time; a plan
/// with installed drives needs the drives that hold the time those drives hold now (the days
/// and whole hours planSite finds). checkPlan accepts the plan.
std::vector<SiteSizeRow> compareSiteSizes(const SitePlan& plan);

/// What still fits for one group of a site, the other groups unchanged.
struct GroupFit {
    /// The drives in force: the drives the plan needs (a recording time), or the installed ones.
    std::int64_t drives = 0;
    /// With installed drives, the whole hours those drives hold now (days * 24 + hours).
    double heldHours = 0.0;
    /// Largest cameras, 1 to 100000, at the group's own rate; 0 when not even one camera fits.
    std::int32_t maxCameras = 0;
    /// Largest customized kb/s, a double above 0 and at most 32768, for the group's cameras (in
    /// every period of a schedule); 0 when none fits.
    double maxCustomKbps = 0.0;
};

/// What fits for plan.groups[group]: a recording time fits while the site needs at most the
/// drives it needs now; installed drives fit while they still hold at least the whole hours
/// they hold now and the groups' own retention is met (with a retention short now, nothing
/// fits). checkPlan accepts the plan and group names one of its groups.
GroupFit fitGroup(const SitePlan& plan, std::size_t group);

} // namespace ombrix
