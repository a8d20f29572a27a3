/*
 * Probes directories in list order for a regular file of a given name, and passes a path to the
 * desktop as a file URL, returning whether the desktop accepted it.
 */
#include "form/dialog/document_opener.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QUrl>

namespace ombrix {

bool DesktopDocumentOpener::open(const QString& absolutePath) {
    return QDesktopServices::openUrl(QUrl::fromLocalFile(absolutePath));
}

QString findDocument(const QString& fileName, const QStringList& directories) {
    for (const QString& dir : directories) {
        const QFileInfo candidate(QDir(dir), fileName);
        if (candidate.isFile()) {
            return candidate.absoluteFilePath();
        }
    }
    return {};
}

} // namespace ombrix
