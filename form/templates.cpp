#include "form/templates.h"

#include <QFile>
#include <QImageReader>
#include <QPixmap>

namespace ombrix {

// Needs a running QGuiApplication or QApplication, because it goes through a QPixmap.
QIcon loadApplicationIcon() {
    const QString path = QString::fromLatin1(kApplicationIconPath);
    // A program built without the icon gets a null icon here, before a reader is set up.
    if (!QFile::exists(path)) {
        return {};
    }
    // Read as the PNG it is: guessing the format would load every image plug-in to ask it,
    // which costs start-up time and memory for a picture whose format is known.
    QImageReader reader(path, "png");
    // Naming the format is not enough on its own, since the reader may still examine the content
    // for another one. With detection off, a resource that is not a PNG fails to read.
    reader.setAutoDetectImageFormat(false);
    const QImage image = reader.read();
    // A picture that cannot be read ends in the same null icon as a missing one, so callers have
    // one case to check with isNull().
    return image.isNull() ? QIcon() : QIcon(QPixmap::fromImage(image));
}

} // namespace ombrix
