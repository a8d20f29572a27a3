#pragma once

#include <QPointer>
#include <QStyledItemDelegate>

namespace ombrix {

/// The in-place editors of the group table: a drop-down list for the resolution, the standard
/// and the frame rate, and a text field for the name and each number, which shows the exact
/// value and takes what is typed whole. Each editor is named for screen readers after its column
/// and group; what it wants is its tooltip. Enter, Tab or leaving an editor hands its value to
/// the model; a value the model refuses keeps the editor open with the text as typed, marked and
/// described by the reason.
///
/// The editors are children of the host widget, laid over their cells, so that screen readers
/// find them among the table's neighbours while they are open (an item view lists only its
/// cells).
class PlanDelegate : public QStyledItemDelegate {
    Q_OBJECT

public:
    explicit PlanDelegate(QWidget* editorHost, QObject* parent = nullptr);

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model,
                      const QModelIndex& index) const override;
    void updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option,
                              const QModelIndex& index) const override;

    /// The editor's value as the model reads it: a position for the lists, the text otherwise.
    static QVariant editorValue(const QWidget* editor);

protected:
    bool eventFilter(QObject* object, QEvent* event) override;

private:
    /// Hands the editor's value to the model; false, with the editor marked, when it is refused.
    bool offer(QWidget* editor) const;

    QPointer<QWidget> m_host;
};

} // namespace ombrix
