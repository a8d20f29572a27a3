/*
 * Checks how the text of an input field is read as a 32-bit integer or as a double. Each table row
 * gives a text and either the value it must yield or the reason it must be refused: Empty,
 * Malformed or OutOfRange. The row goes through parseFieldInteger or parseFieldReal, whose result
 * holds an optional value and an error. A last test repeats the decimal point and comma under a
 * German locale, which it sets for the whole process and must put back.
 */
#include "core/number_input.h"

#include <QTest>

#include <clocale>
#include <cstdint>
#include <string>

using ombrix::NumberInputError;
using ombrix::parseFieldInteger;
using ombrix::parseFieldReal;

// Lets the error type be a column of a QtTest table. The macro has to stand outside any namespace.
Q_DECLARE_METATYPE(NumberInputError)

class NumberInputTest : public QObject {
    Q_OBJECT

private slots:
    void integers_data();
    void integers();
    void reals_data();
    void reals();
    void realsIgnoreTheProcessLocale();
};

void NumberInputTest::integers_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("reads");
    QTest::addColumn<int>("value");
    QTest::addColumn<NumberInputError>("error");

    // The error column is only a filler in rows that read, as is the value in rows that do not.
    // The test compares just the one that applies.
    const auto ok = [](const char* name, const QString& text, int value) {
        QTest::newRow(name) << text << true << value << NumberInputError{};
    };
    const auto bad = [](const char* name, const QString& text, NumberInputError error) {
        QTest::newRow(name) << text << false << 0 << error;
    };
    ok("plain", "30", 30);
    ok("blanks around", "  30 ", 30);
    ok("plus sign", "+4", 4);
    ok("minus sign", "-1", -1);
    ok("leading zeros", "007", 7);
    ok("largest", "2147483647", 2147483647);
    // Written as INT32_MIN because 2147483648 does not fit an int, so the literal with a minus
    // sign would have a wider type. The negative range reaches one further than the positive,
    // which catches a reader that builds the positive number first.
    ok("smallest", "-2147483648", INT32_MIN);
    bad("empty", "", NumberInputError::Empty);
    bad("only blanks", "   ", NumberInputError::Empty);
    bad("one past largest", "2147483648", NumberInputError::OutOfRange);
    bad("one past smallest", "-2147483649", NumberInputError::OutOfRange);
    bad("letters", "abc", NumberInputError::Malformed);
    bad("sign only", "-", NumberInputError::Malformed);
    bad("two signs", "+-3", NumberInputError::Malformed);
    bad("blank after sign", "- 3", NumberInputError::Malformed);
    bad("decimal part", "2.0", NumberInputError::Malformed);
    bad("exponent", "1e3", NumberInputError::Malformed);
    bad("hexadecimal", "0x10", NumberInputError::Malformed);
    bad("thousands comma", "1,000", NumberInputError::Malformed);
    bad("inner blank", "1 000", NumberInputError::Malformed);
    bad("trailing word", "5 days", NumberInputError::Malformed);
    // Only spaces are dropped around a number. Tabs and line ends make it malformed.
    bad("tab around", "\t5", NumberInputError::Malformed);
    bad("newline after", "5\n", NumberInputError::Malformed);
    // The explicit length of 3 keeps the NUL and the digit after it. The literal is split because
    // "\01" would be read as one octal escape. A reader that stops at the NUL would wrongly accept
    // this as 5.
    bad("nul inside",
        QString::fromLatin1("5\0"
                            "1",
                            3),
        NumberInputError::Malformed);
}

void NumberInputTest::integers() {
    QFETCH(QString, text);
    QFETCH(bool, reads);
    QFETCH(int, value);
    QFETCH(NumberInputError, error);

    const auto result = parseFieldInteger(text.toStdString());
    // Checked first, since QCOMPARE leaves the function on failure and the value below is read
    // only when there is one.
    QCOMPARE(result.value.has_value(), reads);
    if (reads) {
        QCOMPARE(*result.value, value);
    } else {
        QCOMPARE(result.error, error);
    }
}

void NumberInputTest::reals_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("reads");
    QTest::addColumn<double>("value");
    QTest::addColumn<NumberInputError>("error");

    const auto ok = [](const char* name, const QString& text, double value) {
        QTest::newRow(name) << text << true << value << NumberInputError{};
    };
    const auto bad = [](const char* name, const QString& text, NumberInputError error) {
        QTest::newRow(name) << text << false << 0.0 << error;
    };
    ok("whole", "23", 23.0);
    ok("decimal", "23.5", 23.5);
    ok("point first", ".5", 0.5);
    ok("point last", "5.", 5.0);
    ok("blanks and sign", " +2048 ", 2048.0);
    ok("negative", "-1", -1.0);
    ok("exponent", "2.5e3", 2500.0);
    ok("negative exponent", "25E-1", 2.5);
    // Zero stays zero under any exponent, so this must not be taken for an overflow.
    ok("zero with exponent", "0e999999", 0.0);
    ok("nearest double", "0.1", 0.1);
    ok("largest double", "1.7976931348623157e308", 1.7976931348623157e308);
    bad("empty", "", NumberInputError::Empty);
    bad("overflow", "1e400", NumberInputError::OutOfRange);
    bad("negative overflow", "-1e400", NumberInputError::OutOfRange);
    // Too small for any double other than zero. It is refused rather than silently read as 0.
    bad("underflow", "1e-400", NumberInputError::OutOfRange);
    bad("comma decimal", "1,5", NumberInputError::Malformed);
    bad("point alone", ".", NumberInputError::Malformed);
    bad("exponent without digits", "1e", NumberInputError::Malformed);
    bad("exponent without mantissa", "e5", NumberInputError::Malformed);
    // The C library's strtod accepts inf, nan and hexadecimal, so these rows fail if the text is
    // handed to it unchecked.
    bad("inf", "inf", NumberInputError::Malformed);
    bad("infinity", "-infinity", NumberInputError::Malformed);
    bad("nan", "nan", NumberInputError::Malformed);
    bad("hexadecimal", "0x1p3", NumberInputError::Malformed);
    bad("two points", "1.2.3", NumberInputError::Malformed);
    // A digit to Unicode, but not one of the ASCII digits 0 to 9. The test passes it on as UTF-8,
    // where it takes three bytes.
    bad("full-width digit", QStringLiteral("\uFF15"), NumberInputError::Malformed);
    bad("arabic-indic digit", QStringLiteral("\u0665"), NumberInputError::Malformed);
}

void NumberInputTest::reals() {
    QFETCH(QString, text);
    QFETCH(bool, reads);
    QFETCH(double, value);
    QFETCH(NumberInputError, error);

    const auto result = parseFieldReal(text.toStdString());
    QCOMPARE(result.value.has_value(), reads);
    if (reads) {
        QCOMPARE(*result.value, value);
    } else {
        QCOMPARE(result.error, error);
    }
}

// The current locale's name is copied into a string, because a later setlocale call may overwrite
// the buffer it points to.
void NumberInputTest::realsIgnoreTheProcessLocale() {
    // A locale with a decimal comma must not change what a point means, nor admit the comma.
    const std::string previous = std::setlocale(LC_ALL, nullptr);
    // A null result means that the locale is not installed and nothing was changed, so skipping
    // needs no restore.
    if (std::setlocale(LC_ALL, "de_DE.UTF-8") == nullptr) {
        QSKIP("no German locale on this machine");
    }
    const auto point = parseFieldReal("1.5");
    const auto comma = parseFieldReal("1,5");
    // Restored before the checks, because a failing check returns at once and would leave the
    // German locale set.
    std::setlocale(LC_ALL, previous.c_str());
    QVERIFY(point.value.has_value());
    QCOMPARE(*point.value, 1.5);
    QVERIFY(!comma.value.has_value());
}

// Parsing needs no application object, so none is created.
QTEST_APPLESS_MAIN(NumberInputTest)
#include "number_input_test.moc"
