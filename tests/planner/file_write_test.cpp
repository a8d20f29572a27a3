// The whole-file write of the planner's saves and exports: the steps it takes to the disk and
// their order, a failure at each step, a process killed at each step, the temporaries that a
// killed write leaves and the next write removes, and symbolic links kept.
#include "form/planner/file_write.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

using namespace ombrix;

namespace {

using Steps = std::vector<WriteStep>;

QByteArray contentOf(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(unreadable)");
}

// Every entry of the folder, hidden ones included, in name order.
QStringList entriesOf(const QString& folder) {
    return QDir(folder).entryList(
        QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

bool makeFile(const QString& path, const QByteArray& content) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(content) == content.size();
}

bool makeLink(const QString& to, const QString& link) {
    return ::symlink(QFile::encodeName(to).constData(), QFile::encodeName(link).constData()) == 0;
}

// What a symbolic link holds, as it was made; empty for what is no link.
QString linkText(const QString& link) {
    char text[4096];
    const ssize_t length = ::readlink(QFile::encodeName(link).constData(), text, sizeof text);
    return length < 0 ? QString() : QFile::decodeName(QByteArray(text, length));
}

const char* stepName(WriteStep step) {
    switch (step) {
    case WriteStep::OpenFolder:
        return "OpenFolder";
    case WriteStep::CreateUnnamed:
        return "CreateUnnamed";
    case WriteStep::CreateNamed:
        return "CreateNamed";
    case WriteStep::Write:
        return "Write";
    case WriteStep::SyncFile:
        return "SyncFile";
    case WriteStep::Link:
        return "Link";
    case WriteStep::Rename:
        return "Rename";
    case WriteStep::SyncFolder:
        return "SyncFolder";
    }
    return "?";
}

QString stepsText(const Steps& steps) {
    QStringList names;
    for (const WriteStep step : steps) {
        names << QString::fromLatin1(stepName(step));
    }
    return names.join(QLatin1Char(' '));
}

// Records every step; the n-th time a chosen step comes (1 the first), it fails with the error.
class RecordedSteps final : public WriteSteps {
public:
    RecordedSteps() = default;
    RecordedSteps(WriteStep failing, int error, int time = 1)
        : m_failing(failing), m_error(error), m_time(time) {}

    int before(WriteStep step) override {
        taken.push_back(step);
        if (m_error != 0 && step == m_failing && --m_time == 0) {
            return m_error;
        }
        return 0;
    }

    Steps taken;

private:
    WriteStep m_failing = WriteStep::OpenFolder;
    int m_error = 0;
    int m_time = 0;
};

// Lets a child process tell, through a pipe, that it reached the chosen step, and then waits
// there until it is killed, or told through another pipe to go on.
class StopAtStep final : public WriteSteps {
public:
    StopAtStep(WriteStep step, int time, int reached, int goOn = -1)
        : m_step(step), m_time(time), m_reached(reached), m_goOn(goOn) {}

    int before(WriteStep step) override {
        if (step == m_step && --m_time == 0) {
            const char reached = 'x';
            static_cast<void>(::write(m_reached, &reached, 1));
            char go = 0;
            if (m_goOn < 0 || ::read(m_goOn, &go, 1) != 1) {
                for (;;) {
                    ::pause();
                }
            }
        }
        return 0;
    }

private:
    WriteStep m_step;
    int m_time;
    int m_reached;
    int m_goOn;
};

// Sets the process's file mode mask while it lives.
class Umask {
public:
    explicit Umask(mode_t mask) : m_old(::umask(mask)) {}
    ~Umask() { ::umask(m_old); }
    Umask(const Umask&) = delete;
    Umask& operator=(const Umask&) = delete;

private:
    mode_t m_old;
};

mode_t modeOf(const QString& path) {
    struct stat info {};
    return ::stat(QFile::encodeName(path).constData(), &info) == 0 ? info.st_mode & 07777 : 0;
}

// Whether this folder's file system makes files without a name; the steps differ where not.
bool makesUnnamedFiles(const QString& folder) {
    const int fd = ::open(QFile::encodeName(folder).constData(), O_TMPFILE | O_WRONLY, 0600);
    if (fd < 0) {
        return false;
    }
    ::close(fd);
    return true;
}

} // namespace

Q_DECLARE_METATYPE(WriteStep)
Q_DECLARE_METATYPE(Steps)

class FileWriteTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void stepsOfAWrite_data();
    void stepsOfAWrite();
    void aFailedStepLeavesTheOldFile_data();
    void aFailedStepLeavesTheOldFile();
    void aKilledWriteLeavesNoTrace_data();
    void aKilledWriteLeavesNoTrace();
    void aWriteInProgressKeepsItsTemporary();
    void onlyStaleTemporariesGo();
    void newFilesTakeTheUsersMask();
    void linksAreKept();
    void linksInALoopAreRefused();
    void theLongestNameIsWritten();

private:
    QTemporaryDir m_dir;
};

void FileWriteTest::initTestCase() {
    QVERIFY(m_dir.isValid());
    if (!makesUnnamedFiles(m_dir.path())) {
        QSKIP("the file system of the temporary folder makes no file without a name");
    }
}

// What a write does, step by step: every byte on the disk before the file gets its name, and the
// folder's entry on the disk last.
void FileWriteTest::stepsOfAWrite_data() {
    QTest::addColumn<bool>("replaces");
    QTest::addColumn<int>("bytes");
    QTest::addColumn<WriteStep>("failing");
    QTest::addColumn<int>("error");
    QTest::addColumn<Steps>("expected");
    using S = WriteStep;
    QTest::newRow("a new file is named once it is complete")
        << false << 10 << S::OpenFolder << 0
        << Steps{S::OpenFolder, S::CreateUnnamed, S::Write, S::SyncFile, S::Link, S::SyncFolder};
    QTest::newRow("an old file is replaced by a complete one")
        << true << 10 << S::OpenFolder << 0
        << Steps{S::OpenFolder, S::CreateUnnamed, S::Write,     S::SyncFile,
                 S::Link,       S::Rename,        S::SyncFolder};
    QTest::newRow("a piece a step, the last one short")
        << true << int(2 * kWritePiece + 1) << S::OpenFolder << 0
        << Steps{S::OpenFolder, S::CreateUnnamed, S::Write,  S::Write,     S::Write,
                 S::SyncFile,   S::Link,          S::Rename, S::SyncFolder};
    QTest::newRow("exactly one piece")
        << false << int(kWritePiece) << S::OpenFolder << 0
        << Steps{S::OpenFolder, S::CreateUnnamed, S::Write, S::SyncFile, S::Link, S::SyncFolder};
    QTest::newRow("no file without a name on this file system")
        << true << 10 << S::CreateUnnamed << EOPNOTSUPP
        << Steps{S::OpenFolder, S::CreateUnnamed, S::CreateNamed, S::Write,
                 S::SyncFile,   S::Rename,        S::SyncFolder};
    QTest::newRow("an old kernel that knows no unnamed files")
        << false << 10 << S::CreateUnnamed << EISDIR
        << Steps{S::OpenFolder, S::CreateUnnamed, S::CreateNamed, S::Write,
                 S::SyncFile,   S::Rename,        S::SyncFolder};
    QTest::newRow("an unnamed file that cannot be named is written again with a name")
        << true << 10 << S::Link << EPERM
        << Steps{S::OpenFolder,  S::CreateUnnamed, S::Write,    S::SyncFile, S::Link,
                 S::CreateNamed, S::Write,         S::SyncFile, S::Rename,   S::SyncFolder};
    QTest::newRow("a name taken meanwhile by another file is replaced")
        << false << 10 << S::Link << EEXIST
        << Steps{S::OpenFolder, S::CreateUnnamed, S::Write,  S::SyncFile,
                 S::Link,       S::Link,          S::Rename, S::SyncFolder};
}

void FileWriteTest::stepsOfAWrite() {
    QFETCH(bool, replaces);
    QFETCH(int, bytes);
    QFETCH(WriteStep, failing);
    QFETCH(int, error);
    QFETCH(Steps, expected);
    const QTemporaryDir dir(m_dir.filePath(QStringLiteral("steps-XXXXXX")));
    const QString path = dir.filePath(QStringLiteral("plan.json"));
    if (replaces) {
        QVERIFY(makeFile(path, "old"));
    }
    const QByteArray content(bytes, 'p');
    RecordedSteps steps(failing, error);
    QString reason;
    QVERIFY2(writeWholeFile(path, content, &reason, steps), qPrintable(reason));
    QCOMPARE(stepsText(steps.taken), stepsText(expected));
    QVERIFY(contentOf(path) == content);
    QCOMPARE(entriesOf(dir.path()), QStringList{QStringLiteral("plan.json")});
}

// A step that fails ends the write with the system's reason, the old file as it was and nothing
// beside it; but once the new file has its place, a failure to put the folder on the disk is
// said while the new file stays.
void FileWriteTest::aFailedStepLeavesTheOldFile_data() {
    QTest::addColumn<bool>("unnamed");
    QTest::addColumn<WriteStep>("failing");
    QTest::addColumn<int>("time");
    QTest::addColumn<int>("error");
    QTest::addColumn<QString>("reason");
    QTest::addColumn<bool>("replaced");
    using S = WriteStep;
    const struct {
        const char* name;
        WriteStep step;
        int time;
    } steps[] = {
        {"open the folder", S::OpenFolder, 1}, {"make the file", S::CreateUnnamed, 1},
        {"first piece", S::Write, 1},          {"second piece", S::Write, 2},
        {"sync the file", S::SyncFile, 1},     {"rename", S::Rename, 1},
    };
    for (const auto& s : steps) {
        QTest::addRow("unnamed: %s", s.name)
            << true << s.step << s.time << EIO << QStringLiteral("Input/output error") << false;
    }
    QTest::newRow("unnamed: the disk is full")
        << true << S::Write << 2 << ENOSPC << QStringLiteral("No space left on device") << false;
    QTest::newRow("unnamed: no more room in the folder to name it")
        << true << S::Link << 1 << ENOSPC << QStringLiteral("No space left on device") << false;
    for (const auto& s : steps) {
        if (s.step != S::CreateUnnamed) {
            QTest::addRow("named: %s", s.name) << false << s.step << s.time << EIO
                                               << QStringLiteral("Input/output error") << false;
        }
    }
    QTest::newRow("named: make the temporary")
        << false << S::CreateNamed << 1 << EACCES << QStringLiteral("Permission denied") << false;
    QTest::newRow("unnamed: sync the folder")
        << true << S::SyncFolder << 1 << EIO << QStringLiteral("Input/output error") << true;
}

// Steps that make the unnamed file fail as a file system without it fails, so that the write goes
// through a named temporary, and then fail the chosen step.
class NamedSteps final : public WriteSteps {
public:
    NamedSteps(WriteStep failing, int time, int error)
        : m_failing(failing), m_time(time), m_error(error) {}

    int before(WriteStep step) override {
        if (step == WriteStep::CreateUnnamed) {
            return EOPNOTSUPP;
        }
        return step == m_failing && --m_time == 0 ? m_error : 0;
    }

private:
    WriteStep m_failing;
    int m_time;
    int m_error;
};

void FileWriteTest::aFailedStepLeavesTheOldFile() {
    QFETCH(bool, unnamed);
    QFETCH(WriteStep, failing);
    QFETCH(int, time);
    QFETCH(int, error);
    QFETCH(QString, reason);
    QFETCH(bool, replaced);
    const QTemporaryDir dir(m_dir.filePath(QStringLiteral("fail-XXXXXX")));
    const QString path = dir.filePath(QStringLiteral("site.csv"));
    QVERIFY(makeFile(path, "old content"));
    const QByteArray content(int(kWritePiece + 100), 'n');
    RecordedSteps recorded(failing, error, time);
    NamedSteps named(failing, time, error);
    QString said;
    QVERIFY(!writeWholeFile(path, content, &said,
                            unnamed ? static_cast<WriteSteps&>(recorded) : named));
    QCOMPARE(said, reason);
    QVERIFY(contentOf(path) == (replaced ? content : QByteArray("old content")));
    QCOMPARE(entriesOf(dir.path()), QStringList{QStringLiteral("site.csv")});
}

// A write killed at each step, as kill -9 ends it: the old file stays whole and, where the file
// had no name yet, nothing is left; a temporary with a name is left only by a write killed while
// it had one, and the next write removes it.
void FileWriteTest::aKilledWriteLeavesNoTrace_data() {
    QTest::addColumn<bool>("unnamed");
    QTest::addColumn<WriteStep>("step");
    QTest::addColumn<int>("time");
    QTest::addColumn<bool>("leavesTemporary");
    using S = WriteStep;
    QTest::newRow("unnamed: between the pieces") << true << S::Write << 2 << false;
    QTest::newRow("unnamed: before the sync") << true << S::SyncFile << 1 << false;
    QTest::newRow("unnamed: before the name") << true << S::Link << 1 << false;
    QTest::newRow("unnamed: named, before the rename") << true << S::Rename << 1 << true;
    QTest::newRow("named: between the pieces") << false << S::Write << 2 << true;
    QTest::newRow("named: before the rename") << false << S::Rename << 1 << true;
}

// The steps of a child that writes through a named temporary and stops at a step.
class NamedStopAtStep final : public WriteSteps {
public:
    NamedStopAtStep(WriteStep step, int time, int reached, int goOn = -1)
        : m_stop(step, time, reached, goOn) {}
    int before(WriteStep step) override {
        return step == WriteStep::CreateUnnamed ? EOPNOTSUPP : m_stop.before(step);
    }

private:
    StopAtStep m_stop;
};

void FileWriteTest::aKilledWriteLeavesNoTrace() {
    QFETCH(bool, unnamed);
    QFETCH(WriteStep, step);
    QFETCH(int, time);
    QFETCH(bool, leavesTemporary);
    const QTemporaryDir dir(m_dir.filePath(QStringLiteral("kill-XXXXXX")));
    const QString path = dir.filePath(QStringLiteral("plan.json"));
    QVERIFY(makeFile(path, "old plan"));
    const QByteArray content(int(3 * kWritePiece), 'k');
    int reached[2] = {-1, -1};
    QCOMPARE(::pipe(reached), 0);
    const pid_t child = ::fork();
    QVERIFY(child >= 0);
    if (child == 0) {
        ::close(reached[0]);
        StopAtStep stop(step, time, reached[1]);
        NamedStopAtStep named(step, time, reached[1]);
        QString reason;
        writeWholeFile(path, content, &reason, unnamed ? static_cast<WriteSteps&>(stop) : named);
        // The write ran to its end without reaching the step.
        ::_exit(3);
    }
    ::close(reached[1]);
    char byte = 0;
    const ssize_t got = ::read(reached[0], &byte, 1);
    ::close(reached[0]);
    ::kill(child, SIGKILL);
    int status = 0;
    QCOMPARE(::waitpid(child, &status, 0), child);
    QCOMPARE(got, ssize_t{1});
    QVERIFY(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);

    QCOMPARE(contentOf(path), QByteArray("old plan"));
    const QStringList left = entriesOf(dir.path());
    if (leavesTemporary) {
        QCOMPARE(left.size(), 2);
        QVERIFY2(left[0].startsWith(QStringLiteral(".plan.json.ombrix-")), qPrintable(left[0]));
    } else {
        QCOMPARE(left, QStringList{QStringLiteral("plan.json")});
    }
    // The next write takes the killed one's temporary away.
    QString reason;
    QVERIFY2(writeWholeFile(path, "new plan", &reason), qPrintable(reason));
    QCOMPARE(contentOf(path), QByteArray("new plan"));
    QCOMPARE(entriesOf(dir.path()), QStringList{QStringLiteral("plan.json")});
}

// A write that another process has in progress keeps its temporary while this one writes the
// same file: each holds its own locked. The other then completes, and its bytes are the file's.
void FileWriteTest::aWriteInProgressKeepsItsTemporary() {
    for (const bool unnamed : {true, false}) {
        const QTemporaryDir dir(m_dir.filePath(QStringLiteral("busy-XXXXXX")));
        const QString path = dir.filePath(QStringLiteral("plan.json"));
        QVERIFY(makeFile(path, "old plan"));
        int reached[2] = {-1, -1};
        int goOn[2] = {-1, -1};
        QCOMPARE(::pipe(reached), 0);
        QCOMPARE(::pipe(goOn), 0);
        const pid_t child = ::fork();
        QVERIFY(child >= 0);
        if (child == 0) {
            ::close(reached[0]);
            ::close(goOn[1]);
            StopAtStep stop(WriteStep::Rename, 1, reached[1], goOn[0]);
            NamedStopAtStep named(WriteStep::Rename, 1, reached[1], goOn[0]);
            QString reason;
            ::_exit(writeWholeFile(path, "the other's plan", &reason,
                                   unnamed ? static_cast<WriteSteps&>(stop) : named)
                        ? 0
                        : 1);
        }
        ::close(reached[1]);
        ::close(goOn[0]);
        char byte = 0;
        const ssize_t got = ::read(reached[0], &byte, 1);
        ::close(reached[0]);
        QString reason;
        const bool written = writeWholeFile(path, "this plan", &reason);
        const QStringList during = entriesOf(dir.path());
        static_cast<void>(::write(goOn[1], "g", 1));
        ::close(goOn[1]);
        int status = 0;
        QCOMPARE(::waitpid(child, &status, 0), child);
        QCOMPARE(got, ssize_t{1});
        QVERIFY2(written, qPrintable(reason));
        QCOMPARE(during.size(), 2);
        QVERIFY(WIFEXITED(status) && WEXITSTATUS(status) == 0);
        QCOMPARE(contentOf(path), QByteArray("the other's plan"));
        QCOMPARE(entriesOf(dir.path()), QStringList{QStringLiteral("plan.json")});
    }
}

// Of the files beside the one written, only its own temporaries that no write holds go; a hidden
// file of the user's own, one of another file, a link or a folder of such a name, or a temporary
// of a write in progress (held locked) stay.
void FileWriteTest::onlyStaleTemporariesGo() {
    const QTemporaryDir dir(m_dir.filePath(QStringLiteral("stale-XXXXXX")));
    const auto at = [&](const char* name) { return dir.filePath(QString::fromLatin1(name)); };
    QVERIFY(makeFile(at("plan.json"), "old"));
    const char* stale[] = {".plan.json.ombrix-Ab12Cd", ".plan.json.ombrix-zzzzzz"};
    for (const char* name : stale) {
        QVERIFY(makeFile(at(name), "partial"));
    }
    const char* kept[] = {".plan.json.backup",         ".plan.json.ombrix-Ab12C",
                          ".plan.json.ombrix-Ab12Cde", ".plan.json.ombrix-Ab12C_",
                          ".other.json.ombrix-Ab12Cd", "plan.json.ombrix-Ab12Cd",
                          ".plan.json.ombrix-heldXX"};
    for (const char* name : kept) {
        QVERIFY(makeFile(at(name), "mine"));
    }
    QVERIFY(makeLink(at("plan.json"), at(".plan.json.ombrix-LinkXX")));
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral(".plan.json.ombrix-Folder")));
    // A write in progress in another process holds its temporary locked.
    const int held = ::open(QFile::encodeName(at(".plan.json.ombrix-heldXX")).constData(), O_RDWR);
    QVERIFY(held >= 0);
    QCOMPARE(::flock(held, LOCK_EX), 0);

    QString reason;
    QVERIFY2(writeWholeFile(at("plan.json"), "new", &reason), qPrintable(reason));
    ::close(held);
    QStringList expected{QStringLiteral("plan.json"), QStringLiteral(".plan.json.ombrix-LinkXX"),
                         QStringLiteral(".plan.json.ombrix-Folder")};
    for (const char* name : kept) {
        expected << QString::fromLatin1(name);
    }
    expected.sort();
    QStringList left = entriesOf(dir.path());
    left.sort();
    QCOMPARE(left, expected);
    QCOMPARE(contentOf(at("plan.json")), QByteArray("new"));
}

// A new file has what any new file of the user has; an old one keeps its own permissions.
void FileWriteTest::newFilesTakeTheUsersMask() {
    const QTemporaryDir dir(m_dir.filePath(QStringLiteral("mask-XXXXXX")));
    QString reason;
    for (const bool unnamed : {true, false}) {
        NamedSteps named(WriteStep::OpenFolder, 0, 0);
        WriteSteps every;
        WriteSteps& steps = unnamed ? every : static_cast<WriteSteps&>(named);
        const QString prefix = unnamed ? QStringLiteral("unnamed-") : QStringLiteral("named-");
        {
            const Umask mask(022);
            QVERIFY(writeWholeFile(dir.filePath(prefix + QStringLiteral("a.json")), "a", &reason,
                                   steps));
        }
        {
            const Umask mask(077);
            QVERIFY(writeWholeFile(dir.filePath(prefix + QStringLiteral("b.json")), "b", &reason,
                                   steps));
        }
        QCOMPARE(modeOf(dir.filePath(prefix + QStringLiteral("a.json"))), mode_t{0644});
        QCOMPARE(modeOf(dir.filePath(prefix + QStringLiteral("b.json"))), mode_t{0600});
        const QString shared = dir.filePath(prefix + QStringLiteral("shared.json"));
        QVERIFY(makeFile(shared, "x"));
        QCOMPARE(::chmod(QFile::encodeName(shared).constData(), 0664), 0);
        const Umask mask(077);
        QVERIFY(writeWholeFile(shared, "y", &reason, steps));
        QCOMPARE(modeOf(shared), mode_t{0664});
    }
}

// A link stays a link: the file it leads to is written, and made where it leads when it is not
// there, through relative links and links to links alike.
void FileWriteTest::linksAreKept() {
    const QTemporaryDir dir(m_dir.filePath(QStringLiteral("links-XXXXXX")));
    const auto at = [&](const QString& name) { return dir.filePath(name); };
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("plans")));
    struct Case {
        const char* link;
        const char* to;      ///< what the link holds
        const char* written; ///< the file written, from the folder
    };
    const Case cases[] = {
        {"dangling.json", "plans/new.json", "plans/new.json"},
        {"absolute.json", nullptr, "plans/absolute-target.json"},
        {"plans/up.json", "../up-target.json", "up-target.json"},
        {"chain.json", "plans/chain-middle.json", "plans/chain-end.json"},
    };
    QVERIFY(
        makeLink(QStringLiteral("chain-end.json"), at(QStringLiteral("plans/chain-middle.json"))));
    for (const Case& c : cases) {
        const QString link = at(QString::fromLatin1(c.link));
        const QString to =
            c.to != nullptr ? QString::fromLatin1(c.to) : at(QString::fromLatin1(c.written));
        QVERIFY(makeLink(to, link));
        QString reason;
        for (const char* content : {"first", "second"}) {
            QVERIFY2(writeWholeFile(link, content, &reason), qPrintable(reason));
            QCOMPARE(linkText(link), to);
            QCOMPARE(contentOf(at(QString::fromLatin1(c.written))), QByteArray(content));
        }
    }
    // The link to a folder that is not there says so, and stays as it was.
    const QString nowhere = at(QStringLiteral("nowhere.json"));
    QVERIFY(makeLink(QStringLiteral("missing/plan.json"), nowhere));
    QString reason;
    QVERIFY(!writeWholeFile(nowhere, "x", &reason));
    QCOMPARE(reason, QStringLiteral("No such file or directory"));
    QCOMPARE(linkText(nowhere), QStringLiteral("missing/plan.json"));
    // A link to a folder is refused as the folder is.
    const QString toFolder = at(QStringLiteral("folder.json"));
    QVERIFY(makeLink(QStringLiteral("plans"), toFolder));
    QVERIFY(!writeWholeFile(toFolder, "x", &reason));
    QCOMPARE(reason, QStringLiteral("It is a folder"));
}

// Links that lead round in a loop are refused with the reason, and stay as they were.
void FileWriteTest::linksInALoopAreRefused() {
    const QTemporaryDir dir(m_dir.filePath(QStringLiteral("loop-XXXXXX")));
    const auto at = [&](const char* name) { return dir.filePath(QString::fromLatin1(name)); };
    QVERIFY(makeLink(QStringLiteral("self.json"), at("self.json")));
    QVERIFY(makeLink(QStringLiteral("b.json"), at("a.json")));
    QVERIFY(makeLink(QStringLiteral("a.json"), at("b.json")));
    // 40 links lead to a file: the most the system follows. One more is too many.
    QVERIFY(makeFile(at("end.json"), "end"));
    QString previous = QStringLiteral("end.json");
    for (int i = 1; i <= 41; ++i) {
        const QString name = QStringLiteral("hop%1.json").arg(i);
        QVERIFY(makeLink(previous, dir.filePath(name)));
        previous = name;
    }
    QString reason;
    QVERIFY2(writeWholeFile(dir.filePath(QStringLiteral("hop40.json")), "forty", &reason),
             qPrintable(reason));
    QCOMPARE(contentOf(at("end.json")), QByteArray("forty"));
    for (const char* name : {"self.json", "a.json", "hop41.json"}) {
        QVERIFY(!writeWholeFile(at(name), "x", &reason));
        QCOMPARE(reason, QStringLiteral("It is a symbolic link that leads round in a loop"));
        QVERIFY(!linkText(at(name)).isEmpty());
    }
    QCOMPARE(contentOf(at("end.json")), QByteArray("forty"));
    QStringList expected{QStringLiteral("a.json"), QStringLiteral("b.json"),
                         QStringLiteral("end.json"), QStringLiteral("self.json")};
    for (int i = 1; i <= 41; ++i) {
        expected << QStringLiteral("hop%1.json").arg(i);
    }
    expected.sort();
    QStringList left = entriesOf(dir.path());
    left.sort();
    QCOMPARE(left, expected);
}

// A name of the longest length a folder holds is replaced through a temporary whose name is cut
// to fit, with or without unnamed files, and nothing is left.
void FileWriteTest::theLongestNameIsWritten() {
    const QTemporaryDir dir(m_dir.filePath(QStringLiteral("long-XXXXXX")));
    const QString name = QString(NAME_MAX - 5, QLatin1Char('n')) + QStringLiteral(".json");
    const QString path = dir.filePath(name);
    QVERIFY(makeFile(path, "old"));
    QString reason;
    NamedSteps named(WriteStep::OpenFolder, 0, 0);
    QVERIFY2(writeWholeFile(path, "unnamed", &reason), qPrintable(reason));
    QCOMPARE(contentOf(path), QByteArray("unnamed"));
    QVERIFY2(writeWholeFile(path, "named", &reason, named), qPrintable(reason));
    QCOMPARE(contentOf(path), QByteArray("named"));
    QCOMPARE(entriesOf(dir.path()), QStringList{name});
}

QTEST_GUILESS_MAIN(FileWriteTest)
#include "file_write_test.moc"
