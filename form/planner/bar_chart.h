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

/// The widest name and the widest value of some bars, in the font they are drawn in.
struct BarWidths {
    double label = 0.0;
    double value = 0.0;
};

/// Draws one horizontal bar a group, longest for the largest value, with the name before it and
/// the value after it, inside the rectangle, laid out by the widths of the bars' texts in the
/// painter's font. Nothing is drawn for no bars.
void paintBarChart(QPainter& painter, const QRectF& area, const std::vector<ChartBar>& bars,
                   const BarWidths& widths);

/// The bar picture of GB per day by group as a widget, named for screen readers by its title
/// and described by the bars' values. Its texts are measured when the bars are set, each again
/// only where it changed, and all again when the font changes, never while painting.
class BarChartWidget : public QWidget {
    Q_OBJECT

public:
    explicit BarChartWidget(QWidget* parent = nullptr);

    void setBars(std::vector<ChartBar> bars);
    const std::vector<ChartBar>& bars() const { return m_bars; }
    /// The widths the bars are drawn by, in the widget's font.
    BarWidths widths() const { return m_widest; }

    QSize sizeHint() const override;

protected:
    void changeEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    // Measures the bars' texts, keeping the widths of those the same as in `before`.
    void measure(const std::vector<ChartBar>& before);

    std::vector<ChartBar> m_bars;
    std::vector<BarWidths> m_widths; // each bar's, in the order of m_bars
    BarWidths m_widest;
};

} // namespace ombrix
