# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 The Vexmoor 2 developers
# The layers the build enforces: a platform header included in a layer above the runtime does
# not compile, while the same source with the platform library at hand does (so the failure
# is the layering's, not the probe's).
set(probe ${CMAKE_CURRENT_SOURCE_DIR}/layers/platform_include_probe.cpp)
foreach(case IN ITEMS "game;vexmoor_game;SDL.h: No such file"
                      "music;vexmoor_music;SDL.h: No such file"
                      "platform;PkgConfig::SDL2;Built target")
  list(GET case 0 name)
  list(GET case 1 library)
  list(GET case 2 expected)
  add_library(layer_probe_${name} OBJECT EXCLUDE_FROM_ALL ${probe})
  target_link_libraries(layer_probe_${name} PRIVATE ${library})
  add_test(NAME layers_platform_include_in_${name}
    COMMAND ${CMAKE_COMMAND} --build ${CMAKE_BINARY_DIR} --target layer_probe_${name})
  set_tests_properties(layers_platform_include_in_${name} PROPERTIES
    PASS_REGULAR_EXPRESSION "${expected}" RESOURCE_LOCK vexmoor_build_tree LABELS layers)
endforeach()

# The include rules the compiler cannot see: no platform header of any kind above the runtime,
# no include of a higher layer, no cycle among the runtime's services.
find_package(Python3 COMPONENTS Interpreter)
if(Python3_EXECUTABLE)
  add_test(NAME layers_include_rules
    COMMAND ${Python3_EXECUTABLE} ${CMAKE_SOURCE_DIR}/tools/layers.py --check ${CMAKE_SOURCE_DIR})
  set_tests_properties(layers_include_rules PROPERTIES LABELS layers)
endif()
