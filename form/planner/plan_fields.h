#pragma once

#include "core/checked.h"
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
};
inline constexpr int kGroupColumnCount = 8;

/// One row of the table: a group as the user edits it. The frame rate is kept while a
/// customized rate is in force, so clearing the rate brings the recommended one back.
struct GroupRow {
    std::string name;
    std::int32_t cameras = 1;
    int resolution = 0;
    int standard = 0;
    int frameRate = 0;
    std::optional<double> customKbps; ///< none: the recommended rate of the frame rate
    double hoursPerDay = 24.0;
    double activityPercent = 100.0;
    /// What the table has no columns for yet, kept as read so that the figures take it and a
    /// plan saved again keeps it.
    std::vector<SchedulePeriod> schedule;
    std::optional<EventRecording> events;
    std::optional<RecordingPeriod> retention;

    /// The group as the core plans it; without the name when only its figures are wanted, so
    /// that a long name is not copied for every computation.
    CameraGroup group(bool withName = true) const;
    static GroupRow fromGroup(const CameraGroup& group);

    bool operator==(const GroupRow&) const = default;
};

/// Reads a value given for a cell into the row, whole, as a CSV plan file reads its cells: a
/// number column takes a number or its text, a list column a position or one of its labels
/// (without regard to case), the name any text. An empty text is a value not given, as an empty
/// cell of a plan file: the recommended rate, all day, all the time. Anything else, or a group that
/// checkGroup refuses, is refused, and the row may then hold part of the value.
std::optional<Refusal> readCell(GroupRow& row, GroupColumn column, const QVariant& value);

/// The fields of the site settings that the user types.
enum class SiteField { Days, Hours, Installed, DriveSize, ArraySize, Spares };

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

/// The texts that show the site of a plan.
SiteTexts siteTexts(const SitePlan& plan);

/// Reads the site texts into the plan, each whole, as the companion reads its options; the fields
/// of the target not chosen are not read. The first text that does not read gives a refusal, its
/// value then 0 in the plan; ranges are checkPlan's.
std::optional<Refusal> readSite(const SiteTexts& texts, SitePlan& plan);

/// The message of a refusal, as the status line and the boxes say it.
QString refusalMessage(const Refusal& refusal);

} // namespace ombrix
