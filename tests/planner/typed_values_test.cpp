// Every value of one shared list typed, key by key, into each number cell and each site field of
// the planner, and the window's verdict held to the plan files' own: a CSV plan read by the plan
// reader for the cells, a JSON plan read by it for the site fields. The window takes what the
// files take, the same value to the bit, and refuses what they refuse, the refusals that only the
// whole site makes included (a volume that comes to 0, too few drives for the level).
#include "core/plan_file.h"
#include "form/planner/plan_table_model.h"
#include "form/planner/site_planner_dlg.h"
#include "tests/support/calculator_window_fixture.h"
#include "tests/support/message_box_recorder.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QTableView>
#include <QTest>
#include <QUndoStack>

#include <nlohmann/json.hpp>

#include <map>
#include <memory>
#include <optional>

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
    // Beside a customized rate the frame rate is kept, not in force, by the file as by the
    // window.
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
    void siteFieldsTakeWhatPlanFilesTake();

private:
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

// The number that a typed text means in a JSON plan: the text itself where it is a JSON number,
// else the JSON form of a number text that plan files read in their cells but JSON writes
// otherwise; none for a text that is no number.
std::optional<std::string> jsonNumber(const QString& typed) {
    const std::string text = typed.trimmed().toStdString();
    if (nlohmann::json::accept(text) && nlohmann::json::parse(text).is_number()) {
        return text;
    }
    static const std::map<std::string, std::string> kOtherForms = {
        {"+3", "3"}, {"12.", "12"}, {".5", "0.5"}};
    const auto found = kOtherForms.find(text);
    return found == kOtherForms.end() ? std::nullopt : std::optional(found->second);
}

void TypedValuesTest::siteFieldsTakeWhatPlanFilesTake() {
    struct Field {
        const char* name;
        const char* key;
        bool installed;
    };
    const Field fields[] = {
        {"days", "days", false},
        {"hours", "hours", false},
        {"drivesInstalled", "drives", true},
        {"arraySize", "arraySize", false},
        {"spares", "spares", false},
        {"driveSizeText", "storage", false},
    };
    QStringList disagree;
    for (const Field& field : fields) {
        const bool sizes = std::string_view(field.key) == "storage";
        const auto values = sizes ? QList<const char*>(std::begin(kSizes), std::end(kSizes))
                                  : QList<const char*>(std::begin(kTyped), std::end(kTyped));
        for (const char* typed : values) {
            const QString text = QString::fromUtf8(typed);
            // The other settings as the window holds them: RAID 6 of 8 with a spare on 4TB, for
            // 30 days, or on 20 installed drives.
            auto file = nlohmann::ordered_json::parse(
                R"({"storage": "4TB", "raid": "raid6", "arraySize": 8, "spares": 1})");
            if (field.installed) {
                file["drives"] = 20;
            } else {
                file["days"] = 30;
                file["hours"] = 0;
            }
            file["groups"] = nlohmann::ordered_json::array({{{"name", "Lobby"},
                                                             {"cameras", 12},
                                                             {"resolution", "4CIF"},
                                                             {"standard", "PAL"},
                                                             {"frameRate", "25 FPS"}}});
            std::optional<SitePlan> filePlan;
            if (sizes) {
                file["storage"] = text.toStdString();
            } else if (const auto number = jsonNumber(text)) {
                file[field.key] = nullptr;
                std::string json = file.dump();
                const std::string slot = "\"" + std::string(field.key) + "\":null";
                json.replace(json.find(slot), slot.size(),
                             "\"" + std::string(field.key) + "\":" + *number);
                file = nlohmann::ordered_json::parse(json, nullptr, false);
            } else {
                file = nlohmann::ordered_json();
            }
            if (!file.is_null()) {
                const auto read = readPlanJson(file.dump(), "site.json");
                if (read) {
                    filePlan = *read.value;
                }
            }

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
            const bool window = m_planner->refusal().isEmpty();
            const QString name = QString::fromLatin1(field.name);
            if (window != filePlan.has_value()) {
                disagree << QStringLiteral("%1 \"%2\": window %3, plan file %4")
                                .arg(name, text, window ? "takes" : "refuses",
                                     filePlan ? "takes" : "refuses");
            } else if (window) {
                SitePlan held = m_planner->plan();
                held.groups = filePlan->groups;
                if (!(held == *filePlan)) {
                    disagree << QStringLiteral("%1 \"%2\": taken as another value").arg(name, text);
                }
            } else if (!edit->property("refused").toBool() &&
                       m_planner->refusals().front().places.empty()) {
                disagree << QStringLiteral("%1 \"%2\": refused, nothing marked").arg(name, text);
            }
        }
    }
    QVERIFY2(disagree.isEmpty(), qPrintable(disagree.join(QLatin1Char('\n'))));
}

QTEST_MAIN(TypedValuesTest)
#include "typed_values_test.moc"
