#include "form/planner/file_write.h"

#include <QFile>

#include <algorithm>
#include <array>
#include <cerrno>
#include <climits>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <random>
#include <string_view>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace ombrix {
namespace {

// As many links as the kernel follows before it gives up with ELOOP.
constexpr int kMostLinks = 40;
// Names tried for a temporary before the write gives up; each is one of 62^6.
constexpr int kNameAttempts = 100;
constexpr std::string_view kNameLetters =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
// A temporary's name: a dot, the file's name (cut to fit), ".ombrix-" and six letters. The mark
// keeps a hidden file of the user's own, such as ".plan.json.backup", from being taken for one.
constexpr std::string_view kTemporaryMark = ".ombrix-";
constexpr int kTemporaryLetters = 6;
constexpr qsizetype kLongestName = NAME_MAX;
// Said by the naming of an unnamed file when no way to name it works here; no errno is negative.
constexpr int kCannotName = -1;

QString systemReason(int error) {
    return QString::fromLocal8Bit(std::strerror(error));
}

// What a failed write says: the system's reason for an error, or words of its own.
struct Failure {
    int error = 0;
    QString words;
};

// Closes a descriptor when it goes.
class Descriptor {
public:
    explicit Descriptor(int fd = -1) : m_fd(fd) {}
    ~Descriptor() { reset(); }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;

    int get() const { return m_fd; }
    void reset(int fd = -1) {
        if (m_fd >= 0) {
            ::close(m_fd);
        }
        m_fd = fd;
    }

private:
    int m_fd;
};

// The part of the file's name that its temporaries carry: all of it, or as much as leaves room
// for the dots and letters in a name of the longest length.
QByteArray temporaryStem(const QByteArray& name) {
    const auto mark = static_cast<qsizetype>(kTemporaryMark.size());
    return QByteArrayLiteral(".") + name.left(kLongestName - 1 - mark - kTemporaryLetters) +
           QByteArray(kTemporaryMark.data(), mark);
}

QByteArray temporaryName(const QByteArray& stem) {
    static thread_local std::mt19937 random{std::random_device{}()};
    std::uniform_int_distribution<std::size_t> letter(0, kNameLetters.size() - 1);
    QByteArray name = stem;
    for (int i = 0; i < kTemporaryLetters; ++i) {
        name += kNameLetters[letter(random)];
    }
    return name;
}

bool isTemporaryName(std::string_view entry, const QByteArray& stem) {
    const auto stemSize = static_cast<std::size_t>(stem.size());
    if (entry.size() != stemSize + kTemporaryLetters ||
        entry.substr(0, stemSize) != std::string_view(stem.constData(), stemSize)) {
        return false;
    }
    return std::all_of(entry.begin() + static_cast<std::ptrdiff_t>(stemSize), entry.end(),
                       [](char c) { return kNameLetters.find(c) != std::string_view::npos; });
}

// Removes the temporaries of earlier writes of the same file that a killed process left: regular
// files of this user whose names a write gives its temporaries, and that no process holds locked.
// A write holds its temporary locked from the moment it makes it until it has its place.
void removeStaleTemporaries(int folder, const QByteArray& stem) {
    const int listing = ::openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (listing < 0) {
        return;
    }
    DIR* entries = ::fdopendir(listing);
    if (entries == nullptr) {
        ::close(listing);
        return;
    }
    while (const dirent* entry = ::readdir(entries)) {
        if (!isTemporaryName(entry->d_name, stem)) {
            continue;
        }
        const Descriptor fd(::openat(folder, entry->d_name,
                                     O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
        struct stat held {};
        if (fd.get() < 0 || ::fstat(fd.get(), &held) != 0 || !S_ISREG(held.st_mode) ||
            held.st_uid != ::geteuid() || ::flock(fd.get(), LOCK_EX | LOCK_NB) != 0) {
            continue;
        }
        // Only the file that was looked at, should another have taken its name meanwhile.
        struct stat named {};
        if (::fstatat(folder, entry->d_name, &named, AT_SYMLINK_NOFOLLOW) == 0 &&
            named.st_dev == held.st_dev && named.st_ino == held.st_ino) {
            ::unlinkat(folder, entry->d_name, 0);
        }
    }
    ::closedir(entries);
}

// The path of the file that a path leads to once the symbolic links at its end are followed, for
// a file that is not there yet: a link that leads nowhere gives the path it leads to, where the
// file is then made. 0, or the error that stops the way.
int followLinks(QByteArray& path) {
    for (int hop = 0; hop <= kMostLinks; ++hop) {
        struct stat info {};
        if (::lstat(path.constData(), &info) != 0 || !S_ISLNK(info.st_mode)) {
            // Not there (or not to be looked at): the steps that follow say why.
            return 0;
        }
        if (hop == kMostLinks) {
            break;
        }
        std::array<char, PATH_MAX> target{};
        const ssize_t length = ::readlink(path.constData(), target.data(), target.size());
        if (length < 0) {
            return errno;
        }
        if (static_cast<std::size_t>(length) >= target.size()) {
            return ENAMETOOLONG;
        }
        const QByteArray to(target.data(), static_cast<qsizetype>(length));
        const qsizetype slash = path.lastIndexOf('/');
        path = to.startsWith('/') || slash < 0 ? to : path.left(slash + 1) + to;
    }
    return ELOOP;
}

// Every byte, in pieces, through short writes and interruptions; the errno of the failure
// otherwise.
int writeAll(int fd, const QByteArray& bytes, WriteSteps& steps) {
    const char* data = bytes.constData();
    qsizetype left = bytes.size();
    while (left > 0) {
        if (const int error = steps.before(WriteStep::Write); error != 0) {
            return error;
        }
        auto piece = static_cast<std::size_t>(std::min(left, kWritePiece));
        while (piece > 0) {
            const ssize_t written = ::write(fd, data, piece);
            if (written < 0) {
                if (errno == EINTR) {
                    continue;
                }
                return errno;
            }
            if (written == 0) {
                return EIO;
            }
            data += written;
            piece -= static_cast<std::size_t>(written);
            left -= static_cast<qsizetype>(written);
        }
    }
    return 0;
}

// Runs the step's call unless the steps make it fail; gives what the call gives, -1 with errno
// set for a failure.
template <typename Call>
auto step(WriteSteps& steps, WriteStep which, Call call) -> decltype(call()) {
    if (const int error = steps.before(which); error != 0) {
        errno = error;
        return -1;
    }
    return call();
}

int syncFile(int fd, WriteSteps& steps) {
    return step(steps, WriteStep::SyncFile, [fd] { return ::fsync(fd); });
}

// The bytes of a file being made: written, on the disk and, for a file that replaces another,
// with that file's permissions.
int fill(int fd, const QByteArray& bytes, const struct stat* replaced, WriteSteps& steps) {
    // A write in progress is held locked, so that no other write takes its temporary for one
    // left by a killed process. Without the lock the write goes on all the same.
    static_cast<void>(::flock(fd, LOCK_EX | LOCK_NB));
    if (replaced != nullptr && ::fchmod(fd, replaced->st_mode & 07777) != 0) {
        return errno;
    }
    if (const int error = writeAll(fd, bytes, steps); error != 0) {
        return error;
    }
    return syncFile(fd, steps) == 0 ? 0 : errno;
}

// The named file takes the file's place; the temporary goes when it cannot.
int replaceWith(int folder, const QByteArray& temporary, const QByteArray& name,
                WriteSteps& steps) {
    if (step(steps, WriteStep::Rename, [&] {
            return ::renameat(folder, temporary.constData(), folder, name.constData());
        }) != 0) {
        const int error = errno;
        ::unlinkat(folder, temporary.constData(), 0);
        return error;
    }
    return 0;
}

// Gives the unnamed file its name: 0, the errno of the failure, or kCannotName when no way to
// name it works here, so that the write goes through a named temporary instead.
int nameUnnamed(int fd, int folder, const QByteArray& name, bool replaces, WriteSteps& steps) {
    const QByteArray self = QByteArrayLiteral("/proc/self/fd/") + QByteArray::number(fd);
    const auto link = [&](const QByteArray& as) {
        return step(steps, WriteStep::Link, [&] {
            if (::linkat(AT_FDCWD, self.constData(), folder, as.constData(), AT_SYMLINK_FOLLOW) ==
                0) {
                return 0;
            }
            // Without /proc, a process with the right to name any open file does it directly.
            if (errno != ENOENT) {
                return -1;
            }
            return ::linkat(fd, "", folder, as.constData(), AT_EMPTY_PATH);
        });
    };
    // What says that files cannot be named so here, rather than that this one cannot be now (a
    // full disk, a folder of too many entries), which a named temporary would meet as well.
    const auto cannotName = [](int error) {
        return error == EPERM || error == EACCES || error == ENOENT || error == EOPNOTSUPP ||
               error == EXDEV || error == EINVAL;
    };
    // A new file gets its name at once; if another took the name meanwhile, it is replaced.
    if (!replaces && link(name) == 0) {
        return 0;
    }
    if (!replaces && errno != EEXIST) {
        return cannotName(errno) ? kCannotName : errno;
    }
    const QByteArray stem = temporaryStem(name);
    for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
        const QByteArray temporary = temporaryName(stem);
        if (link(temporary) == 0) {
            return replaceWith(folder, temporary, name, steps);
        }
        if (errno != EEXIST) {
            return cannotName(errno) ? kCannotName : errno;
        }
    }
    return EEXIST;
}

// The write through a hidden temporary beside the file, for a file system that makes no file
// without a name.
int writeThroughTemporary(int folder, const QByteArray& name, const QByteArray& bytes,
                          const struct stat* replaced, WriteSteps& steps) {
    const QByteArray stem = temporaryStem(name);
    for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
        const QByteArray temporary = temporaryName(stem);
        // A file that replaces another is private until it has that file's permissions; a new
        // one has what any new file of the user has.
        const Descriptor fd(step(steps, WriteStep::CreateNamed, [&] {
            return ::openat(folder, temporary.constData(),
                            O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                            replaced != nullptr ? 0600 : 0666);
        }));
        if (fd.get() < 0) {
            if (errno == EEXIST) {
                continue;
            }
            return errno;
        }
        if (const int error = fill(fd.get(), bytes, replaced, steps); error != 0) {
            ::unlinkat(folder, temporary.constData(), 0);
            return error;
        }
        // The lock holds until the file has its place.
        return replaceWith(folder, temporary, name, steps);
    }
    return EEXIST;
}

int writeDevice(const QByteArray& path, const QByteArray& bytes, WriteSteps& steps) {
    const Descriptor fd(::open(path.constData(), O_WRONLY | O_CLOEXEC | O_NOCTTY));
    if (fd.get() < 0) {
        return errno;
    }
    return writeAll(fd.get(), bytes, steps);
}

Failure writeFile(const QString& path, const QByteArray& bytes, WriteSteps& steps) {
    QByteArray target = QFile::encodeName(path);
    if (target.isEmpty()) {
        return {ENOENT, {}};
    }
    // What the path leads to decides, the links at its end followed as the system follows them.
    struct stat existing {};
    const bool exists = ::stat(target.constData(), &existing) == 0;
    if (!exists && errno == ELOOP) {
        return {0, QStringLiteral("It is a symbolic link that leads round in a loop")};
    }
    if (!exists && errno != ENOENT) {
        return {errno, {}};
    }
    if (exists && S_ISCHR(existing.st_mode)) {
        return {writeDevice(target, bytes, steps), {}};
    }
    if (exists && !S_ISREG(existing.st_mode)) {
        return {0, S_ISDIR(existing.st_mode) ? QStringLiteral("It is a folder")
                                             : QStringLiteral("It is not a regular file")};
    }
    // The links are kept: the file written is the one at their end, made there if need be.
    if (const int error = followLinks(target); error != 0) {
        return error == ELOOP
                   ? Failure{0, QStringLiteral("It is a symbolic link that leads round in a loop")}
                   : Failure{error, {}};
    }
    const qsizetype slash = target.lastIndexOf('/');
    const QByteArray folderPath = slash < 0    ? QByteArrayLiteral(".")
                                  : slash == 0 ? QByteArrayLiteral("/")
                                               : target.left(slash);
    const QByteArray name = target.mid(slash + 1);
    if (name.isEmpty()) {
        return {EISDIR, {}};
    }
    const Descriptor folder(step(steps, WriteStep::OpenFolder, [&] {
        return ::open(folderPath.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    }));
    if (folder.get() < 0) {
        return {errno, {}};
    }
    removeStaleTemporaries(folder.get(), temporaryStem(name));
    const struct stat* replaced = exists ? &existing : nullptr;

    // Made without a name, the file is nowhere to be seen until it is complete: a write killed
    // midway leaves nothing, as the system frees a file that no name and no process holds.
    Descriptor unnamed(step(steps, WriteStep::CreateUnnamed, [&] {
        return ::openat(folder.get(), ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
    }));
    int error = 0;
    if (unnamed.get() >= 0) {
        error = fill(unnamed.get(), bytes, replaced, steps);
        if (error == 0) {
            error = nameUnnamed(unnamed.get(), folder.get(), name, exists, steps);
        }
        if (error == kCannotName) {
            unnamed.reset();
            error = writeThroughTemporary(folder.get(), name, bytes, replaced, steps);
        }
    } else if (errno == EOPNOTSUPP || errno == EISDIR || errno == EINVAL) {
        // The file system (or an old kernel) makes no file without a name.
        error = writeThroughTemporary(folder.get(), name, bytes, replaced, steps);
    } else {
        error = errno;
    }
    if (error != 0) {
        return {error, {}};
    }
    // The folder's new entry on the disk too, or a crash could bring back the old file. A file
    // system that cannot sync a folder keeps its entries its own way.
    if (step(steps, WriteStep::SyncFolder, [&] { return ::fsync(folder.get()); }) != 0 &&
        errno != EINVAL && errno != EROFS) {
        return {errno, {}};
    }
    return {};
}

// Every step runs.
WriteSteps& everyStep() {
    static WriteSteps steps;
    return steps;
}

} // namespace

int WriteSteps::before(WriteStep) {
    return 0;
}

bool writeWholeFile(const QString& path, const QByteArray& bytes, QString* reason) {
    return writeWholeFile(path, bytes, reason, everyStep());
}

bool writeWholeFile(const QString& path, const QByteArray& bytes, QString* reason,
                    WriteSteps& steps) {
    const Failure failure = writeFile(path, bytes, steps);
    if (failure.error == 0 && failure.words.isEmpty()) {
        return true;
    }
    if (reason != nullptr) {
        *reason = failure.words.isEmpty() ? systemReason(failure.error) : failure.words;
    }
    return false;
}

} // namespace ombrix
