# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 The Vexmoor 2 developers
# Installs into a prefix that already holds another program's desktop entry, runs the
# uninstall target, and checks that exactly what stood there before is left: every
# installed file and every folder the install made is gone, the folders that were there
# (and the other file) stay.
file(REMOVE_RECURSE ${PREFIX})
set(theirs ${PREFIX}/${SHAREDIR}/applications/other.desktop)
file(WRITE ${theirs} "[Desktop Entry]\nType=Application\nName=Other\nExec=other\n")
file(GLOB_RECURSE before LIST_DIRECTORIES true RELATIVE ${PREFIX} ${PREFIX}/*)

execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD} --prefix ${PREFIX}
                RESULT_VARIABLE installed OUTPUT_QUIET)
file(GLOB_RECURSE during RELATIVE ${PREFIX} ${PREFIX}/*)
list(LENGTH during count)
if(NOT installed EQUAL 0 OR count LESS 10)
  message(FATAL_ERROR "the install failed or put only ${count} files into ${PREFIX}")
endif()

execute_process(COMMAND ${CMAKE_COMMAND} --build ${BUILD} --target uninstall
                RESULT_VARIABLE removed OUTPUT_VARIABLE said ERROR_VARIABLE said)
if(NOT removed EQUAL 0)
  message(FATAL_ERROR "the uninstall target failed:\n${said}")
endif()
file(GLOB_RECURSE after LIST_DIRECTORIES true RELATIVE ${PREFIX} ${PREFIX}/*)
list(SORT before)
list(SORT after)
if(NOT after STREQUAL before)
  message(FATAL_ERROR "after uninstalling, ${PREFIX} holds\n  ${after}\ninstead of\n  ${before}")
endif()
if(NOT EXISTS ${PREFIX})
  message(FATAL_ERROR "the uninstall removed the prefix, which stood before the install")
endif()
message(STATUS "installed ${count} files, uninstalled them; left as before: ${before}")
