#pragma once

#include "core/dialog_template.h"

#include <QFont>
#include <QRect>
#include <QSize>
#include <QString>

#include <functional>
#include <map>
#include <vector>

class QButtonGroup;
class QDialog;
class QObject;
class QWidget;

namespace ombrix {

/// Dialog units of one font: a horizontal unit is a quarter of its average character width, a
/// vertical unit an eighth of its height.
class DialogUnits {
public:
    DialogUnits() = default;
    explicit DialogUnits(const QFont& font);

    int toPixelsX(int units) const;
    int toPixelsY(int units) const;
    QRect toPixels(int x, int y, int w, int h) const;
    QSize toPixels(QSize units) const;

    double averageCharWidth() const { return m_baseX; }
    double charHeight() const { return m_baseY; }

private:
    double m_baseX = 0.0;
    double m_baseY = 0.0;
};

/// The widgets that buildDialog made, addressed by control id.
class BuiltDialog {
public:
    /// The widget of an addressed control, nullptr for an id the template does not hold.
    QWidget* control(int id) const;
    template <typename W>
    W* control(int id) const {
        return qobject_cast<W*>(control(id));
    }

    /// Every widget in template order, the unaddressed ones included.
    const std::vector<QWidget*>& controls() const { return m_controls; }
    const DialogUnits& units() const { return m_units; }

    /// The position of the checked radio button of the group that starts at firstId, -1 when
    /// none is checked or there is no such group.
    int radioGroupPosition(int firstId) const;
    /// Checks the radio button at the position and unchecks the others; -1 unchecks them all.
    void setRadioGroupPosition(int firstId, int position);

    /// Enables or disables the control with the id; an id not in the template changes nothing.
    void enableControl(int id, bool enabled);

    /// The first enabled tab stop in template order: where the focus starts.
    QWidget* firstTabStop() const;

private:
    friend BuiltDialog buildDialog(QDialog& dialog, const DialogTemplate& dialogTemplate);

    DialogUnits m_units;
    std::vector<QWidget*> m_controls;
    std::vector<ControlKind> m_kinds;
    std::vector<bool> m_tabStops;
    std::map<int, QWidget*> m_byId;
    std::map<int, QButtonGroup*> m_radioGroups;
};

/// Makes the window from a template: title, a fixed client size, its 9-point font (or the size the
/// template names) and every control in template order, which is also the keyboard order. Object
/// names come from the template's names ("static_<row>" for unaddressed rows, counted from 1);
/// accessible names from the caption or the template's labels, except for texts, which read as
/// what they show. A labelled control is the buddy of the text that carries its label, so a
/// screen reader finds it through a labelled-by relation; a list whose label the window does not
/// show gets an unseen text named "<list>_label" for it. Separator lines have the separator role
/// and no name. A check box, radio button or
/// one-line text whose caption needs more room than its place grows into the free room to its right
/// on its row. The widgets belong to the dialog.
BuiltDialog buildDialog(QDialog& dialog, const DialogTemplate& dialogTemplate);

/// The user actions an event table can bind. Changes made from code raise none of them.
enum class ControlEvent {
    SelectionChanged, ///< a drop-down list's selection changed
    Clicked,          ///< a button, check box or radio button was clicked
};

/// Calls action whenever the user raises the event on the control, for as long as context lives.
/// False when that control has no such event.
bool connectControlEvent(QWidget* control, ControlEvent event, QObject* context,
                         std::function<void()> action);

/// Appends the template's initial list entries to their lists, in template order.
void applyInitialLists(BuiltDialog& built, const DialogTemplate& dialogTemplate);

} // namespace ombrix
