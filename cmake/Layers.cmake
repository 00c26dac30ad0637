# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 The Vexmoor 2 developers
# The program's layers, one static library each, from the ground up: vexmoor_runtime (every
# platform call; SDL, SDL_mixer, SDL_image and the synthesiser are private to it),
# vexmoor_music (on the runtime) and vexmoor_game (on both, with the embedded assets;
# everything but main()). SDL_mixer, the synthesiser and SDL_image are loaded at run time
# (SDL_LoadObject), not linked: only their headers are used here.
# A platform header included above the runtime is not found, so the build refuses it.
# The main build and the fuzz build both define their targets here.
#
# vexmoor_layers(<source root> <folder for generated sources>)
macro(vexmoor_layers root generated)
  find_package(PkgConfig REQUIRED)
  pkg_check_modules(SDL2 REQUIRED IMPORTED_TARGET sdl2)
  pkg_check_modules(SDL2_MIXER REQUIRED IMPORTED_TARGET SDL2_mixer)
  # The General MIDI synthesiser the songs play through: libfluidsynth (Linux's default), our
  # own on a SoundFont (Windows' default), or winmm's (Windows only; silent under Wine).
  if(WIN32)
    set(vexmoor_default_synth own)
  else()
    set(vexmoor_default_synth fluidsynth)
  endif()
  set(VEXMOOR_SYNTH ${vexmoor_default_synth} CACHE STRING "fluidsynth, own or winmm")
  set_property(CACHE VEXMOOR_SYNTH PROPERTY STRINGS fluidsynth own winmm)
  if(NOT VEXMOOR_SYNTH MATCHES "^(fluidsynth|own|winmm)$" OR (VEXMOOR_SYNTH STREQUAL "winmm" AND NOT WIN32))
    message(FATAL_ERROR "VEXMOOR_SYNTH=${VEXMOOR_SYNTH}: fluidsynth or own (or winmm on Windows)")
  endif()
  # Windows links winmm whichever synthesiser plays: it also sets the timer resolution.
  if(WIN32)
    set(vexmoor_synth_libraries winmm shell32 ole32 uuid)  # with the known folders' calls
  else()
    set(vexmoor_synth_libraries)
  endif()
  set(vexmoor_loaded_includes ${SDL2_MIXER_INCLUDE_DIRS})
  if(VEXMOOR_SYNTH STREQUAL "fluidsynth")
    pkg_check_modules(FLUIDSYNTH REQUIRED IMPORTED_TARGET fluidsynth)
    list(APPEND vexmoor_loaded_includes ${FLUIDSYNTH_INCLUDE_DIRS})
  endif()
  pkg_check_modules(SDL2_IMAGE REQUIRED IMPORTED_TARGET SDL2_image)
  find_package(Threads REQUIRED)

  # Every file of assets/ becomes program data (see game/embedded_assets.h).
  include(${root}/cmake/EmbedAssets.cmake)
  vexmoor_embed_assets(${root}/assets ${generated}/embedded_assets.cpp)

  file(GLOB_RECURSE vexmoor_runtime_sources CONFIGURE_DEPENDS ${root}/runtime/*.cpp)
  include(${root}/cmake/PlatformSources.cmake)
  vexmoor_platform_sources(vexmoor_runtime_sources ${root} ${VEXMOOR_SYNTH})
  add_library(vexmoor_runtime STATIC ${vexmoor_runtime_sources})
  target_include_directories(vexmoor_runtime PUBLIC ${root})
  # SDL_image is loaded when a screenshot is first taken (runtime/screen/screenshot.cpp),
  # SDL_mixer on a thread at start-up (runtime/sound/mixer_library.cpp), libfluidsynth with the
  # first synthesiser (runtime/sound/synth.cpp).
  target_include_directories(vexmoor_runtime PRIVATE ${SDL2_IMAGE_INCLUDE_DIRS}
                             ${vexmoor_loaded_includes})
  target_link_libraries(vexmoor_runtime PRIVATE PkgConfig::SDL2 ${vexmoor_synth_libraries}
                        PUBLIC Threads::Threads)

  file(GLOB vexmoor_music_sources CONFIGURE_DEPENDS ${root}/music/*.cpp)
  add_library(vexmoor_music STATIC ${vexmoor_music_sources})
  target_link_libraries(vexmoor_music PUBLIC vexmoor_runtime)

  file(GLOB vexmoor_game_sources CONFIGURE_DEPENDS ${root}/game/*.cpp)
  list(REMOVE_ITEM vexmoor_game_sources ${root}/game/main.cpp)
  add_library(vexmoor_game STATIC ${vexmoor_game_sources} ${generated}/embedded_assets.cpp)
  target_link_libraries(vexmoor_game PUBLIC vexmoor_music vexmoor_runtime)
  # The game's rules lean on 32-bit wrap-around and truncation: in game/ every conversion that
  # may change a value's sign is written out, and the compiler keeps it so.
  target_compile_options(vexmoor_game PRIVATE -Wsign-conversion)
endmacro()
