# Writes what PROGRAM --help prints into OUTPUT; fails when the program does.
execute_process(
  COMMAND "${PROGRAM}" --help
  OUTPUT_VARIABLE help
  RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${PROGRAM} --help failed: ${status}")
endif()
file(WRITE "${OUTPUT}" "${help}")
