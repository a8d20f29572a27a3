#include "form/planner/plan_table_model.h"

#include "core/catalogues.h"
#include "core/plan_text.h"
#include "form/planner/refusal_words.h"
#include "form/planner/utf8_text.h"

#include <QColor>
#include <QGuiApplication>
#include <QPalette>
#include <QUndoCommand>
#include <QUndoStack>

#include <unordered_set>

namespace ombrix {
namespace {

QString number(double value) {
    return QString::fromStdString(plan_text::shortest(value));
}

bool isEventColumn(GroupColumn column) {
    return column == GroupColumn::EventsPerHour || column == GroupColumn::PreSeconds ||
           column == GroupColumn::EventSeconds || column == GroupColumn::PostSeconds;
}

// The cells a schedule replaces: its periods give the rate, the hours and the share.
bool scheduledOver(const GroupRow& row, GroupColumn column) {
    // An empty schedule means the group has none, and then no column is replaced. The resolution
    // and standard are missing from this list because a schedule leaves them in use. displayText,
    // data and flags all rely on this one test, so a column added here also shows "schedule" and
    // can no longer be edited in its cell.
    return !row.schedule.empty() &&
           (column == GroupColumn::FrameRate || column == GroupColumn::CustomKbps ||
            column == GroupColumn::HoursPerDay || column == GroupColumn::Activity ||
            isEventColumn(column));
}

// Under a customized rate the resolution, the standard and the frame rate change nothing;
// under events, the activity; under a schedule, the group's own rate, hours and share.
bool notInForce(const GroupRow& row, GroupColumn column) {
    // The cases add up: a group with both a customized rate and events, but no schedule, has its
    // resolution, standard, frame rate and activity out of force, while its hours still count. The
    // name, cameras and retention columns are never out of force. The stored values stay as they
    // are, so they count again once the customized rate, events or schedule is taken away.
    return scheduledOver(row, column) ||
           (row.customKbps &&
            (column == GroupColumn::Resolution || column == GroupColumn::Standard ||
             column == GroupColumn::FrameRate)) ||
           (row.events && column == GroupColumn::Activity);
}

// Tells whether the row carries a value of its own for the cell. Only these three columns have a
// flag for it; the customized rate, events and retention can be absent too, but displayText checks
// those itself and shows them empty.
bool given(const GroupRow& row, GroupColumn column) {
    switch (column) {
    case GroupColumn::Resolution:
        return row.givesResolution;
    case GroupColumn::Standard:
        return row.givesStandard;
    case GroupColumn::FrameRate:
        return row.givesFrameRate;
    default:
        return true;
    }
}

// The roles whose answer in data() depends on mark(). A role that starts to use the mark must be
// added here, or views will not ask for it again when only the mark changes.
const QList<int> kMarkRoles{Qt::BackgroundRole, Qt::ToolTipRole, Qt::AccessibleDescriptionRole};

// One change of the table a user made, undone and redone through the model's own changes.
class GroupCommand final : public QUndoCommand {
public:
    enum class Kind { Insert, Erase, Replace };

    // Both rows are taken by value, so the command keeps its own copies whatever later happens to
    // the table. An insert never reads its before row and an erase never reads its after row, so
    // callers pass {} there. The model is held by reference and must outlive the command.
    GroupCommand(PlanTableModel& model, Kind kind, int row, GroupRow before, GroupRow after,
                 const QString& text)
        : QUndoCommand(text), m_model(model), m_kind(kind), m_row(row), m_before(std::move(before)),
          m_after(std::move(after)) {}

    // QUndoStack::push calls this at once, so pushing a command is what makes the first change as
    // well as later redos. The row number stays right because the stack undoes and redoes in
    // strict order, which brings the table back to the state the number was taken from.
    void redo() override {
        switch (m_kind) {
        case Kind::Insert:
            m_model.insertGroupRow(m_row, m_after);
            break;
        case Kind::Erase:
            m_model.eraseGroupRow(m_row);
            break;
        case Kind::Replace:
            m_model.replaceGroupRow(m_row, m_after);
            break;
        }
    }

    void undo() override {
        switch (m_kind) {
        case Kind::Insert:
            m_model.eraseGroupRow(m_row);
            break;
        case Kind::Erase:
            // Brings back the row's values but not its marks, which moveMarks dropped when the row
            // was erased.
            m_model.insertGroupRow(m_row, m_before);
            break;
        case Kind::Replace:
            m_model.replaceGroupRow(m_row, m_before);
            break;
        }
    }

private:
    PlanTableModel& m_model;
    Kind m_kind;
    int m_row;
    GroupRow m_before;
    GroupRow m_after;
};

} // namespace

qsizetype characters(const QString& text) {
    qsizetype count = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        // A pair of surrogates is one character.
        count += text[i].isLowSurrogate() && i > 0 && text[i - 1].isHighSurrogate() ? 0 : 1;
    }
    return count;
}

QString leadingCharacters(const QString& text, qsizetype count) {
    qsizetype end = 0;
    for (qsizetype taken = 0; end < text.size() && taken < count; ++taken) {
        end += text[end].isHighSurrogate() && end + 1 < text.size() ? 2 : 1;
    }
    return text.left(end);
}

// Cuts a UTF-8 name to at most `longest` UTF-16 units and adds "..." when something was left out,
// so a cut result can be up to three units longer than `longest`.
QString shortName(std::string_view name, qsizetype longest) {
    // Four bytes a character at most, and one more character to know whether there is more.
    const std::size_t bytes = static_cast<std::size_t>(longest + 1) * 4;
    // Only a bounded start of the name is decoded, so a huge name costs no more than a short one:
    // for a `longest` of 10, at most 44 bytes. The cut may split a character at the end of those
    // bytes, but that lies past the units kept below.
    QString text = fromUtf8(name.substr(0, std::min(name.size(), bytes)));
    if (text.size() <= longest && name.size() <= bytes) {
        return text;
    }
    qsizetype cut = std::min(text.size(), longest);
    // A character outside the basic plane takes two UTF-16 units. If the cut falls between them,
    // the first is dropped too, since half a pair is not valid text.
    if (cut > 0 && text[cut - 1].isHighSurrogate()) {
        --cut;
    }
    text.truncate(cut);
    return text + QStringLiteral("...");
}

PlanTableModel::PlanTableModel(QObject* parent) : QAbstractTableModel(parent) {}

int PlanTableModel::rowCount(const QModelIndex& parent) const {
    // Qt asks a table for the children of its cells as well; a valid parent must give 0, or views
    // would take the table for a tree.
    return parent.isValid() ? 0 : static_cast<int>(m_rows.size());
}

int PlanTableModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : kGroupColumnCount;
}

QString PlanTableModel::columnName(int column) {
    return column >= 0 && column < kGroupColumnCount
               ? fieldLabel(columnField(static_cast<GroupColumn>(column)))
               : QString();
}

// The hint for what a cell accepts, used as tooltip and accessible description for cells and as
// tooltip for column headers. Apart from the camera maximum, the limits are written out in the
// text, so a changed limit has to be changed here by hand. A column outside the enumeration
// matches no case and gives an empty text.
QString PlanTableModel::columnWants(int column) {
    switch (static_cast<GroupColumn>(column)) {
    case GroupColumn::Name:
        return QStringLiteral("Any name for the group");
    case GroupColumn::Cameras:
        return QStringLiteral("A whole number from 1 to %1").arg(kGroupCamerasMax);
    case GroupColumn::Resolution:
        return QStringLiteral("One of 4CIF, DCIF, 2CIF, CIF, QCIF");
    case GroupColumn::Standard:
        return QStringLiteral("PAL or NTSC");
    case GroupColumn::FrameRate:
        return QStringLiteral("A frame rate of the standard's list; its recommended rate is used "
                              "while no customized rate is set");
    case GroupColumn::CustomKbps:
        return QStringLiteral("Empty for the recommended rate, or a number above 0 and at most "
                              "32768 kb/s a camera");
    case GroupColumn::HoursPerDay:
        return QStringLiteral("A number above 0 and at most 24");
    case GroupColumn::Activity:
        return QStringLiteral("A number above 0 and at most 100: the share of the recording "
                              "hours that motion recording writes, unless events are given");
    case GroupColumn::EventsPerHour:
        return QStringLiteral("Empty for no events, or a number above 0 and at most 3600: the "
                              "events an hour that the group records, in place of its activity");
    case GroupColumn::PreSeconds:
        return QStringLiteral("A number from 0 to 600: the seconds written before each event");
    case GroupColumn::EventSeconds:
        return QStringLiteral("A number above 0 and at most 3600: the seconds of each event");
    case GroupColumn::PostSeconds:
        return QStringLiteral("A number from 0 to 600: the seconds written after each event");
    case GroupColumn::RetentionDays:
        return QStringLiteral("Empty for the site's recording time, or a whole number from 0 "
                              "to 36500: the days the group keeps its recordings");
    case GroupColumn::RetentionHours:
        return QStringLiteral("Empty for the site's recording time, or a number from 0 up to "
                              "24: the hours besides the group's retention days");
    }
    return {};
}

// The text of a cell, also reused by data() for editing and accessibility. The row is not checked
// here, so callers must pass one that exists. The schedule is tested first, then whether the value
// is given, so a scheduled frame rate reads "schedule" even when the group gives none.
QString PlanTableModel::displayText(int rowIndex, int column) const {
    const GroupRow& row = m_rows[static_cast<std::size_t>(rowIndex)];
    if (scheduledOver(row, static_cast<GroupColumn>(column))) {
        return QStringLiteral("schedule");
    }
    if (!given(row, static_cast<GroupColumn>(column))) {
        return {};
    }
    switch (static_cast<GroupColumn>(column)) {
    case GroupColumn::Name:
        // The shortened name is kept ready in m_shown, so painting does not cut the name again
        // each time.
        return m_shown[static_cast<std::size_t>(rowIndex)];
    case GroupColumn::Cameras:
        return QString::number(row.cameras);
    case GroupColumn::Resolution:
        return fromUtf8(ResolutionList[static_cast<std::size_t>(row.resolution)]);
    case GroupColumn::Standard:
        return fromUtf8(VideoStandard[static_cast<std::size_t>(row.standard)]);
    case GroupColumn::FrameRate:
        // The stored frame rate is a position in the list of the row's own standard, so the same
        // number can mean another rate once the standard changes.
        return fromUtf8(FrameRateList(row.standard)[static_cast<std::size_t>(row.frameRate)]);
    case GroupColumn::CustomKbps:
        return row.customKbps ? number(*row.customKbps) : QString();
    case GroupColumn::HoursPerDay:
        return number(row.hoursPerDay);
    case GroupColumn::Activity:
        return number(row.activityPercent);
    case GroupColumn::EventsPerHour:
        return row.events ? number(row.events->perHour) : QString();
    case GroupColumn::PreSeconds:
        return row.events ? number(row.events->preSeconds) : QString();
    case GroupColumn::EventSeconds:
        return row.events ? number(row.events->eventSeconds) : QString();
    case GroupColumn::PostSeconds:
        return row.events ? number(row.events->postSeconds) : QString();
    case GroupColumn::RetentionDays:
        // Days and hours share one optional: with a retention of 5 days and 0 hours the cells show
        // "5" and "0", and only a group without its own retention shows both empty.
        return row.retention ? QString::number(row.retention->days) : QString();
    case GroupColumn::RetentionHours:
        // Negative zero compares equal to 0.0, so it is replaced by plain zero and cannot show as
        // "-0".
        return row.retention ? number(row.retention->hours == 0.0 ? 0.0 : row.retention->hours)
                             : QString();
    }
    return {};
}

QVariant PlanTableModel::data(const QModelIndex& index, int role) const {
    // Turns away invalid indexes, those of another model and those past the end, which makes the
    // unchecked row access below and in displayText valid.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid)) {
        return {};
    }
    const GroupRow& row = m_rows[static_cast<std::size_t>(index.row())];
    const int column = index.column();
    const auto kind = static_cast<GroupColumn>(column);
    switch (role) {
    case Qt::DisplayRole:
        return displayText(index.row(), column);
    // Resolution, standard and frame rate are given as list positions, not as the words shown, so
    // an editor can select the entry directly. The name is given whole, since editing the
    // shortened one would lose its end.
    case Qt::EditRole:
        switch (kind) {
        case GroupColumn::Name:
            return QString::fromStdString(row.name);
        case GroupColumn::Cameras:
            return row.cameras;
        case GroupColumn::Resolution:
            return row.resolution;
        case GroupColumn::Standard:
            return row.standard;
        case GroupColumn::FrameRate:
            return row.frameRate;
        case GroupColumn::CustomKbps:
            // An absent rate is an empty string rather than 0, which keeps "use the recommended
            // rate" apart from a number.
            return row.customKbps ? QVariant(*row.customKbps) : QVariant(QString());
        case GroupColumn::HoursPerDay:
            return row.hoursPerDay;
        case GroupColumn::Activity:
            return row.activityPercent;
        case GroupColumn::EventsPerHour:
        case GroupColumn::PreSeconds:
        case GroupColumn::EventSeconds:
        case GroupColumn::PostSeconds:
        case GroupColumn::RetentionDays:
        case GroupColumn::RetentionHours:
            // Empty stands for a value not given, as the cell shows it.
            return displayText(index.row(), column);
        }
        return {};
    case Qt::AccessibleTextRole: {
        QString text = displayText(index.row(), column);
        if (kind == GroupColumn::CustomKbps && text.isEmpty()) {
            text = QStringLiteral("recommended");
        } else if (kind == GroupColumn::EventsPerHour && text.isEmpty()) {
            text = QStringLiteral("no events");
        } else if ((kind == GroupColumn::RetentionDays || kind == GroupColumn::RetentionHours) &&
                   text.isEmpty()) {
            text = QStringLiteral("the site's time");
        }
        // The order matters: notInForce is also true for every scheduled cell, so the schedule
        // must be tested before it. With events given and an activity of 50, the activity reads
        // "50, not in force"; under a schedule the number is replaced altogether.
        if (scheduledOver(row, kind)) {
            text = QStringLiteral("the schedule is in force");
        } else if (!given(row, kind)) {
            text = QStringLiteral("not given");
        } else if (notInForce(row, kind)) {
            text += QStringLiteral(", not in force");
        }
        return QStringLiteral("%1 of group %2: %3")
            .arg(columnName(column))
            .arg(index.row() + 1)
            .arg(text);
    }
    case Qt::AccessibleDescriptionRole:
    case Qt::ToolTipRole: {
        // A mark comes before any hint, so a refused cell explains what is wrong with it instead
        // of what it accepts in general.
        const QString marked = mark(index);
        if (!marked.isEmpty()) {
            return marked;
        }
        if (kind == GroupColumn::Name && role == Qt::ToolTipRole &&
            m_shown[static_cast<std::size_t>(index.row())].size() < std::ssize(row.name)) {
            // Long names are cut in the cell; the tooltip shows them whole, up to a bound
            // that keeps it quick to draw.
            return shortName(row.name, kTooltipNameLength);
        }
        return columnWants(column);
    }
    case Qt::ForegroundRole:
        // Kept, but not used while a customized rate is set.
        if (notInForce(row, kind)) {
            return QGuiApplication::palette().color(QPalette::Disabled, QPalette::Text);
        }
        return {};
    case Qt::BackgroundRole:
        // An empty mark text counts as no mark, here and for the tooltip.
        return mark(index).isEmpty() ? QVariant() : QVariant(QColor(255, 214, 214));
    case Qt::TextAlignmentRole:
        return kind == GroupColumn::Name ? QVariant()
                                         : QVariant(Qt::AlignHCenter | Qt::AlignVCenter);
    default:
        return {};
    }
}

QVariant PlanTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation == Qt::Horizontal) {
        if (section < 0 || section >= kGroupColumnCount) {
            return {};
        }
        if (role == Qt::DisplayRole || role == Qt::AccessibleTextRole) {
            return columnName(section);
        }
        if (role == Qt::ToolTipRole) {
            return columnWants(section);
        }
        return {};
    }
    if (section < 0 || section >= rowCount()) {
        return {};
    }
    if (role == Qt::DisplayRole) {
        return QString::number(section + 1);
    }
    if (role == Qt::AccessibleTextRole || role == Qt::ToolTipRole) {
        return QStringLiteral("Group %1").arg(section + 1);
    }
    return {};
}

Qt::ItemFlags PlanTableModel::flags(const QModelIndex& index) const {
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid)) {
        return Qt::NoItemFlags;
    }
    // A schedule's cells are edited in the schedule editor.
    const GroupRow& row = m_rows[static_cast<std::size_t>(index.row())];
    // Still selectable and enabled, so the cell can be reached and read; only typing into it is
    // ruled out.
    if (scheduledOver(row, static_cast<GroupColumn>(index.column()))) {
        return Qt::ItemIsSelectable | Qt::ItemIsEnabled;
    }
    return Qt::ItemIsSelectable | Qt::ItemIsEnabled | Qt::ItemIsEditable;
}

// A cell can have two marks: a given one, set when a typed value is refused, and a held one from
// setHeldMarks. The given one wins, and the held one shows again once clearGivenMark removes it.
QString PlanTableModel::mark(const QModelIndex& index) const {
    const CellPlace cell{index.row(), index.column()};
    if (const auto found = m_givenMarks.find(cell); found != m_givenMarks.end()) {
        return found->second;
    }
    const auto held = m_heldMarks.find(cell);
    return held == m_heldMarks.end() ? QString() : held->second;
}

void PlanTableModel::emitMarkChanged(const CellPlace& cell) {
    // Marks may name cells outside the table; they are stored, but no signal is sent for them, as
    // no valid index exists.
    if (cell.first >= 0 && cell.first < rowCount() && cell.second >= 0 &&
        cell.second < kGroupColumnCount) {
        const QModelIndex at = index(cell.first, cell.second);
        emit dataChanged(at, at, kMarkRoles);
    }
}

void PlanTableModel::setMark(const QModelIndex& index, const QString& reason) {
    m_givenMarks[{index.row(), index.column()}] = reason;
    emitMarkChanged({index.row(), index.column()});
}

void PlanTableModel::clearGivenMark(const QModelIndex& index) {
    if (m_givenMarks.erase({index.row(), index.column()}) > 0) {
        emitMarkChanged({index.row(), index.column()});
    }
}

void PlanTableModel::setHeldMarks(std::map<CellPlace, QString> marks) {
    // Only the cells whose mark changes are told, so that a plan of many groups with one mark
    // costs one signal.
    std::vector<CellPlace> changed;
    // This pass finds cells whose mark goes or gets other words, the next one cells that had none.
    // Together they list each changed cell once.
    for (const auto& [cell, reason] : m_heldMarks) {
        const auto now = marks.find(cell);
        if (now == marks.end() || now->second != reason) {
            changed.push_back(cell);
        }
    }
    for (const auto& [cell, reason] : marks) {
        if (!m_heldMarks.contains(cell)) {
            changed.push_back(cell);
        }
    }
    // The new marks are stored before any signal goes out, because views call back into data() and
    // must find the new ones.
    m_heldMarks = std::move(marks);
    for (const CellPlace& cell : changed) {
        emitMarkChanged(cell);
    }
}

void PlanTableModel::moveMarks(int at, int by) {
    // The marks of the rows from `at` move by one row; a removed row's marks go with it.
    for (auto* marks : {&m_givenMarks, &m_heldMarks}) {
        std::map<CellPlace, QString> moved;
        for (auto& [cell, reason] : *marks) {
            if (by < 0 && cell.first == at) {
                continue;
            }
            // With a row inserted at 2, a mark on row 2 moves to 3 and one on row 1 stays. With
            // row 2 removed, its mark is skipped above and a mark on row 3 moves to 2. All shifted
            // rows move by the same step, so two marks never land on one cell.
            moved[{cell.first >= at + (by < 0 ? 1 : 0) ? cell.first + by : cell.first,
                   cell.second}] = std::move(reason);
        }
        *marks = std::move(moved);
    }
}

// Puts a typed fault into words, using the group's shortened name so that the message stays short.
// The standard comes from the stored row, as the refused edit never reached it.
QString PlanTableModel::refuse(const QModelIndex& index, const TypedFault& typed) {
    const GroupRow& row = m_rows[static_cast<std::size_t>(index.row())];
    const FieldPlace place{typed.fault.field, index.row(),
                           m_shown[static_cast<std::size_t>(index.row())]};
    return faultWords(place, typed.fault, typed.found, FieldContext{RaidLevel::None, row.standard},
                      typed.text);
}

bool PlanTableModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (role != Qt::EditRole ||
        !checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid)) {
        return false;
    }
    const GroupRow& row = m_rows[static_cast<std::size_t>(index.row())];
    // Work goes on in a copy, so a refused value leaves the stored row untouched.
    GroupRow edited = row;
    const auto column = static_cast<GroupColumn>(index.column());
    std::optional<QString> reason;
    if (const auto fault = readCell(edited, column, value)) {
        reason = refuse(index, *fault);
    } else if (m_siteCheck) {
        reason = m_siteCheck(index.row(), column, edited);
    }
    if (reason) {
        // The mark is set before the signal, so a receiver of editRefused already finds it on the
        // cell.
        setMark(index, *reason);
        emit editRefused(index, *reason);
        return false;
    }
    // Cleared before the comparison below: typing the old value again after a refusal removes the
    // mark, reports success and adds no undo step.
    clearGivenMark(index);
    if (edited == row) {
        return true;
    }
    const QString text =
        QStringLiteral("Edit %1 of group %2").arg(columnName(index.column())).arg(index.row() + 1);
    if (m_undo != nullptr) {
        m_undo->push(
            new GroupCommand(*this, GroupCommand::Kind::Replace, index.row(), row, edited, text));
    } else {
        replaceGroupRow(index.row(), edited);
    }
    return true;
}

// Replaces a whole row as one undo step named by `text`. It runs neither readCell nor the site
// check, so callers must bring a row that is already acceptable. An unchanged row or a row number
// out of range does nothing and leaves no undo step.
void PlanTableModel::editGroup(int row, const GroupRow& edited, const QString& text) {
    if (row < 0 || row >= rowCount() || m_rows[static_cast<std::size_t>(row)] == edited) {
        return;
    }
    if (m_undo != nullptr) {
        m_undo->push(new GroupCommand(*this, GroupCommand::Kind::Replace, row,
                                      m_rows[static_cast<std::size_t>(row)], edited, text));
    } else {
        replaceGroupRow(row, edited);
    }
}

std::vector<CameraGroup> PlanTableModel::groups(bool withNames) const {
    std::vector<CameraGroup> out;
    out.reserve(m_rows.size());
    for (const GroupRow& row : m_rows) {
        out.push_back(row.group(withNames));
    }
    return out;
}

void PlanTableModel::judgeName(std::size_t row) {
    const auto fault = textFault(PlanField::Name, m_rows[row].name);
    const bool was = !m_nameRefusals[row].empty();
    m_nameRefusals[row] = fault ? fault->reason : std::string();
    if (was != fault.has_value()) {
        fault ? ++m_refusedNames : --m_refusedNames;
    }
}

std::vector<CameraGroup> PlanTableModel::groupsToCheck() const {
    std::vector<CameraGroup> out = groups(false);
    if (m_refusedNames > 0) {
        for (std::size_t i = 0; i < out.size(); ++i) {
            if (!m_nameRefusals[i].empty()) {
                out[i].name.assign(kLongestGroupName + 1, 'n');
            }
        }
    }
    return out;
}

void PlanTableModel::setGroups(const std::vector<CameraGroup>& groups) {
    beginResetModel();
    m_rows.clear();
    m_shown.clear();
    m_nameRefusals.clear();
    m_refusedNames = 0;
    m_givenMarks.clear();
    m_heldMarks.clear();
    m_rows.reserve(groups.size());
    m_shown.reserve(groups.size());
    for (const CameraGroup& g : groups) {
        m_rows.push_back(GroupRow::fromGroup(g));
        m_shown.push_back(shortName(g.name));
        m_nameRefusals.emplace_back();
        judgeName(m_rows.size() - 1);
    }
    endResetModel();
}

void PlanTableModel::insertGroupRow(int at, const GroupRow& row) {
    at = std::clamp(at, 0, rowCount());
    beginInsertRows({}, at, at);
    m_rows.insert(m_rows.begin() + at, row);
    m_shown.insert(m_shown.begin() + at, shortName(row.name));
    m_nameRefusals.insert(m_nameRefusals.begin() + at, std::string());
    judgeName(static_cast<std::size_t>(at));
    // The marks of the rows below move down with them.
    moveMarks(at, 1);
    endInsertRows();
    emit groupTouched(at);
}

void PlanTableModel::eraseGroupRow(int at) {
    if (at < 0 || at >= rowCount()) {
        return;
    }
    beginRemoveRows({}, at, at);
    if (!m_nameRefusals[static_cast<std::size_t>(at)].empty()) {
        --m_refusedNames;
    }
    m_rows.erase(m_rows.begin() + at);
    m_shown.erase(m_shown.begin() + at);
    m_nameRefusals.erase(m_nameRefusals.begin() + at);
    moveMarks(at, -1);
    endRemoveRows();
    emit groupTouched(std::min(at, rowCount() - 1));
}

void PlanTableModel::replaceGroupRow(int at, const GroupRow& row) {
    if (at < 0 || at >= rowCount()) {
        return;
    }
    auto& held = m_rows[static_cast<std::size_t>(at)];
    const bool renamed = held.name != row.name;
    if (renamed) {
        m_shown[static_cast<std::size_t>(at)] = shortName(row.name);
    }
    held = row;
    if (renamed) {
        judgeName(static_cast<std::size_t>(at));
    }
    // A cell's edit can change others of its row: the standard names the frame rates, and a
    // customized rate puts the frame rate out of force.
    emit dataChanged(index(at, 0), index(at, kGroupColumnCount - 1));
    emit groupTouched(at);
}

QString PlanTableModel::uniqueName(const QString& base, const QString& suffix) const {
    std::unordered_set<std::string> taken;
    taken.reserve(m_rows.size());
    for (const GroupRow& row : m_rows) {
        taken.insert(row.name);
    }
    // The base is cut where the name with its ending would be longer than a name may be.
    const auto fitted = [&](const QString& ending) {
        const auto room = static_cast<qsizetype>(kLongestGroupName) - characters(ending);
        return leadingCharacters(base, std::max<qsizetype>(room, 0)) + ending;
    };
    QString name = fitted(suffix);
    for (int n = 2; taken.contains(name.toStdString()); ++n) {
        name = fitted(QStringLiteral("%1 %2").arg(suffix).arg(n));
    }
    return name;
}

bool PlanTableModel::refuseAnotherGroup() {
    if (m_rows.size() < kMostGroups) {
        return false;
    }
    emit editRefused({}, groupLimitWords(m_rows.size(), true));
    return true;
}

int PlanTableModel::addGroup(int after) {
    if (refuseAnotherGroup()) {
        return -1;
    }
    GroupRow row;
    if (after >= 0 && after < rowCount()) {
        row = m_rows[static_cast<std::size_t>(after)];
    } else if (!m_rows.empty()) {
        row = m_rows.back();
    }
    row.name = uniqueName(QStringLiteral("Group %1").arg(rowCount() + 1)).toStdString();
    const int at = after >= 0 && after < rowCount() ? after + 1 : rowCount();
    if (m_undo != nullptr) {
        m_undo->push(new GroupCommand(*this, GroupCommand::Kind::Insert, at, {}, row,
                                      QStringLiteral("Add group %1").arg(at + 1)));
    } else {
        insertGroupRow(at, row);
    }
    return at;
}

int PlanTableModel::duplicateGroup(int row) {
    if (row < 0 || row >= rowCount() || refuseAnotherGroup()) {
        return -1;
    }
    GroupRow copy = m_rows[static_cast<std::size_t>(row)];
    copy.name =
        uniqueName(QString::fromStdString(copy.name), QStringLiteral(" copy")).toStdString();
    if (m_undo != nullptr) {
        m_undo->push(new GroupCommand(*this, GroupCommand::Kind::Insert, row + 1, {}, copy,
                                      QStringLiteral("Duplicate group %1").arg(row + 1)));
    } else {
        insertGroupRow(row + 1, copy);
    }
    return row + 1;
}

void PlanTableModel::removeGroup(int row) {
    if (row < 0 || row >= rowCount()) {
        return;
    }
    if (m_undo != nullptr) {
        // The command takes a full copy of the row before push erases it, and undo puts that copy
        // back.
        m_undo->push(new GroupCommand(*this, GroupCommand::Kind::Erase, row,
                                      m_rows[static_cast<std::size_t>(row)], {},
                                      QStringLiteral("Remove group %1").arg(row + 1)));
    } else {
        eraseGroupRow(row);
    }
}

} // namespace ombrix
