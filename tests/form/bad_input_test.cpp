// Texts that are no number of their field's kind, in each of the four edit fields, typed (or
// pasted, where a key cannot produce them) alongside valid values in the other fields; then "OK".

#include "form/record_calculator_dlg.h"

#include "core/estimate.h"
#include "core/form_values.h"
#include "core/messages.h"
#include "core/number_format.h"
#include "form/dialog/message_box.h"
#include "tests/support/calculator_window_fixture.h"
#include "tests/support/recording_form.h"

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTest>

#include <memory>

using namespace ombrix;
using namespace ombrix::testing;

namespace {

enum BadFor { Integers = 1, Reals = 2, Both = 3 };

struct BadText {
    const char* name;
    QString text;
    int badFor;
    // How the report quotes the field's text, empty where it says the field is empty instead.
    QString quote;
};

QString u(const char16_t* text) {
    return QString::fromUtf16(text);
}

// Every row is refused by the fields it is marked for; the others would read it. The report
// quotes a text on one line and in reading order: characters that would break, reorder or hide in
// it shown as '?', a long one cut after 40 characters, never between the halves of a character.
const std::vector<BadText>& badTexts() {
    static const std::vector<BadText> all = {
        {"empty", "", Both, ""},
        {"one blank", " ", Both, ""},
        {"blanks", "    ", Both, ""},
        {"letters", "abc", Both, "\"abc\""},
        {"digits then a word", "5 days", Both, "\"5 days\""},
        {"beyond a double", "1e309", Both, "\"1e309\""},
        {"beyond a double, negative", "-1e309", Both, "\"-1e309\""},
        {"below the smallest double", "1e-400", Both, "\"1e-400\""},
        {"nan", "nan", Both, "\"nan\""},
        {"NaN", "NaN", Both, "\"NaN\""},
        {"inf", "inf", Both, "\"inf\""},
        {"-inf", "-inf", Both, "\"-inf\""},
        {"infinity", "infinity", Both, "\"infinity\""},
        {"hexadecimal", "0x10", Both, "\"0x10\""},
        {"decimal comma", "1,5", Both, "\"1,5\""},
        {"thousands comma", "1,000", Both, "\"1,000\""},
        {"thousands blank", "1 000", Both, "\"1 000\""},
        {"plus alone", "+", Both, "\"+\""},
        {"minus alone", "-", Both, "\"-\""},
        {"two signs", "+-1", Both, "\"+-1\""},
        {"double minus", "--1", Both, "\"--1\""},
        {"exponent without digits", "1e", Both, "\"1e\""},
        {"exponent alone", "e5", Both, "\"e5\""},
        {"point alone", ".", Both, "\".\""},
        {"two points", "1.2.3", Both, "\"1.2.3\""},
        {"currency", "$5", Both, "\"$5\""},
        {"vulgar fraction", u(u"\u00bd"), Both, u(u"\"\u00bd\"")},
        {"arabic-indic digit", u(u"\u0663"), Both, u(u"\"\u0663\"")},
        {"arabic-indic digits", u(u"\u0661\u0662"), Both, u(u"\"\u0661\u0662\"")},
        {"full-width digits", u(u"\uff11\uff12"), Both, u(u"\"\uff11\uff12\"")},
        {"devanagari digit", u(u"\u096b"), Both, u(u"\"\u096b\"")},
        {"very long digit run", QString(400, QLatin1Char('9')), Both,
         "\"" + QString(40, QLatin1Char('9')) + "...\""},
        {"tab before", "\t5", Both, "\"?5\""},
        {"tab after", "5\t", Both, "\"5?\""},
        {"control character", "\x01", Both, "\"?\""},
        {"delete character", "7\x7f", Both, "\"7?\""},
        {"pasted with a newline", "5\n", Both, "\"5?\""},
        {"pasted over two lines", "1\n2", Both, "\"1?2\""},
        {"pasted line break alone", "\r\n", Both, "\"??\""},
        {"line separator", u(u"5\u20281"), Both, "\"5?1\""},
        {"paragraph separator", u(u"5\u2029"), Both, "\"5?\""},
        {"right-to-left override", u(u"\u202e12"), Both, "\"?12\""},
        {"zero-width space", u(u"1\u200b2"), Both, "\"1?2\""},
        {"no-break space", u(u"\u00a05"), Both, u(u"\"\u00a05\"")},
        {"emoji across the cut of a long text", QStringLiteral("1") + u(u"\U0001F600").repeated(25),
         Both, "\"1" + u(u"\U0001F600").repeated(19) + "...\""},
        {"2147483648", "2147483648", Integers, "\"2147483648\""},
        {"-2147483649", "-2147483649", Integers, "\"-2147483649\""},
        {"eleven digits", "99999999999", Integers, "\"99999999999\""},
        {"decimal part", "2.5", Integers, "\"2.5\""},
        {"decimal point only", "5.", Integers, "\"5.\""},
        {"exponent", "1e3", Integers, "\"1e3\""},
        {"point first", ".5", Integers, "\".5\""},
    };
    return all;
}

struct FieldRow {
    const char* name;
    bool integer;
};
constexpr FieldRow kBadFields[] = {
    {"IDC_DAYS", true}, {"IDC_HOURS", false}, {"IDC_CUSTOM_KBPS", false}, {"IDC_DRIVES", true}};

// Valid values held before the row, and the valid values typed beside its bad text.
constexpr std::int32_t kHeldDays = 3, kTypedDays = 7;
constexpr double kHeldHours = 5.0, kTypedHours = 2.5;
constexpr double kHeldKbps = 1000.0, kTypedKbps = 512.0;
constexpr std::int32_t kHeldDrives = 6;

// A key whose text is no printable character inserts nothing, so such texts are pasted.
bool needsPaste(const QString& text) {
    for (QChar c : text) {
        if (!c.isPrint() && !c.isSurrogate()) {
            return true;
        }
    }
    return false;
}

QString fromView(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

} // namespace

class BadInputTest : public QObject, private CalculatorWindowFixture {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void badTextKeepsTheHeldValue_data();
    void badTextKeepsTheHeldValue();

private:
    // Replaces the field's text as the user does: select it all, then type or paste.
    void enter(const char* field, const QString& text);
};

void BadInputTest::init() {
    QVERIFY(openWindow());
}

void BadInputTest::cleanup() {
    closeWindow();
}

void BadInputTest::enter(const char* field, const QString& text) {
    QVERIFY2(find<QLineEdit>(field)->isEnabled(), field);
    QLineEdit* edit = clearField(field);
    if (needsPaste(text)) {
        pasteText(edit, text);
    } else {
        typeKeys(edit, text);
    }
    QCOMPARE(edit->text(), text);
}

void BadInputTest::badTextKeepsTheHeldValue_data() {
    QTest::addColumn<QString>("field");
    QTest::addColumn<bool>("integer");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("quote");
    for (const FieldRow& field : kBadFields) {
        for (const BadText& bad : badTexts()) {
            if ((bad.badFor & (field.integer ? Integers : Reals)) == 0) {
                continue;
            }
            QTest::addRow("%s: %s", field.name, bad.name)
                << QString::fromLatin1(field.name) << field.integer << bad.text << bad.quote;
        }
    }
}

void BadInputTest::badTextKeepsTheHeldValue() {
    QFETCH(QString, field);
    QFETCH(bool, integer);
    QFETCH(QString, text);
    QFETCH(QString, quote);
    const QByteArray bad = field.toLatin1();

    // Held values other than the defaults, so keeping one is told apart from resetting it.
    press("IDC_CUSTOM_RATE");
    enter("IDC_DAYS", QString::number(kHeldDays));
    enter("IDC_HOURS", QString::number(kHeldHours));
    enter("IDC_CUSTOM_KBPS", QString::number(kHeldKbps));
    press("IDC_STORAGE_OPTION");
    enter("IDC_DRIVES", QString::number(kHeldDrives));
    press("IDC_RECORDING_TIME");
    QVERIFY(m_boxes->boxes().empty());
    FormValues expected = m_dlg->values();
    QCOMPARE(expected.m_nDays, kHeldDays);
    QCOMPARE(expected.m_dHours, kHeldHours);
    QCOMPARE(expected.m_dCustomKbps, kHeldKbps);
    QCOMPARE(expected.m_nDrives, kHeldDrives);

    // The bad text and, in every other field the user can type into, a new valid value.
    if (field == QLatin1String("IDC_DRIVES")) {
        press("IDC_STORAGE_OPTION");
        expected.m_nMode = 1;
    } else {
        if (field != QLatin1String("IDC_DAYS")) {
            enter("IDC_DAYS", QString::number(kTypedDays));
            expected.m_nDays = kTypedDays;
        }
        if (field != QLatin1String("IDC_HOURS")) {
            enter("IDC_HOURS", QString::number(kTypedHours));
            expected.m_dHours = kTypedHours;
        }
    }
    if (field != QLatin1String("IDC_CUSTOM_KBPS")) {
        enter("IDC_CUSTOM_KBPS", QString::number(kTypedKbps));
        expected.m_dCustomKbps = kTypedKbps;
    }
    enter(bad.constData(), text);
    m_boxes->clear();
    const FormValues read = expected;

    // While the report is up, the estimate has read every field: the good ones and the kept one.
    FormValues atReport;
    m_boxes->whileShown = [&](const MessageBoxRequest& box) {
        if (box.icon == MessageIcon::Warning && m_boxes->boxes().size() == 1) {
            atReport = m_dlg->values();
        }
    };
    press("IDOK");
    m_boxes->whileShown = nullptr;

    const auto& boxes = m_boxes->boxes();
    QVERIFY(!boxes.empty());
    const MessageBoxRequest& report = boxes.front();
    QCOMPARE(report.icon, MessageIcon::Warning);
    QCOMPARE(report.caption, fromView(kMessageCaption));
    QCOMPARE(report.owner, m_dlg.get());
    QStringList lines = report.text.split(QLatin1Char('\n'));
    QCOMPARE(lines.first(),
             QStringLiteral("This field could not be read and keeps its previous value:"));
    lines.removeFirst();
    lines.removeAll(QString());
    QCOMPARE(lines.size(), 1);
    const QString& line = lines.first();
    const QString name = find<QLineEdit>(bad.constData())->accessibleName();
    QVERIFY2(line.startsWith(name + QStringLiteral(": ")), qPrintable(line));
    QVERIFY2(line.contains(QStringLiteral("whole number")) == integer, qPrintable(line));
    // It quotes what the field holds; a field that holds blanks only it calls empty.
    if (quote.isEmpty()) {
        QVERIFY2(line.startsWith(name + QStringLiteral(": the field is empty;")), qPrintable(line));
    } else {
        QVERIFY2(line.startsWith(name + QStringLiteral(": ") + quote + QStringLiteral(" is ")),
                 qPrintable(line));
    }
    // Nothing in the line breaks it, reorders it or hides in it.
    static const QRegularExpression unfit(QStringLiteral("[\\p{Cc}\\p{Cf}\\p{Zl}\\p{Zp}]"));
    QVERIFY2(!line.contains(unfit), qPrintable(line));
    QVERIFY2(line.isValidUtf16(), qPrintable(line));
    QCOMPARE(atReport, read);

    // The estimate goes on from the kept value as the core computes it.
    testing::RecordingForm core(expected);
    core.customRate = true;
    runEstimate(expected, core);
    QStringList wanted;
    for (const std::string& t : core.boxes()) {
        wanted << QString::fromStdString(t);
    }
    QStringList shown;
    for (std::size_t i = 1; i < boxes.size(); ++i) {
        shown << boxes[i].text;
        QCOMPARE(boxes[i].owner, m_dlg.get());
        QVERIFY(!boxes[i].text.contains(QStringLiteral("could not be read")));
    }
    QCOMPARE(shown, wanted);
    QVERIFY(wanted.last().startsWith(field == QLatin1String("IDC_DRIVES")
                                         ? QStringLiteral("RecordTime: ")
                                         : QStringLiteral("Storage Option: ")));
    QCOMPARE(m_dlg->values(), expected);
    QCOMPARE(find<QLineEdit>("IDC_DAYS")->text(),
             QString::fromStdString(formatInt(expected.m_nDays)));
    QCOMPARE(find<QLineEdit>("IDC_HOURS")->text(),
             QString::fromStdString(formatFieldReal(expected.m_dHours)));
    QCOMPARE(find<QLineEdit>("IDC_CUSTOM_KBPS")->text(),
             QString::fromStdString(formatFieldReal(expected.m_dCustomKbps)));
    QCOMPARE(find<QLineEdit>("IDC_DRIVES")->text(),
             QString::fromStdString(formatInt(expected.m_nDrives)));

    // Afterwards the field that did not read has the focus, ready to be corrected.
    QCoreApplication::processEvents();
    QCOMPARE(QApplication::focusWidget(), find<QWidget>(bad.constData()));
    QVERIFY(m_dlg->isVisible());
}

QTEST_MAIN(BadInputTest)
#include "bad_input_test.moc"
