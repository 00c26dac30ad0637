# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 The Vexmoor 2 developers
# Runs PROGRAM with WORDS (comma-separated) and checks the exit code CODE and that TEXT
# stands on STREAM (out or err) while the other stream stays empty.
cmake_minimum_required(VERSION 3.20)
string(REPLACE "," ";" words "${WORDS}")
execute_process(COMMAND ${PROGRAM} ${words} RESULT_VARIABLE code OUTPUT_VARIABLE stdout_text
                ERROR_VARIABLE stderr_text TIMEOUT 20)
if(NOT code STREQUAL "${CODE}")
  message(FATAL_ERROR "exit code ${code}, expected ${CODE}\nout: ${stdout_text}\nerr: ${stderr_text}")
endif()
if(STREAM STREQUAL "out")
  set(answer "${stdout_text}")
  set(other "${stderr_text}")
else()
  set(answer "${stderr_text}")
  set(other "${stdout_text}")
endif()
string(FIND "${answer}" "${TEXT}" at)
if(at EQUAL -1)
  message(FATAL_ERROR "'${TEXT}' not on std${STREAM}:\n${answer}")
endif()
if(NOT other STREQUAL "")
  message(FATAL_ERROR "the other stream is not empty:\n${other}")
endif()
