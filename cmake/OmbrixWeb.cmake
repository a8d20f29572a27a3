# The settings of the WebAssembly build (the web preset, emscripten), each of them needed: without
# any one, the module fails to build or answers otherwise than the native companion.

# Package configs of our own (cmake/web/), found before the toolchain's sysroot, which has none.
# Debian's own configs would put /usr/include on the compile line, and glibc's headers with it;
# ours put the libraries' header folders alone in a folder of the build's.
set(OMBRIX_WEB_HOST_INCLUDE /usr/include CACHE PATH
  "Where the host's nlohmann-json and CLI11 headers are")
set(OMBRIX_WEB_INCLUDE "${PROJECT_BINARY_DIR}/web-include")
file(MAKE_DIRECTORY "${OMBRIX_WEB_INCLUDE}")
foreach(folder nlohmann CLI)
  if(NOT EXISTS "${OMBRIX_WEB_HOST_INCLUDE}/${folder}")
    message(FATAL_ERROR "No ${OMBRIX_WEB_HOST_INCLUDE}/${folder}: run scripts/install-deps.sh")
  endif()
  file(CREATE_LINK "${OMBRIX_WEB_HOST_INCLUDE}/${folder}" "${OMBRIX_WEB_INCLUDE}/${folder}"
    SYMBOLIC)
endforeach()
foreach(package nlohmann_json CLI11 double-conversion)
  set(${package}_DIR "${PROJECT_SOURCE_DIR}/cmake/web" CACHE PATH "" FORCE)
endforeach()
# Where scripts/web-sources.sh unpacks them, unless given.
file(GLOB _ombrix_unpacked LIST_DIRECTORIES true "${PROJECT_SOURCE_DIR}/build/sources/double-conversion-*")
list(SORT _ombrix_unpacked)
list(POP_BACK _ombrix_unpacked _ombrix_newest)
set(OMBRIX_DOUBLE_CONVERSION_SOURCE "${_ombrix_newest}" CACHE PATH
  "The unpacked double-conversion source package, as scripts/web-sources.sh prints it")

# The companion throws and catches as it reads lines. emscripten's default, -fignore-exceptions,
# ends the module at the first throw; WebAssembly's own exceptions are faster and smaller than
# emscripten's JavaScript ones (-fexceptions), with the same answers.
add_compile_options(-fwasm-exceptions)
add_link_options(-fwasm-exceptions)

# emscripten's JavaScript optimizer, run at each link, needs acorn, which Debian installs where
# only Debian's own node looks.
find_path(OMBRIX_WEB_NODE_PATH acorn/package.json PATHS /usr/share/nodejs /usr/lib/nodejs
  NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH)
if(NOT OMBRIX_WEB_NODE_PATH)
  message(FATAL_ERROR "No acorn for emscripten's JavaScript optimizer: install node-acorn")
endif()
set(CMAKE_CXX_LINKER_LAUNCHER ${CMAKE_COMMAND} -E env "NODE_PATH=${OMBRIX_WEB_NODE_PATH}")
