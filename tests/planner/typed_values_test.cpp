// Every value of one shared list typed, key by key, into each number cell and each site field of
// the planner, and the window's verdict held to the plan files' own: a CSV plan read by the plan
// reader for the cells, the companion's plan command for the site fields. The window takes what
// the files take, the same value to the bit, and refuses what they refuse.
#include "core/plan_file.h"
#include "form/planner/plan_table_model.h"
#include "form/planner/site_planner_dlg.h"
#include "tests/support/calculator_window_fixture.h"
#include "tests/support/message_box_recorder.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QProcess>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QUndoStack>

#include <memory>

using namespace ombrix;
using namespace ombrix::testing;

namespace {

// Out of range, not numbers, other forms of numbers, edges of the ranges.
const char* const kTyped[] = {
    "150",   "25",    "100001", "-5",     "24.5",       "1e3",    "99999", "0",        "1",
    "12",    "100",   "24",     "23.999", "0.5",        "abc",    "",      " 12 ",     "+3",
    "1,5",   "0x10",  "nan",    "inf",    "1e400",      "4.0",    "12.",   ".5",       "-0",
    "32768", "32769", "36500",  "36501",  "2147483648", "5e-324", "1 2",   "\xc2\xbd", " ",
};

const char* const kSizes[] = {"4TB", "4 tb", "750GB",        "1.2TB", "1.5GB",  "0GB", "abc",
                              "",    "3000", "2147483648GB", "24TB",  "2.25TB", "-1TB"};

const char* const kCsvHeader =
    "name,cameras,resolution,standard,frameRate,customKbps,hoursPerDay,activityPercent\n";

QString csvCell(const QString& text) {
    QString quoted = text;
    quoted.replace(QStringLiteral("\""), QStringLiteral("\"\""));
    return QStringLiteral("\"%1\"").arg(quoted);
}

// The one group of every case: 12 cameras of 4CIF PAL at 25 FPS, all day.
QString csvRow(GroupColumn typedColumn, const QString& typed) {
    QStringList cells = {"Lobby", "12", "4CIF", "PAL", "25 FPS", "", "24", "100"};
    cells[static_cast<int>(typedColumn)] = typed;
    // A plan file names the frame rate or a customized rate, not both; the window keeps the
    // frame rate behind a customized rate.
    if (typedColumn == GroupColumn::CustomKbps && !typed.isEmpty()) {
        cells[static_cast<int>(GroupColumn::FrameRate)].clear();
    }
    QStringList out;
    for (const QString& cell : cells) {
        out << csvCell(cell);
    }
    return out.join(QLatin1Char(',')) + QLatin1Char('\n');
}

SitePlan siteOf(std::vector<CameraGroup> groups) {
    SitePlan plan;
    plan.storageGb = 4000;
    plan.raid = RaidLevel::Raid6;
    plan.arraySize = 8;
    plan.spares = 1;
    plan.target = RecordingPeriod{30, 0.0};
    plan.groups = std::move(groups);
    return plan;
}

} // namespace

class TypedValuesTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void cellsTakeWhatPlanFilesTake();
    void siteFieldsTakeWhatTheCompanionTakes();

private:
    bool companionTakes(const QStringList& options);

    QTemporaryDir m_dir;
    std::unique_ptr<MessageBoxRecorder> m_boxes;
    std::unique_ptr<SitePlannerDlg> m_planner;
};

void TypedValuesTest::init() {
    m_boxes = std::make_unique<MessageBoxRecorder>();
    const auto groups = readCsvGroups(
        std::string(kCsvHeader) + csvRow(GroupColumn::Name, "Lobby").toStdString(), "one.csv");
    QVERIFY(groups);
    m_planner = std::make_unique<SitePlannerDlg>(siteOf(*groups.value));
    m_planner->show();
    QVERIFY(activate(*m_planner));
}

void TypedValuesTest::cleanup() {
    m_planner->undoStack()->setClean();
    m_planner.reset();
    m_boxes.reset();
}

void TypedValuesTest::cellsTakeWhatPlanFilesTake() {
    auto* view = findControl<QTableView>(*m_planner, "groupTable");
    const std::vector<CameraGroup> start = m_planner->model()->groups();
    QStringList disagree;
    for (const GroupColumn column : {GroupColumn::Cameras, GroupColumn::CustomKbps,
                                     GroupColumn::HoursPerDay, GroupColumn::Activity}) {
        for (const char* typed : kTyped) {
            const QString text = QString::fromUtf8(typed);
            const std::string csv = kCsvHeader + csvRow(column, text).toStdString();
            const auto read = readCsvGroups(csv, "typed.csv");
            const bool fileTakes = read && !checkPlan(siteOf(*read.value)).has_value();

            view->setFocus(Qt::OtherFocusReason);
            view->setCurrentIndex(m_planner->model()->index(0, static_cast<int>(column)));
            QTest::keyClick(view, Qt::Key_F2);
            QWidget* editor = QApplication::focusWidget();
            QVERIFY(qobject_cast<QLineEdit*>(editor) != nullptr);
            QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClick(editor, Qt::Key_Delete);
            typeKeys(editor, text);
            QTest::keyClick(editor, Qt::Key_Return);
            QTest::qWait(1);
            const bool windowTakes = QApplication::focusWidget() != editor;
            if (!windowTakes) {
                QTest::keyClick(editor, Qt::Key_Escape);
            }
            QTRY_VERIFY(QApplication::focusWidget() == view);
            const QString name = PlanTableModel::columnName(static_cast<int>(column));
            if (windowTakes != fileTakes) {
                disagree << QStringLiteral("%1 \"%2\": window %3, plan file %4")
                                .arg(name, text, windowTakes ? "takes" : "refuses",
                                     fileTakes ? "takes" : "refuses");
            } else if (windowTakes && !(m_planner->model()->groups() == *read.value)) {
                disagree << QStringLiteral("%1 \"%2\": taken as another value").arg(name, text);
            } else if (!windowTakes && !(m_planner->model()->groups() == start)) {
                disagree << QStringLiteral("%1 \"%2\": refused but changed").arg(name, text);
            }
            // Back to the one group as it was, for the next value.
            m_planner->setPlan(siteOf(start));
        }
    }
    QVERIFY2(disagree.isEmpty(), qPrintable(disagree.join(QLatin1Char('\n'))));
}

bool TypedValuesTest::companionTakes(const QStringList& options) {
    const QString csv = m_dir.filePath(QStringLiteral("groups.csv"));
    QFile file(csv);
    if (!file.exists()) {
        file.open(QIODevice::WriteOnly);
        file.write(QByteArray(kCsvHeader) + csvRow(GroupColumn::Name, "Lobby").toUtf8());
        file.close();
    }
    QProcess companion;
    companion.start(QStringLiteral(OMBRIX_CALC_PROGRAM),
                    QStringList{QStringLiteral("plan"), csv} + options);
    companion.waitForFinished(30000);
    return companion.exitStatus() == QProcess::NormalExit && companion.exitCode() == 0;
}

void TypedValuesTest::siteFieldsTakeWhatTheCompanionTakes() {
    struct Field {
        const char* name;
        const char* option;
        bool installed;
    };
    const Field fields[] = {
        {"days", "days", false},
        {"hours", "hours", false},
        {"drivesInstalled", "drives", true},
        {"arraySize", "array-size", false},
        {"spares", "spares", false},
        {"driveSizeText", "storage", false},
    };
    QStringList disagree;
    for (const Field& field : fields) {
        const bool sizes = std::string_view(field.option) == "storage";
        const auto values = sizes ? QList<const char*>(std::begin(kSizes), std::end(kSizes))
                                  : QList<const char*>(std::begin(kTyped), std::end(kTyped));
        for (const char* typed : values) {
            const QString text = QString::fromUtf8(typed);
            // The other settings as the window holds them: RAID 6 of 8 with a spare on 4TB, for
            // 30 days, or on 20 installed drives.
            QMap<QString, QString> options = {
                {"storage", "4TB"}, {"raid", "raid6"}, {"array-size", "8"}, {"spares", "1"}};
            if (field.installed) {
                options.insert(QStringLiteral("drives"), QStringLiteral("20"));
            } else {
                options.insert(QStringLiteral("days"), QStringLiteral("30"));
                options.insert(QStringLiteral("hours"), QStringLiteral("0"));
            }
            options.insert(QString::fromLatin1(field.option), text);
            QStringList arguments;
            for (auto it = options.cbegin(); it != options.cend(); ++it) {
                arguments << QStringLiteral("--%1=%2").arg(it.key(), it.value());
            }
            const bool companion = companionTakes(arguments);

            SitePlan site = siteOf(m_planner->model()->groups());
            if (field.installed) {
                site.target = InstalledDrives{20};
            }
            m_planner->setPlan(site);
            auto* edit = findControl<QLineEdit>(*m_planner, field.name);
            edit->setFocus(Qt::TabFocusReason);
            QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClick(edit, Qt::Key_Delete);
            typeKeys(edit, text);
            QCOMPARE(edit->text(), text);
            const bool window = !m_planner->refusal().has_value();
            if (window != companion) {
                disagree << QStringLiteral("%1 \"%2\": window %3, companion %4")
                                .arg(QString::fromLatin1(field.name), text,
                                     window ? "takes" : "refuses", companion ? "takes" : "refuses");
            }
        }
    }
    QVERIFY2(disagree.isEmpty(), qPrintable(disagree.join(QLatin1Char('\n'))));
}

QTEST_MAIN(TypedValuesTest)
#include "typed_values_test.moc"
