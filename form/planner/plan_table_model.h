#pragma once

#include "core/site_plan.h"

#include <QAbstractTableModel>
#include <QString>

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

    CameraGroup group() const;
    static GroupRow fromGroup(const CameraGroup& group);

    bool operator==(const GroupRow&) const = default;
};

/// The camera groups of a site as a table model, one row a group. Display texts are those of
/// the plan files (labels, shortest number texts); the edit role holds positions for the lists
/// and numbers for the fields. An edit that checkGroup refuses is not taken: setData returns
/// false and editRefused gives the reason.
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

    const std::vector<GroupRow>& rows() const { return m_rows; }
    std::vector<CameraGroup> groups() const;
    void setGroups(const std::vector<CameraGroup>& groups);

    /// A new group after `row` (at the end for -1): the settings of the group at `row`, or a
    /// single camera at the first entries when there is none, named "Group N".
    int addGroup(int after);
    /// A copy of the group at `row` right after it, named "<name> copy".
    int duplicateGroup(int row);
    void removeGroup(int row);

    /// The header of a column as the table shows it.
    static QString columnName(int column);
    /// What a column wants, as its tooltip says.
    static QString columnWants(int column);

signals:
    /// An edit was refused; the reason is the check's ("cameras: wants ...").
    void editRefused(const QModelIndex& index, const QString& reason);

private:
    QString displayText(const GroupRow& row, int column) const;
    QString uniqueName(const QString& base) const;

    std::vector<GroupRow> m_rows;
};

} // namespace ombrix
