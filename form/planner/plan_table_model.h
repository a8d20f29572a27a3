#pragma once

#include "core/site_plan.h"
#include "form/planner/edited_plan.h"

#include <QAbstractTableModel>
#include <QString>

#include <functional>
#include <map>
#include <utility>
#include <vector>

class QUndoStack;

namespace ombrix {

/// The longest part of a name that cells, bars and screen readers show; the tooltip shows more.
inline constexpr qsizetype kShownNameLength = 200;
/// The longest part of a name that a tooltip shows.
inline constexpr qsizetype kTooltipNameLength = 4000;

/// The start of a name, at most `longest` characters, with "..." when there is more; it reads
/// only the bytes it needs, so a very long name costs no more than a short one.
QString shortName(std::string_view name, qsizetype longest = kShownNameLength);

/// The characters of a text as a plan's names count them: code points, a surrogate pair one.
qsizetype characters(const QString& text);
/// The first `count` characters of a text, never half of a surrogate pair.
QString leadingCharacters(const QString& text, qsizetype count);

/// A cell of the group table: its row and its column.
using CellPlace = std::pair<int, int>;

/// The camera groups of a site as a table model, one row a group. Display texts are those of
/// the plan files (labels, shortest number texts); the edit role holds positions for the lists
/// and numbers for the fields. setData reads a value as readCell does, and then asks the site
/// check whether the site refuses it; a value refused is not taken: setData returns false, the
/// cell is marked and editRefused gives the reason. Besides these marks of values refused as
/// they were given, the window marks the held values that the plan refuses. With an undo stack,
/// every change a user makes is a command on it.
class PlanTableModel : public QAbstractTableModel {
    Q_OBJECT

public:
    explicit PlanTableModel(QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;

    /// Not owned; nullptr makes every change at once, with no undo.
    void setUndoStack(QUndoStack* stack) { m_undo = stack; }

    /// Why the site refuses a value that the cell itself takes (a value so small that the
    /// group's volume comes to 0), in the words of a refusal; none when it takes it.
    using SiteCheck =
        std::function<std::optional<QString>(int row, GroupColumn column, const GroupRow& edited)>;
    void setSiteCheck(SiteCheck check) { m_siteCheck = std::move(check); }

    const std::vector<GroupRow>& rows() const { return m_rows; }
    std::vector<CameraGroup> groups(bool withNames = true) const;
    /// The groups as the checks judge them, without their names but for a name that a plan
    /// refuses (one of more characters than a name holds, from a file), which stands as a name
    /// of one character too many whatever its length; nameRefusal gives its own reason.
    std::vector<CameraGroup> groupsToCheck() const;
    /// Whether some row holds a name that a plan refuses.
    bool anyNameRefused() const { return m_refusedNames > 0; }
    /// Why the plan refuses the name of the group at `row`, in the words of a plan's refusal;
    /// empty when it takes it.
    const std::string& nameRefusal(int row) const {
        return m_nameRefusals[static_cast<std::size_t>(row)];
    }
    /// The groups of a plan in place of all rows, marks cleared; not a command.
    void setGroups(const std::vector<CameraGroup>& groups);
    /// The name of a group as cells show it: cut after kShownNameLength characters.
    const QString& shownName(int row) const { return m_shown[static_cast<std::size_t>(row)]; }

    /// A new group after `row` (at the end for -1): the settings of the group at `row`, or of the
    /// last group, or a single camera at the first entries when there is none, named "Group N".
    /// A plan of kMostGroups groups takes no more: editRefused says so, and the result is -1.
    int addGroup(int after);
    /// A copy of the group at `row` right after it, named "<name> copy", its name cut to leave
    /// room for that; -1 for no such row, or where addGroup refuses one more.
    int duplicateGroup(int row);
    void removeGroup(int row);

    /// Why the cell is marked: the value last given for it was refused, or the value it holds
    /// is; empty when it is not marked.
    QString mark(const QModelIndex& index) const;
    /// Forgets the refusal of the value last given for the cell, as when its editor is left.
    void clearGivenMark(const QModelIndex& index);
    /// The cells whose held values the plan refuses, each with its reason, in place of the
    /// ones marked before.
    void setHeldMarks(std::map<CellPlace, QString> marks);

    /// The group at `row` in place of what it was, as one command named `text` (an edit of its
    /// schedule); the caller has checked it. Nothing happens for no such row or no change.
    void editGroup(int row, const GroupRow& edited, const QString& text);

    /// The changes the undo commands make.
    void insertGroupRow(int at, const GroupRow& row);
    void eraseGroupRow(int at);
    void replaceGroupRow(int at, const GroupRow& row);

    /// The header of a column as the table shows it.
    static QString columnName(int column);
    /// What a column wants, as its tooltip says.
    static QString columnWants(int column);

signals:
    /// An edit was refused; the reason is in the words of refusal_words.h.
    void editRefused(const QModelIndex& index, const QString& reason);
    /// A command changed or put back the row, so the view can show it.
    void groupTouched(int row);

private:
    QString displayText(int row, int column) const;
    QString uniqueName(const QString& base, const QString& suffix = {}) const;
    bool refuseAnotherGroup();
    QString refuse(const QModelIndex& index, const TypedFault& fault);
    void setMark(const QModelIndex& index, const QString& reason);
    void emitMarkChanged(const CellPlace& cell);
    void moveMarks(int at, int by);
    void judgeName(std::size_t row);

    std::vector<GroupRow> m_rows;
    std::vector<QString> m_shown;            ///< the shown name of each row
    std::vector<std::string> m_nameRefusals; ///< why the plan refuses the row's name, if it does
    std::size_t m_refusedNames = 0;
    std::map<CellPlace, QString> m_givenMarks; ///< values refused as they were given
    std::map<CellPlace, QString> m_heldMarks;  ///< held values the plan refuses
    QUndoStack* m_undo = nullptr;
    SiteCheck m_siteCheck;
};

} // namespace ombrix
