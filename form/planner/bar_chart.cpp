#include "form/planner/bar_chart.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QStringList>

#include <algorithm>

namespace ombrix {

void paintBarChart(QPainter& painter, const QRectF& area, const std::vector<ChartBar>& bars) {
    if (bars.empty() || area.width() <= 0.0 || area.height() <= 0.0) {
        return;
    }
    painter.save();
    const QFontMetricsF metrics(painter.font());
    double labelWidth = 0.0;
    double valueWidth = 0.0;
    double largest = 0.0;
    for (const ChartBar& bar : bars) {
        labelWidth = std::max(labelWidth, metrics.horizontalAdvance(bar.label));
        valueWidth = std::max(valueWidth, metrics.horizontalAdvance(bar.valueText));
        largest = std::max(largest, bar.value);
    }
    labelWidth = std::min(labelWidth, area.width() * 0.35);
    const double gap = metrics.averageCharWidth();
    const double barLeft = area.left() + labelWidth + gap;
    const double barSpace = std::max(0.0, area.right() - barLeft - valueWidth - gap);
    const double rowHeight = area.height() / static_cast<double>(bars.size());
    const double barHeight = std::max(1.0, rowHeight * 0.7);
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
    painter.setPen(painter.pen().color());
    painter.drawLine(QPointF(barLeft, area.top()), QPointF(barLeft, area.bottom()));
    painter.restore();
}

BarChartWidget::BarChartWidget(QWidget* parent) : QWidget(parent) {
    setAccessibleName(QStringLiteral("GB per day by group"));
    setMinimumHeight(40);
}

void BarChartWidget::setBars(std::vector<ChartBar> bars) {
    m_bars = std::move(bars);
    QStringList parts;
    for (const ChartBar& bar : m_bars) {
        parts << QStringLiteral("%1: %2 GB").arg(bar.label, bar.valueText);
    }
    setAccessibleDescription(parts.join(QStringLiteral("; ")));
    update();
}

QSize BarChartWidget::sizeHint() const {
    return {360, 140};
}

void BarChartWidget::paintEvent(QPaintEvent* /*event*/) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(palette().color(QPalette::WindowText));
    paintBarChart(painter, QRectF(rect()).adjusted(4, 4, -4, -4), m_bars);
}

} // namespace ombrix
