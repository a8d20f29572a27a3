# Debian package of everything that `cmake --install` puts in place: `cpack -G DEB` in a build
# directory.
include(OmbrixHardening)
# A fuzzing build carries sanitizers of its own and is never shipped.
if(NOT OMBRIX_FUZZ)
  foreach(program ombrix_calc ombrix_app)
    if(TARGET ${program})
      ombrix_harden(${program})
    endif()
  endforeach()
endif()

set(CPACK_PACKAGE_NAME ombrix-record-calculator)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Ombrix Developers")
set(CPACK_PACKAGE_CONTACT "Ombrix Developers")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${PROJECT_DESCRIPTION}")
string(CONCAT CPACK_PACKAGE_DESCRIPTION
  "Ombrix Record Calculator works out how many hard drives a multi-camera video recorder needs "
  "for a recording of given days and hours, or how long a given number of drives lasts, from "
  "the resolution, video standard, frame rate and number of cameras.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_GENERATOR DEB)
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_PACKAGE_MAINTAINER "Ombrix Developers")
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
# The libraries the programs link (Qt, the C++ runtime) become the package's dependencies.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)

include(CPack)
