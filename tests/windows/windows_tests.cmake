# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 The Vexmoor 2 developers
# The Windows test program: the platform seam's tests (tests/platform/), those only Windows
# has (tests/windows/), and the tests of the game and the runtime below it that build there as
# they are: programs in build-windows/tests/ that tools/test-windows.sh runs under Wine. The
# tests left out reach POSIX calls of their own (temporary folders, FIFOs, links, fork), or
# expect what only POSIX has (process_test: no message box without a display; Windows always
# has one).
set(VEXMOOR_WINDOWS_TEST_NAMES
    platform/platform_test windows/windows_platform_test
    game/angle_test game/away_test game/command_line_test game/demo_file_test game/figure_test
    game/frame_identity_test game/horde_test game/hud_test game/loop_end_test game/loop_test
    game/music_step_test game/mute_test game/pad_play_test game/shots_test
    game/spawner_thread_test
    drawing/drawing_test events/events_test input/input_test
    input/pads_test sprites/batch_test sprites/bmp_decode_test sprites/quads_test
    sprites/sprites_test)
# SDL itself without SDL2main and -mwindows, which pkg-config's flags bring: console programs.
file(GLOB VEXMOOR_WINDOWS_SUPPORT_SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/support/*.cpp)
add_library(vexmoor_windows_test_support STATIC ${CMAKE_CURRENT_SOURCE_DIR}/main/test_main.cpp
                                                ${VEXMOOR_WINDOWS_SUPPORT_SOURCES})
target_link_directories(vexmoor_windows_test_support PUBLIC ${SDL2_LIBRARY_DIRS})
target_link_libraries(vexmoor_windows_test_support PUBLIC vexmoor_game SDL2 GTest::gtest)
target_include_directories(vexmoor_windows_test_support PUBLIC ${CMAKE_SOURCE_DIR}
                                                               ${SDL2_INCLUDE_DIRS})
# One program per test file, as on Linux: each starts from the program's own first state.
# Their names, one a line, in tests/windows_tests.txt for the script that runs them.
add_custom_target(vexmoor_windows_tests)
set(programs "")
foreach(name IN LISTS VEXMOOR_WINDOWS_TEST_NAMES)
  get_filename_component(stem ${name} NAME)
  add_executable(${stem} ${CMAKE_CURRENT_SOURCE_DIR}/${name}.cpp)
  target_link_libraries(${stem} PRIVATE vexmoor_windows_test_support)
  add_dependencies(vexmoor_windows_tests ${stem})
  string(APPEND programs "${stem}.exe\n")
endforeach()
file(WRITE ${CMAKE_CURRENT_BINARY_DIR}/windows_tests.txt "${programs}")
