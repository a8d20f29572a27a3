#pragma once

#include <QString>

class QComboBox;

// Operations on a drop-down list from code. None of them raises the list's selection-change event:
// only the user's actions do.
namespace ombrix {

/// Empties the list.
void resetList(QComboBox& list);
/// Inserts a label at the position (clamped to the end); a list never sorts by itself.
void insertListEntry(QComboBox& list, int position, const QString& label);
/// Attaches an integer to the entry at the position; nothing happens for a position of no entry.
void setListEntryData(QComboBox& list, int position, int data);
/// Selects the entry at the position; -1 clears the selection.
void selectListEntry(QComboBox& list, int position);
/// The selected position, -1 when none is selected.
int listSelection(const QComboBox& list);
/// The integer attached to the entry at the position; -1 when the position names no entry.
int listEntryData(const QComboBox& list, int position);

/// Makes the list take the mouse wheel only while it has the keyboard focus: a wheel turned over
/// it otherwise goes on to the window, so scrolling across the window changes no selection. The
/// wheel does not give it the focus either.
void takeWheelOnlyWithFocus(QComboBox& list);

} // namespace ombrix
