# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 The Vexmoor 2 developers
# Builds the fuzz targets with clang (tests/fuzz/CMakeLists.txt) and runs each one for a
# bounded time. Skipped, with the reason printed, where clang++ is missing.
set(VEXMOOR_FUZZ_SECONDS 20 CACHE STRING "seconds each fuzz target runs in the suite")
find_program(VEXMOOR_CLANGXX clang++)
find_program(VEXMOOR_CLANG clang)
find_package(Python3 COMPONENTS Interpreter)
set(fuzz_dir ${CMAKE_CURRENT_SOURCE_DIR}/fuzz)
set(fuzz_build ${CMAKE_BINARY_DIR}/fuzz)
file(GLOB fuzz_sources CONFIGURE_DEPENDS ${fuzz_dir}/*_fuzz.cpp)

if(NOT VEXMOOR_CLANGXX OR NOT VEXMOOR_CLANG)
  add_test(NAME fuzz_skipped COMMAND ${CMAKE_COMMAND} -E echo "clang++ not found: fuzz targets not run")
  return()
endif()

add_test(NAME fuzz_build COMMAND ${CMAKE_COMMAND}
  -DSOURCE=${fuzz_dir} -DBINARY=${fuzz_build} -DCXX=${VEXMOOR_CLANGXX} -DCC=${VEXMOOR_CLANG}
  -P ${fuzz_dir}/build_fuzzers.cmake)
set_tests_properties(fuzz_build PROPERTIES FIXTURES_SETUP vexmoor_fuzzers LABELS fuzz)

foreach(source IN LISTS fuzz_sources)
  get_filename_component(name ${source} NAME_WE)
  set(seeds ${fuzz_dir}/seeds/${name})
  set(corpus ${fuzz_build}/corpus/${name})
  file(MAKE_DIRECTORY ${corpus})
  set(corpora ${corpus})
  if(EXISTS ${seeds})
    list(APPEND corpora ${seeds})
  endif()
  # One input that runs past a minute is a finding (saved as timeout-*), not a stalled run.
  add_test(NAME ${name} COMMAND ${fuzz_build}/${name}
    -max_total_time=${VEXMOOR_FUZZ_SECONDS} -timeout=60 -rss_limit_mb=2048
    -print_final_stats=1 ${corpora})
  set_tests_properties(${name} PROPERTIES FIXTURES_REQUIRED vexmoor_fuzzers LABELS fuzz
    ENVIRONMENT "SDL_VIDEODRIVER=dummy;SDL_AUDIODRIVER=dummy"
    WORKING_DIRECTORY ${fuzz_build})
  # Ctrl+C and SIGTERM stop the target with its statistics (SDL must not take the signals).
  if(Python3_EXECUTABLE)
    add_test(NAME ${name}_stops COMMAND ${Python3_EXECUTABLE} ${fuzz_dir}/stops_on_signal.py
      ${fuzz_build}/${name} ${seeds})
    set_tests_properties(${name}_stops PROPERTIES FIXTURES_REQUIRED vexmoor_fuzzers LABELS fuzz
      ENVIRONMENT "SDL_VIDEODRIVER=dummy;SDL_AUDIODRIVER=dummy" TIMEOUT 180)
  endif()
endforeach()
