/*
 * Builds dialogs from the calculator and about-box templates and checks the widgets that come out:
 * their order, names, pixel rectangles, focus, accessible names, list popups and radio groups.
 * Each test function builds into its own QDialog, so widget state never passes from one to the
 * next. The one thing they share is the application font, set once at the start; the expected
 * pixel numbers hold only for that font. Functions ending in _data supply rows, and the function
 * of the same name runs once per row with a new dialog.
 */
#include "core/resource_ids.h"
#include "form/dialog/dialog_builder.h"
#include "form/templates.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QFontInfo>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyleOptionComboBox>
#include <QTest>

#include <set>

using namespace ombrix;

// Qt Test finds the test functions through the meta-object, so a check must be a private slot to
// run at all. They run in the order declared here, apart from initTestCase, which comes first
// wherever it stands.
class DialogBuilderTest : public QObject {
    Q_OBJECT

private slots:
    // Qt Test skips the remaining functions when this one fails, so a wrong font gives one clear
    // message instead of a long list of pixel mismatches.
    void initTestCase();
    void calculatorHasEveryControlInTemplateOrder();
    void objectNames_data();
    void objectNames();
    void dialogUnitsRoundToTheNearestPixel_data();
    void dialogUnitsRoundToTheNearestPixel();
    void controlGeometry_data();
    void controlGeometry();
    void geometryFollowsDialogUnits();
    void windowIsFixedWithCloseBoxOnly();
    void focusPolicies();
    void everyControlHasAnAccessibleName();
    void listsShowWhatTheirHeightHolds();
    void listsDropDownAsScrollingLists();
    void listsMakeTheirPopupOnFirstUse();
    void separatorsAreVisibleSunkenLines();
    void staticTextWraps();
    void radioGroupPositions();
    void captionsFitTheirControls();
    void initialListsAppendInOrder();
    void aboutBoxBuildsFromItsTemplate();
};

// The pixels below are those of one known font: DejaVu Sans (Debian's fonts-dejavu-core) at the
// template's 9 points on the offscreen platform, which draws at 96 dots per inch, so 12 pixels.
// Its average letter is 7.4050... pixels wide and its line 14 pixels high: a horizontal dialog unit
// is 1.8513 pixels and a vertical one 1.75. The closed lists take the style's 24 pixels.
void DialogBuilderTest::initTestCase() {
    // This must precede the first buildDialog: the font decides the size of a dialog unit, and so
    // the pixel values compared later.
    QApplication::setFont(QFont(QStringLiteral("DejaVu Sans")));
    QDialog dialog;
    buildDialog(dialog, kCalculatorTemplate);
    const QFontInfo font(dialog.font());
    // QFontInfo reports the font that was really matched, not the one asked for. QFont alone would
    // still say "DejaVu Sans" after a silent fallback to another face.
    QVERIFY2(font.family() == QStringLiteral("DejaVu Sans"),
             qPrintable(QStringLiteral("the window font is %1, not DejaVu Sans: is "
                                       "fonts-dejavu-core installed?")
                            .arg(font.family())));
    // Points and pixels are checked separately because the resolution links them: 9 points at 96
    // dots per inch are 9 * 96 / 72 = 12 pixels. Another resolution would keep the 9 and change
    // the 12.
    QCOMPARE(font.pointSize(), 9);
    QCOMPARE(font.pixelSize(), 12);
}

void DialogBuilderTest::calculatorHasEveryControlInTemplateOrder() {
    QDialog dialog;
    const BuiltDialog built = buildDialog(dialog, kCalculatorTemplate);
    QCOMPARE(built.controls().size(), std::size_t{27});
    QCOMPARE(built.controls().front()->objectName(), QStringLiteral("IDCANCEL"));
    QCOMPARE(built.controls().back()->objectName(), QStringLiteral("IDC_USER_GUIDE"));
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Ombrix Record Calculator"));
    // Creation order is the keyboard order, and the children list keeps creation order.
    const auto children = dialog.findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
    // Pointers are compared place by place, so two swapped controls fail even if both exist. The
    // loop ends with the template's controls, so a direct child created after them would not
    // disturb it.
    for (std::size_t i = 0; i < built.controls().size(); ++i) {
        QCOMPARE(children.at(static_cast<qsizetype>(i)), built.controls()[i]);
    }
}

// Controls with an identifier are found by its name, the others by "static_" and a number. That
// number is the control's place in the template counted from 1, as the rows of
// controlGeometry_data show, so inserting a control renames the static ones after it.
void DialogBuilderTest::objectNames_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("className");
    QTest::addColumn<int>("id");
    QTest::newRow("exit") << "IDCANCEL"
                          << "QPushButton" << IDCANCEL;
    QTest::newRow("ok") << "IDOK"
                        << "QPushButton" << IDOK;
    QTest::newRow("resolution") << "IDC_RESOLUTION"
                                << "QComboBox" << IDC_RESOLUTION;
    QTest::newRow("bit rate") << "IDC_BIT_RATE"
                              << "QLabel" << IDC_BIT_RATE;
    QTest::newRow("hours") << "IDC_HOURS"
                           << "QLineEdit" << IDC_HOURS;
    QTest::newRow("custom rate") << "IDC_CUSTOM_RATE"
                                 << "QCheckBox" << IDC_CUSTOM_RATE;
    QTest::newRow("storage option") << "IDC_STORAGE_OPTION"
                                    << "QRadioButton" << IDC_STORAGE_OPTION;
    QTest::newRow("first label") << "static_4"
                                 << "QLabel" << -1;
    QTest::newRow("separator") << "static_14"
                               << "QFrame" << -1;
}

void DialogBuilderTest::objectNames() {
    QFETCH(QString, name);
    QFETCH(QString, className);
    QFETCH(int, id);
    QDialog dialog;
    const BuiltDialog built = buildDialog(dialog, kCalculatorTemplate);
    auto* w = dialog.findChild<QWidget*>(name);
    QVERIFY(w != nullptr);
    // The exact class name is compared because a cast would accept subclasses: a QLabel is also a
    // QFrame, so a cast to QFrame could not tell a separator from a text.
    QCOMPARE(QString::fromLatin1(w->metaObject()->className()), className);
    // The id -1 is shared by several controls and so cannot identify one; those rows are checked
    // by name and class only.
    if (id != -1) {
        QCOMPARE(built.control(id), w);
    }
}

void DialogBuilderTest::dialogUnitsRoundToTheNearestPixel_data() {
    QTest::addColumn<bool>("horizontal");
    QTest::addColumn<int>("units");
    QTest::addColumn<int>("pixels");
    // Horizontal units of 1.8513 pixels, vertical ones of 1.75.
    QTest::newRow("x 1 is 1.85") << true << 1 << 2;
    QTest::newRow("x 3 is 5.55") << true << 3 << 6;
    // Rounding and truncation part here: 7 * 1.8513 = 12.96 gives 13, where cutting off the
    // fraction would give 12.
    QTest::newRow("x 7 is 12.96") << true << 7 << 13;
    QTest::newRow("x 218 is 403.58") << true << 218 << 404;
    QTest::newRow("x 275 is 509.10") << true << 275 << 509;
    QTest::newRow("y 1 is 1.75") << false << 1 << 2;
    QTest::newRow("y 2 is 3.5") << false << 2 << 4;
    // Exact halves go up. This row also rules out rounding halves to the even number, which would
    // turn 52.5 into 52; the 3.5 above becomes 4 under either rule.
    QTest::newRow("y 30 is 52.5") << false << 30 << 53;
    QTest::newRow("y 199 is 348.25") << false << 199 << 348;
    QTest::newRow("y 220 is 385") << false << 220 << 385;
}

void DialogBuilderTest::dialogUnitsRoundToTheNearestPixel() {
    QFETCH(bool, horizontal);
    QFETCH(int, units);
    QFETCH(int, pixels);
    QDialog dialog;
    const BuiltDialog built = buildDialog(dialog, kCalculatorTemplate);
    const DialogUnits& u = built.units();
    QCOMPARE(horizontal ? u.toPixelsX(units) : u.toPixelsY(units), pixels);
}

// The row name is also the object name that controlGeometry looks up, so it must match the
// builder's name exactly.
void DialogBuilderTest::controlGeometry_data() {
    QTest::addColumn<QRect>("geometry");
    // Each edge converted on its own: "Exit" at 218, 199 and 50 x 14 units runs from 403.58 to
    // 496.14 pixels across and from 348.25 to 372.75 down. Lists show their closed height;
    // check boxes, radio buttons and one-line texts may be widened to show their caption whole.
    // clang-format off
    QTest::newRow("IDCANCEL") << QRect(404, 348, 92, 25);
    QTest::newRow("IDC_RESOLUTION") << QRect(19, 53, 92, 24);
    QTest::newRow("IDC_FRAME_RATE") << QRect(122, 53, 113, 24);
    QTest::newRow("static_4") << QRect(20, 26, 87, 14);
    QTest::newRow("static_5") << QRect(124, 26, 81, 14);
    QTest::newRow("IDC_BIT_RATE") << QRect(354, 54, 83, 14);
    QTest::newRow("static_7") << QRect(13, 182, 135, 14);
    QTest::newRow("IDC_HOURS") << QRect(285, 240, 43, 21);
    QTest::newRow("static_9") << QRect(335, 245, 54, 14);
    QTest::newRow("IDOK") << QRect(291, 348, 92, 25);
    QTest::newRow("IDC_DAYS") << QRect(168, 240, 65, 21);
    QTest::newRow("static_12") << QRect(239, 245, 46, 14);
    // 16 units high from 11 down: the edges 19.25 and 47.25 become 19 and 47, which leaves 28
    // pixels, room for exactly two lines of 14.
    QTest::newRow("static_13") << QRect(352, 19, 100, 28);
    QTest::newRow("static_14") << QRect(13, 105, 483, 2);
    // The box ends at 13 + 151 = 164, four pixels before IDC_CUSTOM_KBPS starts at 168.
    QTest::newRow("IDC_CUSTOM_RATE") << QRect(13, 128, 151, 17);
    QTest::newRow("IDC_CUSTOM_KBPS") << QRect(168, 124, 54, 21);
    QTest::newRow("static_17") << QRect(228, 130, 39, 14);
    QTest::newRow("IDC_CAMERAS") << QRect(168, 173, 112, 24);
    QTest::newRow("IDC_RECORDING_TIME") << QRect(13, 242, 141, 17);
    QTest::newRow("IDC_STORAGE_OPTION") << QRect(13, 298, 141, 17);
    QTest::newRow("IDC_STORAGE") << QRect(168, 292, 112, 24);
    QTest::newRow("IDC_DRIVES") << QRect(285, 292, 46, 21);
    QTest::newRow("static_23") << QRect(335, 298, 152, 14);
    QTest::newRow("static_24") << QRect(13, 217, 483, 2);
    QTest::newRow("static_25") << QRect(261, 26, 70, 14);
    QTest::newRow("IDC_STANDARD") << QRect(261, 53, 89, 24);
    QTest::newRow("IDC_USER_GUIDE") << QRect(178, 348, 92, 25);
    // clang-format on
}

void DialogBuilderTest::controlGeometry() {
    QFETCH(QRect, geometry);
    QDialog dialog;
    buildDialog(dialog, kCalculatorTemplate);
    QCOMPARE(dialog.size(), QSize(509, 385));
    // The tag of the current row doubles as the name of the widget to find.
    auto* w = dialog.findChild<QWidget*>(QString::fromLatin1(QTest::currentDataTag()));
    QVERIFY(w != nullptr);
    QCOMPARE(w->geometry(), geometry);
}

// Repeats part of the geometry check in dialog units instead of fixed pixels, so a failure here
// points at the placement rather than at the size of a unit.
void DialogBuilderTest::geometryFollowsDialogUnits() {
    QDialog dialog;
    const BuiltDialog built = buildDialog(dialog, kCalculatorTemplate);
    const DialogUnits& u = built.units();
    QCOMPARE(dialog.size(), QSize(u.toPixelsX(275), u.toPixelsY(220)));
    // "Exit" ends 7 units from the right edge.
    const QRect exit = built.control(IDCANCEL)->geometry();
    // Converting the edges is not the same as converting the width: 404 to 496 gives 92 pixels,
    // while 50 units alone are 92.57 and would round to 93.
    QCOMPARE(exit, u.toPixels(218, 199, 50, 14));
    // QRect::right() is the last column inside the rectangle, 404 + 92 - 1 = 495, so one is added
    // to get the edge at 496.
    QCOMPARE(exit.right() + 1, u.toPixelsX(268));
    QCOMPARE(built.control(IDC_DAYS)->geometry(), u.toPixels(91, 137, 35, 12));
    // Lists keep their place and width; their closed height is the style's.
    const QRect cameras = built.control(IDC_CAMERAS)->geometry();
    QCOMPARE(cameras.topLeft(), QPoint(u.toPixelsX(91), u.toPixelsY(99)));
    // The width is the difference of two converted edges: 280 - 168 = 112. Converting the 60 units
    // directly would give 111.
    QCOMPARE(cameras.width(), u.toPixelsX(151) - u.toPixelsX(91));
    // The template's 77 units, 135 pixels, cover the list when dropped down, so the closed field
    // must come out lower than that.
    QVERIFY(cameras.height() < u.toPixelsY(77));
}

void DialogBuilderTest::windowIsFixedWithCloseBoxOnly() {
    QDialog dialog;
    buildDialog(dialog, kCalculatorTemplate);
    // Equal minimum and maximum sizes are what keep the user from resizing the window.
    QCOMPARE(dialog.minimumSize(), dialog.maximumSize());
    const Qt::WindowFlags flags = dialog.windowFlags();
    QVERIFY(flags.testFlag(Qt::WindowTitleHint));
    QVERIFY(flags.testFlag(Qt::WindowCloseButtonHint));
    QVERIFY(!flags.testFlag(Qt::WindowMinimizeButtonHint));
    QVERIFY(!flags.testFlag(Qt::WindowMaximizeButtonHint));
    QVERIFY(!flags.testFlag(Qt::WindowContextHelpButtonHint));
}

void DialogBuilderTest::focusPolicies() {
    QDialog dialog;
    const BuiltDialog built = buildDialog(dialog, kCalculatorTemplate);
    // Tab skips a control with ClickFocus, so the two radio buttons take the focus from the mouse
    // but are no tab stops.
    QCOMPARE(built.control(IDC_RECORDING_TIME)->focusPolicy(), Qt::ClickFocus);
    QCOMPARE(built.control(IDC_STORAGE_OPTION)->focusPolicy(), Qt::ClickFocus);
    QCOMPARE(built.control(IDC_BIT_RATE)->focusPolicy(), Qt::NoFocus);
    QCOMPARE(built.control(IDC_RESOLUTION)->focusPolicy(), Qt::StrongFocus);
    // The first tab stop and the default button are different controls: the focus order starts at
    // "Exit", while "OK" is the default.
    QCOMPARE(built.firstTabStop(), built.control(IDCANCEL));
    auto* ok = built.control<QPushButton>(IDOK);
    QVERIFY(ok->isDefault());
    QVERIFY(!built.control<QPushButton>(IDCANCEL)->isDefault());
    // No dialog class is involved here, so the disabled state comes from buildDialog itself.
    QVERIFY(!built.control(IDC_CUSTOM_KBPS)->isEnabled());
}

void DialogBuilderTest::everyControlHasAnAccessibleName() {
    QDialog dialog;
    const BuiltDialog built = buildDialog(dialog, kCalculatorTemplate);
    // Texts read as what they show and separators by their role (accessibility_test checks what a
    // screen reader gets); every other control carries a name.
    for (QWidget* w : built.controls()) {
        const bool named =
            qobject_cast<QLabel*>(w) == nullptr && qobject_cast<QFrame*>(w) == nullptr;
        // Checks both directions at once: a control that needs a name fails without one, and a
        // text or separator fails if it has one.
        QVERIFY2(w->accessibleName().isEmpty() != named, qPrintable(w->objectName()));
    }
    QCOMPARE(built.control(IDC_DAYS)->accessibleName(), QStringLiteral("Day(s)"));
    QCOMPARE(built.control(IDC_CAMERAS)->accessibleName(), QStringLiteral("Recording Cameras:"));
    // The field's name carries the unit and the check box's does not, so the two neighbours can be
    // told apart by name.
    QCOMPARE(built.control(IDC_CUSTOM_KBPS)->accessibleName(),
             QStringLiteral("Customized Bit Rate (kb/s)"));
    QCOMPARE(built.control(IDC_CUSTOM_RATE)->accessibleName(),
             QStringLiteral("Customized Bit Rate:"));
}

void DialogBuilderTest::listsShowWhatTheirHeightHolds() {
    QDialog dialog;
    const BuiltDialog built = buildDialog(dialog, kCalculatorTemplate);
    const DialogUnits& u = built.units();
    int lists = 0;
    for (const ControlSpec& control : kCalculatorTemplate.controls) {
        if (control.kind != ControlKind::DropDownList) {
            continue;
        }
        ++lists;
        auto* list = built.control<QComboBox>(control.id);
        QVERIFY(!list->isEditable());
        QVERIFY(list->maxVisibleItems() >= 1);
        // Dropped down, the closed field and the shown entries fit the template's height.
        const int droppedDown =
            list->height() + list->maxVisibleItems() * static_cast<int>(u.charHeight());
        // The bound is the difference of converted edges, as the builder places them. For the
        // cameras list, from 99 to 176 units, it is 308 - 173 = 135 pixels, and 24 + 7 * 14 = 122
        // fits.
        QVERIFY2(droppedDown <= u.toPixelsY(control.y + control.h) - u.toPixelsY(control.y),
                 qPrintable(list->objectName()));
    }
    // Without this count the loop would pass just as well if it met no list at all.
    QCOMPARE(lists, 5);
    // Dropped down, a list is its template height: the closed field of 24 pixels and as many
    // entries of 14 pixels as fit below it. The video-standard list holds both of its entries.
    QCOMPARE(built.control<QComboBox>(IDC_RESOLUTION)->maxVisibleItems(), 6); // 115 pixels
    // A sixth entry ends at 24 + 84 = 108 and a seventh would need 122, more than 117.
    QCOMPARE(built.control<QComboBox>(IDC_FRAME_RATE)->maxVisibleItems(), 6); // 117
    // An eighth entry would need 24 + 112 = 136 pixels, one more than there are.
    QCOMPARE(built.control<QComboBox>(IDC_CAMERAS)->maxVisibleItems(), 7);    // 135
    QCOMPARE(built.control<QComboBox>(IDC_STORAGE)->maxVisibleItems(), 6);    // 109
    // The tightest case: 24 + 2 * 14 = 52 uses the height completely, so one pixel more per entry
    // or in the closed field would leave room for only one.
    QCOMPARE(built.control<QComboBox>(IDC_STANDARD)->maxVisibleItems(), 2);   // 52
}

void DialogBuilderTest::listsDropDownAsScrollingLists() {
    QDialog dialog;
    BuiltDialog built = buildDialog(dialog, kCalculatorTemplate);
    for (const ControlSpec& control : kCalculatorTemplate.controls) {
        if (control.kind == ControlKind::DropDownList) {
            // A style that drops a list down as a menu over the field would say so here.
            auto* list = built.control<QComboBox>(control.id);
            QStyleOptionComboBox option;
            option.initFrom(list);
            option.editable = false;
            QCOMPARE(list->style()->styleHint(QStyle::SH_ComboBox_Popup, &option, list), 0);
        }
    }
    auto* cameras = built.control<QComboBox>(IDC_CAMERAS);
    // Far more entries than the seven shown, so the popup has to scroll instead of growing.
    for (int i = 1; i <= 128; ++i) {
        cameras->addItem(QString::number(i));
    }
    // A current entry well down the list gives the position check its force: a popup that lays the
    // current entry over the field would open higher than one placed below it.
    cameras->setCurrentIndex(15);
    // The popup's position is compared in global coordinates, so the window must really be on
    // screen first.
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    cameras->showPopup();
    QAbstractItemView* view = cameras->view();
    // view() is the list inside the popup; its window is the frame around it, and that is what
    // gets placed. Its top shares the last pixel row of the closed field, row 23 of 24.
    const QWidget* popup = view->window();
    QVERIFY(popup->isVisible());
    // Below the closed field, seven entries of 14 pixels, and a scroll bar for the rest.
    QCOMPARE(popup->geometry().top(), cameras->mapToGlobal(QPoint(0, cameras->height() - 1)).y());
    QCOMPARE(view->sizeHintForRow(0), 14);
    // The viewport leaves out the frame and the scroll bar, so its height counts entries exactly:
    // 98 pixels.
    QCOMPARE(view->viewport()->height(), 7 * 14);
    cameras->hidePopup();
}

void DialogBuilderTest::listsMakeTheirPopupOnFirstUse() {
    QDialog dialog;
    BuiltDialog built = buildDialog(dialog, kCalculatorTemplate);
    for (const ControlSpec& control : kCalculatorTemplate.controls) {
        if (control.kind == ControlKind::DropDownList) {
            auto* list = built.control<QComboBox>(control.id);
            // This must come before any call to view(), which itself creates the popup. The search
            // covers nested children, so a view inside a popup container would be found too.
            QVERIFY2(list->findChildren<QAbstractItemView*>().isEmpty(),
                     qPrintable(list->objectName()));
        }
    }
    // Made on first use, the popup lists its entries with the delegate of a plain list.
    auto* storage = built.control<QComboBox>(IDC_STORAGE);
    storage->addItem(QStringLiteral("80GB"));
    QAbstractItemView* view = storage->view();
    QCOMPARE(storage->findChildren<QAbstractItemView*>().size(), 1);
    // The delegate is a private class of Qt, so it can only be recognised by its class name. A
    // list styled as a menu uses a different one.
    QCOMPARE(QString::fromLatin1(view->itemDelegate()->metaObject()->className()),
             QStringLiteral("QComboBoxDelegate"));
}

void DialogBuilderTest::separatorsAreVisibleSunkenLines() {
    QDialog dialog;
    buildDialog(dialog, kCalculatorTemplate);
    for (const char* name : {"static_14", "static_24"}) {
        auto* line = dialog.findChild<QFrame*>(QString::fromLatin1(name));
        QVERIFY(line != nullptr);
        QCOMPARE(line->frameShadow(), QFrame::Sunken);
        // A sunken line consists of a dark and a light edge, which one pixel could not show.
        QVERIFY(line->height() >= 2);
        // Integer arithmetic: 509 * 9 / 10 is 458, and the lines are 483 wide.
        QVERIFY(line->width() > dialog.width() * 9 / 10);
        // The dialog is never shown here, so isVisible() would be false for any child; isHidden()
        // tells whether the line itself was hidden.
        QVERIFY(!line->isHidden());
    }
}

void DialogBuilderTest::staticTextWraps() {
    QDialog dialog;
    const BuiltDialog built = buildDialog(dialog, kCalculatorTemplate);
    auto* heading = dialog.findChild<QLabel*>(QStringLiteral("static_13"));
    QCOMPARE(heading->text(), QStringLiteral("Recommended Bit Rate"));
    QVERIFY(heading->wordWrap());
    QVERIFY(heading->alignment().testFlag(Qt::AlignRight));
    // Two lines, and the two lines fit its height.
    const int lineHeight = heading->fontMetrics().height();
    // heightForWidth gives the height of the text wrapped at the label's real width, so at least
    // 28 pixels proves that it breaks into two lines.
    QVERIFY(heading->heightForWidth(heading->width()) >= 2 * lineHeight);
    QVERIFY(heading->heightForWidth(heading->width()) <= heading->height() + 2);
    // A text meant to wrap keeps the width it was given.
    QCOMPARE(heading->geometry(), built.units().toPixels(190, 11, 54, 16));
    // The leading space is part of the text as built, and it must not be trimmed.
    QCOMPARE(built.control<QLabel>(IDC_BIT_RATE)->text(), QStringLiteral(" 2 Mb/s"));
}

// A group is named by the identifier of its first button. Positions count from 0 within the group,
// and -1 means that no button is checked, which is also the state just after building.
void DialogBuilderTest::radioGroupPositions() {
    QDialog dialog;
    BuiltDialog built = buildDialog(dialog, kCalculatorTemplate);
    auto* time = built.control<QRadioButton>(IDC_RECORDING_TIME);
    auto* storage = built.control<QRadioButton>(IDC_STORAGE_OPTION);
    QCOMPARE(built.radioGroupPosition(IDC_RECORDING_TIME), -1);
    built.setRadioGroupPosition(IDC_RECORDING_TIME, 1);
    QVERIFY(!time->isChecked());
    QVERIFY(storage->isChecked());
    QCOMPARE(built.radioGroupPosition(IDC_RECORDING_TIME), 1);
    // Clearing is the delicate case: Qt ignores setChecked(false) on the checked button of an
    // exclusive group, so a plain call would leave the storage button checked.
    built.setRadioGroupPosition(IDC_RECORDING_TIME, -1);
    QVERIFY(!time->isChecked());
    QVERIFY(!storage->isChecked());
    QCOMPARE(built.radioGroupPosition(IDC_RECORDING_TIME), -1);
    // A radio button that does not start the group names no group.
    QCOMPARE(built.radioGroupPosition(IDC_STORAGE_OPTION), -1);
}

void DialogBuilderTest::captionsFitTheirControls() {
    QDialog dialog;
    const BuiltDialog built = buildDialog(dialog, kCalculatorTemplate);
    for (int id : {IDC_CUSTOM_RATE, IDC_RECORDING_TIME, IDC_STORAGE_OPTION, IDOK, IDCANCEL,
                   IDC_USER_GUIDE}) {
        QWidget* w = built.control(id);
        // The size hint covers the indicator or button frame as well as the caption.
        QVERIFY2(w->sizeHint().width() <= w->width(), qPrintable(w->objectName()));
    }
    // Widening stops short of the field beside the check box.
    QVERIFY(built.control(IDC_CUSTOM_RATE)->geometry().right() <
            built.control(IDC_CUSTOM_KBPS)->geometry().left());
    // Every one-line text shows whole on its line: a label too narrow would wrap it and show
    // only its first line.
    for (QLabel* text : dialog.findChildren<QLabel*>()) {
        // 16 units are 28 pixels, the height of the two-line heading, so the strict comparison
        // leaves it out and keeps the 14-pixel texts.
        if (text->height() < built.units().toPixelsY(16)) {
            QVERIFY2(text->heightForWidth(text->width()) <= text->height(),
                     qPrintable(text->objectName()));
        }
    }
}

void DialogBuilderTest::initialListsAppendInOrder() {
    QDialog dialog;
    BuiltDialog built = buildDialog(dialog, kCalculatorTemplate);
    // Building and filling are separate steps: the entries come from this call, not from
    // buildDialog.
    applyInitialLists(built, kCalculatorTemplate);
    const auto labels = [](QComboBox* list) {
        QStringList all;
        for (int i = 0; i < list->count(); ++i) {
            all << list->itemText(i);
        }
        return all;
    };
    // The whole sequence is compared, since code that selects by index depends on the order.
    QCOMPARE(labels(built.control<QComboBox>(IDC_RESOLUTION)),
             QStringList({"4CIF", "DCIF", "2CIF", "CIF", "QCIF"}));
    QCOMPARE(labels(built.control<QComboBox>(IDC_STANDARD)), QStringList({"PAL", "NTSC"}));
    // A list without initial entries stays empty; the popup test adds its 128 entries itself for
    // that reason.
    QCOMPARE(built.control<QComboBox>(IDC_CAMERAS)->count(), 0);
}

void DialogBuilderTest::aboutBoxBuildsFromItsTemplate() {
    QDialog dialog;
    const BuiltDialog built = buildDialog(dialog, kAboutBoxTemplate);
    QCOMPARE(built.controls().size(), std::size_t{4});
    QCOMPARE(dialog.windowTitle(), QStringLiteral("About Ombrix Record Calculator"));
    // The picture and the version line are fetched by their place in the template, so reordering
    // its controls breaks these lookups.
    auto* picture = qobject_cast<QLabel*>(built.controls()[0]);
    QVERIFY(picture != nullptr);
    // The builder creates the picture's label but puts no image in it.
    QVERIFY(picture->pixmap().isNull());
    auto* versionLine = qobject_cast<QLabel*>(built.controls()[1]);
    QCOMPARE(versionLine->text(), QStringLiteral("Ombrix Record Calculator Version 2.00.06"));
    // The version line takes the room it needs to stay on one line, short of "OK" beside it.
    QVERIFY(versionLine->heightForWidth(versionLine->width()) <= versionLine->height());
    QVERIFY(versionLine->geometry().right() < built.control(IDOK)->geometry().left());
    QCOMPARE(built.firstTabStop(), built.control(IDOK));
    std::set<QWidget*> focusable;
    for (QWidget* w : built.controls()) {
        // Focus policies are bit flags: StrongFocus contains TabFocus and is caught here,
        // ClickFocus does not and is not.
        if (w->focusPolicy() & Qt::TabFocus) {
            focusable.insert(w);
        }
    }
    // Comparing sets fails both when "OK" cannot be reached with Tab and when another control can.
    QCOMPARE(focusable, std::set<QWidget*>{built.control(IDOK)});
    QVERIFY(built.control<QPushButton>(IDOK)->isDefault());
}

QTEST_MAIN(DialogBuilderTest)
#include "dialog_builder_test.moc"
