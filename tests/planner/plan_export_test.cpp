/*
 * Runs writeWholeFile against real files and against a device, a folder, a pipe and a symbolic
 * link, on a POSIX system. A test calls it, then checks the outcome from outside: the bytes read
 * back, the names left in the folder, or the file's mode. Where a write must fail, the exact text
 * of the reason is compared too. The failure part way is provoked by lowering a limit of the whole
 * process for a moment.
 */
#include "form/planner/file_write.h"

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

// The marker keeps a file that cannot be opened from passing for an empty one in a comparison.
QByteArray contentOf(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(unreadable)");
}

// Lowers the largest file this process may write for as long as it lives; a write past it fails
// with EFBIG part way, as a full disk does.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) {
        // The default action of SIGXFSZ ends the process; only with the signal ignored does the
        // write come back with an error.
        m_oldSignal = std::signal(SIGXFSZ, SIG_IGN);
        getrlimit(RLIMIT_FSIZE, &m_old);
        rlimit lowered = m_old;
        // Only the soft limit goes down. The hard limit stays, so the destructor can raise the
        // soft one again without privileges.
        lowered.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &lowered);
    }
    ~FileSizeLimit() {
        // The limit is restored before the signal, so the default action is never back while the
        // low limit still holds.
        setrlimit(RLIMIT_FSIZE, &m_old);
        std::signal(SIGXFSZ, m_oldSignal);
    }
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
    void writesTheWholeFile();
    void aFullDeviceSaysWhy();
    void aPartialWriteLeavesTheOldFile();
    void refusesWhatIsNotAFile();
    void keepsPermissionsAndLinks();
};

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
        // The limit ends with this block, before the checks: 5000 bytes run past 1000, so the
        // write cannot finish.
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
    // Only the owner may read and write now, so a replacement made with usual defaults, such as
    // 0644, would show in the last check.
    QVERIFY(QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner));
    const QString link = dir.filePath(QStringLiteral("link.json"));
    QVERIFY(QFile::link(path, link));
    QVERIFY(writeWholeFile(link, "two", &reason));
    QVERIFY(QFileInfo(link).isSymLink());
    QCOMPARE(contentOf(path), QByteArray("two"));
    struct stat file {};
    QCOMPARE(stat(QFile::encodeName(path).constData(), &file), 0);
    // The mask drops the file type bits: a regular file's 0100600 becomes 0600.
    QCOMPARE(file.st_mode & 07777U, 0600U);
}

QTEST_MAIN(PlanExportTest)
#include "plan_export_test.moc"
