/*
 * Wraps the application's style in a proxy that lets the base style paint a push button, then
 * strokes a frame over it when focus came by keyboard; one lazily made instance serves every
 * caller.
 */
#include "form/dialog/button_style.h"

#include <QApplication>
#include <QPainter>
#include <QPointer>
#include <QProxyStyle>
#include <QStyleOptionButton>
#include <QStyleOptionFocusRect>

namespace ombrix {
namespace {

class FocusMarkingButtonStyle final : public QProxyStyle {
public:
    using QProxyStyle::QProxyStyle;

    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override {
        QProxyStyle::drawControl(element, option, painter, widget);
        // Both states are needed, so a button focused by a mouse click alone gets no frame.
        if (element != CE_PushButton || !option->state.testFlag(State_HasFocus) ||
            !option->state.testFlag(State_KeyboardFocusChange)) {
            return;
        }
        // A frame in the highlight colour, one pixel inside the button's bevel, where the label
        // never reaches.
        const QRect frame = subElementRect(SE_PushButtonFocusRect, option, widget);
        painter->save();
        QPen pen(option->palette.color(QPalette::Highlight));
        pen.setWidth(1);
        painter->setPen(pen);
        painter->setBrush(Qt::NoBrush);
        // A one-pixel pen paints one pixel past the rectangle's width and height: 10 wide would
        // cover 11 columns, so 9 is passed.
        painter->drawRect(frame.adjusted(0, 0, -1, -1));
        painter->restore();
    }
};

} // namespace

QStyle* focusMarkingButtonStyle() {
    // Becomes null when the application deletes its child style, so a later call builds a new one.
    static QPointer<QStyle> style;
    if (style.isNull()) {
        // Passing the name makes a separate base style; passing the style object would hand the
        // proxy ownership of the application's own.
        style = new FocusMarkingButtonStyle(QApplication::style()->name());
        style->setParent(qApp);
    }
    return style;
}

} // namespace ombrix
