#pragma once

#include "form/dialog/dialog_builder.h"

#include <QString>

#include <cstdint>
#include <string>
#include <vector>

class QWidget;

namespace ombrix {

/// A field whose text did not read as a number of its held value's type.
struct UnreadableField {
    int id;
    QWidget* widget;
    QString text;    ///< what the field held
    QString problem; ///< one line for the user: which field, what it holds, what it wants
};

/// Moves values between a window's fields and held values, one binding per call, in the order
/// of the calls. Reading a field that is not a number keeps the held value, notes the field and
/// goes on with the next binding.
class DataExchange {
public:
    enum class Direction { ToFields, FromFields };

    DataExchange(BuiltDialog& dialog, Direction direction)
        : m_dialog(dialog), m_direction(direction) {}

    bool reading() const { return m_direction == Direction::FromFields; }

    /// A static text or an edit field and a text.
    void text(int id, std::string& held);
    /// An edit field and a signed 32-bit integer, written in decimal.
    void integer(int id, std::int32_t& held);
    /// An edit field and a double, written in general notation with up to 15 significant digits.
    void real(int id, double& held);
    /// The radio group that starts at firstId and the position of its checked button (-1: none).
    void radioGroup(int firstId, std::int32_t& held);

    /// The unreadable fields in the order of the calls.
    const std::vector<UnreadableField>& unreadable() const { return m_unreadable; }
    /// The unreadable fields as the user sees them: top to bottom, then left to right.
    std::vector<UnreadableField> unreadableInScreenOrder() const;

    /// The one message that tells the user about every unreadable field, in screen order; empty
    /// when none.
    QString report() const;

private:
    void note(int id, QWidget* widget, const QString& text, const QString& problem);

    BuiltDialog& m_dialog;
    Direction m_direction;
    std::vector<UnreadableField> m_unreadable;
};

} // namespace ombrix
