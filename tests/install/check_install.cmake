# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 The Vexmoor 2 developers
# Installs the build into a staging folder and checks what a desktop would find there.
file(REMOVE_RECURSE ${STAGE})
execute_process(COMMAND ${CMAKE_COMMAND} -E env DESTDIR=${STAGE} ${CMAKE_COMMAND} --install ${BUILD}
                RESULT_VARIABLE installed OUTPUT_QUIET)
if(NOT installed EQUAL 0)
  message(FATAL_ERROR "cmake --install failed")
endif()
set(root ${STAGE}${PREFIX})
set(icons ${SHAREDIR}/icons/hicolor)
set(sizes 16 32 48 64 128 256)
set(wanted
    ${BINDIR}/vexmoor
    ${DATADIR}/FIGURE.pref
    ${DATADIR}/SFX/nachtwache.mid
    ${DATADIR}/SFX/Menu/nachtwache.mid
    ${SHAREDIR}/applications/vexmoor.desktop
    ${SHAREDIR}/metainfo/${APP_ID}.metainfo.xml
    ${MANDIR}/man6/vexmoor.6.gz
    ${DOCDIR}/copyright
    ${DOCDIR}/changelog.gz
    ${icons}/scalable/apps/vexmoor.svg)
foreach(size IN LISTS sizes)
  list(APPEND wanted ${icons}/${size}x${size}/apps/vexmoor.png)
endforeach()
foreach(path IN LISTS wanted)
  if(NOT EXISTS ${root}/${path})
    message(FATAL_ERROR "not installed: ${path}")
  endif()
endforeach()

# Nothing beside the program may lead it back into the source tree.
file(GLOB_RECURSE markers ${root}/*vexmoor-source-tree*)
if(markers)
  message(FATAL_ERROR "the build tree's source marker was installed: ${markers}")
endif()

# The entry starts the program by name from the PATH, wherever the prefix lies.
file(READ ${root}/${SHAREDIR}/applications/vexmoor.desktop entry)
foreach(line "Exec=vexmoor" "Icon=vexmoor" "Name=Vexmoor 2")
  string(FIND "${entry}" "${line}\n" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "the desktop entry lacks the line ${line}")
  endif()
endforeach()
if(entry MATCHES "(^|\n)(Path|TryExec)=/")
  message(FATAL_ERROR "the desktop entry names a folder of the build's prefix:\n${entry}")
endif()

# Each icon is a PNG of the size its folder says (the IHDR's width and height).
foreach(size IN LISTS sizes)
  set(icon ${root}/${icons}/${size}x${size}/apps/vexmoor.png)
  file(READ ${icon} head HEX LIMIT 24)
  math(EXPR side "${size}" OUTPUT_FORMAT HEXADECIMAL)
  string(REPLACE "0x" "" side "${side}")
  string(LENGTH "${side}" digits)
  math(EXPR pad "8 - ${digits}")
  string(REPEAT "0" ${pad} zeros)
  set(side "${zeros}${side}")
  if(NOT head STREQUAL "89504e470d0a1a0a0000000d49484452${side}${side}")
    message(FATAL_ERROR "${icon} is not a ${size} x ${size} PNG image (starts ${head})")
  endif()
endforeach()
message(STATUS "installed layout under ${root} is complete")
