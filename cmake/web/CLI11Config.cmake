# CLI11 for the WebAssembly build: Debian's headers, alone in a folder of their own (see
# OmbrixWeb.cmake). GLOBAL, as for nlohmann-json.
if(NOT TARGET CLI11::CLI11)
  add_library(CLI11::CLI11 INTERFACE IMPORTED GLOBAL)
  set_target_properties(CLI11::CLI11 PROPERTIES
    INTERFACE_INCLUDE_DIRECTORIES "${OMBRIX_WEB_INCLUDE}")
endif()
set(CLI11_FOUND TRUE)
