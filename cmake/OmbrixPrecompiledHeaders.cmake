# Precompiled headers for the large library headers that many targets include: Qt's widgets in the
# window code and its tests, GoogleTest in the other tests. Each set is compiled once, in a small
# library of its own, and every target of that kind reuses it.
#
# GCC takes a precompiled header only where each macro it was made with is defined alike and no
# macro it tests is defined anew, so the sets hold no header that tests a macro which differs
# from target to target (Qt's test library tests the paths of the test's folder) and are made
# with only the macros that every target of the kind has. A target whose macros differ still
# builds: GCC then reads the headers as text and warns that the precompiled ones went unused.
#
# Both builds use them (OMBRIX_SHARED_PCH). The tests' own code, compiled with flags of its own
# (OMBRIX_TEST_CXX_FLAGS), has its own sets, made with those flags: a set made at -O2 is refused
# at -O0.
option(OMBRIX_SHARED_PCH "Precompile the large library headers that many targets share" OFF)

set(OMBRIX_PCH_widgets_LIBS Qt6::Widgets)
set(OMBRIX_PCH_widgets_HEADERS
  <QApplication> <QCheckBox> <QComboBox> <QLabel> <QLineEdit> <QPushButton> <QRadioButton>
  <QString> <QWidget> <functional> <memory> <string> <vector>)
set(OMBRIX_PCH_gtest_LIBS GTest::gtest)
set(OMBRIX_PCH_gtest_HEADERS <gtest/gtest.h> <functional> <memory> <string> <vector>)
# The window tests' set: the widgets' headers, made in the tests' folder with the tests' flags.
set(OMBRIX_PCH_test_widgets_LIBS ${OMBRIX_PCH_widgets_LIBS})
set(OMBRIX_PCH_test_widgets_HEADERS ${OMBRIX_PCH_widgets_HEADERS})

# Lets each target reuse the precompiled headers of the kind (widgets, or for the tests gtest and
# test_widgets). A set is made in the folder of its first user, with that folder's flags.
#   ombrix_reuse_precompiled_headers(kind target...)
function(ombrix_reuse_precompiled_headers kind)
  if(NOT OMBRIX_SHARED_PCH OR CMAKE_DISABLE_PRECOMPILE_HEADERS)
    return()
  endif()
  set(holder ombrix_pch_${kind})
  if(NOT TARGET ${holder})
    set(source "${PROJECT_BINARY_DIR}/${holder}.cpp")
    file(CONFIGURE OUTPUT "${source}"
         CONTENT "// Compiles the precompiled headers that the ${kind} targets share.\n")
    add_library(${holder} OBJECT "${source}")
    ombrix_target_defaults(${holder})
    set_target_properties(${holder} PROPERTIES AUTOMOC OFF AUTOUIC OFF AUTORCC OFF)
    target_link_libraries(${holder} PRIVATE ${OMBRIX_PCH_${kind}_LIBS})
    target_precompile_headers(${holder} PRIVATE ${OMBRIX_PCH_${kind}_HEADERS})
  endif()
  foreach(target IN LISTS ARGN)
    target_precompile_headers(${target} REUSE_FROM ${holder})
    target_compile_options(${target} PRIVATE -Wno-error=invalid-pch)
  endforeach()
endfunction()
