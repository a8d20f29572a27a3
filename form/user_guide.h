#pragma once

#include "core/fixed_string.h"
#include "core/version.h"

#include <QStringList>

class QWidget;

namespace ombrix {

class DocumentOpener;

/// The user guide's file name.
inline constexpr auto kUserGuideFileName =
    join<version::kApplicationName, FixedString{" User Guide.pdf"}>();

/// Where the user guide is looked for, in order: the current directory, the program's directory,
/// then the installed documentation folder <program dir>/../share/doc/ombrix-record-calculator.
QStringList userGuideDirectories();

/// The warning when the user guide is in none of the directories: the file and where it was
/// looked for.
QString userGuideNotFoundText(const QStringList& directories);

/// The warning when the desktop could not open the user guide found at absolutePath.
QString userGuideNotOpenedText(const QString& absolutePath);

/// Hands the user guide, from the first of userGuideDirectories() that holds it, to the opener;
/// where none holds it, or the opener cannot open it, an application warning owned by the window
/// given says why.
void openUserGuide(QWidget* owner, DocumentOpener& opener);

} // namespace ombrix
