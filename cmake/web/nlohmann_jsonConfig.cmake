# nlohmann-json for the WebAssembly build: Debian's headers, alone in a folder of their own (see
# OmbrixWeb.cmake). GLOBAL, so that the second find_package, in cli/, finds the same target.
if(NOT TARGET nlohmann_json::nlohmann_json)
  add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED GLOBAL)
  set_target_properties(nlohmann_json::nlohmann_json PROPERTIES
    INTERFACE_INCLUDE_DIRECTORIES "${OMBRIX_WEB_INCLUDE}")
endif()
set(nlohmann_json_FOUND TRUE)
