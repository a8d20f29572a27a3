/*
 * Searches a fixed list of folders for the user guide and passes the file found to a
 * DocumentOpener, turning either failure into a warning over the owner window. The same list feeds
 * the search and the not-found text, so that warning names exactly the folders that were tried.
 */
#include "form/user_guide.h"

#include "form/dialog/document_opener.h"
#include "form/dialog/message_box.h"

#include <QCoreApplication>
#include <QDir>

namespace ombrix {

QStringList userGuideDirectories() {
    const QString programDir = QCoreApplication::applicationDirPath();
    // The current directory is read at each call, so a change of directory while the program runs
    // counts at the next request.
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
    // Both values go into one arg() call, so a "%1" or "%2" within the path is left as it stands.
    return QStringLiteral("The user guide \"%1\" could not be opened: there is no application to "
                          "open PDF files on this desktop.\n\nThe file is %2")
        .arg(QString::fromLatin1(kUserGuideFileName.c_str()),
             QDir::toNativeSeparators(absolutePath));
}

void openUserGuide(QWidget* owner, DocumentOpener& opener) {
    const QStringList directories = userGuideDirectories();
    const QString path = findDocument(QString::fromLatin1(kUserGuideFileName.c_str()), directories);
    if (path.isEmpty()) {
        showApplicationWarning(owner, userGuideNotFoundText(directories));
        return;
    }
    if (!opener.open(path)) {
        showApplicationWarning(owner, userGuideNotOpenedText(path));
    }
}

} // namespace ombrix
