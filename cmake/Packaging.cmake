# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 The Vexmoor 2 developers
# How the game is installed and packaged: the layout (GNU or Debian's games layout), the
# data folder found relative to the program, the desktop files, documents and licences, an
# uninstall target, Debian's hardening flags, and CPack's .deb and .tar.gz.

include(GNUInstallDirs)

option(VEXMOOR_GAMES_LAYOUT
  "Debian's games layout: the program in games/, its data in share/games/vexmoor/" OFF)
# (PIE comes with Debian's compiler, which builds position-independent programs by default.)
option(VEXMOOR_HARDENING
  "build with the hardening flags of dpkg-buildflags (fortify, stack protector, bind now)" OFF)
set(VEXMOOR_HOMEPAGE "https://vexmoor.example.org" CACHE STRING
  "the game's home page, named by the AppStream data and the package")
set(VEXMOOR_MAINTAINER "The Vexmoor 2 developers <vexmoor@vexmoor.example.org>" CACHE STRING
  "who the package names as its maintainer")
set(VEXMOOR_APP_ID org.vexmoor.vexmoor)

if(VEXMOOR_GAMES_LAYOUT)
  set(VEXMOOR_INSTALL_BINDIR games)
  set(VEXMOOR_INSTALL_DATADIR ${CMAKE_INSTALL_DATADIR}/games/vexmoor)
else()
  set(VEXMOOR_INSTALL_BINDIR ${CMAKE_INSTALL_BINDIR})
  set(VEXMOOR_INSTALL_DATADIR ${CMAKE_INSTALL_DATADIR}/vexmoor)
endif()

# The program finds its data folder from its own folder, so the install works wherever its
# prefix is moved to.
cmake_path(ABSOLUTE_PATH VEXMOOR_INSTALL_BINDIR BASE_DIRECTORY ${CMAKE_INSTALL_PREFIX}
  OUTPUT_VARIABLE vexmoor_full_bindir)
cmake_path(ABSOLUTE_PATH VEXMOOR_INSTALL_DATADIR BASE_DIRECTORY ${CMAKE_INSTALL_PREFIX}
  OUTPUT_VARIABLE vexmoor_full_datadir)
file(RELATIVE_PATH VEXMOOR_DATA_FROM_PROGRAM ${vexmoor_full_bindir} ${vexmoor_full_datadir})
set_property(SOURCE game/desktop.cpp APPEND PROPERTY COMPILE_DEFINITIONS
  VEXMOOR_DATA_FROM_PROGRAM="${VEXMOOR_DATA_FROM_PROGRAM}/")

# Programs in the build tree also find the songs of this source tree: a file beside them
# names it (see game/desktop.h). The install copies only the program, never this file.
file(GENERATE OUTPUT $<TARGET_FILE_DIR:vexmoor>/vexmoor-source-tree CONTENT "${CMAKE_SOURCE_DIR}/\n")
file(GENERATE OUTPUT ${CMAKE_BINARY_DIR}/tests/vexmoor-source-tree CONTENT "${CMAKE_SOURCE_DIR}/\n")

if(VEXMOOR_HARDENING)
  foreach(kind CPPFLAGS CFLAGS CXXFLAGS LDFLAGS)
    execute_process(
      COMMAND ${CMAKE_COMMAND} -E env DEB_BUILD_MAINT_OPTIONS=hardening=+all dpkg-buildflags --get ${kind}
      WORKING_DIRECTORY ${CMAKE_SOURCE_DIR} OUTPUT_VARIABLE vexmoor_${kind}
      OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
  endforeach()
  string(APPEND CMAKE_C_FLAGS " ${vexmoor_CPPFLAGS} ${vexmoor_CFLAGS}")
  string(APPEND CMAKE_CXX_FLAGS " ${vexmoor_CPPFLAGS} ${vexmoor_CXXFLAGS}")
  string(APPEND CMAKE_EXE_LINKER_FLAGS " ${vexmoor_LDFLAGS}")
endif()

# --- documents made at configure and build time -----------------------------------------

# The machine-readable copyright file: the tree's licence map with each licence's full text.
function(vexmoor_licence_paragraph id out)
  file(READ ${CMAKE_SOURCE_DIR}/LICENSES/${id}.txt text)
  string(REGEX REPLACE "\n+$" "" text "${text}")
  string(REPLACE "\n" "\n " text " ${text}")
  # an empty line of the text is " ." in the file; twice, for empty lines in a row
  string(REPLACE "\n \n" "\n .\n" text "${text}")
  string(REPLACE "\n \n" "\n .\n" text "${text}")
  set(${out} "License: ${id}\n${text}\n" PARENT_SCOPE)
endfunction()

file(READ ${CMAKE_SOURCE_DIR}/.reuse/dep5 vexmoor_copyright)
foreach(id MIT CC-BY-4.0)
  vexmoor_licence_paragraph(${id} paragraph)
  string(APPEND vexmoor_copyright "\n${paragraph}")
endforeach()
file(WRITE ${CMAKE_BINARY_DIR}/doc/copyright "${vexmoor_copyright}")
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/.reuse/dep5
  ${CMAKE_SOURCE_DIR}/LICENSES/MIT.txt ${CMAKE_SOURCE_DIR}/LICENSES/CC-BY-4.0.txt)

configure_file(data/vexmoor.metainfo.xml.in ${CMAKE_BINARY_DIR}/doc/${VEXMOOR_APP_ID}.metainfo.xml @ONLY)

# The manual page and the changelog are installed compressed, as Debian wants them: gzip -9
# without a name or time stamp, so the same input gives the same file.
find_program(VEXMOOR_GZIP gzip REQUIRED)
set(vexmoor_compressed "")
foreach(pair "data/vexmoor.6|vexmoor.6" "data/changelog|changelog")
  string(REPLACE "|" ";" pair "${pair}")
  list(GET pair 0 source)
  list(GET pair 1 name)
  set(plain ${CMAKE_BINARY_DIR}/doc/${name})
  add_custom_command(OUTPUT ${plain}.gz
    COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_SOURCE_DIR}/${source} ${plain}
    COMMAND ${VEXMOOR_GZIP} -9nf ${plain}
    DEPENDS ${CMAKE_SOURCE_DIR}/${source} VERBATIM)
  list(APPEND vexmoor_compressed ${plain}.gz)
endforeach()
add_custom_target(vexmoor_documents ALL DEPENDS ${vexmoor_compressed})

# --- the installed files --------------------------------------------------------------

# Every folder files are installed into; the install notes which of them (and of their
# parents) it makes, so that the uninstall target removes those folders and no other.
set(VEXMOOR_INSTALL_FOLDERS
  ${VEXMOOR_INSTALL_BINDIR}
  ${VEXMOOR_INSTALL_DATADIR}/SFX/Menu
  ${CMAKE_INSTALL_DATADIR}/applications
  ${CMAKE_INSTALL_DATADIR}/metainfo
  ${CMAKE_INSTALL_MANDIR}/man6
  ${CMAKE_INSTALL_DOCDIR})
file(GLOB vexmoor_icon_sizes RELATIVE ${CMAKE_SOURCE_DIR}/data/icons/hicolor
  ${CMAKE_SOURCE_DIR}/data/icons/hicolor/*)
foreach(size IN LISTS vexmoor_icon_sizes)
  list(APPEND VEXMOOR_INSTALL_FOLDERS ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}/apps)
endforeach()
set(VEXMOOR_MADE_FOLDERS ${CMAKE_BINARY_DIR}/install_folders.txt)
configure_file(cmake/NoteInstallFolders.cmake.in ${CMAKE_BINARY_DIR}/NoteInstallFolders.cmake @ONLY)
install(SCRIPT ${CMAKE_BINARY_DIR}/NoteInstallFolders.cmake)

install(TARGETS vexmoor RUNTIME DESTINATION ${VEXMOOR_INSTALL_BINDIR})
install(FILES FIGURE.pref DESTINATION ${VEXMOOR_INSTALL_DATADIR})
install(DIRECTORY SFX DESTINATION ${VEXMOOR_INSTALL_DATADIR})
install(FILES data/vexmoor.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${CMAKE_BINARY_DIR}/doc/${VEXMOOR_APP_ID}.metainfo.xml
  DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(DIRECTORY data/icons/ DESTINATION ${CMAKE_INSTALL_DATADIR}/icons)
install(FILES ${CMAKE_BINARY_DIR}/doc/vexmoor.6.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
install(FILES ${CMAKE_BINARY_DIR}/doc/copyright ${CMAKE_BINARY_DIR}/doc/changelog.gz
  DESTINATION ${CMAKE_INSTALL_DOCDIR})

# Removes every file of the last install (install_manifest.txt) and the folders installs made.
add_custom_target(uninstall
  COMMAND ${CMAKE_COMMAND} -DMANIFEST=${CMAKE_BINARY_DIR}/install_manifest.txt
          -DMADE_FOLDERS=${VEXMOOR_MADE_FOLDERS} -P ${CMAKE_SOURCE_DIR}/cmake/Uninstall.cmake
  VERBATIM)

# --- CPack: a .deb in the games section, and a .tar.gz of the same tree ------------------

set(CPACK_PACKAGE_NAME vexmoor)
set(CPACK_PACKAGE_VENDOR "The Vexmoor 2 developers")
set(CPACK_PACKAGE_CONTACT "${VEXMOOR_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "side-view shooter against a horde of 501 zombies")
# The package's long description, as Debian shows it: lines of at most 80 characters.
set(CPACK_PACKAGE_DESCRIPTION
  "Hold a dim room against a horde of zombies that shuffle in from both
sides, more and more of them as the minutes pass. Walk, run and
double-jump, aim with the mouse and fire a 31-pellet shotgun. Plays with
keyboard and mouse or a gamepad, full screen or in a window, to songs of
its own through a General MIDI synthesiser; games can be recorded and
played back as demos.")
set(CPACK_PACKAGE_HOMEPAGE_URL "${VEXMOOR_HOMEPAGE}")
set(CPACK_RESOURCE_FILE_LICENSE ${CMAKE_SOURCE_DIR}/LICENSE)
set(CPACK_GENERATOR DEB TGZ)
set(CPACK_STRIP_FILES ON)
set(CPACK_SOURCE_IGNORE_FILES "/build[^/]*/" "/\\\\.git/")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# SDL2_image is loaded at the first screenshot, SDL2_mixer at start-up and libfluidsynth with
# the first song, none of them linked, so dpkg-shlibdeps cannot see them. The music's length
# and position need SDL2_mixer 2.6.
set(CPACK_DEBIAN_PACKAGE_DEPENDS
    "timgm6mb-soundfont, libsdl2-image-2.0-0, libsdl2-mixer-2.0-0 (>= 2.6.0)")
if(VEXMOOR_SYNTH STREQUAL "fluidsynth")
  string(APPEND CPACK_DEBIAN_PACKAGE_DEPENDS ", libfluidsynth3")
endif()
include(CPack)
