#pragma once

// The words in which the planner says why it refuses a value: its own labels, groups counted
// from 1 and named ("Activity % of group 3 (Parking): from above 0 to 100; 150 is too large"),
// never the keys of the plan file. Every message of a refused value is made here.

#include "core/checked.h"
#include "core/plan_fields.h"
#include "core/site_plan.h"

#include <QString>

#include <functional>
#include <vector>

namespace ombrix {

/// Where a value sits in the window: a site field, or a cell of a group.
struct FieldPlace {
    PlanField field = PlanField::Days;
    int group = -1;    ///< the group's row from 0; -1 for a site field
    QString groupName; ///< as the table shows it

    bool operator==(const FieldPlace& other) const {
        return field == other.field && group == other.group;
    }
};

/// The window's label of a field, as its column or its field is captioned: "Cameras",
/// "Custom kb/s", "Days", "Drives installed".
QString fieldLabel(PlanField field);

/// "Activity % of group 3 (Parking)" for a cell, "Days" for a site field.
QString placeText(const FieldPlace& place);

/// What the field takes, in the window's words: "a whole number from 1 to 100000", "from above
/// 0 to 100", "from 0 up to but not including 24"; a cell that may be left empty says so.
QString rangeWords(const FieldPlace& place, const FieldContext& context = {});

/// The refusal of a value that breaks its field's rule: where, what the field takes, and what
/// is wrong with `found` (the value as typed, or as the plan holds it), quoted when it was given
/// as a text that is no number or no label.
QString faultWords(const FieldPlace& place, const FieldFault& fault, const QString& found,
                   const FieldContext& context = {}, bool foundAsText = false);

/// Why a plan of `count` groups is refused, or takes no more when `adding`: "Camera groups: 1 to
/// 10000 camera groups; the plan has 10000 already".
QString groupLimitWords(std::size_t count, bool adding);

/// A reason the plan cannot be planned, as the window shows it, and the places it marks.
struct ShownRefusal {
    QString words;
    std::vector<FieldPlace> places;
    /// Only the recording time is not set yet: a plan that can be saved as it stands.
    bool notSetYet = false;
};

/// The name of the group at a row, for the words.
using GroupNames = std::function<QString(int row)>;

/// A refusal of the core's checks (planRefusals), in the window's words: a value out of its
/// range, a recording time not set yet, spares or installed drives that do not fit the level, no
/// group, or a value so small that a group's volume comes to 0.
ShownRefusal refusalWords(const Refusal& refusal, const SitePlan& plan, const GroupNames& names);

/// Changes a refusal before it is worded, such as a group's name whose words the window knows.
using RefusalAmend = std::function<void(Refusal& refusal)>;

/// Every refusal of planRefusals in the window's words, in its order.
std::vector<ShownRefusal> planRefusalWords(const SitePlan& plan, const GroupNames& names,
                                           const RefusalAmend& amend = {});

/// Every refusal of the groups' own values (groupRefusals) and of an empty group list, which
/// stand whatever the site settings are.
std::vector<ShownRefusal> groupRefusalWords(const SitePlan& plan, const GroupNames& names,
                                            const RefusalAmend& amend = {});

} // namespace ombrix
