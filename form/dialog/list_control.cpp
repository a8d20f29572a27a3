/*
 * Fills, reads and selects the entries of a combo box from code. The functions that change entries
 * or the selection hold a QSignalBlocker for the length of the call, so slots connected to the
 * list do not run. Data access checks the position first. A single shared event filter keeps the
 * wheel from lists that lack the focus.
 */
#include "form/dialog/list_control.h"

#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QPointer>
#include <QSignalBlocker>

namespace ombrix {
namespace {

class WheelNeedsFocus final : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Wheel) {
            auto* list = qobject_cast<QComboBox*>(watched);
            if (list != nullptr && !list->hasFocus()) {
                // Ignored and filtered: the list never sees it, its parents still may.
                event->ignore();
                return true;
            }
        }
        return false;
    }
};

// One filter serves every list. It is a child of the application object, which must therefore
// exist already; once that is destroyed, the QPointer reads null and a later call makes a new
// filter.
QObject* wheelNeedsFocus() {
    static QPointer<QObject> filter;
    if (filter.isNull()) {
        filter = new WheelNeedsFocus(qApp);
    }
    return filter;
}

} // namespace

void resetList(QComboBox& list) {
    const QSignalBlocker blocker(list);
    list.clear();
}

void insertListEntry(QComboBox& list, int position, const QString& label) {
    const QSignalBlocker blocker(list);
    list.insertItem(position, label);
}

void setListEntryData(QComboBox& list, int position, int data) {
    if (position < 0 || position >= list.count()) {
        return;
    }
    const QSignalBlocker blocker(list);
    list.setItemData(position, data);
}

void selectListEntry(QComboBox& list, int position) {
    const QSignalBlocker blocker(list);
    list.setCurrentIndex(position >= 0 && position < list.count() ? position : -1);
}

int listSelection(const QComboBox& list) {
    return list.currentIndex();
}

int listEntryData(const QComboBox& list, int position) {
    if (position < 0 || position >= list.count()) {
        return -1;
    }
    // Data that does not convert to an integer also reads as -1, so a stored -1 looks the same as
    // no data.
    bool ok = false;
    const int value = list.itemData(position).toInt(&ok);
    return ok ? value : -1;
}

void takeWheelOnlyWithFocus(QComboBox& list) {
    if (list.focusPolicy() == Qt::WheelFocus) {
        list.setFocusPolicy(Qt::StrongFocus);
    }
    list.installEventFilter(wheelNeedsFocus());
}

} // namespace ombrix
