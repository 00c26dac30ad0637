# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 The Vexmoor 2 developers
# The install and the packages: the layout (in a staging folder, DESTDIR, so nothing on the
# machine changes), a moved install played with the source tree hidden, the desktop entry,
# AppStream data and manual page as their validators see them, the uninstall target, the
# licence map, and the .deb as lintian sees it. Every install writes this build's
# install_manifest.txt, so the tests that install take turns.
find_package(Python3 COMPONENTS Interpreter REQUIRED)
set(vexmoor_install_lock RESOURCE_LOCK vexmoor_install_manifest)

add_test(NAME install_layout COMMAND ${CMAKE_COMMAND}
  -DBUILD=${CMAKE_BINARY_DIR} -DSTAGE=${CMAKE_BINARY_DIR}/install-stage
  -DPREFIX=${CMAKE_INSTALL_PREFIX} -DBINDIR=${VEXMOOR_INSTALL_BINDIR}
  -DDATADIR=${VEXMOOR_INSTALL_DATADIR} -DSHAREDIR=${CMAKE_INSTALL_DATADIR}
  -DMANDIR=${CMAKE_INSTALL_MANDIR} -DDOCDIR=${CMAKE_INSTALL_DOCDIR} -DAPP_ID=${VEXMOOR_APP_ID}
  -P ${CMAKE_CURRENT_SOURCE_DIR}/install/check_install.cmake)

add_test(NAME install_relocated_run COMMAND ${Python3_EXECUTABLE}
  ${CMAKE_CURRENT_SOURCE_DIR}/install/relocated_run.py --build ${CMAKE_BINARY_DIR}
  --source ${CMAKE_SOURCE_DIR} --bindir ${VEXMOOR_INSTALL_BINDIR})
set_tests_properties(install_relocated_run PROPERTIES TIMEOUT 120)

add_test(NAME install_uninstall COMMAND ${CMAKE_COMMAND}
  -DBUILD=${CMAKE_BINARY_DIR} -DPREFIX=${CMAKE_BINARY_DIR}/uninstall-prefix
  -DSHAREDIR=${CMAKE_INSTALL_DATADIR}
  -P ${CMAKE_CURRENT_SOURCE_DIR}/install/check_uninstall.cmake)

# The validators print what they find wrong; any warning fails as an error does.
add_test(NAME install_desktop_entry
  COMMAND desktop-file-validate ${CMAKE_SOURCE_DIR}/data/vexmoor.desktop)
add_test(NAME install_metainfo COMMAND appstreamcli validate --no-net --pedantic
  ${CMAKE_BINARY_DIR}/doc/${VEXMOOR_APP_ID}.metainfo.xml)
add_test(NAME install_manual_page COMMAND sh -c
  "MANWIDTH=80 man --warnings -l \"$1\" 2>&1 >/dev/null" sh ${CMAKE_BINARY_DIR}/doc/vexmoor.6.gz)
# desktop-file-validate and man say nothing about a sound file; appstreamcli names each
# issue on a line of its own, from errors (E:) down to pedantic remarks (P:).
set_tests_properties(install_desktop_entry install_manual_page PROPERTIES FAIL_REGULAR_EXPRESSION ".")
set_tests_properties(install_metainfo PROPERTIES FAIL_REGULAR_EXPRESSION "(^|\n)[EWIP]: ")

# Every file of the tree has its licence, and every licence named has its text in LICENSES/.
add_test(NAME licence_reuse_lint COMMAND reuse --root ${CMAKE_SOURCE_DIR} lint)
# The script that gives the sources their licence headers, run on a copy of the tree.
add_test(NAME licence_spdx_script COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/install/check_spdx.sh
  ${CMAKE_SOURCE_DIR} ${CMAKE_BINARY_DIR}/spdx-copy)

set_tests_properties(install_layout install_relocated_run install_uninstall install_desktop_entry
  install_metainfo install_manual_page licence_reuse_lint licence_spdx_script
  PROPERTIES LABELS install)
set_tests_properties(install_layout install_relocated_run install_uninstall PROPERTIES
  ${vexmoor_install_lock})

# The packager's build, made afresh in a folder of its own; an instrumented build would
# only make the same package again.
if(NOT VEXMOOR_SANITIZE)
  add_test(NAME install_package_lintian
    COMMAND ${CMAKE_COMMAND} -E env VEXMOOR_JOBS=4
            ${CMAKE_SOURCE_DIR}/tools/package.sh ${CMAKE_BINARY_DIR}/package)
  set_tests_properties(install_package_lintian PROPERTIES LABELS install TIMEOUT 1200)
endif()
