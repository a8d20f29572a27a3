#include "core/site_fit.h"

#include "core/drive_size.h"
#include "core/estimate.h"
#include "core/numeric.h"

#include <variant>

namespace ombrix {
namespace {

// The raw capacity in TB, one rounding per operation.
double rawTerabytes(std::int64_t drives, std::int32_t storageGb) {
    return (static_cast<double>(drives) * static_cast<double>(storageGb)) / 1000.0;
}

double heldHoursOf(const PlanAnswer& answer) {
    return recordingHours(RecordingPeriod{answer.days, answer.hours});
}

// The plan's drives, level and target without its groups, whose rates a search finds once.
SitePlan siteOf(const SitePlan& plan) {
    SitePlan site;
    site.storageGb = plan.storageGb;
    site.raid = plan.raid;
    site.arraySize = plan.arraySize;
    site.spares = plan.spares;
    site.target = plan.target;
    return site;
}

} // namespace

std::vector<SiteSizeRow> compareSiteSizes(const SitePlan& plan) {
    // The rates do not depend on the drive size: each size is planned from the same ones.
    const SiteRates rates(plan.groups);
    SitePlan sized = siteOf(plan);
    if (std::holds_alternative<InstalledDrives>(plan.target)) {
        const PlanAnswer now = rates.siteFigures(sized);
        sized.target = RecordingPeriod{now.days, now.hours};
    }
    std::vector<SiteSizeRow> rows;
    rows.reserve(ExtendedStorageSizes.size());
    for (const StorageOption& size : ExtendedStorageSizes) {
        sized.storageGb = size.capacityGb;
        const PlanAnswer answer = rates.siteFigures(sized);
        rows.push_back({size, answer.dataDrives, answer.parityDrives, answer.drives,
                        rawTerabytes(answer.drives, size.capacityGb)});
    }
    return rows;
}

GroupFit fitGroup(const SitePlan& plan, std::size_t group) {
    GroupFit fit;
    // The other groups' rates are found once; each trial finds those of the group it changes.
    SiteRates rates(plan.groups);
    const SitePlan site = siteOf(plan);
    const PlanAnswer now = rates.siteFigures(site);
    const bool installed = std::holds_alternative<InstalledDrives>(plan.target);
    fit.drives = installed ? std::get<InstalledDrives>(plan.target).count : now.drives;
    fit.heldHours = installed ? heldHoursOf(now) : 0.0;

    // No name gives a figure; a long one is not copied into every trial.
    CameraGroup changed = plan.groups[group];
    changed.name.clear();
    for (SchedulePeriod& period : changed.schedule) {
        period.name.clear();
    }
    // Installed drives fit while they hold the time they hold now and the groups that keep
    // their own retention keep it: a retention short now leaves nothing that fits, rather than
    // every count, since the others then hold 0 hours whatever is added.
    const auto fits = [&] {
        rates.replace(group, changed);
        const PlanAnswer answer = rates.siteFigures(site);
        return installed ? heldHoursOf(answer) >= fit.heldHours && answer.retentionMet
                         : answer.drives <= fit.drives;
    };

    // More cameras never need fewer drives nor hold longer, so the counts that fit are a prefix
    // of 1..100000; a binary search finds its end.
    std::int32_t low = 0; // fits, or 0 for none
    std::int32_t high = kGroupCamerasMax + 1;
    while (high - low > 1) {
        const std::int32_t middle = low + (high - low) / 2;
        changed.cameras = middle;
        if (fits()) {
            low = middle;
        } else {
            high = middle;
        }
    }
    fit.maxCameras = low;
    changed.cameras = plan.groups[group].cameras;

    // A schedule's periods all take the customized rate.
    fit.maxCustomKbps = largestFittingDouble(kCustomKbpsMax, [&](double kbps) {
        changed.rate = CustomKbps{kbps};
        for (SchedulePeriod& period : changed.schedule) {
            period.rate = CustomKbps{kbps};
        }
        return fits();
    });
    return fit;
}

} // namespace ombrix
