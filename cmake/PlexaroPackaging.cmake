# What reaches a user's machine, and the Debian packages that carry it (CPack, DEB generator):
#   plexaro       component program:   the program, its resources, desktop entry, icons, README
#   libkorvu1     component korvu:     the Korvu shared library
#   libkorvu-dev  component korvu_dev: Korvu's header, development link, korvu.pc, CMake package
# The components' files are installed where they are declared (src/shell, src/korvu, the
# resources above); the desktop files and each package's documentation are installed here.

install(FILES packaging/plexaro.desktop
  DESTINATION ${CMAKE_INSTALL_DATADIR}/applications COMPONENT program)
install(DIRECTORY packaging/icons/hicolor
  DESTINATION ${CMAKE_INSTALL_DATADIR}/icons COMPONENT program)
install(FILES README.md DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/plexaro COMPONENT program)

set(PLEXARO_PACKAGE_CONTACT "Orvak Plexaro Team <plexaro@orvak.example>" CACHE STRING
  "Maintainer named in the Debian packages")

# Every package carries its copyright file and, as Debian asks of a package that is its own
# source, its changelog compressed with gzip -9n (no name or time stamp in the file).
configure_file(packaging/changelog.in ${CMAKE_BINARY_DIR}/packaging/changelog @ONLY)
add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/packaging/changelog.gz
  COMMAND gzip -9nc changelog > changelog.gz
  WORKING_DIRECTORY ${CMAKE_BINARY_DIR}/packaging
  DEPENDS ${CMAKE_BINARY_DIR}/packaging/changelog
  VERBATIM)
add_custom_target(plexaro_changelog ALL DEPENDS ${CMAKE_BINARY_DIR}/packaging/changelog.gz)
foreach(entry "program;plexaro" "korvu;libkorvu1" "korvu_dev;libkorvu-dev")
  list(GET entry 0 component)
  list(GET entry 1 package)
  install(FILES packaging/copyright ${CMAKE_BINARY_DIR}/packaging/changelog.gz
    DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/${package} COMPONENT ${component})
  string(TOUPPER ${component} upper)
  set(CPACK_DEBIAN_${upper}_PACKAGE_NAME ${package})
endforeach()

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME plexaro)
set(CPACK_PACKAGE_VENDOR Orvak)
set(CPACK_PACKAGE_CONTACT "${PLEXARO_PACKAGE_CONTACT}")
set(CPACK_PACKAGE_DIRECTORY ${CMAKE_BINARY_DIR}/packages)
set(CPACK_STRIP_FILES ON)
set(CPACK_COMPONENTS_ALL program korvu korvu_dev)
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SOURCE plexaro)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The libraries each package links, as dpkg-shlibdeps finds them; Korvu is found in the build
# tree and named by the component dependencies below.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS_PRIVATE_DIRS ${PLEXARO_BIN_DIR})
set(CPACK_DEBIAN_ENABLE_COMPONENT_DEPENDS ON)
# The shlibs file of the library package, so that programs built against it depend on it.
set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS ON)

set(CPACK_COMPONENT_PROGRAM_DEPENDS korvu)
set(CPACK_COMPONENT_PROGRAM_DESCRIPTION "configuration utility for Tessaro remote I/O devices
Plexaro finds Tessaro remote I/O devices and Q8810 edge controllers on the
network, keeps projects of device configurations, edits every setting offline,
writes configurations to devices and reads them back, upgrades firmware, and
runs operations on many devices at once.")
set(CPACK_DEBIAN_PROGRAM_PACKAGE_SECTION electronics)
# Projects are packed and unpacked with 7za, which the program runs.
set(CPACK_DEBIAN_PROGRAM_PACKAGE_DEPENDS p7zip-full)

set(korvu_about "Korvu speaks the configuration protocol of Tessaro remote I/O devices and Q8810
edge controllers: framed commands over TCP with gateway forwarding, file
transfer with resume, the edge controller's encrypted login and a Modbus/TCP
client, behind a C interface.")
set(CPACK_COMPONENT_KORVU_DESCRIPTION "device-protocol library of Tessaro devices (shared library)
${korvu_about}
.
This package holds the shared library.")
set(CPACK_DEBIAN_KORVU_PACKAGE_SECTION libs)
# The linker cache is renewed through dpkg's trigger. (CPack still adds its own postinst and
# postrm that run ldconfig; they are all the maintainer scripts there are.)
set(CPACK_DEBIAN_KORVU_PACKAGE_CONTROL_EXTRA ${CMAKE_SOURCE_DIR}/packaging/libkorvu1/triggers)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)

set(CPACK_COMPONENT_KORVU_DEV_DEPENDS korvu)
set(CPACK_COMPONENT_KORVU_DEV_DESCRIPTION "device-protocol library of Tessaro devices (development files)
${korvu_about}
.
This package holds the C header, the pkg-config file and the CMake package
Korvu for programs built against the library.")
set(CPACK_DEBIAN_KORVU_DEV_PACKAGE_SECTION libdevel)
# Only the shared library links, and it is another package's.
set(CPACK_DEBIAN_KORVU_DEV_PACKAGE_SHLIBDEPS OFF)

include(CPack)
