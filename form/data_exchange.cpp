/*
 * Each binding call looks its control up in the built dialog by id and, depending on the direction
 * fixed at construction, either writes the held value to the field or reads it back. Numbers pass
 * through the parse and format functions of core, and a failed parse becomes a one-line message
 * that note() stores. report() joins those messages afterwards, so it belongs after the last
 * binding. Notes add up over the object's life, which gives each pass its own object.
 */
#include "form/data_exchange.h"

#include "core/number_format.h"
#include "core/number_input.h"

#include <QLabel>
#include <QLineEdit>

#include <algorithm>

namespace ombrix {
namespace {

// Characters that would break the quoted text's line (control characters, line and paragraph
// separators), reorder the rest of the line or hide in it (direction marks, zero-width spaces).
bool unfitToQuote(QChar c) {
    switch (c.category()) {
    case QChar::Other_Control:
    case QChar::Other_Format:
    case QChar::Separator_Line:
    case QChar::Separator_Paragraph:
        return true;
    default:
        return false;
    }
}

// The field's text as the message quotes it: such characters shown as '?', long texts cut, never
// between the two halves of a character.
QString quoted(const QString& text) {
    constexpr qsizetype kLongest = 40;
    qsizetype length = std::min(text.size(), kLongest);
    // An empty text never reaches at(-1), because the length test fails first. With 41 units and a
    // high surrogate at index 39, the cut moves from 40 to 39.
    if (length < text.size() && text.at(length - 1).isHighSurrogate()) {
        --length;
    }
    QString shown = text.left(length);
    for (QChar& c : shown) {
        if (unfitToQuote(c)) {
            c = QLatin1Char('?');
        }
    }
    if (text.size() > length) {
        shown += QStringLiteral("...");
    }
    return QLatin1Char('"') + shown + QLatin1Char('"');
}

// The widget must not be null; callers check their cast first.
QString fieldName(QWidget* widget) {
    return widget->accessibleName().isEmpty() ? widget->objectName() : widget->accessibleName();
}

// Both values go into one arg() call, so a "%1" or "%2" typed by the user is shown as typed and
// not taken for a placeholder.
QString integerProblem(const QString& name, const QString& text, NumberInputError error) {
    switch (error) {
    case NumberInputError::Empty:
        return QStringLiteral("%1: the field is empty; it needs a whole number.").arg(name);
    case NumberInputError::OutOfRange:
        return QStringLiteral("%1: %2 is outside the whole numbers from -2147483648 to 2147483647.")
            .arg(name, quoted(text));
    case NumberInputError::Malformed:
        break;
    }
    return QStringLiteral("%1: %2 is not a whole number.").arg(name, quoted(text));
}

QString realProblem(const QString& name, const QString& text, NumberInputError error) {
    switch (error) {
    case NumberInputError::Empty:
        return QStringLiteral("%1: the field is empty; it needs a number.").arg(name);
    case NumberInputError::OutOfRange:
        return QStringLiteral("%1: %2 is too large or too small to calculate with.")
            .arg(name, quoted(text));
    case NumberInputError::Malformed:
        break;
    }
    return QStringLiteral("%1: %2 is not a number; write decimals with a point, as in 1.5.")
        .arg(name, quoted(text));
}

} // namespace

void DataExchange::note(int id, QWidget* widget, const QString& text, const QString& problem) {
    m_unreadable.push_back({id, widget, text, problem});
}

// Any text is acceptable, so nothing is noted here. An id with no control, or with one of another
// kind, leaves both sides untouched.
void DataExchange::text(int id, std::string& held) {
    QWidget* w = m_dialog.control(id);
    if (auto* label = qobject_cast<QLabel*>(w)) {
        if (reading()) {
            held = label->text().toStdString();
        } else {
            label->setText(QString::fromStdString(held));
        }
    } else if (auto* edit = qobject_cast<QLineEdit*>(w)) {
        if (reading()) {
            held = edit->text().toStdString();
        } else {
            edit->setText(QString::fromStdString(held));
        }
    }
}

void DataExchange::integer(int id, std::int32_t& held) {
    auto* edit = m_dialog.control<QLineEdit>(id);
    if (edit == nullptr) {
        return;
    }
    if (!reading()) {
        edit->setText(QString::fromStdString(formatInt(held)));
        return;
    }
    const QString text = edit->text();
    const auto input = parseFieldInteger(text.toStdString());
    // The held value is assigned only after a successful parse, which is what lets report()
    // promise that the previous value is kept.
    if (input) {
        held = *input.value;
    } else {
        note(id, edit, text, integerProblem(fieldName(edit), text, input.error));
    }
}

void DataExchange::real(int id, double& held) {
    auto* edit = m_dialog.control<QLineEdit>(id);
    if (edit == nullptr) {
        return;
    }
    if (!reading()) {
        edit->setText(QString::fromStdString(formatFieldReal(held)));
        return;
    }
    const QString text = edit->text();
    const auto input = parseFieldReal(text.toStdString());
    if (input) {
        held = *input.value;
    } else {
        note(id, edit, text, realProblem(fieldName(edit), text, input.error));
    }
}

// Positions count from 0 within the group. Writing -1, or 3 to a group of three, matches no button
// and unchecks them all; reading then gives -1, which replaces the held value without a note.
void DataExchange::radioGroup(int firstId, std::int32_t& held) {
    if (reading()) {
        held = m_dialog.radioGroupPosition(firstId);
    } else {
        m_dialog.setRadioGroupPosition(firstId, held);
    }
}

QString DataExchange::report() const {
    if (m_unreadable.empty()) {
        return {};
    }
    QString text =
        m_unreadable.size() == 1
            ? QStringLiteral("This field could not be read and keeps its previous value:")
            : QStringLiteral("These fields could not be read and keep their previous values:");
    // Each problem brings its own leading newline, so this one leaves a blank line under the
    // heading and the message ends without a line break.
    text += QStringLiteral("\n");
    for (const UnreadableField& field : m_unreadable) {
        text += QStringLiteral("\n") + field.problem;
    }
    return text;
}

} // namespace ombrix
