# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 The Vexmoor 2 developers
# The real program's answers to command lines that do not play: exit code, and which of
# standard output and standard error carries the answer. Fields: name|words|code|stream|text.
set(VEXMOOR_CLI_CASES
  "help|--help|0|out|Usage: vexmoor"
  "version|--version|0|out|vexmoor ${PROJECT_VERSION}"
  "unknown|--loud|2|err|unknown option '--loud'"
  "unknown_usage|--loud|2|err|Usage: vexmoor"
  "word|spielen|2|err|unknown option 'spielen'"
  "unknown_with_window|--window,-x|2|err|unknown option '-x'"
  "record_needs_file|--record|2|err|option '--record' needs a FILE"
  "verify_needs_file|--window,--verify|2|err|option '--verify' needs a FILE"
  "verify_missing_file|--verify,${CMAKE_BINARY_DIR}/no-such-demo.vxd|2|err|cannot read the demo file"
  "verify_not_a_demo|--verify,${CMAKE_SOURCE_DIR}/README.md|2|err|not a demo file"
  "timedemo_not_a_demo|--timedemo,${CMAKE_SOURCE_DIR}/CMakeLists.txt|2|err|not a demo file"
  "short_help|-h|0|out|Usage: vexmoor"
  "verify_equals|--verify=${CMAKE_SOURCE_DIR}/tests/demos/short.vxd|0|out|plays as recorded"
  "verify_equals_not_a_demo|--verify=${CMAKE_SOURCE_DIR}/README.md|2|err|not a demo file"
  "verify_equals_empty|--verify=|2|err|option '--verify' needs a FILE"
  "window_takes_no_value|--window=1|2|err|unknown option '--window=1'"
  "dashes_end_options|--,--help|2|err|unknown option '--help'")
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
