/*
 * Replaces a file's content in one step: the bytes go to a temporary file in the same folder,
 * which is flushed and then renamed over the target. Character devices take a direct write
 * instead, and other special files are refused before anything is created. Once the temporary file
 * exists, each failing step removes it and reports its own errno.
 */
#include "form/planner/file_write.h"

#include <QDir>
#include <QFileInfo>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace ombrix {
namespace {

QString systemReason(int error) {
    return QString::fromLocal8Bit(std::strerror(error));
}

// Every byte, through short writes and interruptions; the errno of the failure otherwise.
int writeAll(int fd, const QByteArray& bytes) {
    const char* data = bytes.constData();
    std::size_t left = static_cast<std::size_t>(bytes.size());
    while (left > 0) {
        // write() may take fewer bytes than asked: of 10000 it may take 4096, and the loop goes on
        // with the other 5904.
        const ssize_t written = ::write(fd, data, left);
        if (written < 0) {
            if (errno == EINTR) {
                continue;
            }
            return errno;
        }
        // No progress and no errno: reported as an I/O error so that the loop ends.
        if (written == 0) {
            return EIO;
        }
        data += written;
        left -= static_cast<std::size_t>(written);
    }
    return 0;
}

} // namespace

bool writeWholeFile(const QString& path, const QByteArray& bytes, QString* reason) {
    // The error is passed by value, so calls made after the failing one cannot change the reason.
    // The caller may pass a null reason.
    const auto fail = [&](int error) {
        if (reason != nullptr) {
            *reason = systemReason(error);
        }
        return false;
    };
    QString target = path;
    const QFileInfo info(path);
    // rename() replaces a link itself, so an existing link is resolved first and its target is
    // replaced.
    if (info.isSymLink() && info.exists()) {
        target = info.canonicalFilePath();
    }
    const QByteArray native = QFile::encodeName(target);
    struct stat existing {};
    const bool exists = ::stat(native.constData(), &existing) == 0;
    // Renaming over a device would put a regular file in its place. O_NOCTTY keeps a terminal from
    // becoming the controlling one.
    if (exists && S_ISCHR(existing.st_mode)) {
        const int fd = ::open(native.constData(), O_WRONLY | O_CLOEXEC | O_NOCTTY);
        if (fd < 0) {
            return fail(errno);
        }
        const int error = writeAll(fd, bytes);
        // A failed close counts only if the writes went well; otherwise the earlier error is
        // reported.
        if (::close(fd) != 0 && error == 0) {
            return fail(errno);
        }
        return error == 0 || fail(error);
    }
    if (exists && !S_ISREG(existing.st_mode)) {
        if (reason != nullptr) {
            *reason = S_ISDIR(existing.st_mode) ? QStringLiteral("It is a folder")
                                                : QStringLiteral("It is not a regular file");
        }
        return false;
    }

    const QFileInfo where(target);
    // rename() works only within one file system, hence the same folder. mkostemp() fills the X
    // characters in place, so plan.csv may become .plan.csv.a1B2c3.
    QByteArray temporary = QFile::encodeName(
        QDir(where.absolutePath()).filePath(QStringLiteral(".%1.XXXXXX").arg(where.fileName())));
    const int fd = ::mkostemp(temporary.data(), O_CLOEXEC);
    if (fd < 0) {
        return fail(errno);
    }
    const auto abandon = [&](int error) {
        ::close(fd);
        ::unlink(temporary.constData());
        return fail(error);
    };
    // A new file gets the permissions any new file of the user gets; an old one keeps its own.
    mode_t mode = existing.st_mode & 07777;
    if (!exists) {
        // The mask can be read only by setting it, so it is put back at once. A mask of 022 gives
        // 0666 & ~022 = 0644.
        const mode_t mask = ::umask(0);
        ::umask(mask);
        mode = 0666 & ~mask;
    }
    // mkostemp() creates the file for its owner alone, so the mode has to be set explicitly.
    if (::fchmod(fd, mode) != 0) {
        return abandon(errno);
    }
    if (const int error = writeAll(fd, bytes); error != 0) {
        return abandon(error);
    }
    // Flushed before the rename, so that the name does not come to stand for content still missing
    // from the disk.
    if (::fsync(fd) != 0) {
        return abandon(errno);
    }
    // The descriptor is given up here even on failure, so abandon(), which would close it again,
    // is no longer used. errno is saved before unlink() can change it.
    if (::close(fd) != 0) {
        const int error = errno;
        ::unlink(temporary.constData());
        return fail(error);
    }
    if (::rename(temporary.constData(), native.constData()) != 0) {
        const int error = errno;
        ::unlink(temporary.constData());
        return fail(error);
    }
    return true;
}

} // namespace ombrix
