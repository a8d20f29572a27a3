#include "form/planner/plan_delegate.h"

#include "core/catalogues.h"
#include "form/planner/plan_table_model.h"

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QSpinBox>

namespace ombrix {
namespace {

QString fromUtf8(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

template <std::size_t N>
QComboBox* listEditor(QWidget* parent, const std::array<std::string_view, N>& labels) {
    auto* box = new QComboBox(parent);
    for (std::string_view label : labels) {
        box->addItem(fromUtf8(label));
    }
    return box;
}

QDoubleSpinBox* numberEditor(QWidget* parent, double high) {
    auto* box = new QDoubleSpinBox(parent);
    // The check refuses 0, so the editor can reach it and the reason is shown.
    box->setRange(0.0, high);
    box->setDecimals(3);
    return box;
}

} // namespace

PlanDelegate::PlanDelegate(QObject* parent) : QStyledItemDelegate(parent) {}

QWidget* PlanDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem& /*option*/,
                                    const QModelIndex& index) const {
    QWidget* editor = nullptr;
    switch (static_cast<GroupColumn>(index.column())) {
    case GroupColumn::Name:
    case GroupColumn::CustomKbps:
        editor = new QLineEdit(parent);
        break;
    case GroupColumn::Cameras: {
        auto* box = new QSpinBox(parent);
        box->setRange(1, kGroupCamerasMax);
        editor = box;
        break;
    }
    case GroupColumn::Resolution:
        editor = listEditor(parent, ResolutionList);
        break;
    case GroupColumn::Standard:
        editor = listEditor(parent, VideoStandard);
        break;
    case GroupColumn::FrameRate: {
        const int standard = index.siblingAtColumn(static_cast<int>(GroupColumn::Standard))
                                 .data(Qt::EditRole)
                                 .toInt();
        editor = listEditor(parent, FrameRateList(standard));
        break;
    }
    case GroupColumn::HoursPerDay:
        editor = numberEditor(parent, 24.0);
        break;
    case GroupColumn::Activity:
        editor = numberEditor(parent, 100.0);
        break;
    }
    if (editor != nullptr) {
        editor->setObjectName(QStringLiteral("editor_%1").arg(index.column()));
        editor->setAccessibleName(QStringLiteral("%1 of group %2")
                                      .arg(PlanTableModel::columnName(index.column()))
                                      .arg(index.row() + 1));
        editor->setToolTip(PlanTableModel::columnWants(index.column()));
        editor->setAccessibleDescription(PlanTableModel::columnWants(index.column()));
    }
    return editor;
}

void PlanDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const {
    // The text is selected, so the key that opened the editor, or what is typed next, replaces it.
    const QVariant value = index.data(Qt::EditRole);
    if (auto* box = qobject_cast<QComboBox*>(editor)) {
        box->setCurrentIndex(value.toInt());
    } else if (auto* spin = qobject_cast<QSpinBox*>(editor)) {
        spin->setValue(value.toInt());
        spin->selectAll();
    } else if (auto* real = qobject_cast<QDoubleSpinBox*>(editor)) {
        real->setValue(value.toDouble());
        real->selectAll();
        // What the editor shows may be rounded; left as shown, it keeps the exact value.
        real->setProperty("shownValue", real->value());
    } else if (auto* field = qobject_cast<QLineEdit*>(editor)) {
        field->setText(value.toString());
        field->selectAll();
    }
}

void PlanDelegate::setModelData(QWidget* editor, QAbstractItemModel* model,
                                const QModelIndex& index) const {
    // The model checks the value; a refusal keeps the group as it was and says why.
    if (auto* box = qobject_cast<QComboBox*>(editor)) {
        model->setData(index, box->currentIndex());
    } else if (auto* spin = qobject_cast<QSpinBox*>(editor)) {
        spin->interpretText();
        model->setData(index, spin->value());
    } else if (auto* real = qobject_cast<QDoubleSpinBox*>(editor)) {
        real->interpretText();
        if (real->value() != real->property("shownValue").toDouble()) {
            model->setData(index, real->value());
        }
    } else if (auto* field = qobject_cast<QLineEdit*>(editor)) {
        model->setData(index, field->text());
    }
}

} // namespace ombrix
