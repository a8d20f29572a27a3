/*
 * Checks the CSV text made from a plan and its answer, and a writer that must replace a file's
 * content whole or leave it alone. The writer is tried on real things on disk: a temporary folder,
 * a full device, a pipe, a link and a file size limit. The tests look at the returned bool, then
 * at the reason text, then at what is left on disk. The size limit changes the whole process, so
 * it is held around the one call under test.
 */
#include "form/planner/file_write.h"
#include "form/planner/plan_export.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace ombrix;

namespace {

// The fallback text differs from every content compared here, so a file that cannot be opened
// fails the comparison and does not pass for an empty one.
QByteArray contentOf(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(unreadable)");
}

// Lowers the largest file this process may write for as long as it lives; a write past it fails
// with EFBIG part way, as a full disk does.
class FileSizeLimit {
public:
    // The signal is ignored before the limit drops: by default SIGXFSZ ends the process, and once
    // it is ignored the write returns EFBIG instead.
    explicit FileSizeLimit(rlim_t bytes) {
        m_oldSignal = std::signal(SIGXFSZ, SIG_IGN);
        getrlimit(RLIMIT_FSIZE, &m_old);
        rlimit lowered = m_old;
        // Just the soft limit goes down. With the hard limit lowered too, a process without
        // privileges could not raise it again in the destructor.
        lowered.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &lowered);
    }
    ~FileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &m_old);
        std::signal(SIGXFSZ, m_oldSignal);
    }
    // A copy would put the old limit back as soon as the first of the two ended.
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit m_old{};
    void (*m_oldSignal)(int) = nullptr;
};

} // namespace

class PlanExportTest : public QObject {
    Q_OBJECT

private slots:
    void csvKeepsFormulasFromSpreadsheets();
    void writesTheWholeFile();
    void aFullDeviceSaysWhy();
    void aPartialWriteLeavesTheOldFile();
    void refusesWhatIsNotAFile();
    void keepsPermissionsAndLinks();
};

// Text cells a spreadsheet would evaluate get a leading apostrophe; numbers never change; a cell
// with a carriage return is quoted.
void PlanExportTest::csvKeepsFormulasFromSpreadsheets() {
    SitePlan plan;
    plan.storageGb = 4000;
    plan.target = RecordingPeriod{30, 0.0};
    const char* names[] = {"=SUM(A1:A9)", "+1", "-2", "@here", "\tTab", "\rCR", "a\rb", "ok=1"};
    PlanAnswer answer;
    for (const char* name : names) {
        plan.groups.push_back(CameraGroup{name, 2, 0, 0, CustomKbps{512.0}, 24.0, 100.0});
        GroupAnswer a;
        a.name = name;
        a.perCameraKbps = 512.0;
        a.mbps = 1.0;
        a.gbPerHour = 0.5;
        a.gbPerDay = 12.0;
        a.volumeGb = 360.0;
        answer.groups.push_back(a);
    }
    answer.days = 30;
    answer.storageGb = 4000;
    const QStringList lines = planCsv(plan, answer).split(QStringLiteral("\r\n"));
    // Two cameras, positions 0 and 0 as 4CIF and PAL, no frame rate because 512 kb/s is
    // customized, then 24 hours and 100 per cent. Six unset cells follow, then the answer's
    // figures: 0.5 GB an hour is 12 a day and 360 in 30 days.
    const QString numbers = QStringLiteral(",2,4CIF,PAL,,512,24,100,,,,,,,512,1,0.5,12,360");
    QCOMPARE(lines[1], QStringLiteral("'=SUM(A1:A9)") + numbers);
    QCOMPARE(lines[2], QStringLiteral("'+1") + numbers);
    QCOMPARE(lines[3], QStringLiteral("'-2") + numbers);
    QCOMPARE(lines[4], QStringLiteral("'@here") + numbers);
    QCOMPARE(lines[5], QStringLiteral("'\tTab") + numbers);
    // Split at the CRLF that ends the row: a CR alone stays inside its quoted cell.
    QCOMPARE(lines[6], QStringLiteral("\"'\rCR\"") + numbers);
    QCOMPARE(lines[7], QStringLiteral("\"a\rb\"") + numbers);
    // The equals sign is not the first character, so the cell gets no apostrophe.
    QCOMPARE(lines[8], QStringLiteral("ok=1") + numbers);
    QVERIFY(lines.contains(QStringLiteral("storageGb,4000")));
    QVERIFY(lines.contains(QStringLiteral("raid,none")));
}

void PlanExportTest::writesTheWholeFile() {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("plan.json"));
    QString reason;
    QVERIFY(writeWholeFile(path, "first", &reason));
    QVERIFY(writeWholeFile(path, "second", &reason));
    QCOMPARE(contentOf(path), QByteArray("second"));
    // Nothing is left beside it.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"plan.json"});
    // A folder that is not there.
    QVERIFY(!writeWholeFile(dir.filePath(QStringLiteral("none/plan.json")), "x", &reason));
    QCOMPARE(reason, QStringLiteral("No such file or directory"));
}

void PlanExportTest::aFullDeviceSaysWhy() {
    if (!QFileInfo::exists(QStringLiteral("/dev/full"))) {
        QSKIP("no /dev/full here");
    }
    QString reason;
    QVERIFY(!writeWholeFile(QStringLiteral("/dev/full"), QByteArray(100, 'x'), &reason));
    QCOMPARE(reason, QStringLiteral("No space left on device"));
    // The device is written, never replaced by a file.
    struct stat device {};
    // A writer that renames a new file over its target would leave a regular file here.
    QCOMPARE(stat("/dev/full", &device), 0);
    QVERIFY(S_ISCHR(device.st_mode));
}

void PlanExportTest::aPartialWriteLeavesTheOldFile() {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("site.csv"));
    QString reason;
    QVERIFY(writeWholeFile(path, "old content", &reason));
    bool written = true;
    {
        // The braces end the limit before the checks run, so that their own output is not held to
        // it. The 5000 bytes pass the 1000 allowed, so the write cannot finish.
        const FileSizeLimit limit(1000);
        written = writeWholeFile(path, QByteArray(5000, 'x'), &reason);
    }
    QVERIFY(!written);
    QCOMPARE(reason, QStringLiteral("File too large"));
    QCOMPARE(contentOf(path), QByteArray("old content"));
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"site.csv"});
}

void PlanExportTest::refusesWhatIsNotAFile() {
    QTemporaryDir dir;
    QString reason;
    QVERIFY(!writeWholeFile(dir.path(), "x", &reason));
    QCOMPARE(reason, QStringLiteral("It is a folder"));
    // A pipe with no reader would block for good; it is refused at once.
    const QByteArray fifo = QFile::encodeName(dir.filePath(QStringLiteral("pipe")));
    QCOMPARE(mkfifo(fifo.constData(), 0600), 0);
    QVERIFY(!writeWholeFile(QString::fromLocal8Bit(fifo), "x", &reason));
    QCOMPARE(reason, QStringLiteral("It is not a regular file"));
}

void PlanExportTest::keepsPermissionsAndLinks() {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("private.json"));
    QString reason;
    QVERIFY(writeWholeFile(path, "one", &reason));
    // The mode of a new file depends on the umask; 0600 is set by hand so that a rewrite with
    // default permissions would show.
    QVERIFY(QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner));
    const QString link = dir.filePath(QStringLiteral("link.json"));
    QVERIFY(QFile::link(path, link));
    QVERIFY(writeWholeFile(link, "two", &reason));
    QVERIFY(QFileInfo(link).isSymLink());
    QCOMPARE(contentOf(path), QByteArray("two"));
    struct stat file {};
    QCOMPARE(stat(QFile::encodeName(path).constData(), &file), 0);
    // The mask drops the file type and keeps the permission bits with setuid, setgid and sticky.
    QCOMPARE(file.st_mode & 07777U, 0600U);
}

QTEST_MAIN(PlanExportTest)
#include "plan_export_test.moc"
