# double-conversion for the WebAssembly build: Debian's library is built for this machine only,
# so its sources (Debian's source package, which scripts/web-sources.sh unpacks) are compiled
# here, for the module.
if(NOT TARGET double-conversion::double-conversion)
  if(NOT EXISTS "${OMBRIX_DOUBLE_CONVERSION_SOURCE}/double-conversion/double-to-string.cc")
    message(FATAL_ERROR "The double-conversion sources are missing from "
      "'${OMBRIX_DOUBLE_CONVERSION_SOURCE}': run scripts/web-sources.sh and give the folder it "
      "prints as OMBRIX_DOUBLE_CONVERSION_SOURCE")
  endif()
  file(GLOB _ombrix_dc_sources "${OMBRIX_DOUBLE_CONVERSION_SOURCE}/double-conversion/*.cc")
  add_library(ombrix_double_conversion STATIC ${_ombrix_dc_sources})
  # A library of others: built with its own warnings, never failing on ours.
  target_include_directories(ombrix_double_conversion SYSTEM PUBLIC
    "${OMBRIX_DOUBLE_CONVERSION_SOURCE}")
  add_library(double-conversion::double-conversion ALIAS ombrix_double_conversion)
endif()
set(double-conversion_FOUND TRUE)
