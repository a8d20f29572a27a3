# The guide builder's picture of the site planner: with --planner-screenshot the completed
# Markdown shows it at the head of the planner's chapter; without it the placeholder line goes; a
# picture that cannot be read stops the build. The build's own guide, made with the planner's
# picture, is the case with it; guide_pages_test holds its PDF to one picture for each that the
# Markdown shows, so the cases without and with a bad picture need only the Markdown.
#   cmake -DBUILDER=... -DSOURCE=... -DPICTURE=... -DWORK=... -DBUILT_MARKDOWN=... -P this file

file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}/without")
set(ENV{QT_QPA_PLATFORM} offscreen)
set(ENV{LC_ALL} C)

function(build_markdown folder)
  execute_process(
    COMMAND "${BUILDER}" --source "${SOURCE}" --markdown "${WORK}/${folder}/guide.md"
            --screenshot "${PICTURE}" ${ARGN}
    RESULT_VARIABLE result ERROR_VARIABLE errors)
  set(result "${result}" PARENT_SCOPE)
  set(errors "${errors}" PARENT_SCOPE)
endfunction()

function(count_pictures markdown out)
  string(REGEX MATCHALL "!\\[[^]]*\\]\\([^)]+\\)" pictures "${markdown}")
  list(LENGTH pictures count)
  set(${out} ${count} PARENT_SCOPE)
endfunction()

set(picture_line "![The site planner with the example site](site-planner.png)")

file(READ "${BUILT_MARKDOWN}" markdown)
string(FIND "${markdown}" "\n${picture_line}\n" at)
string(FIND "${markdown}" "<!-- planner-screenshot -->" placeholder)
if(at EQUAL -1 OR NOT placeholder EQUAL -1)
  message(FATAL_ERROR "the Markdown does not show the planner's picture in place of its line")
endif()
# The picture comes in the planner's chapter, after its heading and before the next section.
string(FIND "${markdown}" "## The site planner" chapter)
string(FIND "${markdown}" "### Opening the planner" next)
if(NOT (chapter LESS at AND at LESS next))
  message(FATAL_ERROR "the planner's picture is not at the head of its chapter")
endif()
get_filename_component(built_folder "${BUILT_MARKDOWN}" DIRECTORY)
if(NOT EXISTS "${built_folder}/site-planner.png")
  message(FATAL_ERROR "the planner's picture was not copied beside the Markdown")
endif()
count_pictures("${markdown}" with_pictures)

build_markdown(without)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "the builder failed without the planner's picture: ${errors}")
endif()
file(READ "${WORK}/without/guide.md" markdown)
foreach(unwanted "<!-- planner-screenshot -->" "site-planner.png")
  string(FIND "${markdown}" "${unwanted}" at)
  if(NOT at EQUAL -1)
    message(FATAL_ERROR "without the planner's picture the Markdown still holds ${unwanted}")
  endif()
endforeach()
count_pictures("${markdown}" without_pictures)
math(EXPR expected "${without_pictures} + 1")
if(NOT with_pictures EQUAL expected)
  message(FATAL_ERROR "the Markdown shows ${with_pictures} pictures, not ${expected}")
endif()

build_markdown(bad --planner-screenshot "${WORK}/no-such-picture.png")
if(result EQUAL 0 OR NOT errors MATCHES "cannot read .*no-such-picture.png")
  message(FATAL_ERROR "a missing planner's picture was not refused: ${result} ${errors}")
endif()
