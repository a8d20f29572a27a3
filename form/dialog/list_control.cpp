#include "form/dialog/list_control.h"

#include <QComboBox>
#include <QSignalBlocker>

namespace ombrix {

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
    bool ok = false;
    const int value = list.itemData(position).toInt(&ok);
    return ok ? value : -1;
}

} // namespace ombrix
