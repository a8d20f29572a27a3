/*
 * Hands a local path to the desktop as a file URL, and looks for a file by probing directories in
 * list order, where the first match wins.
 */
#include "form/document_opener.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QUrl>

namespace ombrix {

void DesktopDocumentOpener::open(const QString& absolutePath) {
    QDesktopServices::openUrl(QUrl::fromLocalFile(absolutePath));
}

// The order is the priority when the list is searched. cleanPath folds the "..": a program in
// /opt/x/bin gives a third directory under /opt/x/share/doc.
QStringList userGuideDirectories() {
    const QString programDir = QCoreApplication::applicationDirPath();
    return {
        QDir::currentPath(),
        programDir,
        QDir::cleanPath(programDir + QStringLiteral("/../share/doc/ombrix-record-calculator")),
    };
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
