#include "form/dialog/dialog_builder.h"

#include "form/dialog/button_style.h"
#include "form/dialog/list_control.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QFontMetricsF>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QProxyStyle>
#include <QPushButton>
#include <QRadioButton>
#include <QStyleOptionComboBox>

#include <algorithm>
#include <cmath>

namespace ombrix {
namespace {

bool has(ControlFlags flags, ControlFlags flag) {
    return (static_cast<std::uint32_t>(flags) & static_cast<std::uint32_t>(flag)) != 0;
}

const char* findName(const DialogTemplate& t, int id) {
    for (const ControlName& n : t.names) {
        if (n.id == id) {
            return n.name;
        }
    }
    return nullptr;
}

const char* findLabel(const DialogTemplate& t, int id) {
    for (const ControlLabel& l : t.labels) {
        if (l.id == id) {
            return l.label;
        }
    }
    return nullptr;
}

// Some styles drop a list down as a menu over the closed field, as tall as all its entries; the
// template's height is to limit it, so the lists drop down as plain scrolling lists instead.
class ListPopupStyle final : public QProxyStyle {
public:
    using QProxyStyle::QProxyStyle;

    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* returnData) const override {
        if (hint == SH_ComboBox_Popup) {
            return 0;
        }
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    }
};

QStyle* listPopupStyle() {
    static QPointer<QStyle> style;
    if (style.isNull()) {
        style = new ListPopupStyle(QApplication::style()->name());
        style->setParent(qApp);
    }
    return style;
}

// A drop-down list whose popup is made when it is first needed, not at start. QComboBox answers a
// new style by restyling its popup, making the popup first when it has none; the list takes its
// style before it has a popup, and the popup, made on first use, takes the style it finds.
class DropDownList final : public QComboBox {
public:
    explicit DropDownList(QWidget* parent) : QComboBox(parent) {
        m_styling = true;
        setStyle(listPopupStyle());
        m_styling = false;
    }

    // A field with room for a line of text or an icon: the same height for every list, whatever
    // its entries. The width is the template's, so the entries are never measured.
    QSize sizeHint() const override {
        QStyleOptionComboBox option;
        initStyleOption(&option);
        const int line = static_cast<int>(std::ceil(QFontMetricsF(font()).height()));
        const QSize contents(0, std::max(line, iconSize().height()) + 2);
        return style()->sizeFromContents(QStyle::CT_ComboBox, &option, contents, this);
    }

protected:
    void changeEvent(QEvent* event) override {
        if (m_styling && event->type() == QEvent::StyleChange) {
            QWidget::changeEvent(event);
            return;
        }
        QComboBox::changeEvent(event);
    }

private:
    bool m_styling = false;
};

// Qt gives a radio button of a group the Tab stop whenever it takes the focus; a radio button that
// is no tab stop gives it back at once, so Tab never lands on it.
class NoTabRadioButton final : public QRadioButton {
public:
    using QRadioButton::QRadioButton;

protected:
    void focusInEvent(QFocusEvent* event) override {
        QRadioButton::focusInEvent(event);
        setFocusPolicy(Qt::ClickFocus);
    }
};

QWidget* makeWidget(const ControlSpec& control, QDialog& dialog) {
    const QString caption = QString::fromLatin1(control.caption);
    const bool right = has(control.flags, RightAligned);
    switch (control.kind) {
    case ControlKind::PushButton: {
        auto* button = new QPushButton(caption, &dialog);
        button->setDefault(has(control.flags, DefaultButton));
        button->setStyle(focusMarkingButtonStyle());
        return button;
    }
    case ControlKind::DropDownList: {
        auto* list = new DropDownList(&dialog);
        takeWheelOnlyWithFocus(*list);
        return list;
    }
    case ControlKind::Text: {
        auto* text = new QLabel(caption, &dialog);
        text->setTextFormat(Qt::PlainText);
        text->setWordWrap(true);
        text->setAlignment((right ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignTop);
        return text;
    }
    case ControlKind::Edit: {
        auto* edit = new QLineEdit(caption, &dialog);
        edit->setFrame(has(control.flags, Border));
        edit->setAlignment((right ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
        return edit;
    }
    case ControlKind::CheckBox:
        return new QCheckBox(caption, &dialog);
    case ControlKind::RadioButton:
        if (!has(control.flags, TabStop)) {
            return new NoTabRadioButton(caption, &dialog);
        }
        return new QRadioButton(caption, &dialog);
    case ControlKind::Separator: {
        auto* line = new QFrame(&dialog);
        line->setFrameShape(QFrame::HLine);
        line->setFrameShadow(has(control.flags, Sunken) ? QFrame::Sunken : QFrame::Plain);
        return line;
    }
    case ControlKind::Icon:
        return new QLabel(&dialog);
    }
    return new QWidget(&dialog);
}

// A text reads as what it shows, which may change (a rate display), so it gets no name of its own;
// a separator line is announced by its role alone.
QString accessibleNameOf(const DialogTemplate& t, const ControlSpec& control) {
    switch (control.kind) {
    case ControlKind::Text:
    case ControlKind::Separator:
        return {};
    case ControlKind::Icon:
        return QStringLiteral("Icon");
    default:
        break;
    }
    if (const char* label = findLabel(t, control.id)) {
        return QString::fromLatin1(label);
    }
    return QString::fromLatin1(control.caption).trimmed();
}

// A frame drawn as a line is a separator to a screen reader, not an empty frame.
QAccessibleInterface* accessibleSeparator(const QString& className, QObject* object) {
    auto* frame = qobject_cast<QFrame*>(object);
    if (className != QLatin1String("QFrame") || frame == nullptr ||
        (frame->frameShape() != QFrame::HLine && frame->frameShape() != QFrame::VLine)) {
        return nullptr;
    }
    return new QAccessibleWidget(frame, QAccessible::Separator);
}

// Screen readers find the label of a control through a labelled-by relation, which a text makes
// by naming the control its buddy; a list is announced by its value and nothing else without one.
// The text is the one in the window whose caption is the control's label; a list whose label the
// window does not show gets an unseen text that carries it.
void relateLabels(QDialog& dialog, const DialogTemplate& t, const std::vector<QWidget*>& controls,
                  const std::map<int, QWidget*>& byId) {
    for (const ControlLabel& label : t.labels) {
        const auto target = byId.find(label.id);
        if (target == byId.end()) {
            continue;
        }
        const QString text = QString::fromLatin1(label.label);
        QLabel* caption = nullptr;
        for (std::size_t row = 0; row < t.controls.size() && caption == nullptr; ++row) {
            if (t.controls[row].kind == ControlKind::Text && t.controls[row].id == -1 &&
                QString::fromLatin1(t.controls[row].caption).trimmed() == text) {
                caption = static_cast<QLabel*>(controls[row]);
            }
        }
        if (caption == nullptr && qobject_cast<QComboBox*>(target->second) != nullptr) {
            caption = new QLabel(text, &dialog);
            caption->setObjectName(target->second->objectName() + QStringLiteral("_label"));
            caption->setGeometry(target->second->geometry());
            caption->hide();
        }
        if (caption != nullptr) {
            caption->setBuddy(target->second);
        }
    }
}

// How wide the control must be to show its caption whole on one line: a check box or radio button
// with its indicator, a one-line text that would otherwise wrap or be cut. 0 for other controls and
// for texts laid out on two lines or more, which wrap by design.
int captionWidth(QWidget* w, ControlKind kind, const DialogUnits& units) {
    switch (kind) {
    case ControlKind::CheckBox:
    case ControlKind::RadioButton:
        return w->sizeHint().width();
    case ControlKind::Text: {
        auto* text = static_cast<QLabel*>(w);
        // A line of text is 8 units high.
        if (text->text().isEmpty() || text->height() >= units.toPixelsY(16)) {
            return 0;
        }
        // Wrapping lays the text out in fractions of a pixel, so round up and keep one to spare.
        const double advance = QFontMetricsF(text->font()).horizontalAdvance(text->text());
        return static_cast<int>(std::ceil(advance)) + 1 +
               (text->width() - text->contentsRect().width());
    }
    default:
        return 0;
    }
}

// A caption that still does not fit once its control has taken the free room beside it (a
// monospaced font runs wider than the average its units rest on) is set in a condensed form of its
// font, no narrower than three quarters, rather than cut.
void condenseToFit(QWidget* w, ControlKind kind, const DialogUnits& units) {
    constexpr int kNarrowest = 75;
    for (int stretch = 100; captionWidth(w, kind, units) > w->width() && stretch > kNarrowest;) {
        stretch -= 1;
        QFont font = w->font();
        font.setStretch(stretch);
        w->setFont(font);
    }
}

// A captioned control that needs more room than the template gives (fonts differ in how wide their
// lowercase letters run) takes what it needs of the free space to its right, up to one unit before
// the next control on its row or the window's edge.
void widenCaptionedControls(const std::vector<QWidget*>& controls,
                            const std::vector<ControlKind>& kinds, const DialogUnits& units,
                            int clientWidth) {
    const int gap = units.toPixelsX(1);
    for (std::size_t i = 0; i < controls.size(); ++i) {
        QWidget* w = controls[i];
        const QRect g = w->geometry();
        const int wanted = captionWidth(w, kinds[i], units);
        if (wanted <= g.width()) {
            continue;
        }
        int limit = clientWidth - gap;
        for (const QWidget* other : controls) {
            const QRect o = other->geometry();
            if (other != w && o.left() >= g.right() - gap && o.top() <= g.bottom() &&
                o.bottom() >= g.top()) {
                limit = std::min(limit, o.left() - gap);
            }
        }
        w->resize(std::clamp(limit - g.left(), g.width(), wanted), g.height());
        condenseToFit(w, kinds[i], units);
    }
}

} // namespace

DialogUnits::DialogUnits(const QFont& font) {
    // The same font for every control, so measure it once: the average width over the Latin
    // letters, unrounded, so that captions keep the room the template meant for them.
    const QFontMetricsF metrics(font);
    m_baseX = metrics.horizontalAdvance(
                  QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz")) /
              52.0;
    m_baseY = std::ceil(metrics.height());
}

int DialogUnits::toPixelsX(int units) const {
    return static_cast<int>(std::lround(units * m_baseX / 4.0));
}

int DialogUnits::toPixelsY(int units) const {
    return static_cast<int>(std::lround(units * m_baseY / 8.0));
}

QRect DialogUnits::toPixels(int x, int y, int w, int h) const {
    const int left = toPixelsX(x);
    const int top = toPixelsY(y);
    // Edges are converted, not sizes, so neighbouring controls meet where the template says.
    return QRect(left, top, toPixelsX(x + w) - left, toPixelsY(y + h) - top);
}

QSize DialogUnits::toPixels(QSize units) const {
    return QSize(toPixelsX(units.width()), toPixelsY(units.height()));
}

QWidget* BuiltDialog::control(int id) const {
    const auto it = m_byId.find(id);
    return it == m_byId.end() ? nullptr : it->second;
}

int BuiltDialog::radioGroupPosition(int firstId) const {
    const auto it = m_radioGroups.find(firstId);
    if (it == m_radioGroups.end()) {
        return -1;
    }
    return it->second->checkedId();
}

void BuiltDialog::setRadioGroupPosition(int firstId, int position) {
    const auto it = m_radioGroups.find(firstId);
    if (it == m_radioGroups.end()) {
        return;
    }
    QButtonGroup* group = it->second;
    // An exclusive group will not let its last checked button go, so unchecking all of them needs
    // the exclusion off for a moment.
    group->setExclusive(false);
    for (QAbstractButton* button : group->buttons()) {
        button->setChecked(group->id(button) == position);
    }
    group->setExclusive(true);
}

void BuiltDialog::enableControl(int id, bool enabled) {
    if (QWidget* w = control(id)) {
        w->setEnabled(enabled);
    }
}

QWidget* BuiltDialog::firstTabStop() const {
    for (std::size_t i = 0; i < m_controls.size(); ++i) {
        if (m_tabStops[i] && m_controls[i]->isEnabled()) {
            return m_controls[i];
        }
    }
    return nullptr;
}

BuiltDialog buildDialog(QDialog& dialog, const DialogTemplate& t) {
    static const bool separatorsInstalled = [] {
        QAccessible::installFactory(accessibleSeparator);
        return true;
    }();
    static_cast<void>(separatorsInstalled);
    QFont font = dialog.font();
    font.setPointSize(t.pointSize);
    dialog.setFont(font);

    BuiltDialog built;
    built.m_units = DialogUnits(font);
    const DialogUnits& units = built.m_units;

    dialog.setWindowTitle(QString::fromLatin1(t.title));
    // A title bar with its close box on a frame of fixed size; no minimize, no maximize, no help.
    dialog.setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    dialog.setFixedSize(units.toPixels(QSize(t.width, t.height)));

    built.m_controls.reserve(t.controls.size());
    built.m_tabStops.reserve(t.controls.size());
    int closedListHeight = -1;
    QButtonGroup* radioGroup = nullptr;
    int radioPosition = 0;
    QWidget* previousFocusable = nullptr;

    for (std::size_t row = 0; row < t.controls.size(); ++row) {
        const ControlSpec& control = t.controls[row];
        QWidget* w = makeWidget(control, dialog);

        if (const char* name = findName(t, control.id)) {
            w->setObjectName(QString::fromLatin1(name));
        } else {
            w->setObjectName(QStringLiteral("static_%1").arg(row + 1));
        }
        w->setAccessibleName(accessibleNameOf(t, control));

        QRect geometry = units.toPixels(control.x, control.y, control.w, control.h);
        if (control.kind == ControlKind::DropDownList) {
            // The template gives the dropped-down height; the closed field takes the style's
            // height, and the drop-down shows as many entries as the rest of that height holds.
            if (closedListHeight < 0) {
                closedListHeight = w->sizeHint().height();
            }
            const int itemHeight = std::max(1, static_cast<int>(units.charHeight()));
            const int visible = (geometry.height() - closedListHeight) / itemHeight;
            static_cast<QComboBox*>(w)->setMaxVisibleItems(std::max(1, visible));
            geometry.setHeight(closedListHeight);
        } else if (control.kind == ControlKind::Separator) {
            // A sunken line is drawn two pixels high; less would hide its light half.
            geometry.setHeight(std::max(geometry.height(), 2));
        }
        w->setGeometry(geometry);

        if (has(control.flags, Disabled)) {
            w->setEnabled(false);
        }

        // A radio group runs from a radio button that starts a group up to the next control that
        // starts one; only its radio buttons count as positions.
        if (has(control.flags, Group)) {
            radioGroup = nullptr;
        }
        if (control.kind == ControlKind::RadioButton) {
            if (radioGroup == nullptr) {
                radioGroup = new QButtonGroup(&dialog);
                radioGroup->setExclusive(true);
                radioPosition = 0;
                built.m_radioGroups[control.id] = radioGroup;
            }
            radioGroup->addButton(static_cast<QRadioButton*>(w), radioPosition++);
        }

        const bool tabStop = has(control.flags, TabStop);
        if (tabStop) {
            w->setFocusPolicy(Qt::StrongFocus);
        } else if (w->focusPolicy() != Qt::NoFocus) {
            // A control that is no tab stop still takes the focus when clicked.
            w->setFocusPolicy(Qt::ClickFocus);
        }
        // Every control that can hold the focus joins the chain in template order, so Tab from
        // one that is no tab stop (a clicked radio button) goes on to the next tab stop after it.
        if (w->focusPolicy() != Qt::NoFocus) {
            if (previousFocusable != nullptr) {
                QWidget::setTabOrder(previousFocusable, w);
            }
            previousFocusable = w;
        }

        built.m_controls.push_back(w);
        built.m_kinds.push_back(control.kind);
        built.m_tabStops.push_back(tabStop);
        if (control.id != -1) {
            built.m_byId.emplace(control.id, w);
        }
    }
    widenCaptionedControls(built.m_controls, built.m_kinds, units, dialog.width());
    relateLabels(dialog, t, built.m_controls, built.m_byId);
    return built;
}

bool connectControlEvent(QWidget* control, ControlEvent event, QObject* context,
                         std::function<void()> action) {
    switch (event) {
    case ControlEvent::SelectionChanged:
        // Every change from code goes through the list operations, which block this signal.
        if (auto* list = qobject_cast<QComboBox*>(control)) {
            QObject::connect(list, &QComboBox::currentIndexChanged, context,
                             [action = std::move(action)](int) { action(); });
            return true;
        }
        return false;
    case ControlEvent::Clicked:
        if (auto* button = qobject_cast<QAbstractButton*>(control)) {
            QObject::connect(button, &QAbstractButton::clicked, context,
                             [action = std::move(action)](bool) { action(); });
            return true;
        }
        return false;
    }
    return false;
}

void applyInitialLists(BuiltDialog& built, const DialogTemplate& t) {
    for (const InitialListEntry& entry : t.initialLists) {
        if (auto* list = built.control<QComboBox>(entry.id)) {
            insertListEntry(*list, list->count(), QString::fromLatin1(entry.text));
        }
    }
}

} // namespace ombrix
