#pragma once

#include <QString>

#include <functional>
#include <vector>

class QWidget;

namespace ombrix {

enum class MessageIcon {
    None,
    Warning, ///< the exclamation icon
};

/// One message box as it was asked for.
struct MessageBoxRequest {
    QWidget* owner;
    QString caption;
    QString text;
    MessageIcon icon;
};

/// Every message box of the windows goes through here: a modal box with an OK button only,
/// owned by the given window. A handler, when one is set, answers in place of the real box and
/// returns at once, so tests never block.
class MessageBoxHook {
public:
    using Handler = std::function<void(const MessageBoxRequest&)>;

    /// Shows the box (or hands it to the handler) and returns when it is dismissed.
    static void show(QWidget* owner, const QString& caption, const QString& text, MessageIcon icon);
    /// The plain box: the given caption, no icon.
    static void showMessage(QWidget* owner, const QString& text, const QString& caption);
    /// The application-level warning: the exclamation icon, captioned with the application's
    /// name (QCoreApplication::applicationName(), the program file's name).
    static void showWarning(QWidget* owner, const QString& text);

    /// Replaces the real box; an empty handler brings it back.
    static void setHandler(Handler handler);
};

/// Records every box while it lives and answers each at once; for tests.
class MessageBoxRecorder {
public:
    MessageBoxRecorder();
    ~MessageBoxRecorder();
    MessageBoxRecorder(const MessageBoxRecorder&) = delete;
    MessageBoxRecorder& operator=(const MessageBoxRecorder&) = delete;

    const std::vector<MessageBoxRequest>& boxes() const { return m_boxes; }
    void clear() { m_boxes.clear(); }

    /// Runs while each box would be up, e.g. to look at the window behind it.
    std::function<void(const MessageBoxRequest&)> whileShown;

private:
    std::vector<MessageBoxRequest> m_boxes;
};

} // namespace ombrix
