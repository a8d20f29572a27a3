// Every caption of the calculator window shows whole, and no two controls overlap, with the
// desktop's common fonts. CTest runs it at the scales 1, 1.5 and 2 (QT_SCALE_FACTOR).

#include "form/record_calculator_dlg.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QStyleOptionButton>
#include <QStyleOptionComboBox>
#include <QTest>

#include <cmath>

using namespace ombrix;

namespace {

int textWidth(const QWidget* w, const QString& text) {
    return static_cast<int>(std::ceil(QFontMetricsF(w->font()).horizontalAdvance(text)));
}

// What cuts a caption, "" when it shows whole.
QString clipped(QWidget* w) {
    QStyle* style = w->style();
    if (auto* label = qobject_cast<QLabel*>(w)) {
        if (label->text().isEmpty()) {
            return {};
        }
        // A text wraps at word boundaries: all its lines must fit its height, and a one-line
        // text must stay on one line.
        const int lines = label->heightForWidth(label->width());
        if (lines > label->height()) {
            return QStringLiteral("needs %1 px of height, has %2").arg(lines).arg(label->height());
        }
        const bool oneLine = label->height() < 2 * label->fontMetrics().height();
        const int needed = textWidth(label, label->text());
        if (oneLine && needed > label->contentsRect().width()) {
            return QStringLiteral("needs %1 px, has %2")
                .arg(needed)
                .arg(label->contentsRect().width());
        }
        return {};
    }
    if (qobject_cast<QCheckBox*>(w) != nullptr || qobject_cast<QRadioButton*>(w) != nullptr) {
        // The indicator and the caption on one line; the style's margins around them may go.
        const QSize needed(w->sizeHint().width(), w->fontMetrics().height());
        if (needed.width() > w->width() || needed.height() > w->height()) {
            return QStringLiteral("needs %1x%2 px, has %3x%4")
                .arg(needed.width())
                .arg(needed.height())
                .arg(w->width())
                .arg(w->height());
        }
        return {};
    }
    if (auto* button = qobject_cast<QPushButton*>(w)) {
        QStyleOptionButton option;
        option.initFrom(button);
        option.text = button->text();
        const QRect room = style->subElementRect(QStyle::SE_PushButtonContents, &option, button);
        const int needed = textWidth(button, button->text());
        if (needed > room.width() || button->fontMetrics().height() > room.height()) {
            return QStringLiteral("needs %1 px, has %2").arg(needed).arg(room.width());
        }
        return {};
    }
    if (auto* list = qobject_cast<QComboBox*>(w)) {
        QStyleOptionComboBox option;
        option.initFrom(list);
        option.editable = false;
        const QRect room =
            style->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, list);
        for (int i = 0; i < list->count(); ++i) {
            const int needed = textWidth(list, list->itemText(i));
            if (needed > room.width()) {
                return QStringLiteral("\"%1\" needs %2 px, has %3")
                    .arg(list->itemText(i))
                    .arg(needed)
                    .arg(room.width());
            }
        }
    }
    return {};
}

} // namespace

class CaptionFitTest : public QObject {
    Q_OBJECT

private slots:
    void captionsShowWhole_data();
    void captionsShowWhole();
};

void CaptionFitTest::captionsShowWhole_data() {
    QTest::addColumn<QString>("family");
    for (const char* family : {"DejaVu Sans", "DejaVu Sans Mono", "Liberation Sans", "Noto Sans"}) {
        QTest::newRow(family) << QString::fromLatin1(family);
    }
}

void CaptionFitTest::captionsShowWhole() {
    QFETCH(QString, family);
    // The desktop's font is the application's font, which the window takes its face from.
    const QFont previous = QApplication::font();
    const auto restore = qScopeGuard([&] { QApplication::setFont(previous); });
    QApplication::setFont(QFont(family));
    CRecordCalculatorDlg dialog;
    // A missing font would fall back to another and test that one instead.
    QVERIFY2(QFontInfo(dialog.font()).family() == family,
             qPrintable(family + " is not installed (scripts/install-deps.sh installs it)"));
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));

    // The rate display at its widest text as well as at its first.
    auto* resolution = dialog.findChild<QComboBox*>(QStringLiteral("IDC_RESOLUTION"));
    auto* display = dialog.findChild<QLabel*>(QStringLiteral("IDC_BIT_RATE"));
    for (const char* rate : {"2 Mb/s", "1.5 Mb/s", "1.25 Mb/s"}) {
        QCOMPARE(display->text(), QString::fromLatin1(rate));
        const QString why = clipped(display);
        QVERIFY2(why.isEmpty(), qPrintable(QStringLiteral("%1: %2").arg(rate, why)));
        QTest::keyClick(resolution, Qt::Key_Down);
    }

    const QRect client = dialog.rect();
    const QList<QWidget*> controls = dialog.findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
    QCOMPARE(controls.size(), 28);
    for (QWidget* w : controls) {
        if (w->isHidden()) {
            continue;
        }
        const QString why = clipped(w);
        QVERIFY2(why.isEmpty(), qPrintable(w->objectName() + ": " + why));
        QVERIFY2(client.contains(w->geometry()), qPrintable(w->objectName()));
        for (QWidget* other : controls) {
            if (other != w && !other->isHidden()) {
                QVERIFY2(!w->geometry().intersects(other->geometry()),
                         qPrintable(w->objectName() + " overlaps " + other->objectName()));
            }
        }
    }
}

QTEST_MAIN(CaptionFitTest)
#include "caption_fit_test.moc"
