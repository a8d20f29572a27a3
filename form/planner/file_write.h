#pragma once

#include <QByteArray>
#include <QString>

namespace ombrix {

/// The steps of a whole-file write that touch the disk, in the order they are taken.
enum class WriteStep {
    OpenFolder,    ///< the folder that holds the file is opened
    CreateUnnamed, ///< a file without a name is made in it (O_TMPFILE)
    CreateNamed,   ///< where the file system makes none, a hidden temporary beside the file
    Write,         ///< one piece of the bytes is written; a step for each piece
    SyncFile,      ///< the file's bytes are put on the disk (fsync)
    Link,          ///< the unnamed file gets a name in the folder (linkat)
    Rename,        ///< the named file takes the place of the old one (rename)
    SyncFolder,    ///< the folder's new entry is put on the disk (fsync of the folder)
};

/// What a whole-file write does before each step: a test records the steps, makes one fail or
/// stops the process at one. The default lets every step run.
class WriteSteps {
public:
    virtual ~WriteSteps() = default;
    /// Called before the step runs: 0 lets it run, an errno value makes it fail with that error.
    virtual int before(WriteStep step);
};

/// The most bytes one Write step writes.
inline constexpr qsizetype kWritePiece = qsizetype{1} << 20;

/// Writes the bytes as the whole content of the file. A regular file, or a new one, is written
/// to a file without a name in its folder, which is given the file's name only once every byte
/// is on the disk; a process killed midway leaves nothing behind, and a failed write leaves what
/// was there as it was. Where the file system cannot make a file without a name, a hidden
/// temporary beside the file (".NAME.ombrix-XXXXXX") takes its place; temporaries of earlier
/// writes to the same file, left by a process that was killed, are removed first. The file keeps
/// its permissions. A symbolic link is kept and the file it leads to written, made where it leads
/// if it is not there; links that go round in a loop are refused. A character device (such as
/// /dev/null) is written directly. Anything else (a folder, a pipe, a socket, a block device) is
/// refused. False, with the system's reason for the first step that failed, when the bytes could
/// not all be written.
bool writeWholeFile(const QString& path, const QByteArray& bytes, QString* reason);
bool writeWholeFile(const QString& path, const QByteArray& bytes, QString* reason,
                    WriteSteps& steps);

} // namespace ombrix
