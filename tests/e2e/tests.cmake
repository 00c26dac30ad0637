# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 The Vexmoor 2 developers
# End-to-end: the real program in a real X server (Xvfb), driven with xdotool.
find_package(Python3 COMPONENTS Interpreter)
if(NOT Python3_FOUND)
  add_test(NAME e2e_skipped COMMAND ${CMAKE_COMMAND} -E echo "python3 not found: end-to-end runs skipped")
  return()
endif()
set(VEXMOOR_E2E_SCENARIOS escape fifo_pref play lose fullscreen desktop aim tap away minimise close f12 wayland nodisplay demo)
# Seconds each scenario may take; playing until a kill or until the horde wins takes longest.
set(VEXMOOR_E2E_TIMEOUT_escape 120)
set(VEXMOOR_E2E_TIMEOUT_fifo_pref 120)
set(VEXMOOR_E2E_TIMEOUT_play 300)
set(VEXMOOR_E2E_TIMEOUT_lose 300)
set(VEXMOOR_E2E_TIMEOUT_fullscreen 180)
set(VEXMOOR_E2E_TIMEOUT_desktop 180)
set(VEXMOOR_E2E_TIMEOUT_aim 120)
set(VEXMOOR_E2E_TIMEOUT_tap 120)
set(VEXMOOR_E2E_TIMEOUT_away 240)
set(VEXMOOR_E2E_TIMEOUT_minimise 180)
set(VEXMOOR_E2E_TIMEOUT_close 120)
set(VEXMOOR_E2E_TIMEOUT_f12 180)
set(VEXMOOR_E2E_TIMEOUT_wayland 180)
set(VEXMOOR_E2E_TIMEOUT_nodisplay 60)
set(VEXMOOR_E2E_TIMEOUT_demo 300)
foreach(scenario IN LISTS VEXMOOR_E2E_SCENARIOS)
  add_test(NAME e2e_${scenario}
    COMMAND ${Python3_EXECUTABLE} ${CMAKE_CURRENT_SOURCE_DIR}/e2e/play.py
            --program $<TARGET_FILE:vexmoor> --source ${CMAKE_SOURCE_DIR}
            --artefacts ${CMAKE_BINARY_DIR}/e2e-artefacts --scenario ${scenario})
  set_tests_properties(e2e_${scenario} PROPERTIES LABELS e2e SKIP_RETURN_CODE 77
                       TIMEOUT ${VEXMOOR_E2E_TIMEOUT_${scenario}})
endforeach()
