#include "form/user_guide.h"

#include <QCoreApplication>
#include <QDir>

namespace ombrix {

QStringList userGuideDirectories() {
    const QString programDir = QCoreApplication::applicationDirPath();
    return {
        QDir::currentPath(),
        programDir,
        QDir::cleanPath(programDir + QStringLiteral("/../share/doc/ombrix-record-calculator")),
    };
}

} // namespace ombrix
