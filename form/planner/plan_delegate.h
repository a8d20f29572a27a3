#pragma once

#include <QStyledItemDelegate>

namespace ombrix {

/// The in-place editors of the group table: a drop-down list for the resolution, the standard
/// and the frame rate, spin boxes for the cameras, the hours a day and the activity, a field for
/// the customized rate (empty for the recommended one) and for the name. Each editor is named
/// for screen readers after its column and group; what it wants is its tooltip.
class PlanDelegate : public QStyledItemDelegate {
    Q_OBJECT

public:
    explicit PlanDelegate(QObject* parent = nullptr);

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model,
                      const QModelIndex& index) const override;
};

} // namespace ombrix
