// What a screen reader gets from the calculator window through Qt's accessibility interface, the
// same interface that the desktop's accessibility bridge reads: each control's role, name, value
// and the text that labels it.

#include "form/record_calculator_dlg.h"

#include "tests/support/calculator_window_fixture.h"

#include <QAccessible>
#include <QApplication>
#include <QComboBox>
#include <QTest>

#include <memory>

using namespace ombrix;
using namespace ombrix::testing;

namespace {

// Qt keeps the interface and owns it, so callers must not delete it. A missing one ends the whole
// test program through qFatal, which is why callers use the result without a null check.
QAccessibleInterface* accessible(QWidget* w) {
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(w);
    if (iface == nullptr) {
        qFatal("no accessible interface for %s", qPrintable(w->objectName()));
    }
    return iface;
}

// The names of the interfaces that label this one, in order.
QStringList labelledBy(QAccessibleInterface* iface) {
    QStringList names;
    // Each relation pairs an interface with its relation type; first is the interface that does
    // the labelling.
    for (const auto& relation : iface->relations(QAccessible::Label)) {
        names << relation.first->text(QAccessible::Name);
    }
    return names;
}

// One expected control. Not each field is compared for each role: name is skipped for lists, and
// value counts for lists and edit fields alone. The order of the rows matters too, since
// noControlIsLeftOut compares it with the window's children.
struct ControlRow {
    const char* object;
    QAccessible::Role role;
    const char* name;
    const char* value;
    const char* label; ///< the text that labels it, nullptr for none
    bool shown = true;
};

constexpr auto button = QAccessible::Button, list = QAccessible::ComboBox,
               text = QAccessible::StaticText, edit = QAccessible::EditableText,
               line = QAccessible::Separator;

// Every child of the window, in the order the window holds them.
// clang-format off
constexpr ControlRow kControls[] = {
    {"IDCANCEL",           button, "Exit",                       "",       nullptr},
    {"IDC_RESOLUTION",     list,   "",                           "4CIF",   "Resolution"},
    {"IDC_FRAME_RATE",     list,   "",                           "25 FPS", "Frame Rate"},
    {"static_4",           text,   "Resolution",                 "",       nullptr},
    {"static_5",           text,   "Frame Rate",                 "",       nullptr},
    {"IDC_BIT_RATE",       text,   "2 Mb/s",                     "",       "Recommended Bit Rate"},
    {"static_7",           text,   "Recording Cameras:",         "",       nullptr},
    {"IDC_HOURS",          edit,   "Hour(s)",                    "0",      "Hour(s)"},
    {"static_9",           text,   "Hour(s)",                    "",       nullptr},
    {"IDOK",               button, "OK",                         "",       nullptr},
    {"IDC_DAYS",           edit,   "Day(s)",                     "0",      "Day(s)"},
    {"static_12",          text,   "Day(s)",                     "",       nullptr},
    {"static_13",          text,   "Recommended Bit Rate",       "",       nullptr},
    {"static_14",          line,   "",                           "",       nullptr},
    {"IDC_CUSTOM_RATE",    QAccessible::CheckBox, "Customized Bit Rate:", "", nullptr},
    {"IDC_CUSTOM_KBPS",    edit,   "Customized Bit Rate (kb/s)", "2048",   nullptr},
    {"static_17",          text,   "kb/s.",                      "",       nullptr},
    {"IDC_CAMERAS",        list,   "",                           "16",     "Recording Cameras:"},
    {"IDC_RECORDING_TIME", QAccessible::RadioButton, "Recording Time:", "", nullptr},
    {"IDC_STORAGE_OPTION", QAccessible::RadioButton, "Storage Option:", "", nullptr},
    {"IDC_STORAGE",        list,   "",                           "500GB",  "Hard Drive Capacity"},
    {"IDC_DRIVES",         edit,   "Number of Hard Drives",      "0",      "Number of Hard Drives"},
    {"static_23",          text,   "Number of Hard Drives",      "",       nullptr},
    {"static_24",          line,   "",                           "",       nullptr},
    {"static_25",          text,   "PAL / NTSC",                 "",       nullptr},
    {"IDC_STANDARD",       list,   "",                           "PAL",    "PAL / NTSC"},
    {"IDC_USER_GUIDE",     button, "User Guide",                 "",       nullptr},
    // The storage list's label, which the window does not show.
    {"IDC_STORAGE_label",  text,   "Hard Drive Capacity",        "",       nullptr, false},
};
// clang-format on

} // namespace

// QObject has to be the first base, as moc requires. Qt Test runs the private slots as tests,
// apart from init, cleanup and the _data slot, which it calls around or ahead of them.
class AccessibilityTest : public QObject, private CalculatorWindowFixture {
    Q_OBJECT

private slots:
    // Called before each test function and before each data row, so a key press in one test cannot
    // change the values another one expects.
    void init();
    void cleanup();

    // Qt Test pairs this with everyControl by the _data suffix; renaming one without the other
    // would leave the test without its rows.
    void everyControl_data();
    void everyControl();
    void noControlIsLeftOut();
    void rateDisplayReadsItsTextAfterEveryChange();
    void listsReadTheirNewValue();
    void modeButtonsAndGuideNameTheirKeys();
};

void AccessibilityTest::init() {
    // If this fails, Qt Test does not run the test function, so the tests can count on an open
    // window.
    QVERIFY(openWindow());
}

// Runs after a failed test as well, so the next one does not meet a window left open.
void AccessibilityTest::cleanup() {
    closeWindow();
}

void AccessibilityTest::everyControl_data() {
    QTest::addColumn<QString>("object");
    // The role travels as an int, and QFETCH must name the same type as the column does.
    QTest::addColumn<int>("role");
    // Qt on Linux gives a list its value as its name, so for lists only value and label count.
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QStringList>("labels");
    QTest::addColumn<bool>("shown");
    for (const ControlRow& r : kControls) {
        // A control without a label gets an empty list, so everyControl then demands that nothing
        // labels it, rather than skipping the check.
        QStringList labels;
        if (r.label != nullptr) {
            labels << QString::fromLatin1(r.label);
        }
        // The values are streamed in the order of the addColumn calls above; a new column needs
        // its value at the same place here. The object name also names the row in the test's
        // output.
        QTest::newRow(r.object) << QString::fromLatin1(r.object) << int(r.role)
                                << QString::fromLatin1(r.name) << QString::fromLatin1(r.value)
                                << labels << r.shown;
    }
}

void AccessibilityTest::everyControl() {
    QFETCH(QString, object);
    QFETCH(int, role);
    QFETCH(QString, name);
    QFETCH(QString, value);
    QFETCH(QStringList, labels);
    QFETCH(bool, shown);

    // The temporary byte array lives until the end of this statement, so the pointer holds for the
    // whole search.
    QWidget* w = find<QWidget>(object.toLatin1().constData());
    QAccessibleInterface* iface = accessible(w);
    QCOMPARE(int(iface->role()), role);
    if (role == QAccessible::ComboBox) {
        QCOMPARE(iface->text(QAccessible::Value), value);
    } else {
        QCOMPARE(iface->text(QAccessible::Name), name);
        // The value column of buttons, texts and separators is not compared; the empty strings
        // there are fillers.
        if (role == QAccessible::EditableText) {
            QCOMPARE(iface->text(QAccessible::Value), value);
        }
    }
    // Compares the whole list, so a second label fails as much as a missing one.
    QCOMPARE(labelledBy(iface), labels);
    // For IDC_STORAGE_label shown is false, so that row expects the invisible state to be set; the
    // other rows expect it clear.
    QCOMPARE(iface->state().invisible, !shown);
    // The label names this control back.
    for (const auto& relation : iface->relations(QAccessible::Label)) {
        QAccessibleInterface* label = relation.first;
        // Follows the relation the other way. For IDC_HOURS, the label "Hour(s)" must name exactly
        // one labelled control, and it must be that same widget. The size is checked before
        // first() is used.
        const auto back = label->relations(QAccessible::Labelled);
        QCOMPARE(back.size(), 1);
        QCOMPARE(back.first().first->object(), w);
    }
}

// Guards everyControl, which looks only at the controls it has rows for: a child added to the
// window, removed or moved makes the two lists differ until kControls follows.
void AccessibilityTest::noControlIsLeftOut() {
    // Every child that a screen reader meets is a row of everyControl.
    QAccessibleInterface* window = accessible(m_dlg.get());
    QStringList children;
    for (int i = 0; i < window->childCount(); ++i) {
        children << window->child(i)->object()->objectName();
    }
    QStringList rows;
    for (const ControlRow& r : kControls) {
        rows << QString::fromLatin1(r.object);
    }
    QCOMPARE(children, rows);
}

void AccessibilityTest::rateDisplayReadsItsTextAfterEveryChange() {
    // The interface is fetched once, before the changes, and asked again after each of them, so
    // its name has to follow the display rather than be a copy from the start.
    QAccessibleInterface* display = accessible(find<QWidget>("IDC_BIT_RATE"));
    auto* resolution = find<QComboBox>("IDC_RESOLUTION");
    resolution->setFocus();
    // From 4CIF at 25 FPS, shown as 2 Mb/s, one step down the resolution list leads to 1.5 Mb/s.
    QTest::keyClick(resolution, Qt::Key_Down);
    QCOMPARE(display->text(QAccessible::Name), QStringLiteral("1.5 Mb/s"));
    auto* frameRate = find<QComboBox>("IDC_FRAME_RATE");
    frameRate->setFocus();
    // End picks the last frame rate for that same resolution, whose rate is shown in kb/s instead
    // of Mb/s.
    QTest::keyClick(frameRate, Qt::Key_End);
    QCOMPARE(display->text(QAccessible::Name), QStringLiteral("32 kb/s"));
    // The label must outlast the changes of text.
    QCOMPARE(labelledBy(display), QStringList({"Recommended Bit Rate"}));
}

void AccessibilityTest::listsReadTheirNewValue() {
    auto* cameras = find<QComboBox>("IDC_CAMERAS");
    cameras->setFocus();
    // End goes from the opening value 16 to the last entry, 128.
    QTest::keyClick(cameras, Qt::Key_End);
    QCOMPARE(accessible(cameras)->text(QAccessible::Value), QStringLiteral("128"));
    auto* standard = find<QComboBox>("IDC_STANDARD");
    standard->setFocus();
    QTest::keyClick(standard, Qt::Key_Down);
    QCOMPARE(accessible(standard)->text(QAccessible::Value), QStringLiteral("NTSC"));
    // No key goes to the frame rate list here: the change from PAL to NTSC alone must turn its 25
    // FPS into 30 FPS.
    QCOMPARE(accessible(find<QWidget>("IDC_FRAME_RATE"))->text(QAccessible::Value),
             QStringLiteral("30 FPS"));
}

void AccessibilityTest::modeButtonsAndGuideNameTheirKeys() {
    // The tooltip is also the description a screen reader reads after the name.
    const struct {
        const char* object;
        const char* tip;
    } rows[] = {{"IDC_RECORDING_TIME", "Recording Time mode: Alt+R"},
                {"IDC_STORAGE_OPTION", "Storage Option mode: Alt+S"},
                {"IDC_USER_GUIDE", "Open the user guide: F1"}};
    // Each text is checked twice, as the tooltip and as the accessible description, so a changed
    // shortcut has to show up in both.
    for (const auto& r : rows) {
        QWidget* w = find<QWidget>(r.object);
        QCOMPARE(w->toolTip(), QString::fromLatin1(r.tip));
        QCOMPARE(accessible(w)->text(QAccessible::Description), QString::fromLatin1(r.tip));
    }
}

// Supplies a main() with the QApplication that widgets need. The moc output is included below
// because the Q_OBJECT class is defined in a source file, not in a header.
QTEST_MAIN(AccessibilityTest)
#include "accessibility_test.moc"
