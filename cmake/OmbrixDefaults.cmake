# Per-target compile settings shared by every target of the project.
option(OMBRIX_WERROR "Treat compiler warnings as errors" OFF)

set(OMBRIX_WARNINGS -Wall -Wextra -Wpedantic)
if(OMBRIX_WERROR)
  list(APPEND OMBRIX_WARNINGS -Werror)
endif()

# Every floating-point operation must round once, in the order the source gives,
# so no fused multiply-add and no fast-math.
set(OMBRIX_FP_FLAGS -ffp-contract=off)

function(ombrix_target_defaults target)
  target_compile_features(${target} PUBLIC cxx_std_20)
  set_target_properties(${target} PROPERTIES CXX_EXTENSIONS OFF)
  target_compile_options(${target} PRIVATE ${OMBRIX_WARNINGS} ${OMBRIX_FP_FLAGS})
endfunction()
