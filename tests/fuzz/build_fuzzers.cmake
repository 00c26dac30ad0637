# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 The Vexmoor 2 developers
# Configures and builds the fuzz targets' clang build (run as the fuzz_build test).
# VEXMOOR_JOBS caps the build jobs on a shared machine (default: every core), as in tools/test.sh.
include(ProcessorCount)
ProcessorCount(jobs)
if(DEFINED ENV{VEXMOOR_JOBS})
  set(jobs $ENV{VEXMOOR_JOBS})
endif()
execute_process(COMMAND ${CMAKE_COMMAND} -S ${SOURCE} -B ${BINARY}
                  -DCMAKE_CXX_COMPILER=${CXX} -DCMAKE_C_COMPILER=${CC}
                RESULT_VARIABLE configured)
if(NOT configured EQUAL 0)
  message(FATAL_ERROR "configuring the fuzz build failed")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} --build ${BINARY} -j${jobs} RESULT_VARIABLE built)
if(NOT built EQUAL 0)
  message(FATAL_ERROR "building the fuzz targets failed")
endif()
