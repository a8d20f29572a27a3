#pragma once

#include <QByteArray>
#include <QString>

namespace ombrix {

/// Writes the bytes as the whole content of the file. A regular file, or a new one, is written
/// to a temporary file beside it that takes its place only once every byte is on the disk, so a
/// failed write leaves what was there as it was; the file keeps its permissions, and a link
/// keeps pointing to it. A character device (such as /dev/null) is written directly. Anything
/// else (a folder, a pipe, a socket, a block device) is refused. False, with the system's reason
/// for the first step that failed, when the bytes could not all be written.
bool writeWholeFile(const QString& path, const QByteArray& bytes, QString* reason);

} // namespace ombrix
