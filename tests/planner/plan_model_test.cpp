/*
 * Tests the planner window's two table models, its bar chart and its cell editor without the
 * window itself. Camera groups go into the group table, edits go through setData as a view would
 * send them, and the results are read back as cell texts, marks, signals and whole groups. An edit
 * is either taken, and then becomes an undo step if a stack is set, or refused with a reason, and
 * then the group stays as it was. The figure table is filled with rows and notes and must announce
 * no more rows than the span that changed. Many tests run under Qt's model checks, which watch the
 * model directly and through a sorting proxy.
 */
#include "form/planner/bar_chart.h"
#include "form/planner/figure_table_model.h"
#include "form/planner/plan_delegate.h"
#include "form/planner/plan_table_model.h"

#include <QAbstractItemModelTester>
#include <QApplication>
#include <QDate>
#include <QFont>
#include <QFontMetricsF>
#include <QLineEdit>
#include <QPoint>
#include <QSignalSpy>
#include <QSortFilterProxyModel>
#include <QTableView>
#include <QTest>
#include <QUndoStack>

#include <algorithm>
#include <memory>

using namespace ombrix;

// Lets the enum travel in a QVariant, which the column of test data needs. It must stand at global
// scope and ahead of the first use.
Q_DECLARE_METATYPE(GroupColumn)

namespace {

// Lobby: 12 cameras of 4CIF PAL at 25 FPS (position 0), all day; Parking: 16 of DCIF PAL at a
// customized 1200 kb/s, 12 hours a day at 35 per cent.
std::vector<CameraGroup> twoGroups() {
    return {
        CameraGroup{"Lobby", 12, 0, 0, FrameRatePosition{0}, 24.0, 100.0},
        CameraGroup{"Parking", 16, 1, 0, CustomKbps{1200.0}, 12.0, 35.0},
    };
}

// Leaves the other fields at their defaults, which must mean the same as the first of twoGroups:
// 4CIF, PAL, 25 FPS, 24 hours and 100 per cent. Tests compare a model row with this one to show
// that a refused or undone edit left nothing behind.
GroupRow lobby() {
    GroupRow row;
    row.name = "Lobby";
    row.cameras = 12;
    return row;
}

// Watches a model with Qt's own contract checks for as long as it lives, the model itself and a
// sorting proxy over it, each failure ending the run.
struct Contract {
    // Create it after the model and before the first fill: then it sees every insert, removal and
    // change, and it is destroyed before the model it points to.
    explicit Contract(QAbstractItemModel* model)
        : proxy(std::make_unique<QSortFilterProxyModel>()) {
        direct = std::make_unique<QAbstractItemModelTester>(
            model, QAbstractItemModelTester::FailureReportingMode::Fatal);
        proxy->setSourceModel(model);
        // The sort makes the proxy keep a mapping of rows of its own, which goes wrong if the
        // model announces an insert, a removal or a change falsely. Column 1 holds the cameras in
        // the group table and the first figure in the other.
        proxy->sort(1, Qt::DescendingOrder);
        // Made last and declared last, so it is destroyed first, while the proxy it watches still
        // exists.
        sorted = std::make_unique<QAbstractItemModelTester>(
            proxy.get(), QAbstractItemModelTester::FailureReportingMode::Fatal);
    }
    std::unique_ptr<QAbstractItemModelTester> direct;
    std::unique_ptr<QSortFilterProxyModel> proxy;
    std::unique_ptr<QAbstractItemModelTester> sorted;
};

} // namespace

// Qt Test runs each private slot as a test, except that a slot ending in _data fills the table of
// cases for the slot of the same name, which then runs once for each case. Every test builds its
// own model, so none depends on what another left.
class PlanModelTest : public QObject {
    Q_OBJECT

private slots:
    void keepsTheModelContract();
    void figureTablesKeepTheContract();
    void refillAnnouncesWhatChanged_data();
    void refillAnnouncesWhatChanged();
    void chartMeasuresWhatItShows();
    void everyResultFieldHasItsPlace();
    void readsEachColumn_data();
    void readsEachColumn();
    void eventsRetentionAndSchedule();
    void tableHasNoChildren();
    void editChangesTheWholeRow_data();
    void editChangesTheWholeRow();
    void rowHeadersCountFromOne();
    void marksMoveWithTheirRows();
    void undoTakesBackEachChange();
    void editorGivesBackTheExactValue();
    void longNamesAreCutWhereShown();
    void keepsWhatTheTableHasNoColumnsFor();
};

// Takes the group table through every kind of change with the checks attached. The row count goes
// 2, 3, 4, 5 by two additions and a copy, and back to 4 by the removal; the copy of row 1 lands
// below it, at row 2.
void PlanModelTest::keepsTheModelContract() {
    QUndoStack undo;
    PlanTableModel model;
    model.setUndoStack(&undo);
    Contract contract(&model);
    model.setGroups(twoGroups());
    model.addGroup(-1);
    model.addGroup(0);
    QCOMPARE(model.duplicateGroup(1), 2);
    model.removeGroup(0);
    QCOMPARE(model.rowCount(), 4);
    // One pair for each column, in column order: a value the cell takes, then one it refuses. The
    // order counts within a row. Standard becomes NTSC before the frame rate is typed, so 12 FPS
    // must be a rate of NTSC as well, and the events exist before their length is set.
    const QVariant edits[kGroupColumnCount][2] = {
        {QStringLiteral("Gate"), 5},
        {QStringLiteral("30"), QStringLiteral("0")},
        {QStringLiteral("CIF"), 9},
        {1, QStringLiteral("SECAM")},
        {QStringLiteral("12 FPS"), QStringLiteral("DCIF")},
        {QStringLiteral("640"), QStringLiteral("fast")},
        {8.5, QStringLiteral("25")},
        {QStringLiteral("55"), QDate(2024, 1, 1)},
        {QStringLiteral("12"), QStringLiteral("0")},
        {QStringLiteral("10"), QStringLiteral("601")},
        {30, QString()},
        {QString(), -1},
        {QStringLiteral("90"), QStringLiteral("1.5")},
        {QString(), QStringLiteral("24")},
    };
    for (int row = 0; row < model.rowCount(); ++row) {
        for (int column = 0; column < kGroupColumnCount; ++column) {
            QVERIFY(model.setData(model.index(row, column), edits[column][0]));
            // The refused value comes after the taken one, so it meets a cell that has already
            // been edited and must not add a step to the undo stack.
            QVERIFY(!model.setData(model.index(row, column), edits[column][1]));
        }
    }
    // Every change undone and redone, one by one.
    while (undo.canUndo()) {
        undo.undo();
    }
    // Back to the two groups of setGroups, not to an empty table: filling the model is no undo
    // step, though the stack was set before it.
    QCOMPARE(model.rowCount(), 2);
    while (undo.canRedo()) {
        undo.redo();
    }
    QCOMPARE(model.rowCount(), 4);
    model.setGroups({});
    QCOMPARE(model.rowCount(), 0);
    // Adding must work on an empty table too, where there is no row to insert beside.
    model.addGroup(-1);
    QCOMPARE(model.rowCount(), 1);
}

// Covers the figure table's refills with the same count of rows, fewer, none and more, then what
// each role of a cell gives, then the note column that can be added and taken away.
void PlanModelTest::figureTablesKeepTheContract() {
    FigureTableModel model(QStringLiteral("Group"), groupColumns());
    Contract contract(&model);
    // The five figures follow the columns of groupColumns: kb/s a camera, Mb/s, GB/h, GB/day and
    // the volume in GB. With the label in front the table has six columns, so Mb/s is column 2.
    const auto row = [](const char* label, double mbps) {
        return FigureRow{QString::fromLatin1(label), QString(), {512.5, mbps, 1.5, 36.0, 1080.0}};
    };
    model.setRows({row("Lobby", 24.0), row("Parking", 18.75)});
    model.setRows({row("Lobby", 25.0), row("Parking", 18.75)}, 1);
    model.setRows({row("Lobby", 25.0)});
    model.setRows({});
    // The rows the checks below read: Gate, Yard and Door, with Door, row 2, chosen.
    model.setRows({row("Gate", 0.25), row("Yard", 1.0), row("Door", 2.0)}, 2);
    QCOMPARE(model.rowCount(), 3);
    QCOMPARE(model.columnCount(), 6);
    // Halves round away from zero: 0.25 is shown as 0.3, and 512.5 below as 513. Rounding halves
    // to even would give 0.2 and 512. The user role keeps the exact figure.
    QCOMPARE(model.index(0, 2).data().toString(), QStringLiteral("0.3"));
    QCOMPARE(model.index(0, 2).data(Qt::UserRole).toDouble(), 0.25);
    // kb/s are whole for people, exact in the tooltip.
    QCOMPARE(model.index(0, 1).data().toString(), QStringLiteral("513"));
    QCOMPARE(model.index(0, 1).data(Qt::ToolTipRole).toString(),
             QStringLiteral("The rate of each camera: the customized kb/s, or the recommended "
                            "Mb/s times 1024. Exactly 512.5."));
    QCOMPARE(model.index(1, 0).data(Qt::AccessibleTextRole).toString(),
             QStringLiteral("Group: Yard"));
    QCOMPARE(model.index(1, 4).data(Qt::AccessibleTextRole).toString(),
             QStringLiteral("GB/day of Yard: 36.0"));
    QCOMPARE(model.headerData(3, Qt::Horizontal).toString(), QStringLiteral("GB/h"));
    // The chosen row says so, and is shown bold.
    QCOMPARE(model.chosenRow(), 2);
    QCOMPARE(model.index(2, 0).data().toString(), QStringLiteral("Door (chosen)"));
    QCOMPARE(model.index(2, 0).data(Qt::AccessibleTextRole).toString(),
             QStringLiteral("Group: Door, the one chosen"));
    // Another cell of the chosen row is bold as well, not just its label. A row that is not chosen
    // gives no font at all, which leaves the view's own font in force.
    QVERIFY(model.index(2, 3).data(Qt::FontRole).value<QFont>().bold());
    QVERIFY(!model.index(1, 3).data(Qt::FontRole).isValid());
    // Copied text has tabs between cells and a line feed after each row, and exact figures in
    // place of rounded ones. The chosen row carries no mark here, so a label is copied as it was
    // given.
    QCOMPARE(model.exactText(),
             QStringLiteral("Group\tkb/s a camera\tMb/s\tGB/h\tGB/day\tVolume GB\n"
                            "Gate\t512.5\t0.25\t1.5\t36\t1080\n"
                            "Yard\t512.5\t1\t1.5\t36\t1080\n"
                            "Door\t512.5\t2\t1.5\t36\t1080\n"));
    // A chosen row past the end marks none.
    model.setRows({row("Gate", 0.25)}, 4);
    // One row was given, so row 4 does not exist.
    QCOMPARE(model.chosenRow(), -1);
    // A note column comes and goes with what it says, rounded in the cell, exact when copied.
    model.setNoteColumn(QStringLiteral("Retention"), QStringLiteral("The time kept"));
    // A note is a pair, the text shown and the exact text. The first goes into the cell; the
    // second goes into the tooltip and the copied text.
    model.setNotes({{QStringLiteral("short by 1.5 GB"), QStringLiteral("short by 1.45 GB")}});
    model.setRows({row("Gate", 0.25)});
    // The label, five figures and the note make seven columns, so the note is column 6.
    QCOMPARE(model.columnCount(), 7);
    QCOMPARE(model.headerData(6, Qt::Horizontal).toString(), QStringLiteral("Retention"));
    QCOMPARE(model.index(0, 6).data().toString(), QStringLiteral("short by 1.5 GB"));
    QCOMPARE(model.index(0, 6).data(Qt::ToolTipRole).toString(),
             QStringLiteral("The time kept. Exactly short by 1.45 GB."));
    QVERIFY(
        model.exactText().endsWith(QStringLiteral("\tRetention\nGate\t512.5\t0.25\t1.5\t36\t1080\t"
                                                  "short by 1.45 GB\n")));
    // An empty caption takes the note column away again.
    model.setNoteColumn(QString(), QString());
    QCOMPARE(model.columnCount(), 6);
}

void PlanModelTest::refillAnnouncesWhatChanged_data() {
    QTest::addColumn<QList<double>>("mbps"); // the Mb/s of Gate, Yard and Door refilled
    QTest::addColumn<QStringList>("labels"); // their labels refilled
    QTest::addColumn<int>("chosen");         // the row chosen in the refill; before, Yard
    QTest::addColumn<QString>("yardNote");   // Yard's note refilled; before, "kept"
    QTest::addColumn<int>("first");          // the rows dataChanged spans, -1 for no signal
    QTest::addColumn<int>("last");
    QTest::addColumn<int>("firstHeader"); // the rows headerDataChanged spans, -1 for none
    QTest::addColumn<int>("lastHeader");
    // Gate starts at 0.0 so that the case with a changed sign can refill it with -0.0.
    const QList<double> same{0.0, 1.0, 2.0};
    const QStringList names{QStringLiteral("Gate"), QStringLiteral("Yard"), QStringLiteral("Door")};
    const QString kept = QStringLiteral("kept");
    // Nothing differs, so neither signal may come.
    QTest::newRow("nothing") << same << names << 1 << kept << -1 << -1 << -1 << -1;
    QTest::newRow("one figure") << QList<double>{0.0, 1.0, 2.5} << names << 1 << kept << 2 << 2
                                << -1 << -1;
    // The next double above 1.0. The cell shows 1.0 as before, but the exact value behind it has
    // changed, so the row still has to be announced.
    QTest::newRow("a last digit") << QList<double>{0.0, 1.0000000000000002, 2.0} << names << 1
                                  << kept << 1 << 1 << -1 << -1;
    // -0.0 == 0.0 is true, so comparing the figures with == would miss this change and send no
    // signal.
    QTest::newRow("a sign") << QList<double>{-0.0, 1.0, 2.0} << names << 1 << kept << 0 << 0 << -1
                            << -1;
    // Gate and Door change and Yard does not. One signal covers the span from row 0 to row 2, with
    // the unchanged row inside it.
    QTest::newRow("two apart") << QList<double>{0.5, 1.0, 3.0} << names << 1 << kept << 0 << 2 << -1
                               << -1;
    // Two rows change when the choice moves from Yard to Gate: one loses its mark and the other
    // gains it, so the span is 0 to 1.
    QTest::newRow("chosen moves") << same << names << 0 << kept << 0 << 1 << -1 << -1;
    // With -1 no row is chosen, and Yard alone loses its mark.
    QTest::newRow("chosen goes") << same << names << -1 << kept << 1 << 1 << -1 << -1;
    QTest::newRow("a note") << same << names << 1 << QStringLiteral("short") << 1 << 1 << -1 << -1;
    // A new label is the one case here that also changes a vertical header, so row 2 is expected
    // in both signals.
    QTest::newRow("a label") << same
                             << QStringList{QStringLiteral("Gate"), QStringLiteral("Yard"),
                                            QStringLiteral("Exit")}
                             << 1 << kept << 2 << 2 << 2 << 2;
}

// A refill of as many rows announces the rows whose cells show something else, and only those,
// so that a view repaints what changed and lays itself out again only for a new label.
void PlanModelTest::refillAnnouncesWhatChanged() {
    QFETCH(QList<double>, mbps);
    QFETCH(QStringList, labels);
    QFETCH(int, chosen);
    QFETCH(QString, yardNote);
    QFETCH(int, first);
    QFETCH(int, last);
    QFETCH(int, firstHeader);
    QFETCH(int, lastHeader);
    FigureTableModel model(QStringLiteral("Group"), groupColumns());
    Contract contract(&model);
    const auto rows = [](const QStringList& names, const QList<double>& figures) {
        std::vector<FigureRow> out;
        for (qsizetype i = 0; i < names.size(); ++i) {
            out.push_back({names[i], QString(), {512.5, figures[i], 1.5, 36.0, 1080.0}});
        }
        return out;
    };
    // Gate and Door have the same note in both fills, so a difference can come from Yard's alone.
    const auto notes = [](const QString& yard) {
        return std::vector<RowNote>{{QStringLiteral("kept"), QStringLiteral("kept")},
                                    {yard, yard},
                                    {QStringLiteral("kept"), QStringLiteral("kept")}};
    };
    // The first fill happens before the spies exist, so its own signals are not counted.
    model.setNoteColumn(QStringLiteral("Retention"), QStringLiteral("The time kept"));
    model.setNotes(notes(QStringLiteral("kept")));
    model.setRows(rows({QStringLiteral("Gate"), QStringLiteral("Yard"), QStringLiteral("Door")},
                       {0.0, 1.0, 2.0}),
                  1);
    // The spies listen from here on and count the signals of the two calls below taken together.
    QSignalSpy cells(&model, &QAbstractItemModel::dataChanged);
    QSignalSpy headers(&model, &QAbstractItemModel::headerDataChanged);
    QSignalSpy reset(&model, &QAbstractItemModel::modelReset);
    // The notes go in ahead of the rows, as in the first fill. Both calls together may send one
    // dataChanged at most, even when a note is what changed.
    model.setNotes(notes(yardNote));
    model.setRows(rows(labels, mbps), chosen);
    // A reset would make a view drop its selection and current cell, so a refill of three rows
    // over three must do without one.
    QCOMPARE(reset.size(), 0);
    QCOMPARE(cells.size(), first < 0 ? 0 : 1);
    if (first >= 0) {
        // The signal spans whole rows, from the label in column 0 to the note in the last column,
        // whichever cell of them changed.
        QCOMPARE(cells.at(0).at(0).toModelIndex(), model.index(first, 0));
        QCOMPARE(cells.at(0).at(1).toModelIndex(), model.index(last, model.columnCount() - 1));
    }
    QCOMPARE(headers.size(), firstHeader < 0 ? 0 : 1);
    if (firstHeader >= 0) {
        QCOMPARE(headers.at(0).at(0).value<Qt::Orientation>(), Qt::Vertical);
        QCOMPARE(headers.at(0).at(1).toInt(), firstHeader);
        QCOMPARE(headers.at(0).at(2).toInt(), lastHeader);
    }
    // Whatever was announced, the cells give the new values.
    for (int row = 0; row < 3; ++row) {
        // Read from the exact values, so a change in the last digit is checked although the shown
        // text is the same.
        QCOMPARE(model.index(row, 2).data(Qt::UserRole).toDouble(), mbps[row]);
        QCOMPARE(model.index(row, 0).data().toString(),
                 row == chosen ? labels[row] + QStringLiteral(" (chosen)") : labels[row]);
    }
    QCOMPARE(model.index(1, 6).data().toString(), yardNote);
}

// The bar picture lays out by the widest name and value it shows, in its own font: after each
// refill, shorter or longer, and after a change of font, never by the widths of texts it showed
// before.
void PlanModelTest::chartMeasuresWhatItShows() {
    struct Step {
        const char* what;
        QStringList labels;
        QStringList values;
        int pointSize; // the chart's font, 0 for as it is
    };
    const QString gate = QStringLiteral("Gate");
    const QString yard = QStringLiteral("Yard");
    const QString longName = QStringLiteral("The car park behind the loading bays");
    const std::vector<Step> steps{
        {"first fill", {gate, yard}, {QStringLiteral("1.0"), QStringLiteral("10.0")}, 0},
        {"a longer name", {gate, longName}, {QStringLiteral("1.0"), QStringLiteral("10.0")}, 0},
        {"a longer value", {gate, longName}, {QStringLiteral("1.0"), QStringLiteral("1000.5")}, 0},
        {"shorter again", {gate, yard}, {QStringLiteral("1.0"), QStringLiteral("10.0")}, 0},
        {"one bar fewer", {longName}, {QStringLiteral("7.5")}, 0},
        {"one bar more", {longName, gate}, {QStringLiteral("7.5"), QStringLiteral("99999.9")}, 0},
        {"a larger font", {longName, gate}, {QStringLiteral("7.5"), QStringLiteral("99999.9")}, 30},
        {"no bars", {}, {}, 0},
    };
    BarChartWidget chart;
    chart.resize(360, 140);
    for (const Step& step : steps) {
        // This step changes the font and does not call setBars, so the chart has to measure again
        // because of the font alone. Its texts repeat those of the step before, which the chart
        // still holds.
        if (step.pointSize > 0) {
            QFont font = chart.font();
            font.setPointSize(step.pointSize);
            chart.setFont(font);
        } else {
            std::vector<ChartBar> bars;
            for (qsizetype i = 0; i < step.labels.size(); ++i) {
                // The second field is the bar's number and the third the text beside it. The text
                // is what is measured, so the numbers are simply 1, 2 and so on.
                bars.push_back({step.labels[i], 1.0 + static_cast<double>(i), step.values[i]});
            }
            chart.setBars(std::move(bars));
        }
        // Made from the chart's own font and device, as the chart must do it. The widths can then
        // be compared exactly below, with no tolerance.
        const QFontMetricsF metrics(chart.font(), &chart);
        double label = 0.0;
        double value = 0.0;
        for (qsizetype i = 0; i < step.labels.size(); ++i) {
            label = std::max(label, metrics.horizontalAdvance(step.labels[i]));
            value = std::max(value, metrics.horizontalAdvance(step.values[i]));
        }
        // A font that gives every text a width of 0 would let the two comparisons below pass
        // without testing anything. With no bars both widths must be 0.
        QVERIFY2(label > 0.0 || step.labels.isEmpty(), step.what);
        QVERIFY2(chart.widths().label == label, step.what);
        QVERIFY2(chart.widths().value == value, step.what);
        // It paints what it measured, whatever the size.
        QVERIFY2(!chart.grab().isNull(), step.what);
    }
}

// Every field of the core's answers is placed by the window on purpose: a field the core gains
// fails here until the window says where it goes.
void PlanModelTest::everyResultFieldHasItsPlace() {
    // The lookup by key gives null for a field the window has not placed, and the failure then
    // names that key.
    for (const SiteResultField& field : siteResultFields()) {
        QVERIFY2(shownSiteField(field.key) != nullptr, std::string(field.key).c_str());
    }
    for (const GroupResultField& field : groupResultFields()) {
        QVERIFY2(shownGroupField(field.key) != nullptr, std::string(field.key).c_str());
    }
    // The window shows two site figures beyond the core's own fields. Adding or removing one of
    // these means changing the 2 here.
    QCOMPARE(static_cast<std::size_t>(siteFigures().size()), siteResultFields().size() + 2);
}

// Each case is one edit of a single cell in a fresh model that holds the lobby group. For a
// refused value the last argument is the lobby's own text for that column, for example 12 cameras,
// or nothing where the lobby has no value.
void PlanModelTest::readsEachColumn_data() {
    QTest::addColumn<GroupColumn>("column");
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<bool>("taken");
    QTest::addColumn<QString>("shown");

    const auto add = [](const char* name, GroupColumn column, QVariant value, bool taken,
                        const char* shown) {
        QTest::newRow(name) << column << value << taken << QString::fromUtf8(shown);
    };
    // Each column: values it takes, values it refuses, values of a type it does not read. The
    // cell shows the value taken, or its old value.
    add("name text", GroupColumn::Name, QStringLiteral(" Back door "), true, " Back door ");
    // A group may have no name, and the case above shows that blanks around a name are kept.
    add("name empty", GroupColumn::Name, QString(), true, "");
    add("name number", GroupColumn::Name, 5, false, "Lobby");
    add("name none", GroupColumn::Name, QVariant(), false, "Lobby");

    add("cameras text", GroupColumn::Cameras, QStringLiteral("25"), true, "25");
    // A number may have blanks around it, unlike a name, where they count as part of the text.
    add("cameras blanks", GroupColumn::Cameras, QStringLiteral(" 7 "), true, "7");
    add("cameras number", GroupColumn::Cameras, 100000, true, "100000");
    // The value decides, not the type: 3.0 is whole and is taken, while 2.5 below is refused.
    add("cameras whole double", GroupColumn::Cameras, 3.0, true, "3");
    add("cameras 0", GroupColumn::Cameras, QStringLiteral("0"), false, "12");
    add("cameras too many", GroupColumn::Cameras, QStringLiteral("100001"), false, "12");
    add("cameras fraction", GroupColumn::Cameras, QStringLiteral("24.5"), false, "12");
    add("cameras fraction number", GroupColumn::Cameras, 2.5, false, "12");
    // Text is read as a number first and then has to be whole, so 1e3 is 1000 cameras.
    add("cameras exponent", GroupColumn::Cameras, QStringLiteral("1e3"), true, "1000");
    add("cameras negative", GroupColumn::Cameras, QStringLiteral("-5"), false, "12");
    add("cameras word", GroupColumn::Cameras, QStringLiteral("many"), false, "12");
    // QVariant would turn true into 1, so the type has to be looked at before converting, or a
    // bool would set one camera.
    add("cameras bool", GroupColumn::Cameras, true, false, "12");
    add("cameras date", GroupColumn::Cameras, QDate(2024, 1, 1), false, "12");

    // A list column takes a label in upper or lower case, or an int position. The positions of the
    // resolutions run from 0 to 4.
    add("resolution label", GroupColumn::Resolution, QStringLiteral("cif"), true, "CIF");
    add("resolution position", GroupColumn::Resolution, 4, true, "QCIF");
    add("resolution past the end", GroupColumn::Resolution, 5, false, "4CIF");
    add("resolution below", GroupColumn::Resolution, -1, false, "4CIF");
    // Text is looked up as a label, so "2" is not position 2.
    add("resolution position text", GroupColumn::Resolution, QStringLiteral("2"), false, "4CIF");
    add("resolution other label", GroupColumn::Resolution, QStringLiteral("PAL"), false, "4CIF");
    // Unlike the camera count, a position must be an int; even a whole double is refused.
    add("resolution double", GroupColumn::Resolution, 2.0, false, "4CIF");
    add("resolution bool", GroupColumn::Resolution, true, false, "4CIF");

    add("standard label", GroupColumn::Standard, QStringLiteral("ntsc"), true, "NTSC");
    add("standard position", GroupColumn::Standard, 1, true, "NTSC");
    add("standard past the end", GroupColumn::Standard, 2, false, "PAL");
    add("standard unknown", GroupColumn::Standard, QStringLiteral("SECAM"), false, "PAL");
    add("standard list", GroupColumn::Standard, QVariantList{1}, false, "PAL");

    add("frame rate label", GroupColumn::FrameRate, QStringLiteral("12 FPS"), true, "12 FPS");
    // The unit may be left out when typing; the cell shows the full label.
    add("frame rate short label", GroupColumn::FrameRate, QStringLiteral("1/2"), true, "1/2 FPS");
    // The last of 17 PAL rates, positions 0 to 16; 17 is refused below.
    add("frame rate position", GroupColumn::FrameRate, 16, true, "1/16 FPS");
    add("frame rate of another column", GroupColumn::FrameRate, QStringLiteral("DCIF"), false,
        "25 FPS");
    // The lobby is PAL, and a rate is looked up among those of the group's own standard.
    add("frame rate of NTSC", GroupColumn::FrameRate, QStringLiteral("30 FPS"), false, "25 FPS");
    add("frame rate past the end", GroupColumn::FrameRate, 17, false, "25 FPS");
    add("frame rate double", GroupColumn::FrameRate, 3.0, false, "25 FPS");

    add("custom text", GroupColumn::CustomKbps, QStringLiteral("640.5"), true, "640.5");
    // The upper bound itself is allowed; half a kb/s more is refused below.
    add("custom number", GroupColumn::CustomKbps, 32768.0, true, "32768");
    add("custom exponent", GroupColumn::CustomKbps, QStringLiteral("1e3"), true, "1000");
    // The lobby has no customized rate, so a refused value leaves the cell empty. Zero does not
    // stand for "none"; an empty text does that.
    add("custom 0", GroupColumn::CustomKbps, QStringLiteral("0"), false, "");
    add("custom too fast", GroupColumn::CustomKbps, QStringLiteral("32768.5"), false, "");
    add("custom word", GroupColumn::CustomKbps, QStringLiteral("fast"), false, "");
    add("custom date", GroupColumn::CustomKbps, QDate(2024, 1, 1), false, "");

    add("hours text", GroupColumn::HoursPerDay, QStringLiteral("10.5"), true, "10.5");
    add("hours number", GroupColumn::HoursPerDay, 0.25, true, "0.25");
    add("hours 0", GroupColumn::HoursPerDay, QStringLiteral("0"), false, "24");
    add("hours 25", GroupColumn::HoursPerDay, QStringLiteral("25"), false, "24");
    // The decimal sign is a point; a comma is refused, not read as 10 or 105.
    add("hours comma", GroupColumn::HoursPerDay, QStringLiteral("10,5"), false, "24");
    add("hours bool", GroupColumn::HoursPerDay, false, false, "24");

    add("activity text", GroupColumn::Activity, QStringLiteral("40"), true, "40");
    add("activity number", GroupColumn::Activity, 100, true, "100");
    add("activity 150", GroupColumn::Activity, QStringLiteral("150"), false, "100");
    add("activity negative", GroupColumn::Activity, QStringLiteral("-5"), false, "100");
    // An empty text brings back the full 100 per cent, and the 24 hours two lines below, but a
    // single blank is refused as no number.
    add("activity empty", GroupColumn::Activity, QString(), true, "100");
    add("activity blank", GroupColumn::Activity, QStringLiteral(" "), false, "100");
    add("hours empty", GroupColumn::HoursPerDay, QString(), true, "24");
    add("activity point", GroupColumn::Activity, QPoint(1, 2), false, "100");

    add("events an hour", GroupColumn::EventsPerHour, QStringLiteral("12"), true, "12");
    add("events an hour most", GroupColumn::EventsPerHour, 3600, true, "3600");
    // Zero events is refused, while the empty text below means a group without events.
    add("events an hour 0", GroupColumn::EventsPerHour, QStringLiteral("0"), false, "");
    add("events an hour too many", GroupColumn::EventsPerHour, QStringLiteral("3600.5"), false, "");
    add("events an hour empty", GroupColumn::EventsPerHour, QString(), true, "");
    add("seconds before", GroupColumn::PreSeconds, QStringLiteral("10"), true, "10");
    // Unlike the rate and the length of events, the seconds before may be 0.
    add("seconds before 0", GroupColumn::PreSeconds, QStringLiteral("0"), true, "0");
    add("seconds before too many", GroupColumn::PreSeconds, QStringLiteral("600.5"), false, "");
    add("seconds before negative", GroupColumn::PreSeconds, QStringLiteral("-1"), false, "");
    add("event seconds", GroupColumn::EventSeconds, QStringLiteral("30"), true, "30");
    add("event seconds 0", GroupColumn::EventSeconds, QStringLiteral("0"), false, "");
    // An event needs a length, so this cell cannot be emptied.
    add("event seconds empty", GroupColumn::EventSeconds, QString(), false, "");
    add("event seconds too many", GroupColumn::EventSeconds, 3601, false, "");
    add("seconds after", GroupColumn::PostSeconds, 600, true, "600");
    // Emptying the seconds after counts as 0, and the cell shows that 0.
    add("seconds after empty", GroupColumn::PostSeconds, QString(), true, "0");
    add("seconds after word", GroupColumn::PostSeconds, QStringLiteral("later"), false, "");

    add("retention days", GroupColumn::RetentionDays, QStringLiteral("90"), true, "90");
    add("retention days most", GroupColumn::RetentionDays, 36500, true, "36500");
    add("retention days too many", GroupColumn::RetentionDays, QStringLiteral("36501"), false, "");
    // Days are whole and the part of a day goes into the hours column, which takes fractions.
    add("retention days fraction", GroupColumn::RetentionDays, QStringLiteral("1.5"), false, "");
    add("retention days negative", GroupColumn::RetentionDays, QStringLiteral("-1"), false, "");
    add("retention days empty", GroupColumn::RetentionDays, QString(), true, "");
    add("retention hours", GroupColumn::RetentionHours, QStringLiteral("23.5"), true, "23.5");
    // 24 hours would be one more day, so the hours stay below 24: 23.5 is taken, 24 is not.
    add("retention hours 24", GroupColumn::RetentionHours, QStringLiteral("24"), false, "");
    add("retention hours empty", GroupColumn::RetentionHours, QString(), true, "");
}

// Events stand in for the activity, and a retention of the group's own for the site's time;
// emptying their cells brings those back. A schedule's cells are shown and edited elsewhere.
void PlanModelTest::eventsRetentionAndSchedule() {
    QUndoStack undo;
    PlanTableModel model;
    model.setUndoStack(&undo);
    Contract contract(&model);
    model.setGroups({lobby().group()});
    // Makes a new index at each call, so no index is held across the setGroups further down.
    const auto cell = [&](GroupColumn column) { return model.index(0, static_cast<int>(column)); };

    // The first event cell typed starts the events at 1 an hour of 1 second, shown.
    QVERIFY(model.setData(cell(GroupColumn::PreSeconds), QStringLiteral("10")));
    // The group had no events, so typing the seconds before has to supply the rest: a rate and a
    // length that are valid and 0 seconds after.
    QCOMPARE(cell(GroupColumn::EventsPerHour).data().toString(), QStringLiteral("1"));
    QCOMPARE(cell(GroupColumn::EventSeconds).data().toString(), QStringLiteral("1"));
    QCOMPARE(cell(GroupColumn::PostSeconds).data().toString(), QStringLiteral("0"));
    QVERIFY(model.setData(cell(GroupColumn::EventsPerHour), QStringLiteral("12")));
    // The fields in order are events an hour, seconds before, seconds of the event and seconds
    // after. The 10 typed first is still there.
    QCOMPARE(model.rows()[0].events, (EventRecording{12.0, 10.0, 1.0, 0.0}));
    // The activity keeps its 100 while events are set and is read out as not in force, so it is
    // there again when the events go.
    QCOMPARE(cell(GroupColumn::Activity).data(Qt::AccessibleTextRole).toString(),
             QStringLiteral("Activity % of group 1: 100, not in force"));
    // Emptying the rate of events drops all four values at once, not just this one.
    QVERIFY(model.setData(cell(GroupColumn::EventsPerHour), QString()));
    QVERIFY(!model.rows()[0].events);
    QCOMPARE(cell(GroupColumn::PreSeconds).data().toString(), QString());

    // Hours alone leave the days at 0; both emptied give the site's time again.
    QVERIFY(model.setData(cell(GroupColumn::RetentionHours), QStringLiteral("12")));
    // Hours typed with no days give a retention of 0 days and 12 hours, and the days cell then
    // shows its 0.
    QCOMPARE(model.rows()[0].retention, (RecordingPeriod{0, 12.0}));
    QCOMPARE(cell(GroupColumn::RetentionDays).data().toString(), QStringLiteral("0"));
    QVERIFY(model.setData(cell(GroupColumn::RetentionDays), QStringLiteral("90")));
    // With 90 days set, emptying the hours makes them 0 and keeps the retention.
    QVERIFY(model.setData(cell(GroupColumn::RetentionHours), QString()));
    QCOMPARE(model.rows()[0].retention, (RecordingPeriod{90, 0.0}));
    // The hours are already 0, so emptying the days leaves nothing, and the group goes back to the
    // site's time.
    QVERIFY(model.setData(cell(GroupColumn::RetentionDays), QString()));
    QVERIFY(!model.rows()[0].retention);

    // Each edit is undone on its own, back to the group as it was.
    QCOMPARE(undo.count(), 7);
    while (undo.canUndo()) {
        undo.undo();
    }
    QVERIFY(model.rows()[0] == lobby());

    CameraGroup scheduled = lobby().group();
    // Two periods that fill the day, 14 and 10 hours, one with a customized rate and one with a
    // frame rate position.
    scheduled.schedule = {
        SchedulePeriod{"day", 14.0, CustomKbps{1024.0, std::nullopt}, 100.0, std::nullopt},
        SchedulePeriod{"night", 10.0, FrameRatePosition{3}, 40.0, std::nullopt}};
    model.setGroups({scheduled});
    // Each period brings its own rate, hours and activity or events, so the group's cells for
    // these show a fixed word and cannot be edited.
    for (const GroupColumn column :
         {GroupColumn::FrameRate, GroupColumn::CustomKbps, GroupColumn::HoursPerDay,
          GroupColumn::Activity, GroupColumn::EventsPerHour, GroupColumn::PostSeconds}) {
        QCOMPARE(cell(column).data().toString(), QStringLiteral("schedule"));
        QVERIFY(!(cell(column).flags() & Qt::ItemIsEditable));
        QVERIFY(cell(column)
                    .data(Qt::AccessibleTextRole)
                    .toString()
                    .endsWith(QStringLiteral(": the schedule is in force")));
    }
    // The count of cameras and the retention belong to the whole group, so a schedule leaves them
    // open to edits.
    QVERIFY(cell(GroupColumn::Cameras).flags() & Qt::ItemIsEditable);
    QVERIFY(cell(GroupColumn::RetentionDays).flags() & Qt::ItemIsEditable);
}

// Runs one case of the table above. The model has no undo stack here, so edits must also work
// without one.
void PlanModelTest::readsEachColumn() {
    QFETCH(GroupColumn, column);
    QFETCH(QVariant, value);
    QFETCH(bool, taken);
    QFETCH(QString, shown);
    PlanTableModel model;
    Contract contract(&model);
    model.setGroups({lobby().group()});
    QSignalSpy refused(&model, &PlanTableModel::editRefused);
    const QModelIndex cell = model.index(0, static_cast<int>(column));
    // The return value, the cell text and the signal must agree: a refused value returns false,
    // keeps the old text and sends editRefused once.
    QCOMPARE(model.setData(cell, value), taken);
    QCOMPARE(cell.data().toString(), shown);
    QCOMPARE(refused.size(), taken ? 0 : 1);
    if (!taken) {
        const QString reason = refused.at(0).at(1).toString();
        // In the window's words: the column's caption and the group counted from 1, named.
        QVERIFY2(reason.startsWith(PlanTableModel::columnName(static_cast<int>(column)) +
                                   QStringLiteral(" of group 1 (Lobby): ")),
                 qPrintable(reason));
        // The same reason is kept as the cell's mark and given as its tooltip, so it can still be
        // read after the signal has passed.
        QCOMPARE(model.mark(cell), reason);
        QCOMPARE(cell.data(Qt::ToolTipRole).toString(), reason);
        // The other cells of the group are as they were.
        QVERIFY(model.rows()[0] == lobby());
    } else {
        QVERIFY(model.mark(cell).isEmpty());
    }
}

// A table has no children: an index of it has no rows and no columns below it.
void PlanModelTest::tableHasNoChildren() {
    PlanTableModel groups;
    groups.setGroups(twoGroups());
    QCOMPARE(groups.rowCount(groups.index(0, 0)), 0);
    QCOMPARE(groups.columnCount(groups.index(1, 2)), 0);
    // A valid position under a cell still gives an invalid index, because a parent that is a cell
    // has no rows to offer.
    QVERIFY(!groups.index(0, 0, groups.index(0, 0)).isValid());
    FigureTableModel figures(QStringLiteral("Drive size"), sizeColumns());
    figures.setRows({FigureRow{QStringLiteral("4TB"), QString(), {8, 4, 1, 13, 52, 32}}});
    QCOMPARE(figures.rowCount(figures.index(0, 0)), 0);
    QCOMPARE(figures.columnCount(figures.index(0, 0)), 0);
}

// The cases check how an edit of one cell changes the spoken text of another, the frame rate. In
// the first case position 0 stays as it is, but it names 25 FPS in PAL and 30 FPS in NTSC.
void PlanModelTest::editChangesTheWholeRow_data() {
    QTest::addColumn<int>("row");
    QTest::addColumn<GroupColumn>("column");
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<QString>("frameRateName");
    // The standard names the frame rates; a customized rate puts the frame rate out of force.
    QTest::newRow("standard") << 0 << GroupColumn::Standard << QVariant(1)
                              << QStringLiteral("Frame Rate of group 1: 30 FPS");
    QTest::newRow("customized rate set")
        << 0 << GroupColumn::CustomKbps << QVariant(QStringLiteral("512"))
        << QStringLiteral("Frame Rate of group 1: 25 FPS, not in force");
    // Parking starts with a customized 1200 kb/s. Emptying that cell puts a frame rate in force
    // again, and 25 FPS is the one expected.
    QTest::newRow("customized rate cleared") << 1 << GroupColumn::CustomKbps << QVariant(QString())
                                             << QStringLiteral("Frame Rate of group 2: 25 FPS");
}

void PlanModelTest::editChangesTheWholeRow() {
    QFETCH(int, row);
    QFETCH(GroupColumn, column);
    QFETCH(QVariant, value);
    QFETCH(QString, frameRateName);
    PlanTableModel model;
    model.setGroups(twoGroups());
    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
    QVERIFY(model.setData(model.index(row, static_cast<int>(column)), value));
    QCOMPARE(changed.size(), 1);
    // The signal covers the whole row, since one edit can change the text of other cells; a signal
    // for the edited cell alone would leave these stale in a view.
    QCOMPARE(changed.at(0).at(0).toModelIndex(), model.index(row, 0));
    QCOMPARE(changed.at(0).at(1).toModelIndex(), model.index(row, kGroupColumnCount - 1));
    QCOMPARE(model.index(row, static_cast<int>(GroupColumn::FrameRate))
                 .data(Qt::AccessibleTextRole)
                 .toString(),
             frameRateName);
    // The same value again changes nothing and says nothing.
    QVERIFY(model.setData(model.index(row, static_cast<int>(column)), value));
    QCOMPARE(changed.size(), 1);
}

void PlanModelTest::rowHeadersCountFromOne() {
    PlanTableModel model;
    model.setGroups(twoGroups());
    QCOMPARE(model.headerData(0, Qt::Vertical).toString(), QStringLiteral("1"));
    QCOMPARE(model.headerData(0, Qt::Vertical, Qt::AccessibleTextRole).toString(),
             QStringLiteral("Group 1"));
    QCOMPARE(model.headerData(1, Qt::Vertical, Qt::AccessibleTextRole).toString(),
             QStringLiteral("Group 2"));
    // There are two groups, so header 2 is past the end and must give no value, not "Group 3".
    QCOMPARE(model.headerData(2, Qt::Vertical, Qt::AccessibleTextRole), QVariant());
    QCOMPARE(model.headerData(5, Qt::Horizontal).toString(), QStringLiteral("Custom kb/s"));
    QCOMPARE(model.index(1, 1).data(Qt::AccessibleTextRole).toString(),
             QStringLiteral("Cameras of group 2: 16"));
}

// A mark belongs to the group and not to the row number. Parking's mark starts at row 1, goes to
// row 2 when a group is added above it, and returns to row 1 when Lobby is removed.
void PlanModelTest::marksMoveWithTheirRows() {
    PlanTableModel model;
    model.setGroups(twoGroups());
    QVERIFY(!model.setData(model.index(1, 1), QStringLiteral("0")));
    const QString reason = model.mark(model.index(1, 1));
    QVERIFY(!reason.isEmpty());
    model.addGroup(0); // a new row 1 pushes Parking to row 2
    QVERIFY(model.mark(model.index(1, 1)).isEmpty());
    QCOMPARE(model.mark(model.index(2, 1)), reason);
    model.removeGroup(0);
    QCOMPARE(model.mark(model.index(1, 1)), reason);
    // A value the cell takes clears its mark.
    QVERIFY(model.setData(model.index(1, 1), 3));
    QVERIFY(model.mark(model.index(1, 1)).isEmpty());
    // A cell with no mark gives no background, so the view paints it as usual.
    QCOMPARE(model.index(1, 1).data(Qt::BackgroundRole), QVariant());
}

// Three changes make three steps: Lobby goes to 30 cameras, Parking is copied to row 2, and Lobby
// is removed, which leaves Parking and its copy.
void PlanModelTest::undoTakesBackEachChange() {
    QUndoStack undo;
    PlanTableModel model;
    model.setUndoStack(&undo);
    model.setGroups(twoGroups());
    const std::vector<GroupRow> start = model.rows();

    QVERIFY(model.setData(model.index(0, 1), QStringLiteral("30")));
    QVERIFY(!model.setData(model.index(0, 1), QStringLiteral("0"))); // refused: no command
    model.duplicateGroup(1);
    model.removeGroup(0);
    // Neither the first fill nor the refused edit is counted.
    QCOMPARE(undo.count(), 3);
    QCOMPARE(model.rows()[0].name, std::string("Parking"));
    QCOMPARE(model.rows()[1].name, std::string("Parking copy"));

    undo.undo(); // the removed row comes back whole, in its place
    // The row returns with 30 cameras, as it was when removed, and not with the 12 it started
    // with.
    QCOMPARE(model.rows()[0].cameras, 30);
    QCOMPARE(model.rows()[0].name, std::string("Lobby"));
    undo.undo();
    QCOMPARE(model.rowCount(), 2);
    undo.undo();
    // Whole rows are compared, so a field lost on the way through the three steps would show, not
    // just a wrong name or count.
    QVERIFY(model.rows() == start);
    undo.redo();
    undo.redo();
    undo.redo();
    QCOMPARE(model.rowCount(), 2);
    QCOMPARE(model.rows()[1].name, std::string("Parking copy"));
}

// An editor opened on a value and left as it is gives the value back unchanged, to the bit.
void PlanModelTest::editorGivesBackTheExactValue() {
    PlanTableModel model;
    std::vector<CameraGroup> groups = twoGroups();
    groups[0].hoursPerDay = 10.123456789;
    groups[1].activityPercent = 33.333333333333336;
    // The sum is not the double 0.3 but the one written 0.30000000000000004, so an editor that
    // shortens its text would change it.
    groups[1].rate = CustomKbps{0.1 + 0.2};
    model.setGroups(groups);
    QTableView view;
    view.setModel(&model);
    // The view does not take ownership of a delegate given to it; the parent passed here deletes
    // it with the view.
    view.setItemDelegate(new PlanDelegate(nullptr, &view));
    view.show();
    // The window must be active before the loop, which finds the editor as the widget that has the
    // focus.
    QVERIFY(QTest::qWaitForWindowActive(&view));
    // The texts have the digits needed to read the same double back, up to 17 of them. Six digits
    // would turn the first into 10.1235.
    const struct {
        int row;
        GroupColumn column;
        const char* text;
    } cells[] = {
        {0, GroupColumn::HoursPerDay, "10.123456789"},
        {1, GroupColumn::Activity, "33.333333333333336"},
        {1, GroupColumn::CustomKbps, "0.30000000000000004"},
    };
    for (const auto& cell : cells) {
        view.setFocus();
        view.setCurrentIndex(model.index(cell.row, static_cast<int>(cell.column)));
        // F2 opens the editor and Return commits it unedited, so the text goes through the same
        // reading as a typed value.
        QTest::keyClick(&view, Qt::Key_F2);
        auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        QVERIFY(editor != nullptr);
        QCOMPARE(editor->text(), QString::fromLatin1(cell.text));
        QTest::keyClick(editor, Qt::Key_Return);
        // Waits until the view has the focus again, so that the next F2 goes to the view and not
        // to the old editor.
        QTRY_VERIFY(QApplication::focusWidget() == &view);
    }
    QVERIFY(model.groups() == groups);
}

// A name of 50 MB is shown by its start; its cell, header and screen-reader text stay short.
void PlanModelTest::longNamesAreCutWhereShown() {
    std::vector<CameraGroup> groups = twoGroups();
    // 50 times 1048576 bytes. Copying or laying out all of it for each cell would be slow.
    groups[0].name = std::string(50U << 20U, 'x');
    groups[1].name = std::string(300, 'y') + "\xc3\xa9"; // 301 characters
    PlanTableModel model;
    model.setGroups(groups);
    const QString shown = model.index(0, 0).data().toString();
    QCOMPARE(shown, QString(200, QLatin1Char('x')) + QStringLiteral("..."));
    // The tooltip is cut later than the cell, at 4000 characters, and three dots follow. The name
    // of 301 characters below fits there whole.
    QCOMPARE(model.index(0, 0).data(Qt::ToolTipRole).toString().size(), 4003);
    // Room for the 200 characters shown and the dots, plus the few words that name the cell.
    QVERIFY(model.index(0, 0).data(Qt::AccessibleTextRole).toString().size() < 250);
    QCOMPARE(model.index(1, 0).data().toString(), QString(200, QLatin1Char('y')) + "...");
    QCOMPARE(model.index(1, 0).data(Qt::ToolTipRole).toString(),
             QString(300, QLatin1Char('y')) + QChar(0xe9));
    // The name itself is kept whole.
    QCOMPARE(model.rows()[0].name.size(), std::size_t{50U << 20U});
    QCOMPARE(shortName("short"), QStringLiteral("short"));
    // A character of two UTF-16 halves is never cut in two.
    const char* cameras = "\xf0\x9f\x93\xb7\xf0\x9f\x93\xb7";
    // Each of the two characters takes two UTF-16 units. A limit of 1 falls inside the first, so
    // nothing but the dots is left; 2 keeps one character whole; 4 holds the full text, which then
    // gets no dots.
    QCOMPARE(shortName(cameras, 1), QStringLiteral("..."));
    QCOMPARE(shortName(cameras, 2), QString::fromUtf8("\xf0\x9f\x93\xb7") + "...");
    QCOMPARE(shortName(cameras, 4), QString::fromUtf8(cameras));
}

// A plan file's schedules, events and retention have no columns yet: the rows keep them as read,
// through an edit of another cell, so that the figures take them and a save writes them back.
void PlanModelTest::keepsWhatTheTableHasNoColumnsFor() {
    std::vector<CameraGroup> groups = twoGroups();
    groups[0].schedule = {SchedulePeriod{"day", 14.0, FrameRatePosition{0}, 100.0, {}},
                          SchedulePeriod{"night", 10.0, CustomKbps{640.0}, 40.0, {}}};
    groups[0].retention = RecordingPeriod{90, 0.0};
    groups[1].events = EventRecording{12.0, 10.0, 30.0, 20.0};
    PlanTableModel model;
    // The checks also watch rows that carry a schedule, whose cells show a fixed word and not a
    // value.
    Contract contract(&model);
    model.setGroups(groups);
    // Shows first that reading groups in and giving them out loses nothing, before an edit is
    // involved.
    QVERIFY(model.groups() == groups);
    QVERIFY(model.setData(model.index(0, static_cast<int>(GroupColumn::Cameras)), 13));
    // The expected groups get the same single change, so the comparison below covers all that the
    // edit should have left alone.
    groups[0].cameras = 13;
    QVERIFY(model.groups() == groups);
}

// The test class is declared in a .cpp, so the code generated for Q_OBJECT is included below,
// where the class is complete.
QTEST_MAIN(PlanModelTest)
#include "plan_model_test.moc"
