/*
 * Edits the cells of the group table with a line edit or a list, and keeps an editor open while
 * the model refuses its value. Qt calls createEditor() and then setEditorData(), which fills the
 * editor once. Enter, Tab or a move of focus reaches eventFilter(), which offers the value to the
 * model first: a refusal marks the editor and swallows the event, while an accepted value goes on
 * to the base class, which commits and closes. State for each editor lives in its dynamic
 * properties, since one delegate serves many editors.
 */
#include "form/planner/plan_delegate.h"

#include "core/catalogues.h"
#include "core/plan_text.h"
#include "form/planner/plan_table_model.h"
#include "form/planner/utf8_text.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>

#include <limits>

namespace ombrix {
namespace {

// A QLineEdit holds at most this many characters by default; a longer name is not put in it.
constexpr qsizetype kEditableNameLength = 32767;

// The labels keep the order of the catalogue, because the position in the box is the value given
// to the model.
template <std::size_t N>
QComboBox* listEditor(QWidget* parent, const std::array<std::string_view, N>& labels) {
    auto* box = new QComboBox(parent);
    for (std::string_view label : labels) {
        box->addItem(fromUtf8(label));
    }
    return box;
}

// The index is persistent, so it follows its cell when rows are inserted or removed while the
// editor is open, and becomes invalid if its row goes.
QPersistentModelIndex editedIndex(const QWidget* editor) {
    return editor->property("cell").value<QPersistentModelIndex>();
}

// An empty reason clears the mark and brings back the column's usual hint. The cell property must
// already be set, because the hint is looked up by its column.
void markEditor(QWidget* editor, const QString& reason) {
    editor->setProperty("refused", !reason.isEmpty());
    editor->setStyleSheet(reason.isEmpty() ? QString()
                                           : QStringLiteral("background-color: #ffd6d6;"));
    const QString wants = PlanTableModel::columnWants(editedIndex(editor).column());
    editor->setToolTip(reason.isEmpty() ? wants : reason);
    editor->setAccessibleDescription(reason.isEmpty() ? wants : reason);
}

} // namespace

PlanDelegate::PlanDelegate(QWidget* editorHost, QObject* parent)
    : QStyledItemDelegate(parent), m_host(editorHost) {}

QWidget* PlanDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem& /*option*/,
                                    const QModelIndex& index) const {
    // Editors are made in the given host widget while there is one, otherwise in the parent that
    // the view passes; updateEditorGeometry() allows for both.
    QWidget* host = m_host.isNull() ? parent : m_host.data();
    QWidget* editor = nullptr;
    switch (static_cast<GroupColumn>(index.column())) {
    case GroupColumn::Name:
    case GroupColumn::Cameras:
    case GroupColumn::CustomKbps:
    case GroupColumn::HoursPerDay:
    case GroupColumn::Activity:
    case GroupColumn::EventsPerHour:
    case GroupColumn::PreSeconds:
    case GroupColumn::EventSeconds:
    case GroupColumn::PostSeconds:
    case GroupColumn::RetentionDays:
    case GroupColumn::RetentionHours:
        editor = new QLineEdit(host);
        break;
    case GroupColumn::Resolution:
        editor = listEditor(host, ResolutionList);
        break;
    case GroupColumn::Standard:
        editor = listEditor(host, VideoStandard);
        break;
    case GroupColumn::FrameRate: {
        // The frame rates on offer depend on the row's standard, so it is read from the
        // neighbouring cell when the editor opens.
        const int standard = index.siblingAtColumn(static_cast<int>(GroupColumn::Standard))
                                 .data(Qt::EditRole)
                                 .toInt();
        editor = listEditor(host, FrameRateList(standard));
        break;
    }
    }
    // A column outside the enumeration matches no case and gets no editor.
    if (editor != nullptr) {
        editor->setObjectName(QStringLiteral("editor_%1").arg(index.column()));
        // Set before markEditor(), which reads it, and used again by offer() to find the cell.
        editor->setProperty("cell", QVariant::fromValue(QPersistentModelIndex(index)));
        editor->setAccessibleName(QStringLiteral("%1 of group %2")
                                      .arg(PlanTableModel::columnName(index.column()))
                                      .arg(index.row() + 1));
        markEditor(editor, QString());
        editor->setAutoFillBackground(true);
    }
    return editor;
}

void PlanDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const {
    // Filled once: a change of the cell while its editor is open (its mark, when what was typed
    // is refused) leaves the text as the user typed it.
    if (editor->property("filled").toBool()) {
        return;
    }
    editor->setProperty("filled", true);
    // The text is selected, so the key that opened the editor, or what is typed next, replaces it.
    const QVariant value = index.data(Qt::EditRole);
    if (auto* box = qobject_cast<QComboBox*>(editor)) {
        // For list columns the model's edit value is a position, the same number that
        // editorValue() gives back.
        box->setCurrentIndex(value.toInt());
    } else if (auto* field = qobject_cast<QLineEdit*>(editor)) {
        QString text;
        if (value.typeId() == QMetaType::Double) {
            // The exact value, so that an editor left as it is gives back the same number.
            text = QString::fromStdString(plan_text::shortest(value.toDouble()));
        } else {
            text = value.toString();
        }
        // A name of 40000 characters is over the limit of 32767, so the field shows a placeholder
        // with that count. The property tells an empty field that stands for the old name from one
        // that the user emptied.
        if (text.size() > kEditableNameLength) {
            // Too long for the field: it starts empty, and left empty it keeps the name.
            field->setProperty("keepsLongText", true);
            field->setPlaceholderText(
                QStringLiteral("A name of %1 characters; type a new one").arg(text.size()));
            text.clear();
        }
        // The limit is lifted before the text is set, so that a long name typed or pasted later is
        // not cut at the default length.
        field->setMaxLength(std::numeric_limits<int>::max());
        field->setText(text);
        field->selectAll();
    }
}

QVariant PlanDelegate::editorValue(const QWidget* editor) {
    if (const auto* box = qobject_cast<const QComboBox*>(editor)) {
        // Lists give their position and line edits their raw text; parsing and range checks are
        // left to the model.
        return box->currentIndex();
    }
    if (const auto* field = qobject_cast<const QLineEdit*>(editor)) {
        return field->text();
    }
    return {};
}

void PlanDelegate::setModelData(QWidget* editor, QAbstractItemModel* model,
                                const QModelIndex& index) const {
    // Writing the empty text here would replace the long name that the editor could not show.
    if (editor->property("keepsLongText").toBool() &&
        qobject_cast<QLineEdit*>(editor)->text().isEmpty()) {
        return;
    }
    // The model reads the value; a refusal keeps the group as it was and says why.
    model->setData(index, editorValue(editor));
}

void PlanDelegate::updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option,
                                        const QModelIndex& /*index*/) const {
    QRect rect = option.rect;
    const auto* view = qobject_cast<const QAbstractItemView*>(option.widget);
    // option.rect is in viewport coordinates, so it is mapped when the editor lives elsewhere.
    // With the viewport at (40, 60) in the host, a cell at (10, 20) puts the editor at (50, 80).
    // mapTo() needs the editor's parent to be an ancestor of the viewport.
    if (view != nullptr && editor->parentWidget() != view->viewport()) {
        rect.moveTopLeft(view->viewport()->mapTo(editor->parentWidget(), rect.topLeft()));
    }
    editor->setGeometry(rect);
    // Among the host's other children the editor could be covered, so it is brought to the front.
    editor->raise();
}

// Writes the editor's value to its cell and returns whether the editor may close.
bool PlanDelegate::offer(QWidget* editor) const {
    const QPersistentModelIndex index = editedIndex(editor);
    auto* model = const_cast<QAbstractItemModel*>(index.model());
    // The cell went away while its editor was open: there is nothing left to write to, so closing
    // is allowed.
    if (model == nullptr || !index.isValid()) {
        return true;
    }
    // The same rule as in setModelData(): an untouched long name counts as accepted without being
    // written.
    if (editor->property("keepsLongText").toBool() &&
        qobject_cast<QLineEdit*>(editor)->text().isEmpty()) {
        return true;
    }
    if (model->setData(index, editorValue(editor))) {
        markEditor(editor, QString());
        return true;
    }
    const auto* table = qobject_cast<const PlanTableModel*>(model);
    // Asked for after the refusal, when the model's mark for the cell gives the reason to show.
    markEditor(editor, table != nullptr ? table->mark(index) : QString());
    return false;
}

bool PlanDelegate::eventFilter(QObject* object, QEvent* event) {
    auto* editor = qobject_cast<QWidget*>(object);
    if (editor == nullptr) {
        return QStyledItemDelegate::eventFilter(object, event);
    }
    if (event->type() == QEvent::KeyPress) {
        switch (static_cast<QKeyEvent*>(event)->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
        case Qt::Key_Tab:
        case Qt::Key_Backtab:
            // Swallowing the key keeps the base class from closing the editor. An accepted value
            // is written a second time when the base class commits through setModelData().
            if (!offer(editor)) {
                return true;
            }
            break;
        // Other keys are not offered. Escape among them goes to the base class, which closes the
        // editor without committing its text.
        default:
            break;
        }
    } else if (event->type() == QEvent::FocusOut && editor->isActiveWindow() &&
               !editor->isAncestorOf(QApplication::focusWidget())) {
        // Left for another control of the window: the text stays in its editor until it reads.
        if (!offer(editor)) {
            return true;
        }
    }
    return QStyledItemDelegate::eventFilter(object, event);
}

} // namespace ombrix
