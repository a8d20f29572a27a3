#pragma once

#include "core/form_values.h"
#include "form/dialog/document_opener.h"
#include "form/record_calculator_dlg.h"
#include "tests/support/message_box_recorder.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class QLineEdit;
class QWidget;

namespace ombrix::testing {

/// The window's child of that name and type; a missing one ends the run at once, naming it, so no
/// test goes on with a control that is not there.
template <typename W>
W* findControl(const QWidget& window, const char* name) {
    auto* w = window.findChild<W*>(QString::fromLatin1(name));
    if (w == nullptr) {
        qFatal("no control %s", name);
    }
    return w;
}

/// Records the documents the window asks to open instead of opening them, and answers as a
/// desktop that opens them (or, with opens false, one that has no application for them).
class RecordingOpener final : public DocumentOpener {
public:
    bool open(const QString& absolutePath) override {
        opened << absolutePath;
        return opens;
    }
    QStringList opened;
    bool opens = true;
};

/// Every value the form holds, named, to compare and to show in a failure.
QString describeValues(const FormValues& values);

/// Everything the calculator shows and holds, a line a control then its held values, to compare
/// before and after.
QStringList snapshot(const CRecordCalculatorDlg& dlg);

/// Activates the window and waits until it is active; false when it does not become active.
bool activate(QWidget& window);

/// Types the text into the widget one key a character, as the user does: printable ASCII and the
/// blank as their keys, any other character (both halves of a surrogate pair together) as a key
/// that carries it.
void typeKeys(QWidget* target, const QString& text);

/// Pastes the text into the widget through the clipboard, for texts no key can type.
void pasteText(QWidget* target, const QString& text);

/// The object name of the widget that has the focus, "(none)" when none has it.
QString focusName();

/// A calculator window, shown and active, whose message boxes are recorded instead of shown.
class CalculatorWindowFixture {
protected:
    using BeforeShow = std::function<void(CRecordCalculatorDlg&)>;

    /// A new recorder and a new window; false when the window did not become active.
    bool openWindow(const BeforeShow& beforeShow = {});
    /// A new window in place of the old one, with the same recorder.
    bool reopenWindow(const BeforeShow& beforeShow = {});
    /// The window first, then its recorder.
    void closeWindow();

    template <typename W>
    W* find(const char* name) const {
        return findControl<W>(*m_dlg, name);
    }
    /// Focuses the field, selects all of it and deletes it, as the user does.
    QLineEdit* clearField(const char* field);
    /// Replaces the field's text by typing.
    void typeInto(const char* field, const QString& text);
    /// Clicks the control with the mouse.
    void press(const char* control);

    std::unique_ptr<MessageBoxRecorder> m_boxes;
    std::unique_ptr<CRecordCalculatorDlg> m_dlg;
};

} // namespace ombrix::testing
