#include "app/about_dlg.h"

#include "core/resource_ids.h"
#include "form/templates.h"

#include <QPushButton>

namespace ombrix {

CAboutDlg::CAboutDlg(QWidget* owner) : QDialog(owner) {
    m_controls = buildDialog(*this, kAboutBoxTemplate);
    if (auto* ok = m_controls.control<QPushButton>(IDOK)) {
        connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    }
    // "OK" is the only tab stop and takes the focus when the box opens.
    if (QWidget* first = m_controls.firstTabStop()) {
        first->setFocus(Qt::OtherFocusReason);
    }
}

CAboutDlg::~CAboutDlg() = default;

} // namespace ombrix
