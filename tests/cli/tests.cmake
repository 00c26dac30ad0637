# The real program's answers to command lines that do not play: exit code, and which of
# standard output and standard error carries the answer. Fields: name|words|code|stream|text.
set(VEXMOOR_CLI_CASES
  "help|--help|0|out|Usage: vexmoor"
  "version|--version|0|out|vexmoor ${PROJECT_VERSION}"
  "unknown|--loud|2|err|unknown option '--loud'"
  "unknown_usage|--loud|2|err|Usage: vexmoor"
  "word|spielen|2|err|unknown option 'spielen'"
  "unknown_with_window|--window,-x|2|err|unknown option '-x'")
foreach(case IN LISTS VEXMOOR_CLI_CASES)
  string(REPLACE "|" ";" fields "${case}")
  list(GET fields 0 name)
  list(GET fields 1 words)
  list(GET fields 2 code)
  list(GET fields 3 stream)
  list(GET fields 4 text)
  add_test(NAME cli_${name} COMMAND ${CMAKE_COMMAND}
    -DPROGRAM=$<TARGET_FILE:vexmoor> -DWORDS=${words} -DCODE=${code} -DSTREAM=${stream}
    "-DTEXT=${text}" -P ${CMAKE_CURRENT_SOURCE_DIR}/cli/check_answer.cmake)
endforeach()
