# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 The Vexmoor 2 developers
# Keeps one system's implementation of the platform seam (runtime/platform/posix*.cpp or
# windows*.cpp) and of the synthesiser host in a list of core sources: POSIX and
# libfluidsynth, or Windows and winmm.
function(vexmoor_platform_sources sources_var root)
  set(sources ${${sources_var}})
  if(WIN32)
    list(FILTER sources EXCLUDE REGEX "^${root}/runtime/platform/posix[^/]*\\.cpp$")
    list(REMOVE_ITEM sources ${root}/runtime/sound/synth.cpp)
  else()
    list(FILTER sources EXCLUDE REGEX "^${root}/runtime/platform/windows[^/]*\\.cpp$")
    list(REMOVE_ITEM sources ${root}/runtime/sound/synth_winmm.cpp)
  endif()
  set(${sources_var} ${sources} PARENT_SCOPE)
endfunction()
