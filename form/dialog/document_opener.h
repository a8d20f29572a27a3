#pragma once

#include <QString>
#include <QStringList>

namespace ombrix {

/// Asks the desktop to open a document.
class DocumentOpener {
public:
    virtual ~DocumentOpener() = default;
    /// absolutePath names an existing file. False when the desktop reports that it could not open
    /// it (no application for its kind of file); true says only that the desktop took it on.
    virtual bool open(const QString& absolutePath) = 0;
};

/// Opens documents through the desktop's own service, never through a shell command line.
class DesktopDocumentOpener final : public DocumentOpener {
public:
    bool open(const QString& absolutePath) override;
};

/// The absolute path of fileName in the first directory that holds it; empty when none does.
QString findDocument(const QString& fileName, const QStringList& directories);

} // namespace ombrix
