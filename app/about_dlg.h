#pragma once

#include "form/dialog/dialog_builder.h"

#include <QDialog>

namespace ombrix {

/// The About box: title, version line, maker's notice and "OK", built from its template by the
/// same builder as the calculator window. It holds no values and answers nothing of its own:
/// "OK", Escape and the close box close it and change nothing else.
class CAboutDlg : public QDialog {
    Q_OBJECT

public:
    /// The owner is the window the box stands over and keeps input from while it runs: the
    /// calculator window.
    explicit CAboutDlg(QWidget* owner);
    ~CAboutDlg() override;

    const BuiltDialog& controls() const { return m_controls; }

private:
    BuiltDialog m_controls;
};

} // namespace ombrix
