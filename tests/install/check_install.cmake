# Installs the build into a staging folder and checks what a desktop would find there.
file(REMOVE_RECURSE ${STAGE})
execute_process(COMMAND ${CMAKE_COMMAND} -E env DESTDIR=${STAGE} ${CMAKE_COMMAND} --install ${BUILD}
                RESULT_VARIABLE installed OUTPUT_QUIET)
if(NOT installed EQUAL 0)
  message(FATAL_ERROR "cmake --install failed")
endif()
set(root ${STAGE}${PREFIX})
set(data ${PREFIX}/${DATADIR}/vexmoor)
foreach(path
    ${BINDIR}/vexmoor
    ${DATADIR}/vexmoor/FIGURE.pref
    ${DATADIR}/vexmoor/SFX/nachtwache.mid
    ${DATADIR}/vexmoor/SFX/Menu/nachtwache.mid
    ${DATADIR}/applications/vexmoor.desktop
    ${DATADIR}/icons/hicolor/64x64/apps/vexmoor.png)
  if(NOT EXISTS ${root}/${path})
    message(FATAL_ERROR "not installed: ${path}")
  endif()
endforeach()
file(READ ${root}/${DATADIR}/applications/vexmoor.desktop entry)
foreach(line "Exec=${PREFIX}/${BINDIR}/vexmoor" "Path=${data}" "Icon=vexmoor" "Name=Vexmoor 2")
  string(FIND "${entry}" "${line}\n" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "the desktop entry lacks the line ${line}")
  endif()
endforeach()
file(READ ${root}/${DATADIR}/icons/hicolor/64x64/apps/vexmoor.png icon HEX LIMIT 8)
if(NOT icon STREQUAL "89504e470d0a1a0a")
  message(FATAL_ERROR "the icon is not a PNG image")
endif()
message(STATUS "installed layout under ${root} is complete")
