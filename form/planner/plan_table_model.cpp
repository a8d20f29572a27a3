#include "form/planner/plan_table_model.h"

#include "core/catalogues.h"
#include "core/estimate.h"
#include "core/plan_text.h"

#include <QGuiApplication>
#include <QLocale>
#include <QPalette>

#include <cmath>

namespace ombrix {
namespace {

QString fromUtf8(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

QString number(double value) {
    return QString::fromStdString(plan_text::shortest(value));
}

// A number as the user typed it, in the C locale as plan files write numbers.
std::optional<double> readNumber(const QVariant& value) {
    if (value.typeId() == QMetaType::Double || value.typeId() == QMetaType::Int ||
        value.typeId() == QMetaType::LongLong) {
        return value.toDouble();
    }
    bool ok = false;
    const double read = QLocale::c().toDouble(value.toString().trimmed(), &ok);
    return ok ? std::optional<double>(read) : std::nullopt;
}

const char* const kColumnNames[kGroupColumnCount] = {
    "Name",       "Cameras",     "Resolution",  "Standard",
    "Frame Rate", "Custom kb/s", "Hours a Day", "Activity %",
};

} // namespace

CameraGroup GroupRow::group() const {
    CameraGroup g;
    g.name = name;
    g.cameras = cameras;
    g.resolution = resolution;
    g.standard = standard;
    if (customKbps) {
        g.rate = CustomKbps{*customKbps};
    } else {
        g.rate = FrameRatePosition{frameRate};
    }
    g.hoursPerDay = hoursPerDay;
    g.activityPercent = activityPercent;
    return g;
}

GroupRow GroupRow::fromGroup(const CameraGroup& g) {
    GroupRow row;
    row.name = g.name;
    row.cameras = g.cameras;
    row.resolution = g.resolution;
    row.standard = g.standard;
    if (const auto* custom = std::get_if<CustomKbps>(&g.rate)) {
        row.customKbps = custom->kbps;
    } else {
        row.frameRate = std::get<FrameRatePosition>(g.rate).position;
    }
    row.hoursPerDay = g.hoursPerDay;
    row.activityPercent = g.activityPercent;
    return row;
}

PlanTableModel::PlanTableModel(QObject* parent) : QAbstractTableModel(parent) {}

int PlanTableModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(m_rows.size());
}

int PlanTableModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : kGroupColumnCount;
}

QString PlanTableModel::columnName(int column) {
    return column >= 0 && column < kGroupColumnCount ? QString::fromLatin1(kColumnNames[column])
                                                     : QString();
}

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
                              "hours that motion recording writes");
    }
    return {};
}

QString PlanTableModel::displayText(const GroupRow& row, int column) const {
    switch (static_cast<GroupColumn>(column)) {
    case GroupColumn::Name:
        return QString::fromStdString(row.name);
    case GroupColumn::Cameras:
        return QString::number(row.cameras);
    case GroupColumn::Resolution:
        return fromUtf8(ResolutionList[static_cast<std::size_t>(row.resolution)]);
    case GroupColumn::Standard:
        return fromUtf8(VideoStandard[static_cast<std::size_t>(row.standard)]);
    case GroupColumn::FrameRate:
        return fromUtf8(FrameRateList(row.standard)[static_cast<std::size_t>(row.frameRate)]);
    case GroupColumn::CustomKbps:
        return row.customKbps ? number(*row.customKbps) : QString();
    case GroupColumn::HoursPerDay:
        return number(row.hoursPerDay);
    case GroupColumn::Activity:
        return number(row.activityPercent);
    }
    return {};
}

QVariant PlanTableModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= rowCount() || index.column() >= kGroupColumnCount) {
        return {};
    }
    const GroupRow& row = m_rows[static_cast<std::size_t>(index.row())];
    const int column = index.column();
    switch (role) {
    case Qt::DisplayRole:
        return displayText(row, column);
    case Qt::EditRole:
        switch (static_cast<GroupColumn>(column)) {
        case GroupColumn::Cameras:
            return row.cameras;
        case GroupColumn::Resolution:
            return row.resolution;
        case GroupColumn::Standard:
            return row.standard;
        case GroupColumn::FrameRate:
            return row.frameRate;
        case GroupColumn::HoursPerDay:
            return row.hoursPerDay;
        case GroupColumn::Activity:
            return row.activityPercent;
        default:
            return displayText(row, column);
        }
    case Qt::AccessibleTextRole: {
        QString text = displayText(row, column);
        if (static_cast<GroupColumn>(column) == GroupColumn::CustomKbps && text.isEmpty()) {
            text = QStringLiteral("recommended");
        }
        if (static_cast<GroupColumn>(column) == GroupColumn::FrameRate && row.customKbps) {
            text += QStringLiteral(", not in force");
        }
        return QStringLiteral("%1 of group %2: %3")
            .arg(columnName(column))
            .arg(index.row() + 1)
            .arg(text);
    }
    case Qt::AccessibleDescriptionRole:
    case Qt::ToolTipRole:
        return columnWants(column);
    case Qt::ForegroundRole:
        // The frame rate is kept but not used while a customized rate is set.
        if (static_cast<GroupColumn>(column) == GroupColumn::FrameRate && row.customKbps) {
            return QGuiApplication::palette().color(QPalette::Disabled, QPalette::Text);
        }
        return {};
    case Qt::TextAlignmentRole:
        return column == static_cast<int>(GroupColumn::Name) ? QVariant()
                                                             : QVariant(Qt::AlignCenter);
    default:
        return {};
    }
}

QVariant PlanTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation == Qt::Horizontal) {
        if (role == Qt::DisplayRole || role == Qt::AccessibleTextRole) {
            return columnName(section);
        }
        if (role == Qt::ToolTipRole) {
            return columnWants(section);
        }
        return {};
    }
    if (role == Qt::DisplayRole) {
        return QString::number(section + 1);
    }
    if (role == Qt::AccessibleTextRole) {
        return QStringLiteral("Group %1").arg(section + 1);
    }
    return {};
}

Qt::ItemFlags PlanTableModel::flags(const QModelIndex& index) const {
    if (!index.isValid()) {
        return Qt::NoItemFlags;
    }
    return Qt::ItemIsSelectable | Qt::ItemIsEnabled | Qt::ItemIsEditable;
}

bool PlanTableModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (role != Qt::EditRole || !index.isValid() || index.row() >= rowCount()) {
        return false;
    }
    GroupRow edited = m_rows[static_cast<std::size_t>(index.row())];
    const auto refuse = [&](const QString& reason) {
        emit editRefused(index, reason);
        return false;
    };
    const auto number = readNumber(value);
    switch (static_cast<GroupColumn>(index.column())) {
    case GroupColumn::Name:
        edited.name = value.toString().toStdString();
        break;
    case GroupColumn::Cameras:
        if (!number || *number != std::trunc(*number) || *number < 1.0 ||
            *number > static_cast<double>(kGroupCamerasMax)) {
            return refuse(
                QStringLiteral("cameras: wants %1, found %2")
                    .arg(QString::fromStdString(plan_text::wholeFromTo(1, kGroupCamerasMax)),
                         value.toString()));
        }
        edited.cameras = static_cast<std::int32_t>(*number);
        break;
    case GroupColumn::Resolution:
        edited.resolution = value.toInt();
        break;
    case GroupColumn::Standard:
        edited.standard = value.toInt();
        break;
    case GroupColumn::FrameRate:
        edited.frameRate = value.toInt();
        break;
    case GroupColumn::CustomKbps:
        if (value.toString().trimmed().isEmpty()) {
            edited.customKbps.reset();
        } else if (!number) {
            return refuse(QStringLiteral("customKbps: wants %1, found \"%2\"")
                              .arg(fromUtf8(plan_text::kGroupKbpsRange), value.toString()));
        } else {
            edited.customKbps = *number;
        }
        break;
    case GroupColumn::HoursPerDay:
        if (!number) {
            return refuse(QStringLiteral("hoursPerDay: wants %1, found \"%2\"")
                              .arg(fromUtf8(plan_text::kHoursPerDayRange), value.toString()));
        }
        edited.hoursPerDay = *number;
        break;
    case GroupColumn::Activity:
        if (!number) {
            return refuse(QStringLiteral("activityPercent: wants %1, found \"%2\"")
                              .arg(fromUtf8(plan_text::kActivityRange), value.toString()));
        }
        edited.activityPercent = *number;
        break;
    }
    if (const auto refusal = checkGroup(edited.group())) {
        return refuse(QString::fromStdString(refusalText(*refusal)));
    }
    GroupRow& row = m_rows[static_cast<std::size_t>(index.row())];
    if (row == edited) {
        return true;
    }
    row = edited;
    emit dataChanged(this->index(index.row(), 0), this->index(index.row(), kGroupColumnCount - 1));
    return true;
}

std::vector<CameraGroup> PlanTableModel::groups() const {
    std::vector<CameraGroup> out;
    out.reserve(m_rows.size());
    for (const GroupRow& row : m_rows) {
        out.push_back(row.group());
    }
    return out;
}

void PlanTableModel::setGroups(const std::vector<CameraGroup>& groups) {
    beginResetModel();
    m_rows.clear();
    m_rows.reserve(groups.size());
    for (const CameraGroup& g : groups) {
        m_rows.push_back(GroupRow::fromGroup(g));
    }
    endResetModel();
}

QString PlanTableModel::uniqueName(const QString& base) const {
    const auto taken = [&](const QString& name) {
        const std::string text = name.toStdString();
        for (const GroupRow& row : m_rows) {
            if (row.name == text) {
                return true;
            }
        }
        return false;
    };
    if (!taken(base)) {
        return base;
    }
    for (int n = 2;; ++n) {
        const QString name = QStringLiteral("%1 %2").arg(base).arg(n);
        if (!taken(name)) {
            return name;
        }
    }
}

int PlanTableModel::addGroup(int after) {
    GroupRow row;
    if (after >= 0 && after < rowCount()) {
        row = m_rows[static_cast<std::size_t>(after)];
    } else if (!m_rows.empty()) {
        row = m_rows.back();
    }
    row.name = uniqueName(QStringLiteral("Group %1").arg(rowCount() + 1)).toStdString();
    const int at = after >= 0 && after < rowCount() ? after + 1 : rowCount();
    beginInsertRows({}, at, at);
    m_rows.insert(m_rows.begin() + at, row);
    endInsertRows();
    return at;
}

int PlanTableModel::duplicateGroup(int row) {
    if (row < 0 || row >= rowCount()) {
        return -1;
    }
    GroupRow copy = m_rows[static_cast<std::size_t>(row)];
    copy.name =
        uniqueName(QString::fromStdString(copy.name) + QStringLiteral(" copy")).toStdString();
    beginInsertRows({}, row + 1, row + 1);
    m_rows.insert(m_rows.begin() + row + 1, copy);
    endInsertRows();
    return row + 1;
}

void PlanTableModel::removeGroup(int row) {
    if (row < 0 || row >= rowCount()) {
        return;
    }
    beginRemoveRows({}, row, row);
    m_rows.erase(m_rows.begin() + row);
    endRemoveRows();
}

} // namespace ombrix
