#pragma once

// The fields of a plan's answer, for the site and for a group, in the order the answers give
// them. Every writer of an answer (JSON, text, the batch's own writer, the window's tables and
// the exports) loops over these tables, so that a field is added in one place.

#include "core/site_plan.h"

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace ombrix {

/// What a result figure is, so that a writer can round and label it.
enum class ResultKind {
    Text,      ///< a name
    Count,     ///< whole drives, cameras, days or an array size
    Gigabytes, ///< GB, a volume or a rate per hour or per day
    DriveSize, ///< whole GB of one drive, shown by its label ("8TB")
    Mbps,      ///< Mb/s
    Kbps,      ///< kb/s
    Hours,     ///< hours besides the days
    Share,     ///< a fraction of the time
    Level,     ///< a RAID level
    Flag,      ///< yes or no
    Arrays,    ///< the RAID arrays, drives of each
    Groups,    ///< the list of group answers, each with groupResultFields
    Money,     ///< an amount in the plan's currency
    Time,      ///< days and hours together, for people: "60 days 0 hours"
    Periods,   ///< the list of a group's periods, each with periodResultFields
};

/// One value of an answer as a writer reads it.
struct ResultValue {
    enum class Type { Absent, Whole, Real, Text, Flag, Level, Arrays, Groups, Time, Periods };

    Type type = Type::Absent;
    std::int64_t whole = 0;
    double real = 0.0;
    std::string_view text;
    bool flag = false;
    RaidLevel level = RaidLevel::None;
    const std::vector<ArrayRun>* arrays = nullptr;
    const std::vector<PeriodAnswer>* periods = nullptr;

    static ResultValue absent() { return {}; }
    static ResultValue ofWhole(std::int64_t v) { return {Type::Whole, v, 0.0, {}, false, {}, {}}; }
    static ResultValue ofReal(double v) { return {Type::Real, 0, v, {}, false, {}, {}}; }
    static ResultValue ofText(std::string_view v) { return {Type::Text, 0, 0.0, v, false, {}, {}}; }
    static ResultValue ofFlag(bool v) { return {Type::Flag, 0, 0.0, {}, v, {}, {}}; }
    static ResultValue ofLevel(RaidLevel v) { return {Type::Level, 0, 0.0, {}, false, v, {}}; }
    static ResultValue ofArrays(const std::vector<ArrayRun>& v) {
        return {Type::Arrays, 0, 0.0, {}, false, {}, &v};
    }
    static ResultValue ofGroups() { return {Type::Groups, 0, 0.0, {}, false, {}, {}}; }
    /// Days in whole, hours in real.
    static ResultValue ofTime(std::int64_t days, double hours) {
        return {Type::Time, days, hours, {}, false, {}, {}};
    }
    static ResultValue ofPeriods(const std::vector<PeriodAnswer>& v) {
        return {Type::Periods, 0, 0.0, {}, false, {}, {}, &v};
    }
};

/// A field of the site's answer.
struct SiteResultField {
    std::string_view key;     ///< as the JSON names it
    std::string_view caption; ///< as people read it
    ResultKind kind;
    ResultValue (*read)(const PlanAnswer& answer); ///< absent where the answer lacks the field
    /// Whether a text for people shows the field; the JSON always has what read gives.
    bool (*shown)(const PlanAnswer& answer);
    /// Whether the JSON has the field: false for a line that only texts for people give.
    bool inJson = true;
};

/// A field of one group's answer.
struct GroupResultField {
    std::string_view key;
    std::string_view caption;
    ResultKind kind;
    ResultValue (*read)(const GroupAnswer& answer);
};

/// A field of one period's answer.
struct PeriodResultField {
    std::string_view key;
    std::string_view caption;
    ResultKind kind;
    ResultValue (*read)(const PeriodAnswer& answer);
};

/// The site's fields in answer order; "groups" stands where the group answers go.
std::span<const SiteResultField> siteResultFields();

/// A group's fields in answer order; "periods" stands where its period answers go, for a group
/// that gives a schedule or events. A field that reads absent is left out of the answer.
std::span<const GroupResultField> groupResultFields();

/// A period's fields in answer order.
std::span<const PeriodResultField> periodResultFields();

/// The most characters of a name that a table of text shows.
inline constexpr std::size_t kTableNameCharacters = 40;

/// A name as a table of text shows it: its first kTableNameCharacters characters, then "..."
/// where it has more, each control character written as \xNN; reads only what it shows.
std::string tableName(std::string_view name);

/// A value exactly, as files and copies keep it: a whole number as an integer, a real as the
/// shortest text that reads back the same, a text as it is, a flag as true or false, a level by
/// its name, the arrays as the drives of each with a blank between ("8 7"), a time as timeText
/// says it.
std::string exactText(const ResultValue& value);

/// Capacity in TB of drives of a size in GB: (drives * storageGb) / 1000.
double capacityTerabytes(std::int64_t drives, std::int32_t storageGb);

/// A time as people read it: "60 days 0 hours".
std::string timeText(std::int64_t days, double hours);

/// The drives of each array, largest first, one entry an array: a RAID 6 of two arrays "8, 7".
std::vector<std::int64_t> arrayDrives(const std::vector<ArrayRun>& arrays);

/// The arrays as people read them: "2 arrays: 7 + 6 drives", "1 array: 8 drives", "5 arrays of
/// 2 drives", "none".
std::string arraysText(const std::vector<ArrayRun>& arrays);

/// What a text for people says of an answer besides its fields, a sentence each: the data drives
/// raised so that the arrays can be built, a time that stops at 36500 days, installed drives
/// left idle.
std::vector<std::string> planNotes(const PlanAnswer& answer);

} // namespace ombrix
