# Keeps one system's implementation of the platform seam (runtime/platform/) and of the
# synthesiser host in a list of core sources: POSIX and libfluidsynth, or Windows and winmm.
function(vexmoor_platform_sources sources_var root)
  if(WIN32)
    set(other ${root}/runtime/platform/posix.cpp ${root}/runtime/sound/synth.cpp)
  else()
    set(other ${root}/runtime/platform/windows.cpp ${root}/runtime/sound/synth_winmm.cpp)
  endif()
  set(sources ${${sources_var}})
  list(REMOVE_ITEM sources ${other})
  set(${sources_var} ${sources} PARENT_SCOPE)
endfunction()
