#pragma once

#include <QString>

#include <functional>

class QWidget;

namespace ombrix {

enum class MessageIcon {
    None,
    Warning, ///< the exclamation icon
};

/// One message box as it was asked for.
struct MessageBoxRequest {
    QWidget* owner;
    QString text;
    QString caption;
    MessageIcon icon;
};

/// Every message box of the windows goes through here: a modal box with an OK button only,
/// owned by the given window. A handler, when one is set, answers in place of the real box and
/// returns at once, so tests never block.
class MessageBoxHook {
public:
    using Handler = std::function<void(const MessageBoxRequest&)>;

    /// Shows the box (or hands it to the handler) and returns when it is dismissed.
    static void show(QWidget* owner, const QString& text, const QString& caption, MessageIcon icon);
    /// The plain box: the given caption, no icon.
    static void showMessage(QWidget* owner, const QString& text, const QString& caption);
    /// The application-level warning: the exclamation icon, captioned with the application's
    /// name (QCoreApplication::applicationName(), the program file's name).
    static void showWarning(QWidget* owner, const QString& text);

    /// Replaces the real box; an empty handler brings it back.
    static void setHandler(Handler handler);
};

} // namespace ombrix
