#pragma once

#include "core/fixed_string.h"
#include "core/version.h"

#include <QStringList>

namespace ombrix {

/// The user guide's file name.
inline constexpr auto kUserGuideFileName =
    join<version::kApplicationName, FixedString{" User Guide.pdf"}>();

/// Where the user guide is looked for, in order: the current directory, the program's directory,
/// then the installed documentation folder <program dir>/../share/doc/ombrix-record-calculator.
QStringList userGuideDirectories();

} // namespace ombrix
