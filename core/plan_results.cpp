/*
 * Keeps three constant tables that split a plan's answer into named values, and the functions that
 * turn such values into text. A row holds plain function pointers: read takes the answer and gives
 * a ResultValue, absent where the answer has nothing for it, and in the site table shown decides
 * separately whether people see the line. Names and arrays travel as views and pointers into the
 * answer, so the answer must outlive the values read from it. The functions keep no state and
 * change no answer; exactText handles a single value and relies on arrayDrives and timeText.
 */
#include "core/plan_results.h"

#include "core/float_text.h"
#include "core/plan_text.h"

#include <array>

namespace ombrix {
namespace {

using V = ResultValue;

// Says only that the line is wanted; read may still give absent, as driveCost does when no cost is
// set.
bool always(const PlanAnswer&) {
    return true;
}

// Hides a row from texts for people while its read still supplies the value. The days and hours
// rows use it, as recordingTime gives both in one line.
bool never(const PlanAnswer&) {
    return false;
}

// Gates the array size alone. The layout row uses the wider withRaid, so other RAID levels still
// show their arrays.
bool striped(const PlanAnswer& a) {
    return a.raid == RaidLevel::Raid5 || a.raid == RaidLevel::Raid6;
}

bool withRaid(const PlanAnswer& a) {
    return a.raid != RaidLevel::None;
}

bool withInstalled(const PlanAnswer& a) {
    return a.installedDrives.has_value();
}

// The hours as the answer gives them; -0 reads as 0.
double unsignedZero(double hours) {
    // Both zeros compare equal to 0.0, so -0 takes the first branch and comes back positive; any
    // other value passes through unchanged.
    return hours == 0.0 ? 0.0 : hours;
}

// Whether the answer has a time of the site, given or found: only where some group takes it.
bool hasSiteTime(const PlanAnswer& a) {
    return a.sharesSiteTime;
}

bool withRetentionCheck(const PlanAnswer& a) {
    return a.checksRetention;
}

// retentionMet counts only when the check was made, so checksRetention is tested first; an
// unchecked answer is never reported as short.
bool retentionShort(const PlanAnswer& a) {
    return a.checksRetention && !a.retentionMet;
}

// Row order is answer order. The bound must match the number of rows: too large a bound would
// leave trailing rows with null function pointers. The lambdas capture nothing, which lets them
// convert to the pointers that a constexpr table can hold.
constexpr std::array<SiteResultField, 26> kSiteFields{{
    {"storageGb", "Drive size", ResultKind::DriveSize,
     [](const PlanAnswer& a) { return V::ofWhole(a.storageGb); }, always},
    {"raid", "RAID", ResultKind::Level, [](const PlanAnswer& a) { return V::ofLevel(a.raid); },
     always},
    {"arraySize", "Array size", ResultKind::Count,
     [](const PlanAnswer& a) { return V::ofWhole(a.arraySize); }, striped},
    {"spares", "Spare drives", ResultKind::Count,
     [](const PlanAnswer& a) { return V::ofWhole(a.spares); }, always},
    {"days", "Days", ResultKind::Count,
     [](const PlanAnswer& a) { return hasSiteTime(a) ? V::ofWhole(a.days) : V::absent(); }, never},
    {"hours", "Hours", ResultKind::Hours,
     [](const PlanAnswer& a) {
         return hasSiteTime(a) ? V::ofReal(unsignedZero(a.hours)) : V::absent();
     },
     never},
    {"recordingTime", "Recording time", ResultKind::Time,
     [](const PlanAnswer& a) {
         // Days and hours are packed into one value, and the trailing false on this row keeps it
         // out of the JSON, where the days and hours rows stand instead.
         return hasSiteTime(a) ? V::ofTime(a.days, unsignedZero(a.hours)) : V::absent();
     },
     always, false},
    {"capped", "Capped at 36500 days", ResultKind::Flag,
     [](const PlanAnswer& a) { return hasSiteTime(a) ? V::ofFlag(a.capped) : V::absent(); }, never},
    {"groups", "Groups", ResultKind::Groups, [](const PlanAnswer&) { return V::ofGroups(); },
     never},
    {"totalMbps", "Total Mb/s", ResultKind::Mbps,
     [](const PlanAnswer& a) { return V::ofReal(a.totalMbps); }, always},
    {"gbPerDay", "GB per day", ResultKind::Gigabytes,
     [](const PlanAnswer& a) { return V::ofReal(a.gbPerDay); }, always},
    {"volumeGb", "Volume GB", ResultKind::Gigabytes,
     [](const PlanAnswer& a) { return V::ofReal(a.volumeGb); }, always},
    {"volumeDrives", "Drives of the volume", ResultKind::Count,
     [](const PlanAnswer& a) { return V::ofWhole(a.volumeDrives); }, always},
    {"dataDrives", "Data drives", ResultKind::Count,
     [](const PlanAnswer& a) { return V::ofWhole(a.dataDrives); }, always},
    {"parityDrives", "Parity drives", ResultKind::Count,
     [](const PlanAnswer& a) { return V::ofWhole(a.parityDrives); }, always},
    {"arrays", "Layout", ResultKind::Arrays,
     [](const PlanAnswer& a) { return V::ofArrays(a.arrays); }, withRaid},
    {"drives", "Drives", ResultKind::Count,
     [](const PlanAnswer& a) { return V::ofWhole(a.drives); }, always},
    {"installedDrives", "Installed drives", ResultKind::Count,
     [](const PlanAnswer& a) {
         return a.installedDrives ? V::ofWhole(*a.installedDrives) : V::absent();
     },
     withInstalled},
    {"idleDrives", "Idle drives", ResultKind::Count,
     [](const PlanAnswer& a) {
         // Tied to installedDrives rather than to the idle count, so 0 idle drives still reads as
         // 0 and absent means that no installed number was given.
         return a.installedDrives ? V::ofWhole(a.idleDrives()) : V::absent();
     },
     withInstalled},
    {"driveCost", "Drive cost", ResultKind::Money,
     [](const PlanAnswer& a) { return a.driveCost ? V::ofReal(*a.driveCost) : V::absent(); },
     always},
    {"costPerDay", "Cost per day", ResultKind::Money,
     [](const PlanAnswer& a) { return a.costPerDay ? V::ofReal(*a.costPerDay) : V::absent(); },
     always},
    // Texts for people write it after each amount.
    {"currency", "Currency", ResultKind::Text,
     [](const PlanAnswer& a) { return a.currency ? V::ofText(*a.currency) : V::absent(); }, never},
    {"fixedGb", "Volume GB of the groups of their own retention", ResultKind::Gigabytes,
     [](const PlanAnswer& a) { return a.checksRetention ? V::ofReal(a.fixedGb) : V::absent(); },
     withRetentionCheck},
    {"retentionMet", "Retention met", ResultKind::Flag,
     [](const PlanAnswer& a) {
         return a.checksRetention ? V::ofFlag(a.retentionMet) : V::absent();
     },
     withRetentionCheck},
    {"shortByGb", "Short by GB", ResultKind::Gigabytes,
     [](const PlanAnswer& a) { return a.checksRetention ? V::ofReal(a.shortByGb) : V::absent(); },
     retentionShort},
    // Texts for people give it where the drives fall short; the JSON wherever it is checked.
    {"drivesToMeetRetention", "Drives to meet the retention", ResultKind::Count,
     [](const PlanAnswer& a) {
         // Two conditions apply: the check was made and a drive number exists. A checked answer
         // without that number reads absent, even where retentionShort asks for the line.
         return a.checksRetention && a.drivesToMeetRetention ? V::ofWhole(*a.drivesToMeetRetention)
                                                             : V::absent();
     },
     retentionShort},
}};

// These rows have no shown test, so reading absent is the one way a row drops out: both retention
// rows without a retention of the group's own, and periods when listsPeriods is false.
constexpr std::array<GroupResultField, 10> kGroupFields{{
    {"name", "Group", ResultKind::Text, [](const GroupAnswer& g) { return V::ofText(g.name); }},
    {"cameras", "Cameras", ResultKind::Count,
     [](const GroupAnswer& g) { return V::ofWhole(g.cameras); }},
    {"perCameraKbps", "kb/s per camera", ResultKind::Kbps,
     [](const GroupAnswer& g) { return V::ofReal(g.perCameraKbps); }},
    {"mbps", "Mb/s", ResultKind::Mbps, [](const GroupAnswer& g) { return V::ofReal(g.mbps); }},
    {"gbPerHour", "GB per hour", ResultKind::Gigabytes,
     [](const GroupAnswer& g) { return V::ofReal(g.gbPerHour); }},
    {"gbPerDay", "GB per day", ResultKind::Gigabytes,
     [](const GroupAnswer& g) { return V::ofReal(g.gbPerDay); }},
    {"volumeGb", "Volume GB", ResultKind::Gigabytes,
     [](const GroupAnswer& g) { return V::ofReal(g.volumeGb); }},
    {"retentionDays", "Retention days", ResultKind::Count,
     [](const GroupAnswer& g) {
         return g.retention ? V::ofWhole(g.retention->days) : V::absent();
     }},
    {"retentionHours", "Retention hours", ResultKind::Hours,
     [](const GroupAnswer& g) {
         return g.retention ? V::ofReal(unsignedZero(g.retention->hours)) : V::absent();
     }},
    {"periods", "Periods", ResultKind::Periods,
     [](const GroupAnswer& g) { return g.listsPeriods ? V::ofPeriods(g.periods) : V::absent(); }},
}};

constexpr std::array<PeriodResultField, 7> kPeriodFields{{
    {"name", "Period", ResultKind::Text, [](const PeriodAnswer& p) { return V::ofText(p.name); }},
    {"hours", "Hours", ResultKind::Hours, [](const PeriodAnswer& p) { return V::ofReal(p.hours); }},
    {"perCameraKbps", "kb/s per camera", ResultKind::Kbps,
     [](const PeriodAnswer& p) { return V::ofReal(p.perCameraKbps); }},
    {"mbps", "Mb/s", ResultKind::Mbps, [](const PeriodAnswer& p) { return V::ofReal(p.mbps); }},
    {"gbPerHour", "GB per hour", ResultKind::Gigabytes,
     [](const PeriodAnswer& p) { return V::ofReal(p.gbPerHour); }},
    {"share", "Share", ResultKind::Share, [](const PeriodAnswer& p) { return V::ofReal(p.share); }},
    {"gbPerDay", "GB per day", ResultKind::Gigabytes,
     [](const PeriodAnswer& p) { return V::ofReal(p.gbPerDay); }},
}};

} // namespace

// The tables are constants with static storage, so this span and the two below stay valid for the
// whole run.
std::span<const SiteResultField> siteResultFields() {
    return kSiteFields;
}

std::span<const GroupResultField> groupResultFields() {
    return kGroupFields;
}

std::span<const PeriodResultField> periodResultFields() {
    return kPeriodFields;
}

std::string tableName(std::string_view name) {
    std::string out;
    std::size_t characters = 0;
    for (std::size_t i = 0; i < name.size(); ++i) {
        const auto byte = static_cast<unsigned char>(name[i]);
        // UTF-8 continuation bytes have the form 10xxxxxx; any other byte begins a character.
        // Counting only those keeps a multi-byte character as one.
        const bool starts = (byte & 0xc0U) != 0x80U;
        // Tested only where a new character begins, so the 40th keeps all its bytes and a name of
        // exactly 40 characters gets no dots.
        if (starts && characters == kTableNameCharacters) {
            out += "...";
            break;
        }
        characters += starts ? 1 : 0;
        if (byte < 0x20 || byte == 0x7f) {
            // One byte with a limit of 1 never reaches the cut in printable, so a line feed
            // becomes \x0a without dots. It counts as one character though it writes four.
            out += plan_text::printable(name.substr(i, 1), 1);
        } else {
            out += name[i];
        }
    }
    return out;
}

// Absent, groups and periods all give an empty text, so a caller that must tell absent from an
// empty name has to look at the type.
std::string exactText(const ResultValue& value) {
    switch (value.type) {
    case ResultValue::Type::Whole:
        return std::to_string(value.whole);
    case ResultValue::Type::Real:
        return plan_text::shortest(value.real);
    case ResultValue::Type::Text:
        return std::string(value.text);
    case ResultValue::Type::Flag:
        return value.flag ? "true" : "false";
    case ResultValue::Type::Level:
        return std::string(raidLevelName(value.level));
    case ResultValue::Type::Arrays: {
        std::string out;
        for (const std::int64_t drives : arrayDrives(*value.arrays)) {
            // The blank goes before each entry but the first; no arrays give an empty text.
            out += out.empty() ? "" : " ";
            out += std::to_string(drives);
        }
        return out;
    }
    case ResultValue::Type::Time:
        return timeText(value.whole, value.real);
    case ResultValue::Type::Absent:
    case ResultValue::Type::Groups:
    case ResultValue::Type::Periods:
        break;
    }
    return {};
}

double capacityTerabytes(std::int64_t drives, std::int32_t storageGb) {
    // Both factors become doubles before multiplying, so the product can't overflow an integer: 8
    // drives of 4000 GB give 32000 / 1000 = 32.
    return (static_cast<double>(drives) * static_cast<double>(storageGb)) / 1000.0;
}

std::string timeText(std::int64_t days, double hours) {
    std::array<char, 32> buffer{};
    const auto end = float_text::toChars(buffer.data(), buffer.data() + buffer.size(), hours).ptr;
    const std::string hoursText(buffer.data(), end);
    // The singular is chosen from the written hours, so 1 day and 1 hour give "1 day 1 hour",
    // while 1.5 gives "1.5 hours".
    return std::to_string(days) + (days == 1 ? " day " : " days ") + hoursText +
           (hoursText == "1" ? " hour" : " hours");
}

std::vector<std::int64_t> arrayDrives(const std::vector<ArrayRun>& arrays) {
    std::vector<std::int64_t> out;
    for (const ArrayRun& run : arrays) {
        // Runs are expanded in the order given: 2 of 8 drives, then 1 of 7, become 8, 8, 7.
        // Largest first therefore depends on the runs, and a count must not be negative, as the
        // cast would make it huge.
        out.insert(out.end(), static_cast<std::size_t>(run.count), run.drives);
    }
    return out;
}

std::string arraysText(const std::vector<ArrayRun>& arrays) {
    std::int64_t count = 0;
    for (const ArrayRun& run : arrays) {
        count += run.count;
    }
    // Tests the summed count, not the number of runs, so runs that build nothing also read as
    // "none".
    if (count == 0) {
        return "none";
    }
    const std::string lead = std::to_string(count) + (count == 1 ? " array" : " arrays");
    // One size built three times or more is said once: "3 arrays of 8 drives". One or two arrays
    // fall through to the listing below.
    if (arrays.size() == 1 && count > 2) {
        return lead + " of " + std::to_string(arrays.front().drives) + " drives";
    }
    // Few arrays, or two sizes: each size as often as it is built, when that stays short.
    if (count <= 4) {
        std::string sizes;
        // Runs of 2 by 8 and 1 by 7 give "3 arrays: 8 + 8 + 7 drives".
        for (const ArrayRun& run : arrays) {
            for (std::int64_t i = 0; i < run.count; ++i) {
                sizes += sizes.empty() ? "" : " + ";
                sizes += std::to_string(run.drives);
            }
        }
        return lead + ": " + sizes + " drives";
    }
    // Five or more arrays of mixed sizes are grouped by run: "5 arrays: 2 of 8 drives and 3 of 7
    // drives".
    std::string parts;
    for (const ArrayRun& run : arrays) {
        parts += parts.empty() ? "" : " and ";
        parts += std::to_string(run.count) + " of " + std::to_string(run.drives) + " drives";
    }
    return lead + ": " + parts;
}

// The notes are independent and keep a fixed order: raised drives, capped time, idle drives. The
// list is empty when none applies.
std::vector<std::string> planNotes(const PlanAnswer& answer) {
    std::vector<std::string> notes;
    if (answer.raisedForArrays()) {
        notes.push_back("The data drives were raised from " + std::to_string(answer.volumeDrives) +
                        " to " + std::to_string(answer.dataDrives) +
                        " so that the arrays can be built.");
    }
    if (answer.capped) {
        notes.push_back("The drives hold more than " + std::to_string(kDaysLimit) +
                        " days; the answer stops at " + std::to_string(kDaysLimit) + " days.");
    }
    // The text dereferences installedDrives without testing it, so idleDrives() must be above 0
    // only when that number is set.
    if (const std::int64_t idle = answer.idleDrives(); idle > 0) {
        notes.push_back(std::to_string(idle) + " of the " +
                        std::to_string(*answer.installedDrives) + " installed drives " +
                        (idle == 1 ? "is" : "are") + " left idle.");
    }
    return notes;
}

} // namespace ombrix
