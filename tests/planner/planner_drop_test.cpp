// A plan file dropped on the planner, as the window system delivers a drop from the file manager:
// the drag enters the part of the window under the pointer that takes drops, moves and drops
// there. The plan opens as Open opens it, after the box about unsaved changes, answered in its
// own loop; a drag of anything but one file is not taken, and a field under the pointer never
// takes the file's name as text.
#include "core/plan_file.h"
#include "form/planner/plan_table_model.h"
#include "form/planner/site_planner_dlg.h"
#include "tests/support/calculator_window_fixture.h"
#include "tests/support/message_box_recorder.h"

#include <QDragEnterEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QSettings>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

#include <memory>

using namespace ombrix;
using namespace ombrix::testing;

namespace {

SitePlan onePlan(const char* name, int cameras) {
    SitePlan plan;
    plan.storageGb = 4000;
    plan.target = RecordingPeriod{30, 0.0};
    CameraGroup group;
    group.name = name;
    group.cameras = cameras;
    group.rate = CustomKbps{512.0};
    plan.groups.push_back(group);
    return plan;
}

class ScriptedChooser final : public PlanFileChooser {
public:
    QString choose(QWidget*, PlanFileKind, const QString&) override {
        return answers.isEmpty() ? QString() : answers.takeFirst();
    }
    QStringList answers;
};

// How a drop ended: whether the window took the drag, and the action it took it with.
struct DropResult {
    bool taken = false;
    Qt::DropAction action = Qt::IgnoreAction;
};

// Delivers a drag of the data to the point of the window as the window system does: to the part
// under the point that takes drops (or the nearest one around it that does), as enter, move and,
// once taken, drop; then lets the events that follow a drop run.
DropResult dropOn(QWidget& window, QPoint at, const QMimeData& data,
                  Qt::DropActions actions = Qt::CopyAction | Qt::MoveAction,
                  Qt::KeyboardModifiers keys = Qt::NoModifier) {
    QWidget* target = window.childAt(at);
    if (target == nullptr) {
        target = &window;
    }
    while (target != &window && !(target->acceptDrops() && target->isEnabled())) {
        target = target->parentWidget();
    }
    const QPoint local = target->mapFrom(&window, at);
    DropResult result;
    QDragEnterEvent enter(local, actions, &data, Qt::NoButton, keys);
    QApplication::sendEvent(target, &enter);
    if (!enter.isAccepted()) {
        return result;
    }
    QDragMoveEvent move(local, actions, &data, Qt::NoButton, keys);
    QApplication::sendEvent(target, &move);
    if (!move.isAccepted()) {
        return result;
    }
    QDropEvent drop(QPointF(local), actions, &data, Qt::NoButton, keys);
    QApplication::sendEvent(target, &drop);
    result.taken = drop.isAccepted();
    result.action = drop.dropAction();
    // The plan opens once the drop is over, as the window system lets go of the drag.
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    return result;
}

QPoint centreOf(const QWidget& window, const QWidget& part) {
    return part.mapTo(&window, part.rect().center());
}

std::unique_ptr<QMimeData> filesData(const QStringList& paths) {
    auto data = std::make_unique<QMimeData>();
    QList<QUrl> urls;
    for (const QString& path : paths) {
        urls << QUrl::fromLocalFile(path);
    }
    data->setUrls(urls);
    // A file manager offers the names as text too, which a field would take.
    data->setText(paths.join(QLatin1Char('\n')));
    return data;
}

} // namespace

class PlannerDropTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void aDroppedPlanOpensWhereverItFalls_data();
    void aDroppedPlanOpensWhereverItFalls();
    void unsavedChangesAreAskedAboutFirst_data();
    void unsavedChangesAreAskedAboutFirst();
    void dragsOfAnythingElseAreNotTaken_data();
    void dragsOfAnythingElseAreNotTaken();
    void aDroppedFileThatIsNoPlanIsSaid();
    void theDragIsReadAsItEntersAndDrops();

private:
    void openPlanner(const SitePlan& plan);
    QString writePlan(const char* name, const SitePlan& plan);

    QTemporaryDir m_settings;
    QTemporaryDir m_dir;
    ScriptedChooser m_chooser;
    std::unique_ptr<MessageBoxRecorder> m_boxes;
    std::unique_ptr<SitePlannerDlg> m_planner;
};

void PlannerDropTest::initTestCase() {
    QVERIFY(m_settings.isValid() && m_dir.isValid());
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, m_settings.path());
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, m_settings.path());
}

void PlannerDropTest::init() {
    m_boxes = std::make_unique<MessageBoxRecorder>();
    m_chooser.answers.clear();
}

void PlannerDropTest::cleanup() {
    if (m_planner) {
        m_planner->undoStack()->setClean();
    }
    m_planner.reset();
    m_boxes.reset();
}

void PlannerDropTest::openPlanner(const SitePlan& plan) {
    m_planner = std::make_unique<SitePlannerDlg>(plan);
    m_planner->setFileChooser(&m_chooser);
    m_planner->show();
    QVERIFY(activate(*m_planner));
}

QString PlannerDropTest::writePlan(const char* name, const SitePlan& plan) {
    const QString path = m_dir.filePath(QString::fromLatin1(name));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) ||
        file.write(QByteArray::fromStdString(writePlanJson(plan))) < 0) {
        qFatal("cannot write %s", name);
    }
    return path;
}

// The parts of the window under a drop: the window's own ground, the group table, a site field
// and the drive size's list, which take text of their own.
void PlannerDropTest::aDroppedPlanOpensWhereverItFalls_data() {
    QTest::addColumn<QString>("part");
    QTest::newRow("the group table") << QStringLiteral("groupTable");
    QTest::newRow("the days field") << QStringLiteral("days");
    QTest::newRow("the drive size's field") << QStringLiteral("driveSizeText");
    QTest::newRow("the bar picture") << QStringLiteral("chart");
    QTest::newRow("the status line") << QStringLiteral("status");
}

void PlannerDropTest::aDroppedPlanOpensWhereverItFalls() {
    QFETCH(QString, part);
    // The example plan of the user guide: its three groups.
    const QString path = m_dir.filePath(QStringLiteral("dropped.ombrix.json"));
    QFile::remove(path);
    QVERIFY(QFile::copy(QStringLiteral(OMBRIX_EXAMPLE_PLAN), path));
    openPlanner(onePlan("Before", 3));
    auto* under = m_planner->findChild<QWidget*>(part);
    QVERIFY(under != nullptr && under->isVisible());
    const auto data = filesData({path});
    // Dragged with Shift, which asks the file manager to move the file, it is copied all the
    // same: a move would take the file away from where it was.
    const DropResult result = dropOn(*m_planner, centreOf(*m_planner, *under), *data,
                                     Qt::MoveAction | Qt::CopyAction, Qt::ShiftModifier);
    QVERIFY(result.taken);
    QCOMPARE(result.action, Qt::CopyAction);
    QCOMPARE(m_boxes->boxes().size(), std::size_t{0});
    QCOMPARE(m_planner->filePath(), path);
    QCOMPARE(m_planner->windowTitle(), QStringLiteral("dropped.ombrix.json[*] - Site Planner"));
    QCOMPARE(m_planner->model()->rowCount(), 3);
    QCOMPARE(m_planner->model()->rows()[0].name, std::string("Lobby"));
    QVERIFY(!m_planner->isWindowModified());
    // No field took the file's name as its text.
    for (QLineEdit* field : m_planner->findChildren<QLineEdit*>()) {
        QVERIFY2(!field->text().contains(QStringLiteral("dropped")), qPrintable(field->text()));
    }
    // As a plan opened from the menu, it is the first of the recent files.
    auto* recent = m_planner->findChild<QMenu*>(QStringLiteral("recentMenu"));
    QVERIFY(recent->isEnabled());
    QCOMPARE(recent->actions()[0]->text(), QStringLiteral("&1 ") + path);
}

// With unsaved changes the drop asks, as Open does: Cancel keeps the plan and its changes,
// Discard opens the file, Save saves the changes (asking for a name) and then opens it.
void PlannerDropTest::unsavedChangesAreAskedAboutFirst_data() {
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("opens");
    QTest::addColumn<bool>("savesFirst");
    QTest::newRow("cancel") << int(QMessageBox::Cancel) << false << false;
    QTest::newRow("discard") << int(QMessageBox::Discard) << true << false;
    QTest::newRow("save") << int(QMessageBox::Save) << true << true;
}

void PlannerDropTest::unsavedChangesAreAskedAboutFirst() {
    QFETCH(int, answer);
    QFETCH(bool, opens);
    QFETCH(bool, savesFirst);
    const QString path = writePlan("next.ombrix.json", onePlan("Next", 9));
    const QString changes = m_dir.filePath(QStringLiteral("changes.ombrix.json"));
    QFile::remove(changes);
    openPlanner(onePlan("Before", 3));
    // A change made as the user makes it: a group added with its key.
    auto* table = findControl<QTableView>(*m_planner, "groupTable");
    table->setFocus(Qt::OtherFocusReason);
    QTest::keyClick(table, Qt::Key_Insert);
    QVERIFY(m_planner->isWindowModified());
    m_chooser.answers = {changes};
    m_boxes->answer = [answer](const MessageBoxRequest&) {
        return static_cast<QMessageBox::StandardButton>(answer);
    };
    const auto data = filesData({path});
    QVERIFY(dropOn(*m_planner, centreOf(*m_planner, *table), *data).taken);
    QCOMPARE(m_boxes->boxes().size(), std::size_t{1});
    QCOMPARE(m_boxes->boxes()[0].text, QStringLiteral("The plan has unsaved changes. Save them?"));
    QCOMPARE(m_planner->filePath(), opens ? path : QString());
    QCOMPARE(m_planner->model()->rowCount(), opens ? 1 : 2);
    QCOMPARE(m_planner->isWindowModified(), !opens);
    QCOMPARE(QFileInfo::exists(changes), savesFirst);
    if (savesFirst) {
        QFile file(changes);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const auto plan = readPlanJson(file.readAll().toStdString(), "changes.ombrix.json");
        QVERIFY2(plan, plan.error.c_str());
        QCOMPARE(plan.value->groups.size(), std::size_t{2});
    }
}

// What the window does not take: more than one file, a folder, a file of no local path, a file
// that may only be moved away, text, or nothing at all. The plan shown stays, and a field under
// the pointer takes what is text.
void PlannerDropTest::dragsOfAnythingElseAreNotTaken_data() {
    QTest::addColumn<QStringList>("urls");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("actions");
    const QString folder = QDir::tempPath();
    const int both = int(Qt::CopyAction | Qt::MoveAction);
    QTest::newRow("two files") << QStringList{QStringLiteral("file:///tmp/a.json"),
                                              QStringLiteral("file:///tmp/b.json")}
                               << QString() << both;
    QTest::newRow("a folder") << QStringList{QUrl::fromLocalFile(folder).toString()} << QString()
                              << both;
    QTest::newRow("a web address")
        << QStringList{QStringLiteral("https://ombrix.example/a.json")} << QString() << both;
    QTest::newRow("a file only to move")
        << QStringList{QUrl::fromLocalFile(QStringLiteral(OMBRIX_EXAMPLE_PLAN)).toString()}
        << QString() << int(Qt::MoveAction);
    QTest::newRow("text") << QStringList{} << QStringLiteral("12") << both;
    QTest::newRow("nothing") << QStringList{} << QString() << both;
}

void PlannerDropTest::dragsOfAnythingElseAreNotTaken() {
    QFETCH(QStringList, urls);
    QFETCH(QString, text);
    QFETCH(int, actions);
    openPlanner(onePlan("Before", 3));
    QMimeData data;
    QList<QUrl> list;
    for (const QString& url : urls) {
        list << QUrl(url);
    }
    if (!list.isEmpty()) {
        data.setUrls(list);
    }
    if (!text.isEmpty()) {
        data.setText(text);
    }
    for (const char* part : {"groupTable", "chart"}) {
        const DropResult result =
            dropOn(*m_planner, centreOf(*m_planner, *m_planner->findChild<QWidget*>(part)), data,
                   Qt::DropActions(actions));
        QVERIFY2(!result.taken, part);
    }
    QCOMPARE(m_boxes->boxes().size(), std::size_t{0});
    QVERIFY(m_planner->filePath().isEmpty());
    QCOMPARE(m_planner->model()->rows()[0].name, std::string("Before"));
    // Text dropped on a field is the field's, as ever.
    if (!text.isEmpty()) {
        auto* days = findControl<QLineEdit>(*m_planner, "days");
        days->clear();
        QVERIFY(dropOn(*m_planner, centreOf(*m_planner, *days), data).taken);
        QCOMPARE(days->text(), text);
    }
}

// A dropped file that is no plan is said in a box, as Open says it, and the plan shown stays.
void PlannerDropTest::aDroppedFileThatIsNoPlanIsSaid() {
    const QString path = m_dir.filePath(QStringLiteral("notes.txt"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("not a plan\n");
    file.close();
    openPlanner(onePlan("Before", 3));
    const auto data = filesData({path});
    QVERIFY(dropOn(*m_planner,
                   centreOf(*m_planner, *findControl<QTableView>(*m_planner, "groupTable")), *data)
                .taken);
    QCOMPARE(m_boxes->boxes().size(), std::size_t{1});
    QVERIFY2(
        m_boxes->boxes()[0].text.startsWith(QStringLiteral("Cannot open the plan:\nnotes.txt")),
        qPrintable(m_boxes->boxes()[0].text));
    QCOMPARE(m_boxes->boxes()[0].owner, m_planner.get());
    QVERIFY(m_planner->filePath().isEmpty());
    QCOMPARE(m_planner->model()->rows()[0].name, std::string("Before"));
}

// Data of a drag that counts how often its files are read: from another program each reading asks
// that program across the display.
class CountedData final : public QMimeData {
public:
    mutable int readings = 0;

protected:
    QVariant retrieveData(const QString& type, QMetaType as) const override {
        if (type == QLatin1String("text/uri-list")) {
            ++readings;
        }
        return QMimeData::retrieveData(type, as);
    }
};

// A drag moved across the window reads its file as it enters and as it is dropped, not at every
// move of the mouse.
void PlannerDropTest::theDragIsReadAsItEntersAndDrops() {
    openPlanner(onePlan("Before", 3));
    CountedData data;
    data.setUrls({QUrl::fromLocalFile(QStringLiteral(OMBRIX_EXAMPLE_PLAN))});
    auto* table = findControl<QTableView>(*m_planner, "groupTable");
    const QPoint at = table->viewport()->mapTo(m_planner.get(), QPoint(20, 20));
    const Qt::DropActions actions = Qt::CopyAction | Qt::MoveAction;
    QDragEnterEvent enter(at, actions, &data, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(m_planner.get(), &enter);
    QVERIFY(enter.isAccepted());
    const int entered = data.readings;
    QVERIFY(entered > 0);
    for (int step = 0; step < 20; ++step) {
        QDragMoveEvent move(at + QPoint(step, step), actions, &data, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(m_planner.get(), &move);
        QVERIFY(move.isAccepted());
    }
    QCOMPARE(data.readings, entered);
    QDropEvent drop(QPointF(at + QPoint(20, 20)), actions, &data, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(m_planner.get(), &drop);
    QVERIFY(drop.isAccepted());
    QVERIFY(data.readings > entered);
    QCoreApplication::processEvents();
    QCOMPARE(m_planner->model()->rowCount(), 3);
}

QTEST_MAIN(PlannerDropTest)
#include "planner_drop_test.moc"
