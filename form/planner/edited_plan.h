#pragma once

#include "core/plan_fields.h"
#include "core/site_plan.h"

#include <QString>
#include <QVariant>

#include <optional>
#include <vector>

namespace ombrix {

/// The columns of the group table, in their order on screen.
enum class GroupColumn {
    Name,
    Cameras,
    Resolution,
    Standard,
    FrameRate,
    CustomKbps,
    HoursPerDay,
    Activity,
    EventsPerHour,
    PreSeconds,
    EventSeconds,
    PostSeconds,
    RetentionDays,
    RetentionHours,
};
inline constexpr int kGroupColumnCount = 14;

/// The plan field that a column of the group table holds.
PlanField columnField(GroupColumn column);

/// One row of the table: a group as the user edits it. The frame rate is kept while a
/// customized rate is in force, so clearing the rate brings the recommended one back; under a
/// customized rate a group may also leave its resolution, standard and frame rate out, and what
/// it gives of them is kept, not in force.
struct GroupRow {
    std::string name;
    std::int32_t cameras = 1;
    int resolution = 0;
    int standard = 0;
    int frameRate = 0;
    std::optional<double> customKbps; ///< none: the recommended rate of the frame rate
    double hoursPerDay = 24.0;
    double activityPercent = 100.0;
    /// Whether the group gives these; always so under a recommended rate, which needs them.
    bool givesResolution = true;
    bool givesStandard = true;
    bool givesFrameRate = true;
    /// The periods of the day, each with its rate and share; empty: one period of the row's
    /// rate, hours a day and activity or events.
    std::vector<SchedulePeriod> schedule;
    /// Recording on events in place of the activity; none while Events an Hour is empty.
    std::optional<EventRecording> events;
    /// The group's own retention; none while both of its cells are empty: the site's time.
    std::optional<RecordingPeriod> retention;

    /// The group as the core plans it; without the name when only its figures are wanted, so
    /// that a long name is not copied for every computation.
    CameraGroup group(bool withName = true) const;
    static GroupRow fromGroup(const CameraGroup& group);

    bool operator==(const GroupRow&) const = default;
};

/// A value that a cell or a site field refuses: its field's fault, and the value as it was
/// given, for the words of the refusal.
struct TypedFault {
    FieldFault fault;
    QString found;    ///< the text as typed, trimmed (a name whole); or a number's shortest text
    bool text = true; ///< given as a text, which the words quote
};

/// Reads a value given for a cell into the row, whole, as a CSV plan file reads its cells (the
/// core's readFieldText): a number column takes a number or its text, a list column a position
/// or one of its labels (without regard to case), the name a text of at most kLongestGroupName
/// characters, as typed. An empty text is a value not given, as an empty cell of a plan file:
/// the recommended rate, all day, all the time, no events (the activity), no seconds before or
/// after an event, the site's time. A value typed for an event cell of a row without events
/// starts them at 1 event an hour of 1 second; a retention cell typed alone leaves the other at
/// 0. Anything else is refused, and the row is left as it was. Only the cell's own field is
/// judged: a fault of another cell of the row does not stop it.
std::optional<TypedFault> readCell(GroupRow& row, GroupColumn column, const QVariant& value);

/// The fields of the site settings that the user types.
enum class SiteField { Days, Hours, Installed, DriveSize, ArraySize, Spares };

/// The plan field that a site field holds.
PlanField siteFieldRule(SiteField field);

/// The site settings as the window holds them: the typed texts as they stand, read or not.
struct SiteTexts {
    bool installedTarget = false;
    int raid = 0;
    QString days;
    QString hours;
    QString installed;
    QString driveSize;
    QString arraySize;
    QString spares;

    QString& text(SiteField field);
    const QString& text(SiteField field) const;
    bool operator==(const SiteTexts&) const = default;
};

/// The texts that show the site of a plan, every value exactly as the plan holds it.
SiteTexts siteTexts(const SitePlan& plan);

/// A site text that its field refuses.
struct SiteFault {
    SiteField field;
    TypedFault typed;
};

/// Reads the site texts into the plan, each whole and with its range, as plan files read their
/// values (the core's readFieldText); the fields of the target not chosen are not read. Every
/// text that its field refuses gives a fault, in the order of the fields, and 0 in the plan.
std::vector<SiteFault> readSite(const SiteTexts& texts, SitePlan& plan);

} // namespace ombrix
