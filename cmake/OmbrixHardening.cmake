# Debian's hardening flags for the programs that are installed: what dpkg-buildflags gives with
# every hardening feature on (fortify, the strong stack protector, format checks, read-only
# relocations, bind-now; position-independent code is the compiler's default). The flags are asked
# of dpkg-buildflags when it is there, so they follow Debian's; elsewhere the same flags are used.

find_program(OMBRIX_DPKG_BUILDFLAGS dpkg-buildflags)

# Gives in <out> the flags that dpkg-buildflags gives for <variable>, without the ones that are not
# about hardening (debugging, optimization, path mapping, reproducibility warnings).
function(_ombrix_debian_flags variable out)
  execute_process(
    COMMAND ${CMAKE_COMMAND} -E env "DEB_BUILD_MAINT_OPTIONS=hardening=+all"
            ${OMBRIX_DPKG_BUILDFLAGS} --get ${variable}
    OUTPUT_VARIABLE flags
    OUTPUT_STRIP_TRAILING_WHITESPACE
    RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "dpkg-buildflags --get ${variable} failed")
  endif()
  separate_arguments(flags UNIX_COMMAND "${flags}")
  list(FILTER flags EXCLUDE REGEX "^-g|^-O|^-f(file|debug|macro)-prefix-map=|^-Wdate-time$")
  set(${out} ${flags} PARENT_SCOPE)
endfunction()

if(OMBRIX_DPKG_BUILDFLAGS)
  _ombrix_debian_flags(CPPFLAGS OMBRIX_HARDENING_CPPFLAGS)
  _ombrix_debian_flags(CXXFLAGS OMBRIX_HARDENING_CXXFLAGS)
  _ombrix_debian_flags(LDFLAGS OMBRIX_HARDENING_LDFLAGS)
else()
  set(OMBRIX_HARDENING_CPPFLAGS -D_FORTIFY_SOURCE=2)
  set(OMBRIX_HARDENING_CXXFLAGS -fstack-protector-strong -Wformat -Werror=format-security)
  set(OMBRIX_HARDENING_LDFLAGS -Wl,-z,relro -Wl,-z,now)
endif()

# The libraries of this project that <target> links, directly or through one another.
function(_ombrix_linked_libraries target out)
  set(found)
  set(pending ${target})
  while(pending)
    list(POP_FRONT pending current)
    get_target_property(links ${current} LINK_LIBRARIES)
    foreach(link IN LISTS links)
      if(NOT TARGET ${link})
        continue()
      endif()
      get_target_property(aliased ${link} ALIASED_TARGET)
      if(aliased)
        set(link ${aliased})
      endif()
      get_target_property(imported ${link} IMPORTED)
      if(imported OR link IN_LIST found)
        continue()
      endif()
      list(APPEND found ${link})
      list(APPEND pending ${link})
    endforeach()
  endwhile()
  set(${out} ${found} PARENT_SCOPE)
endfunction()

# Builds the program <target>, and the libraries of this project that go into it, with the
# hardening flags. Fortify needs optimization, so a Debug build goes without it.
function(ombrix_harden target)
  # emscripten's C library has no stack protector (its guard, __stack_chk_guard, is undefined)
  # and no fortified functions; a page runs in the browser's sandbox.
  if(EMSCRIPTEN)
    return()
  endif()
  _ombrix_linked_libraries(${target} libraries)
  foreach(compiled IN LISTS target libraries)
    # The precompiled headers a library reuses are made with its flags too: clang takes a
    # precompiled header only where the stack protector is the same.
    get_target_property(headers ${compiled} PRECOMPILE_HEADERS_REUSE_FROM)
    if(NOT headers)
      set(headers)
    endif()
    foreach(flagged IN ITEMS ${compiled} ${headers})
      target_compile_options(${flagged} PRIVATE ${OMBRIX_HARDENING_CXXFLAGS}
        "$<$<NOT:$<CONFIG:Debug>>:${OMBRIX_HARDENING_CPPFLAGS}>")
    endforeach()
  endforeach()
  target_link_options(${target} PRIVATE ${OMBRIX_HARDENING_LDFLAGS})
endfunction()
