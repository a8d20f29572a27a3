// The type of plan files as the desktop knows it, from the package's shared-mime-info file in a
// MIME database of its own: what the planner saves and ombrix-calc reads is a plan, whether named
// *.ombrix.json or without a known ending; plain JSON stays JSON, and a .json file stays JSON
// whatever it holds. Asked of Qt's MIME database and of GLib's (gio), as the file managers of
// the two desktops ask. The site planner's desktop entry opens that type, and its AppStream
// record names it.
#include "core/plan_file.h"

#include <QDir>
#include <QFile>
#include <QMimeDatabase>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

using namespace ombrix;

namespace {

const QString kPlanType = QStringLiteral("application/x-ombrix-plan+json");

QString desktopFile(const char* name) {
    return QStringLiteral(OMBRIX_DESKTOP_DIR "/") + QString::fromLatin1(name);
}

QByteArray contentOf(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The lines of a desktop entry's main group, by key.
QString entryValue(const QByteArray& entry, const QString& key) {
    for (const QByteArray& line : entry.split('\n')) {
        if (line.startsWith(key.toUtf8() + '=')) {
            return QString::fromUtf8(line.mid(key.size() + 1));
        }
    }
    return {};
}

struct Ran {
    int status = -1;
    QString out;
};

Ran runTool(const QString& program, const QStringList& args,
            const QProcessEnvironment& environment = QProcessEnvironment::systemEnvironment()) {
    QProcess process;
    process.setProcessEnvironment(environment);
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, args);
    if (!process.waitForFinished(30000)) {
        return {};
    }
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            QString::fromUtf8(process.readAll())};
}

} // namespace

class PlanTypeTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void filesOfTheType_data();
    void filesOfTheType();
    void theTypeIsJson();
    void theEntryOpensTheType();
    void theRecordNamesTheType();

private:
    QString write(const QString& name, const QByteArray& content);

    QTemporaryDir m_data;
    QTemporaryDir m_files;
    QProcessEnvironment m_environment;
};

void PlanTypeTest::initTestCase() {
    QVERIFY(m_data.isValid() && m_files.isValid());
    if (QStandardPaths::findExecutable(QStringLiteral("update-mime-database")).isEmpty()) {
        QSKIP("update-mime-database (shared-mime-info) is not installed");
    }
    // A database of the system's types and ours, searched before any other, so that what the
    // user has installed does not count.
    const QString mime = m_data.filePath(QStringLiteral("mime"));
    QVERIFY(QDir().mkpath(mime + QStringLiteral("/packages")));
    QVERIFY(QFile::copy(QStringLiteral("/usr/share/mime/packages/freedesktop.org.xml"),
                        mime + QStringLiteral("/packages/freedesktop.org.xml")));
    QVERIFY(QFile::copy(desktopFile("ombrix-plan.xml"),
                        mime + QStringLiteral("/packages/ombrix-record-calculator.xml")));
    m_environment = QProcessEnvironment::systemEnvironment();
    m_environment.insert(QStringLiteral("XDG_DATA_DIRS"), m_data.path());
    m_environment.insert(QStringLiteral("XDG_DATA_HOME"), m_data.filePath(QStringLiteral("home")));
    const Ran built = runTool(QStringLiteral("update-mime-database"), {mime}, m_environment);
    QCOMPARE(built.status, 0);
    QCOMPARE(built.out, QString());
    // Qt reads the database of these folders at its first question, which comes after this.
    qputenv("XDG_DATA_DIRS", m_data.path().toLocal8Bit());
    qputenv("XDG_DATA_HOME", m_data.filePath(QStringLiteral("home")).toLocal8Bit());
}

QString PlanTypeTest::write(const QString& name, const QByteArray& content) {
    const QString path = m_files.filePath(name);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size()) {
        qFatal("cannot write %s", qPrintable(name));
    }
    return path;
}

void PlanTypeTest::filesOfTheType_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("type");
    SitePlan plan;
    plan.storageGb = 4000;
    plan.target = RecordingPeriod{30, 0.0};
    plan.groups.push_back(CameraGroup{"Lobby", 4, 0, 0, CustomKbps{512.0}, 24.0, 100.0});
    const QByteArray saved = QByteArray::fromStdString(writePlanJson(plan));
    const QByteArray compact = R"({"storage":"4TB","days":30,"groups":[]})";
    const QByteArray other = R"({"name":"not a plan","storage":"4TB"})";
    const QString json = QStringLiteral("application/json");
    QTest::newRow("a plan as the planner names it") << "north.ombrix.json" << saved << kPlanType;
    QTest::newRow("in capitals") << "NORTH.OMBRIX.JSON" << saved << kPlanType;
    QTest::newRow("anything named so") << "other.ombrix.json" << other << kPlanType;
    QTest::newRow("a plan of no ending") << "north" << saved << kPlanType;
    QTest::newRow("a compact plan of no ending") << "north-compact" << compact << kPlanType;
    QTest::newRow("a plan named .json is JSON") << "north.json" << saved << json;
    QTest::newRow("other JSON named .json") << "data.json" << other << json;
    QTest::newRow("other JSON of no ending") << "data" << other << QStringLiteral("text/plain");
    QTest::newRow("a CSV plan") << "north.csv" << QByteArray("name,cameras\nA,2\n")
                                << QStringLiteral("text/csv");
}

void PlanTypeTest::filesOfTheType() {
    QFETCH(QString, name);
    QFETCH(QByteArray, content);
    QFETCH(QString, type);
    const QString path = write(name, content);
    QCOMPARE(QMimeDatabase().mimeTypeForFile(path).name(), type);
    const QString gio = QStandardPaths::findExecutable(QStringLiteral("gio"));
    if (gio.isEmpty()) {
        QSKIP("gio (libglib2.0-bin) is not installed: GLib's answer is not asked");
    }
    const Ran asked = runTool(gio,
                              {QStringLiteral("info"), QStringLiteral("-a"),
                               QStringLiteral("standard::content-type"), path},
                              m_environment);
    QCOMPARE(asked.status, 0);
    static const QRegularExpression line(QStringLiteral("standard::content-type: (\\S+)"));
    QCOMPARE(line.match(asked.out).captured(1), type);
}

// A plan is JSON too, for what opens JSON.
void PlanTypeTest::theTypeIsJson() {
    const QMimeType plan = QMimeDatabase().mimeTypeForName(kPlanType);
    QVERIFY(plan.isValid());
    QVERIFY(plan.inherits(QStringLiteral("application/json")));
    QCOMPARE(plan.comment(), QStringLiteral("Ombrix site plan"));
    QCOMPARE(plan.suffixes(), QStringList{QStringLiteral("ombrix.json")});
}

void PlanTypeTest::theEntryOpensTheType() {
    const QByteArray entry = contentOf(desktopFile(OMBRIX_PLANNER_APP_ID ".desktop"));
    QCOMPARE(entryValue(entry, QStringLiteral("MimeType")), kPlanType + QLatin1Char(';'));
    // The file manager hands over the file's path, and the window class names the program.
    QCOMPARE(entryValue(entry, QStringLiteral("Exec")), QStringLiteral("ombrix-site-planner %f"));
    QCOMPARE(entryValue(entry, QStringLiteral("StartupWMClass")),
             QStringLiteral("ombrix-site-planner"));
    QVERIFY(QFile::exists(desktopFile(
        qPrintable(entryValue(entry, QStringLiteral("Icon")) + QStringLiteral(".svg")))));
    const QString validate =
        QStandardPaths::findExecutable(QStringLiteral("desktop-file-validate"));
    if (validate.isEmpty()) {
        QSKIP("desktop-file-validate (desktop-file-utils) is not installed");
    }
    const Ran checked = runTool(validate, {desktopFile(OMBRIX_PLANNER_APP_ID ".desktop")});
    QCOMPARE(checked.out, QString());
    QCOMPARE(checked.status, 0);
}

void PlanTypeTest::theRecordNamesTheType() {
    const QByteArray record = contentOf(desktopFile(OMBRIX_PLANNER_APP_ID ".metainfo.xml"));
    QVERIFY(record.contains("<mediatype>" + kPlanType.toUtf8() + "</mediatype>"));
    QVERIFY(record.contains("<binary>ombrix-site-planner</binary>"));
    QVERIFY(record.contains("<id>" OMBRIX_PLANNER_APP_ID "</id>"));
    const QString appstream = QStandardPaths::findExecutable(QStringLiteral("appstreamcli"));
    if (appstream.isEmpty()) {
        QSKIP("appstreamcli (appstream) is not installed");
    }
    const Ran checked = runTool(appstream, {QStringLiteral("validate"), QStringLiteral("--no-net"),
                                            desktopFile(OMBRIX_PLANNER_APP_ID ".metainfo.xml")});
    QVERIFY2(checked.status == 0, qPrintable(checked.out));
}

QTEST_MAIN(PlanTypeTest)
#include "plan_type_test.moc"
