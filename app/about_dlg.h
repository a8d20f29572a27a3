#pragma once

#include "form/dialog_builder.h"

#include <QDialog>

/// The About box: title, version line, maker's notice and "OK", built from its template by the
/// same builder as the calculator window. It holds no values and answers nothing of its own:
/// "OK", Escape and the close box close it and change nothing else.
class CAboutDlg : public QDialog {
    Q_OBJECT

public:
    /// With no parent the application's main window, the calculator window, owns the box, so it
    /// stands over that window and keeps input from it while it runs.
    explicit CAboutDlg(QWidget* parent = nullptr);
    ~CAboutDlg() override;

    const ombrix::BuiltDialog& controls() const { return m_controls; }

private:
    ombrix::BuiltDialog m_controls;
};
