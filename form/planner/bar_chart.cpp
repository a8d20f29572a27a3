/*
 * Draws horizontal bars with a name before and a value after each, on a painter the caller
 * supplies or in a widget. The drawing function measures no names or values itself: it lays them
 * out by the widest name and value it is given. The widget keeps one pair of widths per bar beside
 * its bars, refreshes them when bars are set or the font changes, and hands the maxima to the
 * drawing function on each paint.
 */
#include "form/planner/bar_chart.h"

#include <QEvent>
#include <QFontMetricsF>
#include <QPainter>
#include <QStringList>

#include <algorithm>
#include <utility>

namespace ombrix {

void paintBarChart(QPainter& painter, const QRectF& area, const std::vector<ChartBar>& bars,
                   const BarWidths& widths) {
    if (bars.empty() || area.width() <= 0.0 || area.height() <= 0.0) {
        return;
    }
    painter.save();
    const QFontMetricsF metrics(painter.font());
    // Starting from 0 means a set of bars that are all zero leaves the largest at 0, and the
    // length below then skips the division.
    double largest = 0.0;
    for (const ChartBar& bar : bars) {
        largest = std::max(largest, bar.value);
    }
    // Names get at most 35% of the width, so a long one is elided rather than squeezing out the
    // bars: in an area 400 wide, a name of 200 is cut to 140.
    const double labelWidth = std::min(widths.label, area.width() * 0.35);
    const double valueWidth = widths.value;
    const double gap = metrics.averageCharWidth();
    const double barLeft = area.left() + labelWidth + gap;
    // With 400 wide, names 100, values 50 and a gap of 6, bars start at 106 and the longest is 400
    // - 106 - 50 - 6 = 238. Clamped at 0 where the texts leave no room.
    const double barSpace = std::max(0.0, area.right() - barLeft - valueWidth - gap);
    const double rowHeight = area.height() / static_cast<double>(bars.size());
    const double barHeight = std::max(1.0, rowHeight * 0.7);
    // Rows lower than 90% of the font's height would run their texts into each other, so only the
    // bars are drawn.
    const bool withText = rowHeight >= metrics.height() * 0.9;

    const QColor fill(52, 101, 164);
    for (std::size_t i = 0; i < bars.size(); ++i) {
        const ChartBar& bar = bars[i];
        const double top = area.top() + rowHeight * static_cast<double>(i);
        const double length = largest > 0.0 ? barSpace * (bar.value / largest) : 0.0;
        const QRectF rect(barLeft, top + (rowHeight - barHeight) / 2.0, length, barHeight);
        painter.fillRect(rect, fill);
        if (withText) {
            const QRectF labelRect(area.left(), top, labelWidth, rowHeight);
            painter.drawText(labelRect, Qt::AlignRight | Qt::AlignVCenter,
                             metrics.elidedText(bar.label, Qt::ElideRight, labelWidth));
            const QRectF valueRect(rect.right() + gap, top, valueWidth + gap, rowHeight);
            painter.drawText(valueRect, Qt::AlignLeft | Qt::AlignVCenter, bar.valueText);
        }
    }
    // Setting the pen by colour alone gives a solid line one wide, whatever pen the caller had;
    // restore() brings that one back.
    painter.setPen(painter.pen().color());
    painter.drawLine(QPointF(barLeft, area.top()), QPointF(barLeft, area.bottom()));
    painter.restore();
}

BarChartWidget::BarChartWidget(QWidget* parent) : QWidget(parent) {
    setAccessibleName(QStringLiteral("GB per day by group"));
    setMinimumHeight(40);
}

void BarChartWidget::setBars(std::vector<ChartBar> bars) {
    // The old bars are kept until measure() has run, because m_widths still describes them and not
    // the new ones.
    const std::vector<ChartBar> before = std::exchange(m_bars, std::move(bars));
    measure(before);
    QStringList parts;
    for (const ChartBar& bar : m_bars) {
        parts << QStringLiteral("%1: %2 GB").arg(bar.label, bar.valueText);
    }
    setAccessibleDescription(parts.join(QStringLiteral("; ")));
    update();
}

void BarChartWidget::measure(const std::vector<ChartBar>& before) {
    // A refill keeps most names and values: only the texts that changed are measured again.
    const QFontMetricsF metrics(font(), this);
    std::vector<BarWidths> widths;
    widths.reserve(m_bars.size());
    // Rebuilt from zero, so the columns shrink again when the widest bar goes.
    m_widest = {};
    for (std::size_t i = 0; i < m_bars.size(); ++i) {
        const ChartBar& bar = m_bars[i];
        // Bars are compared by position: one inserted at the front shifts the rest, and each text
        // that differs from the old one in its place is measured again.
        const bool known = i < before.size() && i < m_widths.size();
        const BarWidths width{known && before[i].label == bar.label
                                  ? m_widths[i].label
                                  : metrics.horizontalAdvance(bar.label),
                              known && before[i].valueText == bar.valueText
                                  ? m_widths[i].value
                                  : metrics.horizontalAdvance(bar.valueText)};
        m_widest.label = std::max(m_widest.label, width.label);
        m_widest.value = std::max(m_widest.value, width.value);
        widths.push_back(width);
    }
    m_widths = std::move(widths);
}

void BarChartWidget::changeEvent(QEvent* event) {
    if (event->type() == QEvent::FontChange) {
        // No earlier bars means no width is reused; widths in the old font would be wrong even for
        // unchanged texts.
        measure({});
    }
    QWidget::changeEvent(event);
}

QSize BarChartWidget::sizeHint() const {
    return {360, 140};
}

void BarChartWidget::paintEvent(QPaintEvent* /*event*/) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Names, values and the base line take the painter's pen, so they follow the palette; the bars
    // have a fixed colour.
    painter.setPen(palette().color(QPalette::WindowText));
    paintBarChart(painter, QRectF(rect()).adjusted(4, 4, -4, -4), m_bars, m_widest);
}

} // namespace ombrix
