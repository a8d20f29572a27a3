/*
 * Builds a modal QMessageBox on the stack and runs it until it is dismissed; the warning variant
 * fixes the icon and the caption. OK is both default and escape button, so Enter and Escape end it
 * alike.
 */
#include "form/dialog/message_box.h"

#include <QCoreApplication>
#include <QMessageBox>

namespace ombrix {

void showMessageBox(QWidget* owner, const QString& text, const QString& caption, MessageIcon icon) {
    QMessageBox box(icon == MessageIcon::Warning ? QMessageBox::Warning : QMessageBox::NoIcon,
                    caption, text, QMessageBox::Ok, owner);
    box.setTextFormat(Qt::PlainText);
    box.setDefaultButton(QMessageBox::Ok);
    box.setEscapeButton(QMessageBox::Ok);
    box.exec();
}

void showApplicationWarning(QWidget* owner, const QString& text) {
    showMessageBox(owner, text, QCoreApplication::applicationName(), MessageIcon::Warning);
}

} // namespace ombrix
