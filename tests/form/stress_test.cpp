// Random user actions on the real calculator window, checked after every action against a model
// of the form written apart from the project's code: its own reader of field texts by the user
// guide's rules, its own rate table and texts, and its own estimate arithmetic. A run of 2,000
// actions or more must also have reached every path (both results, every message, the report on
// unreadable fields, closing).
//
// The seed and the number of actions come from OMBRIX_STRESS_SEED and OMBRIX_STRESS_ACTIONS
// (defaults 1 and 5000; CTest runs 10,000, or 5,000 in the sanitizer build), and the bound on
// one action from OMBRIX_STRESS_ACTION_SECONDS (default 60). The whole run may take 30 ms an
// action and four minutes more before QtTest ends it (QTEST_FUNCTION_TIMEOUT, when set, instead).
// The full run of 100,000 actions, from the build directory (about a minute, several in the
// sanitizer build):
//
//   OMBRIX_STRESS_ACTIONS=100000 OMBRIX_STRESS_SEED=7 QT_QPA_PLATFORM=offscreen LC_ALL=C
//       tests/form/stress_test
//
// A failure names its seed and the shortest list of actions that still shows it; a crash or a
// hang names the seed and the action it happened in.

#include "form/record_calculator_dlg.h"

#include "core/form_values.h"
#include "form/dialog/document_opener.h"
#include "form/dialog/message_box.h"
#include "form/user_guide.h"
#include "tests/support/calculator_window_fixture.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <locale.h>
#include <memory>
#include <mutex>
#include <optional>
#include <random>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

using namespace ombrix;
using namespace ombrix::testing;

namespace {

// The edit fields in the order the window reads them.
struct FieldSpec {
    const char* name;
    bool integer;
};
constexpr FieldSpec kFields[] = {
    {"IDC_HOURS", false}, {"IDC_DAYS", true}, {"IDC_CUSTOM_KBPS", false}, {"IDC_DRIVES", true}};
constexpr int kHours = 0, kDays = 1, kKbps = 2;

struct ListSpec {
    const char* name;
    int count;
};
constexpr ListSpec kLists[] = {{"IDC_RESOLUTION", 5},
                               {"IDC_STANDARD", 2},
                               {"IDC_FRAME_RATE", 17},
                               {"IDC_CAMERAS", 128},
                               {"IDC_STORAGE", 13}};
constexpr int kResolution = 0, kStandard = 1, kFrameRate = 2, kCameras = 3, kStorage = 4;

const char* const kRadios[] = {"IDC_RECORDING_TIME", "IDC_STORAGE_OPTION"};

enum class Kind {
    ListKey,      // a key on a drop-down list that has the focus
    ListPopup,    // open the list, highlight an entry, press Return (or Escape) in the drop-down
    ListSearch,   // a character typed on a drop-down list that has the focus
    ClickCheck,   // mouse click on "Customized Bit Rate:"
    ClickRadio,   // mouse click on a mode button
    ModeShortcut, // Alt+R or Alt+S
    Type,         // typed keys into an edit field
    Paste,        // Ctrl+V into an edit field
    FocusKey,     // Tab, Backtab, Return or Enter on whatever has the focus
    ClickOk,
    ClickUserGuide,
    Close, // Escape on the focus, or a click on "Exit"; the window is then made anew
};

struct Action {
    Kind kind = Kind::ClickOk;
    int target = 0; // list, field, radio button, or 1 for "Exit" in Close
    int key = 0;    // Qt::Key for ListKey and FocusKey
    int index = 0;  // entry for ListPopup, -1 to leave the drop-down with Escape
    bool replace = false;
    QString text;
};

QString keyName(int key) {
    switch (key) {
    case Qt::Key_Up:
        return QStringLiteral("Up");
    case Qt::Key_Down:
        return QStringLiteral("Down");
    case Qt::Key_PageUp:
        return QStringLiteral("PageUp");
    case Qt::Key_PageDown:
        return QStringLiteral("PageDown");
    case Qt::Key_Home:
        return QStringLiteral("Home");
    case Qt::Key_End:
        return QStringLiteral("End");
    case Qt::Key_Tab:
        return QStringLiteral("Tab");
    case Qt::Key_Backtab:
        return QStringLiteral("Shift+Tab");
    case Qt::Key_Return:
        return QStringLiteral("Return");
    case Qt::Key_Enter:
        return QStringLiteral("Enter");
    case Qt::Key_Escape:
        return QStringLiteral("Escape");
    }
    return QStringLiteral("key %1").arg(key);
}

// Control characters and characters beyond ASCII as escapes, so the list reads on any terminal.
QString visible(const QString& text) {
    QString out;
    for (QChar c : text) {
        switch (c.unicode()) {
        case '\n':
            out += QStringLiteral("\\n");
            continue;
        case '\r':
            out += QStringLiteral("\\r");
            continue;
        case '\t':
            out += QStringLiteral("\\t");
            continue;
        case '\\':
        case '"':
            out += QLatin1Char('\\') + c;
            continue;
        }
        if (c.unicode() >= 0x20 && c.unicode() < 0x7f) {
            out += c;
        } else {
            out += QStringLiteral("\\u%1").arg(c.unicode(), 4, 16, QLatin1Char('0'));
        }
    }
    return out;
}

QString describe(const Action& a) {
    switch (a.kind) {
    case Kind::ListKey:
        return QStringLiteral("press %1 on %2").arg(keyName(a.key), kLists[a.target].name);
    case Kind::ListPopup:
        if (a.index < 0) {
            return QStringLiteral("open the drop-down of %1 and leave it with Escape")
                .arg(kLists[a.target].name);
        }
        return QStringLiteral("choose entry %1 from the drop-down of %2")
            .arg(a.index)
            .arg(kLists[a.target].name);
    case Kind::ListSearch:
        return QStringLiteral("type \"%1\" on %2").arg(visible(a.text), kLists[a.target].name);
    case Kind::ClickCheck:
        return QStringLiteral("click IDC_CUSTOM_RATE");
    case Kind::ClickRadio:
        return QStringLiteral("click %1").arg(kRadios[a.target]);
    case Kind::ModeShortcut:
        return a.target == 0 ? QStringLiteral("press Alt+R") : QStringLiteral("press Alt+S");
    case Kind::Type:
        return QStringLiteral("type \"%1\" into %2 (%3)")
            .arg(visible(a.text), kFields[a.target].name,
                 a.replace ? QStringLiteral("replacing") : QStringLiteral("at the end"));
    case Kind::Paste:
        return QStringLiteral("paste \"%1\" into %2 (%3)")
            .arg(visible(a.text), kFields[a.target].name,
                 a.replace ? QStringLiteral("replacing") : QStringLiteral("at the end"));
    case Kind::FocusKey:
        return QStringLiteral("press %1 on the focus").arg(keyName(a.key));
    case Kind::ClickOk:
        return QStringLiteral("click IDOK");
    case Kind::ClickUserGuide:
        return QStringLiteral("click IDC_USER_GUIDE");
    case Kind::Close:
        return a.target == 1 ? QStringLiteral("click IDCANCEL (window made anew)")
                             : QStringLiteral("press Escape on the focus (window made anew)");
    }
    return {};
}

// Random actions, weighted towards what changes state.
class Generator {
public:
    explicit Generator(std::uint64_t seed) : m_rng(seed) {}

    Action next() {
        const int roll = uniform(0, 999);
        Action a;
        a.kind = Kind::ClickOk;
        if (roll < 200) {
            a.kind = Kind::ListKey;
            a.target = uniform(0, 4);
            static constexpr int keys[] = {Qt::Key_Up,       Qt::Key_Down, Qt::Key_PageUp,
                                           Qt::Key_PageDown, Qt::Key_Home, Qt::Key_End};
            a.key = keys[uniform(0, 5)];
        } else if (roll < 280) {
            a.kind = Kind::ListPopup;
            a.target = uniform(0, 4);
            a.index = uniform(0, 9) == 0 ? -1 : uniform(0, kLists[a.target].count - 1);
        } else if (roll < 300) {
            a.kind = Kind::ListSearch;
            a.target = uniform(0, 4);
            static const char keys[] = "0123456789CDNPQT/";
            a.text = QString(QLatin1Char(keys[uniform(0, 16)]));
        } else if (roll < 370) {
            a.kind = Kind::ClickCheck;
        } else if (roll < 430) {
            a.kind = Kind::ClickRadio;
            a.target = uniform(0, 1);
        } else if (roll < 470) {
            a.kind = Kind::ModeShortcut;
            a.target = uniform(0, 1);
        } else if (roll < 700) {
            a.kind = Kind::Type;
            a.target = uniform(0, 3);
            a.replace = uniform(0, 3) != 0;
            a.text = typedText(kFields[a.target].integer);
        } else if (roll < 760) {
            a.kind = Kind::Paste;
            a.target = uniform(0, 3);
            a.replace = uniform(0, 3) != 0;
            a.text = pastedText();
        } else if (roll < 850) {
            a.kind = Kind::FocusKey;
            static constexpr int keys[] = {Qt::Key_Tab,   Qt::Key_Backtab, Qt::Key_Return,
                                           Qt::Key_Enter, Qt::Key_Up,      Qt::Key_Down};
            a.key = keys[uniform(0, 5)];
        } else if (roll < 990) {
            a.kind = Kind::ClickOk;
        } else if (roll < 994) {
            a.kind = Kind::ClickUserGuide;
        } else {
            a.kind = Kind::Close;
            a.target = uniform(0, 1);
        }
        return a;
    }

private:
    int uniform(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(m_rng); }

    QString digits(int n) {
        QString s;
        for (int i = 0; i < n; ++i) {
            s += QLatin1Char(static_cast<char>('0' + uniform(0, 9)));
        }
        return s;
    }

    // A number the estimate can work with, often near or beyond the bounds it checks.
    QString plausible(bool integer) {
        switch (uniform(0, 6)) {
        case 0:
            return QString::number(uniform(0, 30));
        case 1:
            return QString::number(uniform(-5, 40000));
        case 2:
            return integer ? QString::number(uniform(-3, 100))
                           : QStringLiteral("%1.%2").arg(uniform(0, 30)).arg(uniform(0, 99));
        case 3: {
            static const char* edges[] = {"0",     "24",    "23.5", "36500", "36501",     "-1",
                                          "32768", "32769", "1e3",  "0.5",   "+7",        "007",
                                          "1",     "2047",  "-0",   "1e-3",  "2147483647"};
            return QString::fromLatin1(edges[uniform(0, 16)]);
        }
        case 4:
            return QString::number(uniform(0, 2000000));
        case 5:
            // Negative days, hours and drives, which the estimate answers in its own way.
            return integer ? QString::number(uniform(-40, -1))
                           : QStringLiteral("-%1.%2").arg(uniform(0, 30)).arg(uniform(0, 9));
        default:
            return digits(uniform(1, 4));
        }
    }

    QString garbagePiece() {
        static const char* pieces[] = {" ",      "  ",  "+",   "-",    ".",    "e",   "E",
                                       ",",      "x",   "0x",  "abc",  "nan",  "inf", "1e309",
                                       "-1e309", "1,5", "e-5", "1e",   "days", "Z",   "%",
                                       "'",      "&",   "<b>", "1.2.3"};
        switch (uniform(0, 5)) {
        case 0:
            return digits(uniform(20, 400));
        case 1: {
            // Digits of other scripts: Arabic-Indic, full-width, Devanagari.
            static const char16_t starts[] = {0x0660, 0xFF10, 0x0966};
            QString s;
            const int n = uniform(1, 3);
            for (int i = 0; i < n; ++i) {
                s += QChar(static_cast<char16_t>(starts[uniform(0, 2)] + uniform(0, 9)));
            }
            return s;
        }
        default:
            return QString::fromLatin1(pieces[uniform(0, 24)]);
        }
    }

    QString typedText(bool integer) {
        if (uniform(0, 9) < 6) {
            QString s = plausible(integer);
            if (uniform(0, 9) == 0) {
                s = QLatin1Char(' ') + s + QLatin1Char(' ');
            }
            return s;
        }
        QString s;
        const int n = uniform(0, 3);
        for (int i = 0; i < n; ++i) {
            s += uniform(0, 2) == 0 ? plausible(integer) : garbagePiece();
        }
        return s;
    }

    QString pastedText() {
        static const char16_t controls[] = {'\n', '\r', '\t', 0x01, 0x7f, 0x1b, 0x00};
        QString s = plausible(uniform(0, 1) == 0);
        const int n = uniform(1, 2);
        for (int i = 0; i < n; ++i) {
            const auto pos = static_cast<qsizetype>(uniform(0, static_cast<int>(s.size())));
            s.insert(pos, QChar(controls[uniform(0, 6)]));
        }
        if (uniform(0, 3) == 0) {
            s += QStringLiteral("\n") + plausible(true);
        }
        return s;
    }

    std::mt19937_64 m_rng;
};

// A box the model expects: one of the estimate's, or the window's report on unreadable fields.
struct ExpectedBox {
    bool report = false;
    std::vector<int> badFields; // for the report, in reading order
    QString text;
    QString caption;
    MessageIcon icon = MessageIcon::None;
    QStringList fields; // what the edit fields show while the box is up
};

// The recommended rates in Mb/s as the user guide's tables give them, by standard (PAL, NTSC),
// frame-rate position and resolution position.
// clang-format off
constexpr double kRates[2][17][5] = {
    {{2.0, 1.5, 1.25, 0.75, 0.1875},        {1.75, 1.5, 1.25, 0.75, 0.1875},
     {1.75, 1.25, 1.0, 0.625, 0.15625},     {1.5, 1.25, 1.0, 0.625, 0.15625},
     {1.25, 1.0, 0.875, 0.5, 0.125},        {1.25, 1.0, 0.75, 0.5, 0.125},
     {1.0, 0.875, 0.625, 0.375, 0.09375},   {0.875, 0.625, 0.5, 0.3125, 0.078125},
     {0.625, 0.5, 0.4375, 0.25, 0.0625},    {0.5, 0.375, 0.3125, 0.1875, 0.046875},
     {0.3125, 0.25, 0.21875, 0.125, 0.03125}, {0.15625, 0.125, 0.125, 0.0625, 0.03125},
     {0.078125, 0.0625, 0.0625, 0.03125, 0.03125}, {0.078125, 0.046875, 0.046875, 0.03125, 0.03125},
     {0.0625, 0.046875, 0.046875, 0.03125, 0.03125}, {0.046875, 0.03125, 0.03125, 0.03125, 0.03125},
     {0.03125, 0.03125, 0.03125, 0.03125, 0.03125}},
    {{2.0, 1.5, 1.25, 0.75, 0.1875},        {1.5, 1.25, 1.0, 0.625, 0.15625},
     {1.5, 1.0, 0.875, 0.5, 0.125},         {1.25, 1.0, 0.75, 0.5, 0.125},
     {1.25, 0.875, 0.75, 0.4375, 0.125},    {1.0, 0.75, 0.625, 0.375, 0.09375},
     {0.875, 0.625, 0.5, 0.3125, 0.078125}, {0.75, 0.5, 0.4375, 0.25, 0.0625},
     {0.625, 0.4375, 0.375, 0.21875, 0.0625}, {0.4375, 0.3125, 0.25, 0.15625, 0.046875},
     {0.3125, 0.21875, 0.1875, 0.125, 0.03125}, {0.15625, 0.125, 0.09375, 0.0625, 0.03125},
     {0.078125, 0.0625, 0.046875, 0.03125, 0.03125}, {0.078125, 0.046875, 0.046875, 0.03125, 0.03125},
     {0.0625, 0.046875, 0.046875, 0.03125, 0.03125}, {0.046875, 0.03125, 0.03125, 0.03125, 0.03125},
     {0.03125, 0.03125, 0.03125, 0.03125, 0.03125}},
};
// clang-format on

// GB of one drive, by position in the storage list.
constexpr std::int32_t kCapacities[13] = {80,  160, 250,  320,  400,  500, 600,
                                          640, 750, 1000, 1200, 1500, 2000};

double recommendedMbps(const int selection[5]) {
    return kRates[selection[kStandard] == 0 ? 0 : 1][selection[kFrameRate]][selection[kResolution]];
}

QString printed(const char* format, double value) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, format, value);
    return QString::fromLatin1(buffer);
}

// The display of a rate: from 1 Mb/s up cut to hundredths, below that whole kb/s.
QString rateText(double mbps) {
    if (mbps >= 1.0) {
        return printed("%g Mb/s", static_cast<double>(static_cast<long long>(mbps * 100.0)) * 0.01);
    }
    return QString::number(static_cast<long long>(mbps * 1024.0)) + QStringLiteral(" kb/s");
}

// Truncation toward zero into 32 bits; the window saturates beyond them and makes NaN 0.
std::int32_t whole(double x) {
    if (std::isnan(x)) {
        return 0;
    }
    if (x >= 2147483648.0) {
        return std::numeric_limits<std::int32_t>::max();
    }
    if (x < -2147483648.0) {
        return std::numeric_limits<std::int32_t>::min();
    }
    return static_cast<std::int32_t>(x);
}

// IEEE division, written out for a zero divisor so the sanitizer build does not stop on it.
double divided(double a, double b) {
    if (b != 0.0) {
        return a / b;
    }
    if (a == 0.0 || std::isnan(a)) {
        return std::numeric_limits<double>::quiet_NaN();
    }
    return std::signbit(a) != std::signbit(b) ? -std::numeric_limits<double>::infinity()
                                              : std::numeric_limits<double>::infinity();
}

// The field texts the user guide calls numbers: blanks (spaces only) around, an optional sign,
// ASCII digits; a real may have a point and an exponent and must be neither too large to
// calculate with nor too small to be told from nothing.
struct Number {
    bool ok = false;
    QString digits; // the text without its blanks
};

Number numberText(const QString& text, bool integer) {
    QString t = text;
    while (t.startsWith(QLatin1Char(' '))) {
        t.remove(0, 1);
    }
    while (t.endsWith(QLatin1Char(' '))) {
        t.chop(1);
    }
    qsizetype i = 0;
    const auto digitsAt = [&t](qsizetype& at) {
        const qsizetype from = at;
        while (at < t.size() && t[at] >= QLatin1Char('0') && t[at] <= QLatin1Char('9')) {
            ++at;
        }
        return at - from;
    };
    if (i < t.size() && (t[i] == QLatin1Char('+') || t[i] == QLatin1Char('-'))) {
        ++i;
    }
    qsizetype mantissa = digitsAt(i);
    if (!integer) {
        if (i < t.size() && t[i] == QLatin1Char('.')) {
            ++i;
            mantissa += digitsAt(i);
        }
        if (mantissa > 0 && i < t.size() &&
            (t[i] == QLatin1Char('e') || t[i] == QLatin1Char('E'))) {
            ++i;
            if (i < t.size() && (t[i] == QLatin1Char('+') || t[i] == QLatin1Char('-'))) {
                ++i;
            }
            if (digitsAt(i) == 0) {
                return {};
            }
        }
    }
    return {mantissa > 0 && i == t.size(), t};
}

std::optional<std::int32_t> readInteger(const QString& text) {
    const Number n = numberText(text, true);
    if (!n.ok) {
        return std::nullopt;
    }
    // At most 2147483647 and at least -2147483648; leading zeros do not count.
    const QString digits = n.digits;
    const bool negative = digits.startsWith(QLatin1Char('-'));
    QString magnitude = digits.mid(digits.startsWith(QLatin1Char('+')) || negative ? 1 : 0);
    while (magnitude.size() > 1 && magnitude.startsWith(QLatin1Char('0'))) {
        magnitude.remove(0, 1);
    }
    if (magnitude.size() > 10) {
        return std::nullopt;
    }
    const long long value = magnitude.toLongLong() * (negative ? -1 : 1);
    if (value > std::numeric_limits<std::int32_t>::max() ||
        value < std::numeric_limits<std::int32_t>::min()) {
        return std::nullopt;
    }
    return static_cast<std::int32_t>(value);
}

std::optional<double> readReal(const QString& text) {
    const Number n = numberText(text, false);
    if (!n.ok) {
        return std::nullopt;
    }
    const QByteArray ascii = n.digits.toLatin1();
    // In the C locale whatever the process's, as the guide's rules do not depend on it.
    static const locale_t cLocale = newlocale(LC_ALL_MASK, "C", nullptr);
    const double value = strtod_l(ascii.constData(), nullptr, cLocale);
    if (std::isinf(value)) {
        return std::nullopt;
    }
    // Too small to be told from nothing: a mantissa with a digit other than 0 that reads as 0.
    const qsizetype exponent = ascii.indexOf('e') >= 0 ? ascii.indexOf('e') : ascii.indexOf('E');
    const QByteArray mantissa = exponent >= 0 ? ascii.left(exponent) : ascii;
    const bool nonZeroDigit =
        std::any_of(mantissa.begin(), mantissa.end(), [](char c) { return c >= '1' && c <= '9'; });
    if (value == 0.0 && nonZeroDigit) {
        return std::nullopt;
    }
    return value;
}

// What the window should hold and show, worked out without the project's own code: the fields
// are read and written by the user guide's rules, the rates come from the table above, and the
// estimate is done here step by step in plain doubles.
class Model final {
public:
    Model() {
        values.m_nStorageGb = 500;
        values.m_nCameras = 16;
        values.m_dRate = 900.0;
        values.m_strBitRate = "2 Mb/s";
        values.m_dHours = 0.0;
        values.m_nDays = 0;
        values.m_dCustomKbps = 2048.0;
        values.m_nMode = 0;
        values.m_nDrives = 0;
    }

    FormValues values;
    QString texts[4] = {"0", "0", "2048", "0"};
    int selection[5] = {0, 0, 0, 15, 5};
    bool checked = false;
    int modeClicked = 0; // the mode button clicked last: the enabling follows it
    int radio = 0;       // the mode button that shows the check mark
    std::vector<ExpectedBox> boxes;
    QStringList shown() const { return {texts[0], texts[1], texts[2], texts[3]}; }
    enum class RateOp { None, Refresh, Estimate } lastRateOp = RateOp::None;

    bool fieldEnabled(int field) const {
        switch (field) {
        case kHours:
        case kDays:
            return modeClicked == 0;
        case kKbps:
            return checked;
        default:
            return modeClicked == 1;
        }
    }
    bool listEnabled(int list) const {
        switch (list) {
        case kResolution:
        case kFrameRate:
            return !checked;
        case kStorage:
            return modeClicked == 1;
        default:
            return true;
        }
    }

    QString formatted(int field) const {
        switch (field) {
        case kHours:
            return printed("%.15g", values.m_dHours);
        case kDays:
            return QString::number(values.m_nDays);
        case kKbps:
            return printed("%.15g", values.m_dCustomKbps);
        default:
            return QString::number(values.m_nDrives);
        }
    }

    bool readable(int field) const {
        return kFields[field].integer ? readInteger(texts[field]).has_value()
                                      : readReal(texts[field]).has_value();
    }

    // Reads one field; false when its text is no number of its kind.
    bool readField(int field) {
        if (kFields[field].integer) {
            const auto v = readInteger(texts[field]);
            if (v) {
                (field == kDays ? values.m_nDays : values.m_nDrives) = *v;
            }
            return v.has_value();
        }
        const auto v = readReal(texts[field]);
        if (v) {
            (field == kHours ? values.m_dHours : values.m_dCustomKbps) = *v;
        }
        return v.has_value();
    }

    // A greyed field that does not read shows its held value.
    void restoreDisabled() {
        for (int f = 0; f < 4; ++f) {
            if (!readable(f) && !fieldEnabled(f)) {
                texts[f] = formatted(f);
            }
        }
    }

    void readBack() {
        std::vector<int> bad;
        for (int f = 0; f < 4; ++f) {
            if (!readField(f)) {
                bad.push_back(f);
            }
        }
        values.m_nMode = radio;
        if (!bad.empty()) {
            ExpectedBox box;
            box.report = true;
            box.badFields = bad;
            box.fields = shown();
            boxes.push_back(box);
            restoreDisabled();
        }
    }
    void rewrite() {
        for (int f = 0; f < 4; ++f) {
            texts[f] = formatted(f);
        }
        radio = values.m_nMode;
    }
    void message(const QString& text) {
        boxes.push_back({false, {}, text, kCaption, MessageIcon::None, shown()});
    }
    void warning(const QString& text) {
        boxes.push_back(
            {false, {}, text, QCoreApplication::applicationName(), MessageIcon::Warning, shown()});
    }

    void refreshRate() {
        values.m_dRate = recommendedMbps(selection);
        values.m_strBitRate = rateText(values.m_dRate).toStdString();
        values.m_dRate = values.m_dRate * 450.0;
        rewrite();
        lastRateOp = RateOp::Refresh;
    }

    // The window's events.
    void selectionChanged(int list) {
        switch (list) {
        case kCameras:
            values.m_nCameras = selection[kCameras] + 1;
            return;
        case kStorage:
            values.m_nStorageGb = kCapacities[selection[kStorage]];
            return;
        default:
            refreshRate();
        }
    }
    void checkClicked() {
        checked = !checked;
        readBack();
        if (!checked) {
            refreshRate();
        }
    }
    void radioClicked(int position) {
        radio = position;
        readBack();
        modeClicked = position;
        restoreDisabled();
    }

    // "OK".
    void estimate() {
        FormValues& v = values;
        readBack();
        if (checked) {
            if (!(v.m_dCustomKbps >= 0.0) || v.m_dCustomKbps > 32768.0) {
                warning(QStringLiteral(
                    "The value of the definition bitstream needs to between 0 and 32768!"));
                v.m_dCustomKbps = 2048.0;
                rewrite();
            }
            // A rate of -0 is held as 0, so it gives what 0 gives.
            if (v.m_dCustomKbps == 0.0) {
                v.m_dCustomKbps = 0.0;
            }
            v.m_dRate = v.m_dCustomKbps * 0.439453125; // 450/1024
        } else {
            refreshRate();
        }
        if (v.m_nDays < 0 || !(v.m_dHours >= 0.0)) {
            message(QStringLiteral("The values of the days and hours need to be more than 0!"));
            v.m_dHours = 0.0;
            v.m_nDays = 0;
            rewrite();
        }
        if (v.m_dHours >= 24.0) {
            message(QStringLiteral("The value of the hours needs to be less than 24!"));
            v.m_dHours = 23.0;
            rewrite();
        }
        if (v.m_nDays > 36500) {
            message(kDaysMessage);
            v.m_nDays = 36500;
            rewrite();
        }
        v.m_dRate = (static_cast<double>(v.m_nCameras) * v.m_dRate) * 0.001123046875;
        if (v.m_nMode == 0) {
            // The checks leave 0 to 36500 days, far inside 32 bits in hours.
            const double hours = static_cast<double>(v.m_nDays * 24) + v.m_dHours;
            v.m_dRate = hours * v.m_dRate;
            const double quotient = divided(v.m_dRate, static_cast<double>(v.m_nStorageGb));
            const std::int32_t n = whole(quotient);
            v.m_nDrives = static_cast<double>(n) < quotient && n < std::numeric_limits<int>::max()
                              ? n + 1
                              : n;
            rewrite();
            message(QStringLiteral("Storage Option: %1G Number of Hard Drives: %2")
                        .arg(kCapacities[selection[kStorage]])
                        .arg(v.m_nDrives));
        } else {
            // Drives times capacity is taken whole, beyond 32 bits too.
            const long long capacity = static_cast<long long>(v.m_nDrives) * v.m_nStorageGb;
            const std::int32_t hours = whole(divided(static_cast<double>(capacity), v.m_dRate));
            v.m_dHours = static_cast<double>(hours);
            const std::int32_t days = whole(static_cast<double>(hours) * 0.041666666666666664);
            v.m_nDays = days;
            v.m_dHours = v.m_dHours - static_cast<double>(days * 24);
            rewrite();
            message(QStringLiteral("RecordTime: %1 Day(s) %2 Hour(s)")
                        .arg(v.m_nDays)
                        .arg(whole(v.m_dHours)));
        }
        if (v.m_nDays > 36500) {
            message(kDaysMessage);
            v.m_nDays = 36500;
            rewrite();
        }
        v.m_dRate = 900.0;
        rewrite();
        lastRateOp = RateOp::Estimate;
    }

    static inline const QString kCaption = QStringLiteral("Ombrix Record Calculator");
    static inline const QString kDaysMessage =
        QStringLiteral("The value of the days needs to be less than 36500!");
};

// What a run went through, so a green run shows it reached the interesting paths.
struct Stats {
    long estimates = 0;
    long refreshes = 0;
    long closes = 0;
    long reports = 0;    // on unreadable fields
    long drives = 0;     // Recording Time results
    long times = 0;      // Storage Option results
    long rateBoxes = 0;  // customized rate out of range
    long negative = 0;   // negative days or hours
    long hoursBoxes = 0; // hours of 24 or more
    long daysBoxes = 0;  // days beyond 36500, before or after a result

    void count(const ExpectedBox& box) {
        if (box.report) {
            ++reports;
        } else if (box.text.startsWith(QLatin1String("Storage Option:"))) {
            ++drives;
        } else if (box.text.startsWith(QLatin1String("RecordTime:"))) {
            ++times;
        } else if (box.text.contains(QLatin1String("bitstream"))) {
            ++rateBoxes;
        } else if (box.text.contains(QLatin1String("days and hours"))) {
            ++negative;
        } else if (box.text.contains(QLatin1String("hours needs"))) {
            ++hoursBoxes;
        } else {
            ++daysBoxes;
        }
    }
} g_stats;

// Where the run is, for the crash and hang reports: written before each action.
char g_current[512] = "starting";
std::atomic<long> g_progress{0};

extern "C" void reportCrash(int sig) {
    const char head[] = "\nstress_test: crashed during ";
    (void)!write(STDERR_FILENO, head, sizeof head - 1);
    (void)!write(STDERR_FILENO, g_current, std::strlen(g_current));
    (void)!write(STDERR_FILENO, "\n", 1);
    std::signal(sig, SIG_DFL);
    std::raise(sig);
}

// Aborts with the current action when one action takes longer than the bound.
class Watchdog {
public:
    explicit Watchdog(std::chrono::seconds bound) : m_thread([this, bound] { watch(bound); }) {}
    ~Watchdog() {
        {
            std::lock_guard lock(m_mutex);
            m_done = true;
        }
        m_wake.notify_all();
        m_thread.join();
    }
    Watchdog(const Watchdog&) = delete;
    Watchdog& operator=(const Watchdog&) = delete;

private:
    void watch(std::chrono::seconds bound) {
        std::unique_lock lock(m_mutex);
        long seen = g_progress.load();
        auto since = std::chrono::steady_clock::now();
        while (!m_done) {
            m_wake.wait_for(lock, std::chrono::milliseconds(500));
            const long now = g_progress.load();
            if (now != seen) {
                seen = now;
                since = std::chrono::steady_clock::now();
            } else if (std::chrono::steady_clock::now() - since > bound) {
                std::fprintf(stderr, "\nstress_test: no progress for %lld s during %s\n",
                             static_cast<long long>(bound.count()), g_current);
                std::abort();
            }
        }
    }

    std::mutex m_mutex;
    std::condition_variable m_wake;
    bool m_done = false;
    std::thread m_thread;
};

// One calculator window and its model; made anew after the window was closed.
class Session : private CalculatorWindowFixture {
public:
    Session() {
        m_boxes = std::make_unique<MessageBoxRecorder>();
        m_boxes->whileShown = [this](const MessageBoxRequest&) {
            QStringList texts;
            for (int f = 0; f < 4; ++f) {
                texts << field(f)->text();
            }
            m_fieldsAtBox.push_back(texts);
            m_visibleAtBoxes = m_visibleAtBoxes && m_dlg->isVisible();
        };
        open();
    }
    ~Session() { m_dlg.reset(); }
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    // Performs the action and checks the window against the model; the failure, if any.
    std::optional<QString> step(const Action& a);

private:
    void open() {
        m_dlg.reset();
        m_model = Model{};
        if (!reopenWindow(
                [this](CRecordCalculatorDlg& dlg) { dlg.setDocumentOpener(&m_opener); })) {
            qFatal("the calculator window did not become active");
        }
        m_boxes->clear();
    }

    // The offscreen platform, unlike a desktop's window manager, does not always hand the
    // activation back to the window when a drop-down closes; without it no shortcut would reach
    // the window.
    void keepActive() {
        QCoreApplication::processEvents();
        if (QApplication::activeWindow() != m_dlg.get() && !activate(*m_dlg)) {
            qFatal("the calculator window did not become active again");
        }
    }

    QComboBox* list(int i) const { return find<QComboBox>(kLists[i].name); }
    QLineEdit* field(int i) const { return find<QLineEdit>(kFields[i].name); }

    void perform(const Action& a, bool& closed);
    std::optional<QString> check(const FormValues& before, const Action& a) const;
    std::optional<QString> checkBoxes() const;

    std::vector<QStringList> m_fieldsAtBox;
    bool m_visibleAtBoxes = true;
    RecordingOpener m_opener;
    Model m_model;
};

int nextSelection(int current, int key, int count) {
    switch (key) {
    case Qt::Key_Up:
    case Qt::Key_PageUp:
        return std::max(current - 1, 0);
    case Qt::Key_Down:
    case Qt::Key_PageDown:
        return std::min(current + 1, count - 1);
    case Qt::Key_Home:
        return 0;
    default:
        return count - 1;
    }
}

void Session::perform(const Action& a, bool& closed) {
    Model& m = m_model;
    switch (a.kind) {
    case Kind::ListKey: {
        QComboBox* l = list(a.target);
        l->setFocus(Qt::TabFocusReason);
        QTest::keyClick(l, static_cast<Qt::Key>(a.key));
        if (m.listEnabled(a.target)) {
            const int next = nextSelection(m.selection[a.target], a.key, kLists[a.target].count);
            if (next != m.selection[a.target]) {
                m.selection[a.target] = next;
                m.selectionChanged(a.target);
            }
        }
        break;
    }
    case Kind::ListPopup: {
        QComboBox* l = list(a.target);
        if (!l->isEnabled()) {
            break; // a greyed list does not drop down
        }
        l->showPopup();
        QAbstractItemView* view = l->view();
        if (a.index < 0) {
            QTest::keyClick(view, Qt::Key_Escape);
            break;
        }
        view->setCurrentIndex(view->model()->index(a.index, 0));
        QTest::keyClick(view, Qt::Key_Return);
        if (a.index != m.selection[a.target]) {
            m.selection[a.target] = a.index;
            m.selectionChanged(a.target);
        }
        break;
    }
    case Kind::ListSearch: {
        // Which entry a typed character finds is the list's own affair (and depends on how fast
        // the keys come); the window must follow whatever the list now shows.
        QComboBox* l = list(a.target);
        l->setFocus(Qt::TabFocusReason);
        QTest::keyClick(l, a.text.at(0).toLatin1());
        if (m.listEnabled(a.target) && l->currentIndex() != m.selection[a.target]) {
            m.selection[a.target] = l->currentIndex();
            m.selectionChanged(a.target);
        }
        break;
    }
    case Kind::ClickCheck:
        QTest::mouseClick(find<QCheckBox>("IDC_CUSTOM_RATE"), Qt::LeftButton);
        m.checkClicked();
        break;
    case Kind::ClickRadio:
        QTest::mouseClick(find<QRadioButton>(kRadios[a.target]), Qt::LeftButton);
        m.radioClicked(a.target);
        break;
    case Kind::ModeShortcut:
        QTest::keyClick(m_dlg.get(), a.target == 0 ? Qt::Key_R : Qt::Key_S, Qt::AltModifier);
        m.radioClicked(a.target);
        break;
    case Kind::Type:
    case Kind::Paste: {
        QLineEdit* e = field(a.target);
        e->setFocus(Qt::MouseFocusReason);
        if (a.replace) {
            QTest::keyClick(e, Qt::Key_A, Qt::ControlModifier);
            if (a.kind == Kind::Type) {
                QTest::keyClick(e, Qt::Key_Delete);
            }
        } else {
            QTest::keyClick(e, Qt::Key_End);
        }
        if (a.kind == Kind::Type) {
            typeKeys(e, a.text);
        } else {
            pasteText(e, a.text);
        }
        if (m.fieldEnabled(a.target)) {
            m.texts[a.target] = a.replace ? a.text : m.texts[a.target] + a.text;
        }
        break;
    }
    case Kind::FocusKey: {
        QWidget* focus = QApplication::focusWidget();
        if (focus == nullptr || focus->window() != m_dlg.get()) {
            focus = m_dlg.get();
        }
        const bool enter = a.key == Qt::Key_Return || a.key == Qt::Key_Enter;
        // Enter on a push button presses that button; anywhere else it presses the default "OK".
        const QString on = qobject_cast<QPushButton*>(focus) != nullptr ? focus->objectName()
                                                                        : QStringLiteral("IDOK");
        if (a.key == Qt::Key_Backtab) {
            QTest::keyClick(focus, Qt::Key_Tab, Qt::ShiftModifier);
        } else {
            QTest::keyClick(focus, static_cast<Qt::Key>(a.key));
        }
        const bool arrow = a.key == Qt::Key_Up || a.key == Qt::Key_Down;
        if (arrow) {
            // An arrow moves a list's selection, moves the check mark between the mode buttons
            // (as a click on the other one does), and elsewhere only moves the focus or the cursor.
            if (auto* l = qobject_cast<QComboBox*>(focus)) {
                for (int i = 0; i < 5; ++i) {
                    if (l == list(i) && m.listEnabled(i)) {
                        const int next = nextSelection(m.selection[i], a.key, kLists[i].count);
                        if (next != m.selection[i]) {
                            m.selection[i] = next;
                            m.selectionChanged(i);
                        }
                    }
                }
            } else if (qobject_cast<QRadioButton*>(focus) != nullptr) {
                const int now = find<QRadioButton>(kRadios[1])->isChecked() ? 1 : 0;
                if (now != m.radio) {
                    m.radioClicked(now);
                }
            }
        } else if (enter && on == QLatin1String("IDOK")) {
            m.estimate();
        } else if (enter && on == QLatin1String("IDCANCEL")) {
            closed = true;
        }
        break;
    }
    case Kind::ClickOk:
        QTest::mouseClick(find<QPushButton>("IDOK"), Qt::LeftButton);
        m.estimate();
        break;
    case Kind::ClickUserGuide:
        QTest::mouseClick(find<QPushButton>("IDC_USER_GUIDE"), Qt::LeftButton);
        break;
    case Kind::Close:
        if (a.target == 1) {
            QTest::mouseClick(find<QPushButton>("IDCANCEL"), Qt::LeftButton);
        } else {
            QWidget* focus = QApplication::focusWidget();
            QTest::keyClick(focus != nullptr && focus->window() == m_dlg.get() ? focus
                                                                               : m_dlg.get(),
                            Qt::Key_Escape);
        }
        closed = true;
        break;
    }
}

std::optional<QString> Session::step(const Action& a) {
    const FormValues before = m_dlg->values();
    m_boxes->clear();
    m_fieldsAtBox.clear();
    m_visibleAtBoxes = true;
    m_model.boxes.clear();
    m_model.lastRateOp = Model::RateOp::None;

    keepActive();
    bool closed = false;
    perform(a, closed);
    // Let queued work (the focus moving to a field that did not read) run as the event loop would.
    QCoreApplication::processEvents();
    if (!closed) {
        keepActive();
    }

    if (closed) {
        if (m_dlg->isVisible()) {
            return QStringLiteral("window: still open after it was closed");
        }
        if (m_dlg->result() != QDialog::Rejected) {
            return QStringLiteral("window: closing did not reject it");
        }
        if (!m_boxes->boxes().empty()) {
            return QStringLiteral("boxes: closing showed \"%1\"").arg(m_boxes->boxes()[0].text);
        }
        if (m_dlg->values() != before) {
            return QStringLiteral("held values: closing read the fields back");
        }
        ++g_stats.closes;
        open();
        return std::nullopt;
    }
    g_stats.estimates += m_model.lastRateOp == Model::RateOp::Estimate;
    g_stats.refreshes += m_model.lastRateOp == Model::RateOp::Refresh;
    for (const ExpectedBox& box : m_model.boxes) {
        g_stats.count(box);
    }
    return check(before, a);
}

std::optional<QString> Session::check(const FormValues& before, const Action&) const {
    const Model& m = m_model;
    const FormValues& v = m_dlg->values();
    if (!m_dlg->isVisible()) {
        return QStringLiteral("window: closed by an action that does not close it");
    }

    // Every list keeps a selection, the one the user chose.
    int sel[5];
    for (int i = 0; i < 5; ++i) {
        sel[i] = list(i)->currentIndex();
        if (sel[i] < 0) {
            return QStringLiteral("selection: %1 lost its selection").arg(kLists[i].name);
        }
        if (sel[i] != m.selection[i]) {
            return QStringLiteral("selection: %1 shows entry %2, expected %3")
                .arg(kLists[i].name)
                .arg(sel[i])
                .arg(m.selection[i]);
        }
    }
    if (list(kFrameRate)->itemText(0) !=
        QString::fromLatin1(sel[kStandard] == 0 ? "25 FPS" : "30 FPS")) {
        return QStringLiteral("selection: the frame rates are not those of the standard");
    }

    // The enabling rules follow the check box and the mode.
    const bool checked = find<QCheckBox>("IDC_CUSTOM_RATE")->isChecked();
    const bool rt = find<QRadioButton>(kRadios[0])->isChecked();
    const bool so = find<QRadioButton>(kRadios[1])->isChecked();
    if (checked != m.checked) {
        return QStringLiteral("check box: checked is %1, expected %2").arg(checked).arg(m.checked);
    }
    if (rt == so || (m.radio == 0) != rt) {
        return QStringLiteral("mode: Recording Time %1, Storage Option %2, expected position %3")
            .arg(rt)
            .arg(so)
            .arg(m.radio);
    }
    const struct {
        const char* name;
        bool enabled;
    } rules[] = {{"IDC_CUSTOM_KBPS", checked},
                 {"IDC_RESOLUTION", !checked},
                 {"IDC_FRAME_RATE", !checked},
                 {"IDC_DAYS", rt},
                 {"IDC_HOURS", rt},
                 {"IDC_STORAGE", so},
                 {"IDC_DRIVES", so},
                 {"IDC_STANDARD", true},
                 {"IDC_CAMERAS", true},
                 {"IDC_CUSTOM_RATE", true},
                 {"IDC_RECORDING_TIME", true},
                 {"IDC_STORAGE_OPTION", true},
                 {"IDOK", true},
                 {"IDCANCEL", true},
                 {"IDC_USER_GUIDE", true}};
    for (const auto& rule : rules) {
        if (find<QWidget>(rule.name)->isEnabled() != rule.enabled) {
            return QStringLiteral("enabling: %1 is %2 with the box %3 in %4")
                .arg(rule.name,
                     rule.enabled ? QStringLiteral("disabled") : QStringLiteral("enabled"),
                     checked ? QStringLiteral("checked") : QStringLiteral("unchecked"),
                     rt ? QStringLiteral("Recording Time") : QStringLiteral("Storage Option"));
        }
    }

    // The working rate is a per-camera hourly rate between operations.
    const double table = recommendedMbps(sel);
    switch (m.lastRateOp) {
    case Model::RateOp::Estimate:
        if (v.m_dRate != 900.0) {
            return QStringLiteral("working rate: %1 after an estimate, expected 900")
                .arg(v.m_dRate, 0, 'g', 17);
        }
        break;
    case Model::RateOp::Refresh:
        if (v.m_dRate != table * 450.0) {
            return QStringLiteral("working rate: %1 after a refresh, expected %2")
                .arg(v.m_dRate, 0, 'g', 17)
                .arg(table * 450.0, 0, 'g', 17);
        }
        break;
    case Model::RateOp::None:
        if (v.m_dRate != before.m_dRate) {
            return QStringLiteral("working rate: changed from %1 to %2 by an action that sets "
                                  "no rate")
                .arg(before.m_dRate, 0, 'g', 17)
                .arg(v.m_dRate, 0, 'g', 17);
        }
        break;
    }

    // Every change of resolution, frame rate or standard, and every uncheck, refreshes the
    // display, and nothing else changes those lists: it always shows their recommended rate.
    const QString display = find<QLabel>("IDC_BIT_RATE")->text();
    const QString recommended = rateText(table);
    if (display != recommended) {
        return QStringLiteral("rate display: \"%1\", expected \"%2\"").arg(display, recommended);
    }

    for (int f = 0; f < 4; ++f) {
        const QString text = field(f)->text();
        if (text != m.texts[f]) {
            return QStringLiteral("field text: %1 shows \"%2\", expected \"%3\"")
                .arg(kFields[f].name, visible(text), visible(m.texts[f]));
        }
    }
    if (v != m.values) {
        return QStringLiteral("held values: %1; expected %2")
            .arg(describeValues(v), describeValues(m.values));
    }
    return checkBoxes();
}

std::optional<QString> Session::checkBoxes() const {
    const auto& got = m_boxes->boxes();
    const auto& want = m_model.boxes;
    auto list = [](const auto& boxes, auto text) {
        QStringList all;
        for (const auto& b : boxes) {
            all << QStringLiteral("\"%1\"").arg(visible(text(b)));
        }
        return all.join(QStringLiteral(", "));
    };
    if (!m_visibleAtBoxes) {
        return QStringLiteral("boxes: a box came up while the window was not shown");
    }
    if (got.size() != want.size()) {
        return QStringLiteral("boxes: shown %1, expected %2")
            .arg(list(got, [](const MessageBoxRequest& b) { return b.text; }),
                 list(want, [](const ExpectedBox& b) {
                     return b.report ? QStringLiteral("(report on unreadable fields)") : b.text;
                 }));
    }
    for (std::size_t i = 0; i < got.size(); ++i) {
        const MessageBoxRequest& g = got[i];
        const ExpectedBox& w = want[i];
        if (g.owner != m_dlg.get()) {
            return QStringLiteral("boxes: \"%1\" is not owned by the window").arg(g.text);
        }
        if (m_fieldsAtBox[i] != w.fields) {
            return QStringLiteral("boxes: while \"%1\" is up the fields show %2, expected %3")
                .arg(visible(g.text), visible(m_fieldsAtBox[i].join(QStringLiteral(" | "))),
                     visible(w.fields.join(QStringLiteral(" | "))));
        }
        if (!w.report) {
            if (g.text != w.text || g.caption != w.caption || g.icon != w.icon) {
                return QStringLiteral("boxes: shown \"%1\" (caption \"%2\"), expected \"%3\" "
                                      "(caption \"%4\")")
                    .arg(g.text, g.caption, w.text, w.caption);
            }
            continue;
        }
        if (g.icon != MessageIcon::Warning || g.caption != Model::kCaption) {
            return QStringLiteral("boxes: the report \"%1\" has the wrong caption or icon")
                .arg(visible(g.text));
        }
        QStringList lines = g.text.split(QLatin1Char('\n'));
        const QString head = w.badFields.size() == 1
                                 ? QStringLiteral("This field could not be read")
                                 : QStringLiteral("These fields could not be read");
        if (!lines.first().startsWith(head)) {
            return QStringLiteral("boxes: the report begins \"%1\"").arg(lines.first());
        }
        lines.removeFirst();
        lines.removeAll(QString());
        if (lines.size() != static_cast<qsizetype>(w.badFields.size())) {
            return QStringLiteral("boxes: the report \"%1\" names %2 fields, expected %3")
                .arg(visible(g.text))
                .arg(lines.size())
                .arg(w.badFields.size());
        }
        // The report names the fields as they stand on the screen: the rate field, days, hours,
        // then the drive count.
        constexpr int kScreenRank[] = {2, 1, 0, 3};
        std::vector<int> named = w.badFields;
        std::stable_sort(named.begin(), named.end(),
                         [&](int a, int b) { return kScreenRank[a] < kScreenRank[b]; });
        for (std::size_t j = 0; j < named.size(); ++j) {
            const QString name = field(named[j])->accessibleName() + QStringLiteral(": ");
            if (!lines[static_cast<qsizetype>(j)].startsWith(name)) {
                return QStringLiteral("boxes: report line \"%1\", expected it to name %2")
                    .arg(visible(lines[static_cast<qsizetype>(j)]), name);
            }
        }
    }
    return std::nullopt;
}

struct Failure {
    std::size_t at; // index of the failing action
    QString what;
};

// The part of a failure that must stay the same while shrinking: the invariant's name.
QString failureClass(const QString& what) {
    return what.section(QLatin1Char(':'), 0, 0);
}

std::optional<Failure> replay(const std::vector<Action>& actions) {
    Session session;
    for (std::size_t i = 0; i < actions.size(); ++i) {
        std::snprintf(g_current, sizeof g_current, "replay of action %zu: %s", i + 1,
                      qPrintable(describe(actions[i])));
        ++g_progress;
        if (auto what = session.step(actions[i])) {
            return Failure{i, *what};
        }
    }
    return std::nullopt;
}

// The time the shrinking of a failure may take, besides the candidate it is replaying.
constexpr qint64 kShrinkBudgetMs = 180000;

// Delta debugging: drops chunks of actions while the same kind of failure remains, within a time
// budget; each candidate is cut after the action that fails.
std::vector<Action> shrink(std::vector<Action> actions, const QString& what) {
    const QString wanted = failureClass(what);
    QElapsedTimer clock;
    clock.start();
    std::size_t parts = 2;
    while (actions.size() >= 2 && clock.elapsed() < kShrinkBudgetMs) {
        const std::size_t chunk = (actions.size() + parts - 1) / parts;
        bool reduced = false;
        for (std::size_t start = 0; start < actions.size() && clock.elapsed() < kShrinkBudgetMs;
             start += chunk) {
            std::vector<Action> candidate(actions.begin(),
                                          actions.begin() + static_cast<std::ptrdiff_t>(start));
            const std::size_t end = std::min(actions.size(), start + chunk);
            candidate.insert(candidate.end(), actions.begin() + static_cast<std::ptrdiff_t>(end),
                             actions.end());
            if (candidate.empty()) {
                continue;
            }
            if (auto f = replay(candidate); f && failureClass(f->what) == wanted) {
                candidate.resize(f->at + 1);
                actions = std::move(candidate);
                parts = std::max<std::size_t>(parts - 1, 2);
                reduced = true;
                break;
            }
        }
        if (!reduced) {
            if (parts >= actions.size()) {
                break;
            }
            parts = std::min(parts * 2, actions.size());
        }
    }
    return actions;
}

// Notes of the offscreen platform (on every drop-down) and of the font fallback (on digits of
// other scripts); nothing to do with the window.
QtMessageHandler g_previousHandler = nullptr;
void quietOffscreenNotes(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    if (type == QtWarningMsg && (text.startsWith(QLatin1String("This plugin does not support")) ||
                                 text.contains(QLatin1String("OpenType support missing")))) {
        return;
    }
    g_previousHandler(type, context, text);
}

std::uint64_t environmentNumber(const char* name, std::uint64_t fallback) {
    const char* text = std::getenv(name);
    if (text == nullptr || *text == '\0') {
        return fallback;
    }
    return std::strtoull(text, nullptr, 10);
}

constexpr std::uint64_t kDefaultActions = 5000;

// The time a run may take in all: 30 ms an action, far above the millisecond or so that one takes
// (a few in the sanitizer build), for the run and the two replays that a failure adds, then the
// shrinking's budget and a minute more. The build's test entry gives CTest a bound above it.
constexpr std::uint64_t kRunMsPerAction = 30;
constexpr std::uint64_t kRunExtraMs = static_cast<std::uint64_t>(kShrinkBudgetMs) + 60000;

} // namespace

class StressTest : public QObject {
    Q_OBJECT

public:
    // QtTest ends a test function that runs past QTEST_FUNCTION_TIMEOUT milliseconds (five
    // minutes unless set) as a crash, which a long run would reach with nothing wrong; unless it
    // is set, the run sets it to its own time. A single action that hangs is the watchdog's.
    static void initMain() {
        if (qEnvironmentVariableIsSet("QTEST_FUNCTION_TIMEOUT")) {
            return;
        }
        const std::uint64_t count = environmentNumber("OMBRIX_STRESS_ACTIONS", kDefaultActions);
        const std::uint64_t limit = std::numeric_limits<int>::max();
        const std::uint64_t ms = count > (limit - kRunExtraMs) / kRunMsPerAction
                                     ? limit
                                     : count * kRunMsPerAction + kRunExtraMs;
        qputenv("QTEST_FUNCTION_TIMEOUT", QByteArray::number(static_cast<qulonglong>(ms)));
    }

private slots:
    void randomActions();
};

void StressTest::randomActions() {
    const std::uint64_t seed = environmentNumber("OMBRIX_STRESS_SEED", 1);
    const std::uint64_t count = environmentNumber("OMBRIX_STRESS_ACTIONS", kDefaultActions);
    const auto bound = std::chrono::seconds(environmentNumber("OMBRIX_STRESS_ACTION_SECONDS", 60));
    qInfo("seed %llu, %llu actions", static_cast<unsigned long long>(seed),
          static_cast<unsigned long long>(count));
    g_previousHandler = qInstallMessageHandler(quietOffscreenNotes);
    // The user guide is found, so "User Guide" only asks the recording opener to open it.
    QTemporaryDir guideDir;
    QVERIFY(guideDir.isValid());
    QFile guide(guideDir.filePath(QString::fromLatin1(kUserGuideFileName.c_str())));
    QVERIFY(guide.open(QIODevice::WriteOnly));
    guide.close();
    const QString previousDir = QDir::currentPath();
    QVERIFY(QDir::setCurrent(guideDir.path()));
    const auto restoreDir = qScopeGuard([&] { QDir::setCurrent(previousDir); });
    std::signal(SIGSEGV, reportCrash);
    std::signal(SIGABRT, reportCrash);
    const Watchdog watchdog(bound);

    Generator generator(seed);
    std::vector<Action> done;
    done.reserve(static_cast<std::size_t>(count));
    std::optional<Failure> failure;
    {
        Session session;
        for (std::uint64_t i = 0; i < count && !failure; ++i) {
            done.push_back(generator.next());
            std::snprintf(g_current, sizeof g_current, "action %llu of seed %llu: %s",
                          static_cast<unsigned long long>(i + 1),
                          static_cast<unsigned long long>(seed), qPrintable(describe(done.back())));
            ++g_progress;
            if (auto what = session.step(done.back())) {
                failure = Failure{done.size() - 1, *what};
            }
        }
    }
    const Stats& st = g_stats;
    qInfo("%ld estimates (%ld drive counts, %ld recording times), %ld refreshes of the rate, %ld "
          "closes; boxes: %ld reports on unreadable fields, %ld on the customized rate, %ld on "
          "negative days or hours, %ld on the hours, %ld on the days",
          st.estimates, st.drives, st.times, st.refreshes, st.closes, st.reports, st.rateBoxes,
          st.negative, st.hoursBoxes, st.daysBoxes);
    if (!failure) {
        // A run of this length reaches every path at least once; one that does not has lost
        // its way (a list that no longer takes keys, a box that never comes up) without
        // failing a check.
        if (count >= 2000) {
            const struct {
                const char* what;
                long seen;
            } paths[] = {{"estimates", st.estimates},
                         {"Recording Time results", st.drives},
                         {"Storage Option results", st.times},
                         {"refreshes of the rate", st.refreshes},
                         {"closes", st.closes},
                         {"reports on unreadable fields", st.reports},
                         {"boxes on the customized rate", st.rateBoxes},
                         {"boxes on negative days or hours", st.negative},
                         {"boxes on the hours", st.hoursBoxes},
                         {"boxes on the days", st.daysBoxes}};
            for (const auto& path : paths) {
                QVERIFY2(path.seen > 0, qPrintable(QStringLiteral("no %1 in %2 actions of seed %3")
                                                       .arg(QLatin1String(path.what))
                                                       .arg(count)
                                                       .arg(seed)));
            }
        }
        return;
    }
    const std::vector<Action> shortest = shrink(done, failure->what);
    const std::optional<Failure> again = replay(shortest);
    QString report = QStringLiteral("seed %1, action %2 of %3: %4\nshortest list (%5 actions):")
                         .arg(seed)
                         .arg(failure->at + 1)
                         .arg(count)
                         .arg(failure->what)
                         .arg(shortest.size());
    for (std::size_t i = 0; i < shortest.size(); ++i) {
        report += QStringLiteral("\n  %1. %2").arg(i + 1).arg(describe(shortest[i]));
    }
    if (again) {
        report += QStringLiteral("\nwhich fails with: %1").arg(again->what);
    }
    QFAIL(qPrintable(report));
}

QTEST_MAIN(StressTest)
#include "stress_test.moc"
