// The planner on a screen of 1024 x 768, run at a scale of 1 and of 2: it opens within the
// screen's available area, the results and the status line show, the tables that are full get
// the room, and the size and splitter positions a user sets are there the next time.
#include "core/plan_file.h"
#include "form/planner/site_planner_dlg.h"
#include "form/record_calculator_dlg.h"
#include "tests/support/calculator_window_fixture.h"
#include "tests/support/message_box_recorder.h"
#include "tests/support/modal_script.h"

#include <QApplication>
#include <QHeaderView>
#include <QLabel>
#include <QScreen>
#include <QSettings>
#include <QSplitter>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QUndoStack>

#include <functional>
#include <memory>

using namespace ombrix;
using namespace ombrix::testing;

namespace {

// The part of the widget that shows inside its window.
QRect shownRect(const QWidget& widget) {
    const QRect inWindow(widget.mapTo(widget.window(), QPoint(0, 0)), widget.size());
    return inWindow.intersected(widget.window()->rect());
}

} // namespace

class PlannerFitTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void opensWithinTheScreen();
    void remembersSizeAndSplitters();

private:
    // Opens the planner from a new calculator and runs the check on it, then closes both.
    void withPlanner(const std::function<void(SitePlannerDlg&)>& check);

    QTemporaryDir m_settings;
};

void PlannerFitTest::initTestCase() {
    QVERIFY(m_settings.isValid());
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, m_settings.path());
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, m_settings.path());
    QCOMPARE(QGuiApplication::primaryScreen()->geometry().size() *
                 QGuiApplication::primaryScreen()->devicePixelRatio(),
             QSize(1024, 768));
}

void PlannerFitTest::withPlanner(const std::function<void(SitePlannerDlg&)>& check) {
    MessageBoxRecorder boxes;
    CRecordCalculatorDlg calculator;
    calculator.show();
    QVERIFY(activate(calculator));
    ModalScript script;
    script.then([&](QWidget* up) {
        auto* planner = qobject_cast<SitePlannerDlg*>(up);
        QVERIFY(planner != nullptr);
        check(*planner);
        planner->undoStack()->setClean();
        QTest::keyClick(up, Qt::Key_W, Qt::ControlModifier);
    });
    QTest::keyClick(calculator.windowHandle(), Qt::Key_F2);
    QTRY_COMPARE(script.pendingSteps(), 0);
    QTRY_COMPARE(QApplication::activeModalWidget(), nullptr);
}

void PlannerFitTest::opensWithinTheScreen() {
    QSettings(QStringLiteral("Ombrix Record Calculator"), QStringLiteral("site-planner")).clear();
    withPlanner([](SitePlannerDlg& planner) {
        const QRect available = planner.screen()->availableGeometry();
        QVERIFY2(available.contains(planner.frameGeometry()),
                 qPrintable(QStringLiteral("%1,%2 %3x%4")
                                .arg(planner.frameGeometry().x())
                                .arg(planner.frameGeometry().y())
                                .arg(planner.frameGeometry().width())
                                .arg(planner.frameGeometry().height())));
        QVERIFY(planner.minimumSizeHint().width() <= available.width());
        QVERIFY(planner.minimumSizeHint().height() <= available.height());
        // Give the days a value, so that there are results to show.
        auto* status = findControl<QLabel>(planner, "status");
        QVERIFY(status->isVisible());
        QCOMPARE(shownRect(*status).size(), status->size());
        for (const char* name : {"results", "groupResults", "comparison", "groupTable"}) {
            auto* part = findControl<QWidget>(planner, name);
            QVERIFY2(part->isVisible(), name);
            QCOMPARE(shownRect(*part).size(), part->size());
        }
        // At either scale the result tables show rows and get a useful share of the height:
        // what the figures above them and the chart below do not show, they scroll to.
        auto* sizes = findControl<QTableView>(planner, "comparison");
        auto* groups = findControl<QTableView>(planner, "groupResults");
        const int row = sizes->verticalHeader()->defaultSectionSize();
        const int parts = findControl<QSplitter>(planner, "resultsSplitter")->height();
        QVERIFY2(groups->viewport()->height() >= row,
                 qPrintable(QString::number(groups->viewport()->height())));
        QVERIFY2(sizes->viewport()->height() >= 3 * row,
                 qPrintable(QString::number(sizes->viewport()->height())));
        QVERIFY2((groups->height() + sizes->height()) * 5 >= parts * 2,
                 qPrintable(QStringLiteral("%1 + %2 of %3")
                                .arg(groups->height())
                                .arg(sizes->height())
                                .arg(parts)));
        if (planner.screen()->devicePixelRatio() > 1.0) {
            return;
        }
        // On 1024 x 768 at a scale of 1 the 25 drive sizes get more room than the one group's
        // results.
        QVERIFY(groups->viewport()->height() >= row);
        QVERIFY(sizes->viewport()->height() >= 4 * row);
        QVERIFY(sizes->height() > groups->height());
        QVERIFY(findControl<QWidget>(planner, "results")->width() >= 300);
    });
}

void PlannerFitTest::remembersSizeAndSplitters() {
    QSettings(QStringLiteral("Ombrix Record Calculator"), QStringLiteral("site-planner")).clear();
    QSize size;
    QList<int> split;
    withPlanner([&](SitePlannerDlg& planner) {
        const QRect available = planner.screen()->availableGeometry();
        size = QSize(available.width() * 3 / 4, available.height() * 3 / 4)
                   .expandedTo(planner.minimumSizeHint());
        planner.resize(size);
        QApplication::processEvents();
        auto* splitter = findControl<QSplitter>(planner, "mainSplitter");
        const QList<int> sizes = splitter->sizes();
        splitter->setSizes({sizes[0] - 40, sizes[1] + 40});
        split = splitter->sizes();
    });
    withPlanner([&](SitePlannerDlg& planner) {
        QCOMPARE(planner.size(), size);
        QCOMPARE(findControl<QSplitter>(planner, "mainSplitter")->sizes(), split);
    });
    // A size saved on a larger screen is brought within this one.
    QSettings(QStringLiteral("Ombrix Record Calculator"), QStringLiteral("site-planner"))
        .setValue(QStringLiteral("size"), QSize(4000, 3000));
    withPlanner([](SitePlannerDlg& planner) {
        QVERIFY(planner.screen()->availableGeometry().contains(planner.frameGeometry()));
    });
}

QTEST_MAIN(PlannerFitTest)
#include "planner_fit_test.moc"
