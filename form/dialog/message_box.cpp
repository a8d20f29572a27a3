#include "form/dialog/message_box.h"

#include <QCoreApplication>
#include <QMessageBox>

namespace ombrix {
namespace {

MessageBoxHook::Handler& handler() {
    static MessageBoxHook::Handler h;
    return h;
}

} // namespace

void MessageBoxHook::show(QWidget* owner, const QString& text, const QString& caption,
                          MessageIcon icon) {
    if (handler()) {
        handler()({owner, text, caption, icon});
        return;
    }
    QMessageBox box(icon == MessageIcon::Warning ? QMessageBox::Warning : QMessageBox::NoIcon,
                    caption, text, QMessageBox::Ok, owner);
    // Typed text is quoted in some messages; it must never be taken for markup.
    box.setTextFormat(Qt::PlainText);
    box.setDefaultButton(QMessageBox::Ok);
    box.setEscapeButton(QMessageBox::Ok);
    box.exec();
}

void MessageBoxHook::showMessage(QWidget* owner, const QString& text, const QString& caption) {
    show(owner, text, caption, MessageIcon::None);
}

void MessageBoxHook::showWarning(QWidget* owner, const QString& text) {
    show(owner, text, QCoreApplication::applicationName(), MessageIcon::Warning);
}

void MessageBoxHook::setHandler(Handler h) {
    handler() = std::move(h);
}

} // namespace ombrix
