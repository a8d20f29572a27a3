/*
 * Shows the recording periods of one group as an editable table and writes each accepted change
 * back into the group's row. The table model keeps no copy of the schedule: it holds the group's
 * row number, the count of periods last told to the views, and the refusals to show in the cells.
 * An edit changes a copy of the row, is judged as a whole, and goes to the groups' model through
 * one commit; that model's change signal then refreshes the table and the caption. The cell editor
 * stays open on refused text, and the group box adds the buttons, the keys and the caption.
 */
#include "form/planner/schedule_editor.h"

#include "core/catalogues.h"
#include "core/plan_text.h"
#include "form/planner/refusal_words.h"
#include "form/planner/utf8_text.h"

#include <QColor>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QVBoxLayout>

namespace ombrix {
namespace {

// Negative zero compares equal to 0.0, so the test turns it into plain zero and no cell shows a
// minus sign before a 0.
QString number(double value) {
    return QString::fromStdString(plan_text::shortest(value == 0.0 ? 0.0 : value));
}

// The frame rate a period keeps: its recommended rate, or the one kept beside a customized rate.
std::optional<int> frameRateOf(const SchedulePeriod& period) {
    // The result is empty when a customized rate was given with no frame rate beside it, so
    // callers must handle a period that has no frame rate.
    if (const auto* custom = std::get_if<CustomKbps>(&period.rate)) {
        return custom->frameRate;
    }
    return std::get<FrameRatePosition>(period.rate).position;
}

// The first period of a group that had no schedule: the group's own hours, rate and share.
SchedulePeriod periodOfRow(const GroupRow& row) {
    SchedulePeriod period;
    period.hours = row.hoursPerDay;
    // A customized rate takes the frame rate along only where the row gives one; otherwise none is
    // kept, and clearing the customized rate later falls back to position 0.
    if (row.customKbps) {
        period.rate = CustomKbps{
            *row.customKbps, row.givesFrameRate ? std::optional<int>(row.frameRate) : std::nullopt};
    } else {
        period.rate = FrameRatePosition{row.frameRate};
    }
    period.activityPercent = row.activityPercent;
    period.events = row.events;
    return period;
}

// The editor of a period's cell: a text field that shows the exact value, filled once, which
// stays open with what was typed while the model refuses it.
class PeriodDelegate final : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& /*option*/,
                          const QModelIndex& index) const override {
        auto* editor = new QLineEdit(parent);
        editor->setObjectName(QStringLiteral("periodEditor_%1").arg(index.column()));
        editor->setAccessibleName(QStringLiteral("%1 of period %2")
                                      .arg(ScheduleModel::columnName(index.column()))
                                      .arg(index.row() + 1));
        // The event filter gets the editor but no index, so the cell travels with the editor as a
        // property. The index is persistent so that it follows the model's changes and turns
        // invalid when a reset drops the cell.
        editor->setProperty("cell", QVariant::fromValue(QPersistentModelIndex(index)));
        return editor;
    }

    void setEditorData(QWidget* editor, const QModelIndex& index) const override {
        // Views call this again when the cell's data changes, and a refusal itself emits
        // dataChanged for the cell. Without the flag that signal would replace the typed text with
        // the old value.
        if (editor->property("filled").toBool()) {
            return;
        }
        editor->setProperty("filled", true);
        auto* field = static_cast<QLineEdit*>(editor);
        field->setText(index.data(Qt::EditRole).toString());
        field->selectAll();
    }

    void setModelData(QWidget* editor, QAbstractItemModel* model,
                      const QModelIndex& index) const override {
        // The answer of setData is not needed here: a refused value leaves its mark and its signal
        // in the model.
        model->setData(index, static_cast<QLineEdit*>(editor)->text());
    }

protected:
    // These four keys are the ones on which the base class commits and closes the editor. The text
    // is tried on the model first: a refusal swallows the key, so the editor stays open, while an
    // accepted text falls through to the base class, which closes it.
    bool eventFilter(QObject* object, QEvent* event) override {
        auto* editor = qobject_cast<QLineEdit*>(object);
        if (editor != nullptr && event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Tab ||
                key == Qt::Key_Backtab) {
                const auto index = editor->property("cell").value<QPersistentModelIndex>();
                // An index hands out its model as const, while setData changes it, hence the cast.
                // The model is null once the persistent index has become invalid.
                auto* model = const_cast<QAbstractItemModel*>(index.model());
                // Refused: the editor keeps the text, and the status line says why.
                if (model != nullptr && index.isValid() && !model->setData(index, editor->text())) {
                    // The refused setData has just stored its reason as the cell's mark, and the
                    // tooltip role returns that mark, so the description read here is the reason
                    // for this text.
                    editor->setAccessibleDescription(index.data(Qt::ToolTipRole).toString());
                    return true;
                }
            }
        }
        return QStyledItemDelegate::eventFilter(object, event);
    }
};

} // namespace

PlanField periodColumnField(PeriodColumn column) {
    switch (column) {
    case PeriodColumn::Name:
        return PlanField::PeriodName;
    case PeriodColumn::Hours:
        return PlanField::PeriodHours;
    case PeriodColumn::FrameRate:
        return PlanField::PeriodFrameRate;
    case PeriodColumn::CustomKbps:
        return PlanField::PeriodCustomKbps;
    case PeriodColumn::Activity:
        return PlanField::PeriodActivityPercent;
    case PeriodColumn::EventsPerHour:
        return PlanField::EventsPerHour;
    case PeriodColumn::PreSeconds:
        return PlanField::EventsPreSeconds;
    case PeriodColumn::EventSeconds:
        return PlanField::EventsEventSeconds;
    case PeriodColumn::PostSeconds:
        // The last column leaves the switch for the return below it, so the function returns a
        // field on every path, even for a value outside the enumeration.
        break;
    }
    return PlanField::EventsPostSeconds;
}

ScheduleModel::ScheduleModel(PlanTableModel& groups, QObject* parent)
    : QAbstractTableModel(parent), m_groups(groups) {
    // The group's row changes by its cells, by undo and by rows added or removed before it.
    connect(&m_groups, &QAbstractItemModel::dataChanged, this, [this] { refresh(); });
    // After a reset, or rows added or removed, the same row number may mean another group. The
    // schedule is therefore closed rather than left to edit the wrong one, and setGroup has to be
    // called again to show one.
    connect(&m_groups, &QAbstractItemModel::modelReset, this, [this] { setGroup(-1); });
    connect(&m_groups, &QAbstractItemModel::rowsRemoved, this, [this] { setGroup(-1); });
    connect(&m_groups, &QAbstractItemModel::rowsInserted, this, [this] { setGroup(-1); });
}

// Null when no group is shown or its number is past the end. The pointer leads into the groups'
// own rows, so it is looked up anew at each use and must not be kept across a commit.
const GroupRow* ScheduleModel::row() const {
    return m_group >= 0 && m_group < m_groups.rowCount()
               ? &m_groups.rows()[static_cast<std::size_t>(m_group)]
               : nullptr;
}

// A number out of range is stored as -1, which stands for no group. The marks are keyed by period
// and column alone, without the group, so they must go here or they would colour the cells of the
// next group.
void ScheduleModel::setGroup(int row) {
    beginResetModel();
    m_group = row >= 0 && row < m_groups.rowCount() ? row : -1;
    m_rows = this->row() != nullptr ? static_cast<int>(this->row()->schedule.size()) : 0;
    m_marks.clear();
    endResetModel();
}

// Compares the schedule's present count with the one the views know. Undoing the addition of a
// third period gives 2 against 3, so the table resets and drops its marks, which may now point at
// other periods. With an equal count the cells are just repainted, and marks and selection stay.
void ScheduleModel::refresh() {
    const GroupRow* group = row();
    const int rows = group != nullptr ? static_cast<int>(group->schedule.size()) : 0;
    if (rows != m_rows) {
        beginResetModel();
        m_rows = rows;
        m_marks.clear();
        endResetModel();
    } else if (rows > 0) {
        emit dataChanged(index(0, 0), index(rows - 1, kPeriodColumnCount - 1));
    }
}

int ScheduleModel::rowCount(const QModelIndex& parent) const {
    // The stored count is returned, not the schedule's own size, so that the number of rows
    // changes only between the begin and end of a reset, as views require.
    return parent.isValid() ? 0 : m_rows;
}

int ScheduleModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : kPeriodColumnCount;
}

QString ScheduleModel::columnName(int column) {
    // Looked up by column number, so the order must be that of PeriodColumn; a column added there
    // needs its name at the same place here.
    static const char* const kNames[kPeriodColumnCount] = {
        "Period",         "Hours",          "Frame Rate",    "Custom kb/s",  "Activity %",
        "Events an Hour", "Seconds Before", "Event Seconds", "Seconds After"};
    return column >= 0 && column < kPeriodColumnCount ? QString::fromLatin1(kNames[column])
                                                      : QString();
}

// Serves as the header's tooltip and as the tooltip of a cell without a refusal. The limits here
// are words alone; the checks are made when a value is set, so a changed limit has to be changed
// in both places.
QString ScheduleModel::columnWants(int column) {
    switch (static_cast<PeriodColumn>(column)) {
    case PeriodColumn::Name:
        return QStringLiteral("Any name for the period, such as day or night");
    case PeriodColumn::Hours:
        return QStringLiteral("A number above 0 and at most 24; the periods add up to at most 24");
    case PeriodColumn::FrameRate:
        return QStringLiteral("A frame rate of the group's standard; its recommended rate is "
                              "used while no customized rate is set");
    case PeriodColumn::CustomKbps:
        return QStringLiteral("Empty for the recommended rate, or a number above 0 and at most "
                              "32768 kb/s a camera");
    case PeriodColumn::Activity:
        return QStringLiteral("A number above 0 and at most 100, unless events are given");
    case PeriodColumn::EventsPerHour:
        return QStringLiteral("Empty for no events, or a number above 0 and at most 3600");
    case PeriodColumn::PreSeconds:
        return QStringLiteral("A number from 0 to 600: the seconds written before each event");
    case PeriodColumn::EventSeconds:
        return QStringLiteral("A number above 0 and at most 3600: the seconds of each event");
    case PeriodColumn::PostSeconds:
        return QStringLiteral("A number from 0 to 600: the seconds written after each event");
    }
    return {};
}

QString ScheduleModel::displayText(const SchedulePeriod& p, PeriodColumn column) const {
    // Dereferenced without a test: the caller must have made sure that a group is shown.
    const GroupRow& group = *row();
    switch (column) {
    case PeriodColumn::Name:
        return shortName(p.name);
    case PeriodColumn::Hours:
        return number(p.hours);
    case PeriodColumn::FrameRate: {
        const std::optional<int> rate = frameRateOf(p);
        // The period stores a position in the list of the group's standard, not a rate, so the
        // same position may read differently under another standard.
        return rate ? fromUtf8(FrameRateList(group.standard)[static_cast<std::size_t>(*rate)])
                    : QString();
    }
    case PeriodColumn::CustomKbps: {
        const auto* custom = std::get_if<CustomKbps>(&p.rate);
        return custom != nullptr ? number(custom->kbps) : QString();
    }
    case PeriodColumn::Activity:
        return number(p.activityPercent);
    case PeriodColumn::EventsPerHour:
        // The four event columns are blank together when the period records no events.
        return p.events ? number(p.events->perHour) : QString();
    case PeriodColumn::PreSeconds:
        return p.events ? number(p.events->preSeconds) : QString();
    case PeriodColumn::EventSeconds:
        return p.events ? number(p.events->eventSeconds) : QString();
    case PeriodColumn::PostSeconds:
        return p.events ? number(p.events->postSeconds) : QString();
    }
    return {};
}

QVariant ScheduleModel::data(const QModelIndex& index, int role) const {
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid) ||
        row() == nullptr) {
        return {};
    }
    const SchedulePeriod& p = row()->schedule[static_cast<std::size_t>(index.row())];
    const auto column = static_cast<PeriodColumn>(index.column());
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
        return displayText(p, column);
    case Qt::AccessibleTextRole: {
        // Says in words what a sighted user gathers from blank cells and neighbouring columns. A
        // share beside events, or a frame rate beside a customized rate, is kept but unused, so it
        // reads like "Activity % of period 2: 50, not in force".
        QString text = displayText(p, column);
        if (column == PeriodColumn::CustomKbps && text.isEmpty()) {
            text = QStringLiteral("recommended");
        } else if (column == PeriodColumn::EventsPerHour && text.isEmpty()) {
            text = QStringLiteral("no events");
        } else if ((column == PeriodColumn::Activity && p.events) ||
                   (column == PeriodColumn::FrameRate &&
                    std::holds_alternative<CustomKbps>(p.rate))) {
            text += QStringLiteral(", not in force");
        }
        return QStringLiteral("%1 of period %2: %3")
            .arg(columnName(index.column()))
            .arg(index.row() + 1)
            .arg(text);
    }
    case Qt::ToolTipRole:
    case Qt::AccessibleDescriptionRole: {
        // A refusal takes the place of the general hint until the cell accepts a value or the
        // marks are cleared.
        const QString marked = mark(index);
        return marked.isEmpty() ? columnWants(index.column()) : marked;
    }
    case Qt::BackgroundRole:
        // An empty variant leaves the cell to the view's usual background.
        return mark(index).isEmpty() ? QVariant() : QVariant(QColor(255, 214, 214));
    default:
        return {};
    }
}

QVariant ScheduleModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation == Qt::Horizontal) {
        if (section < 0 || section >= kPeriodColumnCount) {
            return {};
        }
        if (role == Qt::DisplayRole || role == Qt::AccessibleTextRole) {
            return columnName(section);
        }
        return role == Qt::ToolTipRole ? QVariant(columnWants(section)) : QVariant();
    }
    if (section < 0 || section >= rowCount()) {
        return {};
    }
    if (role == Qt::DisplayRole) {
        return QString::number(section + 1);
    }
    return role == Qt::AccessibleTextRole || role == Qt::ToolTipRole
               ? QVariant(QStringLiteral("Period %1").arg(section + 1))
               : QVariant();
}

Qt::ItemFlags ScheduleModel::flags(const QModelIndex& index) const {
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid)) {
        return Qt::NoItemFlags;
    }
    // Cells not in force stay editable too, so a share or a frame rate can be set before the
    // events or the customized rate that override it are cleared.
    return Qt::ItemIsSelectable | Qt::ItemIsEnabled | Qt::ItemIsEditable;
}

QString ScheduleModel::mark(const QModelIndex& index) const {
    const auto found = m_marks.find({index.row(), index.column()});
    return found == m_marks.end() ? QString() : found->second;
}

std::optional<QString> ScheduleModel::scheduleRefusal(const GroupRow& edited) const {
    // The whole group is judged, but refusals of its other fields are passed over, so a fault
    // elsewhere in the row does not block an edit of the schedule. The first refusal about the
    // schedule is the one reported.
    for (const Refusal& refusal : groupRefusals(edited.group(false))) {
        if (refusal.field.starts_with("schedule")) {
            // "schedule[1].hours" is the hours of period 2.
            QString where = QStringLiteral("Schedule");
            // For "schedule[1].hours" the text after the bracket is "1].hours"; stoi stops at the
            // closing bracket and gives 1, and adding 1 makes "Period 2". A refusal without a
            // bracket concerns the schedule as a whole and keeps the word "Schedule".
            if (const auto open = refusal.field.find('['); open != std::string::npos) {
                where =
                    QStringLiteral("Period %1").arg(std::stoi(refusal.field.substr(open + 1)) + 1);
            }
            // The name and the reason go in by one call of arg, which fills both places at once.
            // With two calls, a "%4" inside a group's name would be taken for the place of the
            // reason.
            return QStringLiteral("%1 of group %2 (%3): %4")
                .arg(where)
                .arg(m_group + 1)
                .arg(m_groups.shownName(m_group), fromUtf8(refusal.reason));
        }
    }
    return std::nullopt;
}

void ScheduleModel::commit(GroupRow edited, const QString& text) {
    // Hands over the entire row, not just its schedule. The change comes back through the groups'
    // dataChanged signal, which runs refresh, so this model announces no new periods itself.
    m_groups.editGroup(m_group, edited, text);
}

bool ScheduleModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (role != Qt::EditRole || row() == nullptr ||
        !checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid)) {
        return false;
    }
    // All work is done on a copy, so a refusal at any later step leaves the group as it was.
    GroupRow edited = *row();
    SchedulePeriod& p = edited.schedule[static_cast<std::size_t>(index.row())];
    const auto column = static_cast<PeriodColumn>(index.column());
    const PlanField field = periodColumnField(column);
    const QString text = value.toString();
    const bool empty = text.isEmpty();
    std::optional<QString> reason;
    // A name is judged as typed, blanks and all; a number or a label without its blanks.
    const auto refuseRead = [&](const FieldFault& fault) {
        reason = QStringLiteral("Period %1: %2")
                     .arg(index.row() + 1)
                     .arg(faultWords(FieldPlace{field, m_group, m_groups.shownName(m_group)}, fault,
                                     column == PeriodColumn::Name ? text : text.trimmed(),
                                     FieldContext{RaidLevel::None, edited.standard}, true));
    };
    FieldRead read;
    if (column == PeriodColumn::Name) {
        std::string name = text.toStdString();
        if (auto fault = textFault(field, name)) {
            refuseRead(*fault);
        } else {
            p.name = std::move(name);
        }
    } else if ((column == PeriodColumn::CustomKbps || column == PeriodColumn::EventsPerHour) &&
               empty) {
        // Empty: the recommended rate of the frame rate kept, or no events.
        if (column == PeriodColumn::EventsPerHour) {
            // Drops the whole event recording: the seconds before, during and after go with the
            // count an hour, and the period's share of activity is in force again.
            p.events.reset();
        } else if (const auto* custom = std::get_if<CustomKbps>(&p.rate)) {
            // The kept frame rate becomes the period's rate again, or the first of the list when
            // none was kept. A period already on its recommended rate is left as it is.
            p.rate = FrameRatePosition{custom->frameRate.value_or(0)};
        }
    } else if ((column == PeriodColumn::PreSeconds || column == PeriodColumn::PostSeconds) &&
               empty) {
        // Keeps the event values already there, or starts from the defaults when there were none.
        // value_or makes its copy before emplace destroys the old value, so nothing is read after
        // its end.
        EventRecording& events = p.events.emplace(p.events.value_or(EventRecording{}));
        (column == PeriodColumn::PreSeconds ? events.preSeconds : events.postSeconds) = 0.0;
    } else if (column == PeriodColumn::Activity && empty) {
        p.activityPercent = 100.0;
    } else if (!(read = readFieldText(field, text.toStdString(),
                                      FieldContext{RaidLevel::None, edited.standard}))) {
        refuseRead(*read.fault);
    } else {
        // Reached only after a successful read, so the value is present. Names were dealt with
        // above and do not come this far.
        const FieldValue& v = *read.value;
        switch (column) {
        case PeriodColumn::Hours:
            p.hours = v.real;
            break;
        case PeriodColumn::FrameRate:
            if (auto* custom = std::get_if<CustomKbps>(&p.rate)) {
                // The customized rate stays in force; the new frame rate is stored beside it for
                // the day it is cleared.
                custom->frameRate = v.position;
            } else {
                p.rate = FrameRatePosition{v.position};
            }
            break;
        case PeriodColumn::CustomKbps:
            // The frame rate is read from the old rate before the assignment replaces it. Typing
            // 2048 in a period at position 3 gives 2048 kb/s with 3 kept, and emptying the cell
            // later returns to position 3.
            p.rate = CustomKbps{v.real, frameRateOf(p)};
            break;
        case PeriodColumn::Activity:
            p.activityPercent = v.real;
            break;
        default: {
            // Typing in any event column of a period without events creates its event recording;
            // whether the result holds together is left to the check of the whole schedule.
            EventRecording& events = p.events.emplace(p.events.value_or(EventRecording{}));
            (column == PeriodColumn::EventsPerHour  ? events.perHour
             : column == PeriodColumn::PreSeconds   ? events.preSeconds
             : column == PeriodColumn::EventSeconds ? events.eventSeconds
                                                    : events.postSeconds) = v.real;
            break;
        }
        }
    }
    if (!reason) {
        // Checks what one cell cannot show: hours of 12 and 13 are each in range but add up to 25.
        // It is skipped when the text could not be read, since the copy then lacks the typed value
        // and the first reason must stand.
        reason = scheduleRefusal(edited);
    }
    const std::pair<int, int> cell{index.row(), index.column()};
    if (reason) {
        // The mark is stored before the signals, because their receivers ask for the colour and
        // the tooltip at once.
        m_marks[cell] = *reason;
        emit dataChanged(index, index, {Qt::BackgroundRole, Qt::ToolTipRole});
        emit editRefused(index, *reason);
        return false;
    }
    // The old refusal is removed before the commit, so the refresh that follows finds the cell
    // unmarked.
    if (m_marks.erase(cell) > 0) {
        emit dataChanged(index, index, {Qt::BackgroundRole, Qt::ToolTipRole});
    }
    commit(std::move(edited), QStringLiteral("Edit %1 of period %2 of group %3")
                                  .arg(columnName(index.column()))
                                  .arg(index.row() + 1)
                                  .arg(m_group + 1));
    return true;
}

// Returns the row of the new period, or -1 when there is no group or no room.
int ScheduleModel::addPeriod() {
    if (row() == nullptr) {
        return -1;
    }
    GroupRow edited = *row();
    if (edited.schedule.empty()) {
        // The first period takes over the group's own hours, so a group recording 24 hours a day
        // has none left for a second until these are lowered.
        edited.schedule.push_back(periodOfRow(edited));
    } else {
        double used = 0.0;
        for (const SchedulePeriod& p : edited.schedule) {
            used = used + p.hours;
        }
        // The new period copies the rate, share and events of the last one, but gets no name and
        // the rest of the day: after periods of 8 and 10 hours it gets 6.
        SchedulePeriod next = edited.schedule.back();
        next.name.clear();
        next.hours = kDayHours - used;
        const QString where = QStringLiteral("Schedule of group %1 (%2): ")
                                  .arg(m_group + 1)
                                  .arg(m_groups.shownName(m_group));
        std::optional<QString> reason;
        if (edited.schedule.size() >= kMostSchedulePeriods) {
            reason = where +
                     QStringLiteral("1 to %1 periods; it has %1 already").arg(kMostSchedulePeriods);
        } else if (!(next.hours > 0.0)) {
            reason = where + QStringLiteral("its periods' hours add up to 24 already; lower the "
                                            "hours of one to make room");
        }
        if (reason) {
            // The index is empty because the refusal belongs to no cell; it is reported but leaves
            // no mark.
            emit editRefused({}, *reason);
            return -1;
        }
        edited.schedule.push_back(std::move(next));
    }
    // Counted before the commit, since the row is moved away there.
    const int added = static_cast<int>(edited.schedule.size()) - 1;
    commit(std::move(edited), QStringLiteral("Add a period to group %1").arg(m_group + 1));
    return added;
}

void ScheduleModel::removePeriod(int period) {
    // Requests outside the table are ignored, so a caller may pass row 0 for an empty schedule.
    // Removing the last period leaves the schedule empty, and the group then records by its own
    // fields.
    if (row() == nullptr || period < 0 || period >= m_rows) {
        return;
    }
    GroupRow edited = *row();
    edited.schedule.erase(edited.schedule.begin() + period);
    commit(std::move(edited),
           QStringLiteral("Remove period %1 of group %2").arg(period + 1).arg(m_group + 1));
}

ScheduleEditor::ScheduleEditor(PlanTableModel& groups, QWidget* parent)
    : QGroupBox(parent), m_groups(groups), m_model(new ScheduleModel(groups, this)),
      m_view(new QTableView(this)), m_add(new QPushButton(QStringLiteral("Add Period"), this)),
      m_remove(new QPushButton(QStringLiteral("Remove Period"), this)) {
    setObjectName(QStringLiteral("scheduleBox"));
    auto* layout = new QVBoxLayout(this);
    m_view->setObjectName(QStringLiteral("scheduleTable"));
    m_view->setModel(m_model);
    m_view->setItemDelegate(new PeriodDelegate(m_view));
    m_view->setSelectionBehavior(QAbstractItemView::SelectItems);
    m_view->setSelectionMode(QAbstractItemView::SingleSelection);
    m_view->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                            QAbstractItemView::AnyKeyPressed);
    // Tab moves on to the next control instead of from cell to cell, so the keyboard can leave the
    // table.
    m_view->setTabKeyNavigation(false);
    m_view->setWordWrap(false);
    m_view->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    m_view->verticalHeader()->setDefaultSectionSize(m_view->fontMetrics().height() + 8);
    m_view->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    m_view->horizontalHeader()->setStretchLastSection(true);
    m_view->setMinimumHeight(m_view->fontMetrics().height() * 3);
    layout->addWidget(m_view, 1);
    auto* buttons = new QHBoxLayout;
    for (QPushButton* b : {m_add, m_remove}) {
        // Otherwise, in a dialog, Enter could press one of these buttons.
        b->setAutoDefault(false);
        buttons->addWidget(b);
    }
    m_add->setObjectName(QStringLiteral("addPeriod"));
    m_remove->setObjectName(QStringLiteral("removePeriod"));
    m_add->setToolTip(QStringLiteral("A period after the last, of the hours left of the day "
                                     "(Insert in the schedule)"));
    m_remove->setToolTip(QStringLiteral("Removes the current period; without periods the group "
                                        "records by its own fields (Delete in the schedule)"));
    buttons->addStretch(1);
    layout->addLayout(buttons);
    connect(m_add, &QPushButton::clicked, this, &ScheduleEditor::addPeriod);
    connect(m_remove, &QPushButton::clicked, this, &ScheduleEditor::removePeriod);
    for (const auto& [keys, slot] :
         {std::pair{QKeySequence(Qt::Key_Insert), &ScheduleEditor::addPeriod},
          std::pair{QKeySequence(Qt::Key_Delete), &ScheduleEditor::removePeriod}}) {
        auto* shortcut = new QShortcut(keys, m_view);
        // The keys work while the table itself has the focus. In an open cell editor, which is a
        // widget of its own, Delete removes text and not the period.
        shortcut->setContext(Qt::WidgetShortcut);
        connect(shortcut, &QShortcut::activated, this, slot);
    }
    connect(m_model, &ScheduleModel::editRefused, this,
            [this](const QModelIndex&, const QString& reason) { emit refused(reason); });
    connect(m_model, &QAbstractItemModel::modelReset, this, &ScheduleEditor::updateCaption);
    // The group's name is part of the caption, so changes of the groups count too. The schedule
    // model connected to this signal earlier, in its constructor, and slots run in order of
    // connection, so the count of periods is up to date when the caption reads it.
    connect(&m_groups, &QAbstractItemModel::dataChanged, this, &ScheduleEditor::updateCaption);
    updateCaption();
}

void ScheduleEditor::setGroup(int row) {
    // Choosing the group already shown must not reset the model, which would drop the marks, the
    // current cell and any open editor.
    if (row != m_model->group()) {
        m_model->setGroup(row);
    }
    updateCaption();
}

void ScheduleEditor::updateCaption() {
    const int group = m_model->group();
    const QString caption =
        group < 0 ? QStringLiteral("Schedule")
        : m_model->rowCount() == 0
            ? QStringLiteral("Schedule of group %1 (%2): none, it records by its own fields")
                  .arg(group + 1)
                  .arg(m_groups.shownName(group))
            : QStringLiteral("Schedule of group %1 (%2)")
                  .arg(group + 1)
                  .arg(m_groups.shownName(group));
    setTitle(caption);
    m_view->setAccessibleName(QStringLiteral("Schedule periods"));
    m_view->setAccessibleDescription(caption);
    // Adding needs just a group, as the first period is made from its own fields; removing needs a
    // period.
    m_add->setEnabled(group >= 0);
    m_remove->setEnabled(m_model->rowCount() > 0);
    m_add->setAccessibleName(m_add->text());
    m_remove->setAccessibleName(m_remove->text());
}

void ScheduleEditor::addPeriod() {
    const int row = m_model->addPeriod();
    if (row >= 0) {
        // A change in the number of periods resets the model, which clears the current cell, so it
        // is set again, on the new period's name.
        m_view->setCurrentIndex(m_model->index(row, 0));
        m_view->setFocus(Qt::OtherFocusReason);
    }
}

void ScheduleEditor::removePeriod() {
    // Read before the removal, whose reset clears the current cell. Without a current cell both
    // numbers are -1 and become 0, so the first period is removed.
    const int row = std::max(0, m_view->currentIndex().row());
    const int column = std::max(0, m_view->currentIndex().column());
    m_model->removePeriod(row);
    if (m_model->rowCount() > 0) {
        // Stays at the same place, or moves up when the last period went: removing row 2 of three
        // leaves two, and the smaller of 2 and 1 picks row 1. The column is kept, so Delete can be
        // pressed repeatedly.
        m_view->setCurrentIndex(m_model->index(std::min(row, m_model->rowCount() - 1), column));
    }
}

} // namespace ombrix
