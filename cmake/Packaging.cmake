# Debian package of everything that `cmake --install` puts in place: `cpack -G DEB` in a build
# folder. The package's own files (copyright, changelog, manual pages) and its tests are in
# cmake/packaging/.
include(OmbrixHardening)
# A fuzzing build carries sanitizers of its own and is never shipped.
if(NOT OMBRIX_FUZZ)
  foreach(program ombrix_calc ombrix_app ombrix_site_planner)
    if(TARGET ${program})
      ombrix_harden(${program})
    endif()
  endforeach()
endif()

set(OMBRIX_MAINTAINER "Ombrix Developers <developers@ombrix.example>")

set(CPACK_PACKAGE_NAME ombrix-record-calculator)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Ombrix Developers")
set(CPACK_PACKAGE_CONTACT "${OMBRIX_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${PROJECT_DESCRIPTION}")
# One line of the description per line here, each short enough for Debian's 80 columns.
string(JOIN "\n" CPACK_PACKAGE_DESCRIPTION
  "Ombrix Record Calculator works out how many hard drives a multi-camera video"
  "recorder needs for a recording of given days and hours, or how long a given"
  "number of drives lasts, from the resolution, video standard, frame rate and"
  "number of cameras."
  ""
  "The package holds the calculator window, its user guide, ombrix-calc, which"
  "runs the same estimate and the planning answers from a shell, and"
  "ombrix-site-planner, the site planner of camera groups on its own, which"
  "opens plan files from the file manager and writes a plan's report or CSV"
  "from a script.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_GENERATOR DEB)
# Symbols and the compiler's notes stay out of the package (see cmake/packaging/CMakeLists.txt).
set(CPACK_STRIP_FILES ON)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
  OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${OMBRIX_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
# The libraries the programs link (Qt, the C++ runtime) become the package's dependencies.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# What opens the user guide from the window: the desktop's opener and one PDF viewer.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS
  "xdg-utils, evince | okular | atril | mupdf | qpdfview | zathura-pdf-poppler")

add_subdirectory(cmake/packaging)

include(CPack)
