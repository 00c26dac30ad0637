# The installed layout: program, data folder with the songs and FIGURE.pref, desktop entry
# and icon, checked in a staging folder (DESTDIR) so nothing on the machine changes.
add_test(NAME install_layout COMMAND ${CMAKE_COMMAND}
  -DBUILD=${CMAKE_BINARY_DIR} -DSTAGE=${CMAKE_BINARY_DIR}/install-stage
  -DPREFIX=${CMAKE_INSTALL_PREFIX} -DDATADIR=${CMAKE_INSTALL_DATADIR} -DBINDIR=${CMAKE_INSTALL_BINDIR}
  -P ${CMAKE_CURRENT_SOURCE_DIR}/install/check_install.cmake)
