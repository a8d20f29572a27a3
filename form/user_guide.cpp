/*
 * Supplies the folders to search for the user guide and the wording of the two warnings; it
 * neither looks for the file nor opens it, which is left to the caller.
 */
#include "form/user_guide.h"

#include <QCoreApplication>
#include <QDir>

namespace ombrix {

QStringList userGuideDirectories() {
    const QString programDir = QCoreApplication::applicationDirPath();
    // cleanPath resolves the ".." by text alone: /opt/app/bin gives
    // /opt/app/share/doc/ombrix-record-calculator.
    return {
        QDir::currentPath(),
        programDir,
        QDir::cleanPath(programDir + QStringLiteral("/../share/doc/ombrix-record-calculator")),
    };
}

QString userGuideNotFoundText(const QStringList& directories) {
    QString text =
        QStringLiteral("The user guide \"%1\" was not found. These folders were searched:\n")
            .arg(QString::fromLatin1(kUserGuideFileName.c_str()));
    for (const QString& dir : directories) {
        text += QStringLiteral("\n") + QDir::toNativeSeparators(dir);
    }
    return text;
}

QString userGuideNotOpenedText(const QString& absolutePath) {
    // Both arguments go into one arg call, so a "%1" inside the path is not taken for a
    // placeholder.
    return QStringLiteral("The user guide \"%1\" could not be opened: there is no application to "
                          "open PDF files on this desktop.\n\nThe file is %2")
        .arg(QString::fromLatin1(kUserGuideFileName.c_str()),
             QDir::toNativeSeparators(absolutePath));
}

} // namespace ombrix
