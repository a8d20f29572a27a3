#pragma once

#include "form/dialog/message_box.h"

#include <QMessageBox>
#include <QObject>
#include <QString>

#include <functional>
#include <vector>

class QWidget;

namespace ombrix {

/// One message box as it was shown.
struct MessageBoxRequest {
    QWidget* owner;
    QString text;
    QString caption;
    MessageIcon icon;
};

namespace testing {

/// While it lives, records every message box that comes up and answers it with its OK button (or
/// the one `answer` picks) from inside the box's own event loop, as a user does: the events that
/// run while a real box is up run here too.
class MessageBoxRecorder final : public QObject {
public:
    MessageBoxRecorder();
    ~MessageBoxRecorder() override;
    MessageBoxRecorder(const MessageBoxRecorder&) = delete;
    MessageBoxRecorder& operator=(const MessageBoxRecorder&) = delete;

    const std::vector<MessageBoxRequest>& boxes() const { return m_boxes; }
    void clear() { m_boxes.clear(); }

    /// Runs while each box is up, before it is answered, e.g. to look at the window behind it.
    std::function<void(const MessageBoxRequest&)> whileShown;
    /// The button that answers each box; OK when unset. A box without it ends the run.
    std::function<QMessageBox::StandardButton(const MessageBoxRequest&)> answer;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void answerActiveBox();

    std::vector<MessageBoxRequest> m_boxes;
};

} // namespace testing
} // namespace ombrix
