# Per-target compile settings shared by every target of the project.
option(OMBRIX_WERROR "Treat compiler warnings as errors" OFF)
option(OMBRIX_SANITIZE "Build with AddressSanitizer and UndefinedBehaviorSanitizer" OFF)
option(OMBRIX_FUZZ "Build the libFuzzer targets (clang only)" OFF)

set(OMBRIX_WARNINGS -Wall -Wextra -Wpedantic -Wconversion -Wshadow -Wold-style-cast
  -Wnon-virtual-dtor)
# GCC's -Wconversion leaves out changes of signedness between integers; clang's takes them in.
# Both compilers check the same here.
if(CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
  list(APPEND OMBRIX_WARNINGS -Wno-sign-conversion)
endif()
if(OMBRIX_WERROR)
  list(APPEND OMBRIX_WARNINGS -Werror)
endif()

# A compiler cache, where one is installed, serves a build that compiles the same sources again
# (another clone, a fresh build folder); nothing needs one. -DCMAKE_CXX_COMPILER_LAUNCHER= (empty)
# turns it off.
find_program(OMBRIX_CCACHE ccache)
if(OMBRIX_CCACHE AND NOT DEFINED CMAKE_CXX_COMPILER_LAUNCHER)
  set(CMAKE_CXX_COMPILER_LAUNCHER ${OMBRIX_CCACHE})
endif()

# lld links the project's many programs three to four times as fast as the system's default
# linker; where it is missing, the default one links them.
find_program(OMBRIX_LLD ld.lld)
if(OMBRIX_LLD)
  add_link_options(-fuse-ld=lld)
endif()

# Every floating-point operation must round once, in the order the source gives,
# so no fused multiply-add and no fast-math.
set(OMBRIX_FP_FLAGS -ffp-contract=off)

# The sanitizers of the checked builds. Division by zero and out-of-range conversions of
# doubles are undefined or surprising enough to be caught too; nothing recovers from a report.
set(OMBRIX_SANITIZERS address,undefined,float-divide-by-zero,float-cast-overflow)
set(OMBRIX_SANITIZER_FLAGS -fsanitize=${OMBRIX_SANITIZERS} -fno-sanitize-recover=all
  -fno-omit-frame-pointer)

if(OMBRIX_FUZZ AND NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
  message(FATAL_ERROR "OMBRIX_FUZZ needs clang (libFuzzer); this is ${CMAKE_CXX_COMPILER_ID}")
endif()

# A sanitizer's report turns its addresses into functions and lines through llvm-symbolizer, a
# program that the runtime starts (clang's runtime on Debian looks for the one of its own version,
# llvm-symbolizer-<major>, first). Without it every report is addresses alone, so a sanitized
# build is refused until it is there; tests/sanitizer checks that it runs under the tests' own
# environment.
if(OMBRIX_SANITIZE OR OMBRIX_FUZZ)
  set(symbolizers llvm-symbolizer)
  set(symbolizer_package llvm)
  if(CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    string(REGEX MATCH "^[0-9]+" clang_major "${CMAKE_CXX_COMPILER_VERSION}")
    list(PREPEND symbolizers llvm-symbolizer-${clang_major})
    set(symbolizer_package llvm-${clang_major})
  endif()
  find_program(OMBRIX_SYMBOLIZER NAMES ${symbolizers})
  if(NOT OMBRIX_SYMBOLIZER)
    list(JOIN symbolizers " or " names)
    message(FATAL_ERROR "The sanitizer build needs llvm-symbolizer to make its reports readable, "
      "and this machine has no ${names}. On Debian: apt-get install ${symbolizer_package} "
      "(bash scripts/install-deps.sh installs it).")
  endif()
endif()

function(ombrix_target_defaults target)
  target_compile_features(${target} PUBLIC cxx_std_20)
  set_target_properties(${target} PROPERTIES CXX_EXTENSIONS OFF)
  target_compile_options(${target} PRIVATE ${OMBRIX_WARNINGS} ${OMBRIX_FP_FLAGS})
  if(OMBRIX_SANITIZE OR OMBRIX_FUZZ)
    target_compile_options(${target} PRIVATE ${OMBRIX_SANITIZER_FLAGS})
    target_link_options(${target} PRIVATE -fsanitize=${OMBRIX_SANITIZERS})
  endif()
endfunction()

# A library that the fuzz targets reach into: its code is instrumented for coverage, so that
# libFuzzer can steer by it.
function(ombrix_fuzz_instrument target)
  if(OMBRIX_FUZZ)
    target_compile_options(${target} PRIVATE -fsanitize=fuzzer-no-link)
  endif()
endfunction()
