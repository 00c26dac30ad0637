# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 The Vexmoor 2 developers
# The tree is formatted as .clang-format says (tools/check-format.sh; clang-format -i fixes it).
find_program(VEXMOOR_CLANG_FORMAT clang-format)
if(VEXMOOR_CLANG_FORMAT)
  add_test(NAME format_check COMMAND bash ${CMAKE_SOURCE_DIR}/tools/check-format.sh ${CMAKE_SOURCE_DIR})
  set_tests_properties(format_check PROPERTIES LABELS gates)
endif()
