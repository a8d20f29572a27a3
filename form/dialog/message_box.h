#pragma once

#include <QString>

class QWidget;

namespace ombrix {

enum class MessageIcon {
    None,
    Warning, ///< the exclamation icon
};

/// A modal box with an OK button only, owned by the given window, with plain text (typed text
/// quoted in it is never taken for markup). Returns when it is dismissed.
void showMessageBox(QWidget* owner, const QString& text, const QString& caption, MessageIcon icon);

/// The application-level warning: the exclamation icon, captioned with the application's name
/// (QCoreApplication::applicationName(), the program file's name).
void showApplicationWarning(QWidget* owner, const QString& text);

} // namespace ombrix
