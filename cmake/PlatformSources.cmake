# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 The Vexmoor 2 developers
# Keeps one system's implementation of the platform seam (runtime/platform/posix*.cpp or
# windows*.cpp) and the synthesiser host `synth` chose (synth.cpp for libfluidsynth,
# synth_own.cpp for our own, synth_winmm.cpp for Windows' own) and the scaler kernels of the
# target CPU (runtime/screen/blend_x86.cpp or blend_other.cpp) in a list of core sources.
function(vexmoor_platform_sources sources_var root synth)
  set(sources ${${sources_var}})
  foreach(host synth synth_own synth_winmm)
    list(REMOVE_ITEM sources ${root}/runtime/sound/${host}.cpp)
  endforeach()
  if(synth STREQUAL "fluidsynth")
    list(APPEND sources ${root}/runtime/sound/synth.cpp)
  else()
    list(APPEND sources ${root}/runtime/sound/synth_${synth}.cpp)
  endif()
  if(WIN32)
    list(FILTER sources EXCLUDE REGEX "^${root}/runtime/platform/posix[^/]*\\.cpp$")
  else()
    list(FILTER sources EXCLUDE REGEX "^${root}/runtime/platform/windows[^/]*\\.cpp$")
  endif()
  # The scaler's SSE2 and AVX2 kernels on x86-64, the reference alone on other CPUs.
  if(CMAKE_SYSTEM_PROCESSOR MATCHES "^(x86_64|AMD64|amd64)$")
    list(REMOVE_ITEM sources ${root}/runtime/screen/blend_other.cpp)
  else()
    list(REMOVE_ITEM sources ${root}/runtime/screen/blend_x86.cpp)
  endif()
  set(${sources_var} ${sources} PARENT_SCOPE)
endfunction()
