#pragma once

#include "form/planner/plan_table_model.h"

#include <QAbstractTableModel>
#include <QGroupBox>
#include <QString>

#include <map>

class QPushButton;
class QTableView;

namespace ombrix {

/// The columns of the schedule editor, one period a row.
enum class PeriodColumn {
    Name,
    Hours,
    FrameRate,
    CustomKbps,
    Activity,
    EventsPerHour,
    PreSeconds,
    EventSeconds,
    PostSeconds,
};
inline constexpr int kPeriodColumnCount = 9;

/// The plan field that a column of the schedule editor holds.
PlanField periodColumnField(PeriodColumn column);

/// The periods of one group of a PlanTableModel as a table model. Every cell is read whole by
/// the core's field reader and the group's schedule is then checked as a plan file's is (1 to 8
/// periods, hours adding up to at most 24); a value refused is not taken: setData returns false,
/// the cell is marked and editRefused gives the reason. Every change is a command on the group
/// table's undo stack, so Undo and Redo take it back as any other edit of the group.
class ScheduleModel : public QAbstractTableModel {
    Q_OBJECT

public:
    explicit ScheduleModel(PlanTableModel& groups, QObject* parent = nullptr);

    /// The group whose periods the model shows; -1 for none.
    void setGroup(int row);
    int group() const { return m_group; }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;

    /// A period after the last: the hours left of the day, the rate and share of the last
    /// period; the first period of a group without a schedule is the group's own hours, rate and
    /// share, so that its figures stay as they were. Refused past 8 periods or with no hours
    /// left. The row of the new period, or -1 with the reason given by editRefused.
    int addPeriod();
    /// Removes a period; removing the last one gives the group its own fields again.
    void removePeriod(int row);

    /// Why the cell is marked; empty when it is not.
    QString mark(const QModelIndex& index) const;

    static QString columnName(int column);
    static QString columnWants(int column);

signals:
    void editRefused(const QModelIndex& index, const QString& reason);

private:
    const GroupRow* row() const;
    QString displayText(const SchedulePeriod& period, PeriodColumn column) const;
    // The schedule's own refusal of an edited group, in the window's words; none if it takes it.
    std::optional<QString> scheduleRefusal(const GroupRow& edited) const;
    void commit(GroupRow edited, const QString& text);
    void refresh();

    PlanTableModel& m_groups;
    int m_group = -1;
    int m_rows = 0;
    std::map<std::pair<int, int>, QString> m_marks;
};

/// The schedule editor of the group selected in the group table: its periods as rows, with Add
/// Period and Remove Period.
class ScheduleEditor : public QGroupBox {
    Q_OBJECT

public:
    explicit ScheduleEditor(PlanTableModel& groups, QWidget* parent = nullptr);

    void setGroup(int row);
    ScheduleModel* model() const { return m_model; }
    QTableView* view() const { return m_view; }

signals:
    /// A value or a change refused, in the window's words.
    void refused(const QString& reason);

private:
    void addPeriod();
    void removePeriod();
    void updateCaption();

    PlanTableModel& m_groups;
    ScheduleModel* m_model;
    QTableView* m_view;
    QPushButton* m_add;
    QPushButton* m_remove;
};

} // namespace ombrix
