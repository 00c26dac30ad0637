# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 The Vexmoor 2 developers
# The committed demos: whole recorded games that the real program must still play as they
# were recorded (vexmoor --verify). make_demos writes them anew (tools/make-demos.sh) after
# a change that is meant to change the game or its pictures.
add_executable(make_demos ${CMAKE_CURRENT_SOURCE_DIR}/demos/make_demos.cpp)
target_link_libraries(make_demos PRIVATE vexmoor_test_support)
foreach(demo short late)
  add_test(NAME demo_verify_${demo}
    COMMAND $<TARGET_FILE:vexmoor> --verify ${CMAKE_CURRENT_SOURCE_DIR}/demos/${demo}.vxd)
  set_tests_properties(demo_verify_${demo} PROPERTIES LABELS demo TIMEOUT 300)
endforeach()
find_package(Python3 COMPONENTS Interpreter)
if(Python3_FOUND)
  add_test(NAME demo_program_answers
    COMMAND ${Python3_EXECUTABLE} ${CMAKE_CURRENT_SOURCE_DIR}/demos/program_answers.py
            $<TARGET_FILE:vexmoor> ${CMAKE_CURRENT_SOURCE_DIR}/demos/short.vxd
            "${VEXMOOR_SANITIZE}")
  set_tests_properties(demo_program_answers PROPERTIES LABELS demo TIMEOUT 300)
endif()
