#pragma once

#include <QRectF>
#include <QString>
#include <QWidget>

#include <vector>

class QPainter;

namespace ombrix {

/// One bar: a group's name and its GB per day.
struct ChartBar {
    QString label;
    double value = 0.0;
    QString valueText; ///< the value as the results write it
};

/// Draws one horizontal bar a group, longest for the largest value, with the name before it and
/// the value after it, inside the rectangle. Nothing is drawn for no bars.
void paintBarChart(QPainter& painter, const QRectF& area, const std::vector<ChartBar>& bars);

/// The bar picture of GB per day by group as a widget, named for screen readers by its title
/// and described by the bars' values.
class BarChartWidget : public QWidget {
    Q_OBJECT

public:
    explicit BarChartWidget(QWidget* parent = nullptr);

    void setBars(std::vector<ChartBar> bars);
    const std::vector<ChartBar>& bars() const { return m_bars; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::vector<ChartBar> m_bars;
};

} // namespace ombrix
