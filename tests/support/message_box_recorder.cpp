#include "tests/support/message_box_recorder.h"

#include <QAbstractButton>
#include <QApplication>
#include <QEvent>
#include <QMessageBox>
#include <QTest>
#include <QTimer>

namespace ombrix::testing {

MessageBoxRecorder::MessageBoxRecorder() {
    qApp->installEventFilter(this);
}

MessageBoxRecorder::~MessageBoxRecorder() {
    qApp->removeEventFilter(this);
}

bool MessageBoxRecorder::eventFilter(QObject* watched, QEvent* event) {
    // A box is shown just before its event loop starts; the answer waits for that loop.
    if (event->type() == QEvent::Show && !event->spontaneous() &&
        qobject_cast<QMessageBox*>(watched) != nullptr) {
        QTimer::singleShot(0, this, &MessageBoxRecorder::answerActiveBox);
    }
    return false;
}

void MessageBoxRecorder::answerActiveBox() {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (box == nullptr || !box->isVisible()) {
        return;
    }
    const MessageBoxRequest request{box->parentWidget(), box->text(), box->windowTitle(),
                                    box->icon() == QMessageBox::Warning ? MessageIcon::Warning
                                                                        : MessageIcon::None};
    m_boxes.push_back(request);
    if (whileShown) {
        whileShown(request);
    }
    const QMessageBox::StandardButton which = answer ? answer(request) : QMessageBox::Ok;
    QAbstractButton* ok = box->button(which);
    if (ok == nullptr) {
        qFatal("a message box without the button to answer: %s", qPrintable(request.text));
    }
    QTest::mouseClick(ok, Qt::LeftButton);
    // A desktop's window manager gives the activation back to the owner when the box closes; the
    // offscreen platform leaves that to the program.
    if (request.owner != nullptr && request.owner->isVisible()) {
        request.owner->window()->activateWindow();
    }
}

} // namespace ombrix::testing
