#include "app/about_dlg.h"

#include "app/record_calculator_app.h"
#include "form/resource_ids.h"
#include "form/templates.h"

#include <QFontMetricsF>
#include <QLabel>
#include <QPushButton>

#include <algorithm>
#include <cmath>

using namespace ombrix;

namespace {

// A one-line text that needs more room than the template gives (faces differ in how wide they
// run) takes what it needs of the free space to its right, up to one unit before the next
// control on its row or the box's edge.
void widenTexts(const BuiltDialog& built, int clientWidth) {
    const int gap = built.units().toPixelsX(1);
    for (QWidget* w : built.controls()) {
        auto* text = qobject_cast<QLabel*>(w);
        if (text == nullptr || text->text().isEmpty()) {
            continue;
        }
        const QRect g = text->geometry();
        // Wrapping lays the text out in fractions of a pixel, so round up and keep one to spare.
        const double advance = QFontMetricsF(text->font()).horizontalAdvance(text->text());
        const int wanted =
            static_cast<int>(std::ceil(advance)) + 1 + (g.width() - text->contentsRect().width());
        if (wanted <= g.width()) {
            continue;
        }
        int limit = clientWidth - gap;
        for (const QWidget* other : built.controls()) {
            const QRect o = other->geometry();
            if (other != w && o.left() >= g.right() && o.top() <= g.bottom() &&
                o.bottom() >= g.top()) {
                limit = std::min(limit, o.left() - gap);
            }
        }
        text->resize(std::clamp(limit - g.left(), g.width(), wanted), g.height());
    }
}

} // namespace

CAboutDlg::CAboutDlg(QWidget* parent)
    : QDialog(parent != nullptr ? parent : CRecordCalculatorApp::mainWindow()) {
    m_controls = buildDialog(*this, kAboutBoxTemplate);
    widenTexts(m_controls, width());
    if (auto* ok = m_controls.control<QPushButton>(IDOK)) {
        connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    }
    // "OK" is the only tab stop and takes the focus when the box opens.
    if (QWidget* first = m_controls.firstTabStop()) {
        first->setFocus(Qt::OtherFocusReason);
    }
}

CAboutDlg::~CAboutDlg() = default;
