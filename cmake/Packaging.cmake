# Installing q4t-convert on Linux (`cmake --install`): the program and its manual page; and
# its Debian package (`cmake --build BUILD --target package`, or cpack in BUILD), versioned
# from the project version, with dependencies found by dpkg-shlibdeps.
include(GNUInstallDirs)
install(TARGETS q4t-convert RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})

set(Q4T_VERSION ${PROJECT_VERSION})
configure_file(${CMAKE_SOURCE_DIR}/docs/man/q4t-convert.1 ${CMAKE_BINARY_DIR}/man/q4t-convert.1 @ONLY)
add_custom_command(
  OUTPUT ${CMAKE_BINARY_DIR}/man/q4t-convert.1.gz
  COMMAND gzip -9nf -k ${CMAKE_BINARY_DIR}/man/q4t-convert.1
  DEPENDS ${CMAKE_BINARY_DIR}/man/q4t-convert.1
  VERBATIM)
add_custom_target(q4t-man ALL DEPENDS ${CMAKE_BINARY_DIR}/man/q4t-convert.1.gz)
install(FILES ${CMAKE_BINARY_DIR}/man/q4t-convert.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME q4t-convert)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "Q4T developers <q4t@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "move KumoTaba's settings from single-user to multi-user mode")
set(CPACK_PACKAGE_DESCRIPTION
    "q4t-convert reads KumoTaba.ini, writes one settings file per user, can give each user a \
private copy of the data file, keeps the former file as KumoTaba.ini.old and leaves a fresh \
KumoTaba.ini that holds only the multi-user marker. It deletes nothing.")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGE_DIRECTORY ${CMAKE_BINARY_DIR}/package)
include(CPack)
