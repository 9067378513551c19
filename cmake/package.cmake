# Installing Orbilo on a desktop, and its Debian package:
#   cmake --build build/release --target package   ->  orbilo_<version>_<arch>.deb
# Layout under the prefix (ORBILO_INSTALL_PREFIX, /usr unless given):
#   bin/                 orbilo, devctl, devshell, menutree
#   lib/orbilo/platform/ libdevice.so, the platform, private to Orbilo (a
#                        folder below lib/orbilo, where the package needs no
#                        ldconfig and so no scripts: dpkg -r leaves nothing)
#   lib/orbilo/programs/ the device programs (kivra.exe, kivset.exe, the help
#                        viewer, the help file, the German kivra.dll), which
#                        `orbilo` (or `devctl install`) copies into a device
#   share/               the desktop entry, the icon, the manual pages

# The prefix is Orbilo's own setting, /usr unless given: the package must not
# go to /usr/local, whatever CMAKE_INSTALL_PREFIX an older build folder keeps.
set(ORBILO_INSTALL_PREFIX /usr CACHE PATH "Where Orbilo and its package install")
set(CMAKE_INSTALL_PREFIX ${ORBILO_INSTALL_PREFIX})
include(GNUInstallDirs)
set(ORBILO_PLATFORM_DIR lib/orbilo/platform)
set(ORBILO_PROGRAMS_DIR lib/orbilo/programs)
set(ORBILO_PLATFORM_DIR_FULL ${CMAKE_INSTALL_PREFIX}/${ORBILO_PLATFORM_DIR})

# Every program finds the platform by an absolute RUNPATH: the device
# programs run from their copies inside a device folder, where a path
# relative to the program would lead nowhere.
set(ORBILO_INSTALLED_PROGRAMS kivra kivset peghelp)
set(ORBILO_INSTALLED_TOOLS devctl devshell menutree)
foreach(target ${ORBILO_INSTALLED_PROGRAMS} ${ORBILO_INSTALLED_TOOLS})
  set_target_properties(${target} PROPERTIES INSTALL_RPATH ${ORBILO_PLATFORM_DIR_FULL})
endforeach()

install(TARGETS device LIBRARY DESTINATION ${ORBILO_PLATFORM_DIR} NAMELINK_SKIP)
install(TARGETS ${ORBILO_INSTALLED_TOOLS} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(TARGETS ${ORBILO_INSTALLED_PROGRAMS} RUNTIME DESTINATION ${ORBILO_PROGRAMS_DIR})
install(FILES ${CMAKE_BINARY_DIR}/bin/kivra.htm DESTINATION ${ORBILO_PROGRAMS_DIR})
if(TARGET kivra_dll)
  install(FILES ${CMAKE_BINARY_DIR}/bin/kivra.dll DESTINATION ${ORBILO_PROGRAMS_DIR})
endif()

# The orbilo command: one copy for the build tree (bin/orbilo, with the
# build's tools and programs) and one for the installed layout.
function(orbilo_configure_command output tools programs)
  set(ORBILO_TOOLS_DIR ${tools})
  set(ORBILO_PROGRAMS_DIR ${programs})
  set(ORBILO_VERSION ${PROJECT_VERSION})
  configure_file(${CMAKE_SOURCE_DIR}/platform/tools/orbilo/orbilo.in ${output} @ONLY
                 FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
endfunction()
orbilo_configure_command(${CMAKE_BINARY_DIR}/bin/orbilo ${CMAKE_BINARY_DIR}/bin ${CMAKE_BINARY_DIR}/bin)
orbilo_configure_command(${CMAKE_BINARY_DIR}/install/orbilo ${CMAKE_INSTALL_FULL_BINDIR}
                         ${CMAKE_INSTALL_PREFIX}/${ORBILO_PROGRAMS_DIR})
install(PROGRAMS ${CMAKE_BINARY_DIR}/install/orbilo DESTINATION ${CMAKE_INSTALL_BINDIR})

# The desktop entry and its icon.
set(desktop ${CMAKE_SOURCE_DIR}/res/desktop)
install(FILES ${desktop}/orbilo.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${desktop}/orbilo-48.png DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/48x48/apps RENAME orbilo.png)
install(FILES ${desktop}/orbilo.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)

# The manual pages (docs/*.1, with the version and the programs' folder
# filled in), gzipped as Debian keeps them: -n puts no name or time in the
# header, so the same page gives the same bytes.
find_program(ORBILO_GZIP gzip REQUIRED)
set(VERSION ${PROJECT_VERSION})
set(PROGRAMS ${CMAKE_INSTALL_PREFIX}/${ORBILO_PROGRAMS_DIR})
set(manual_pages "")
foreach(page orbilo.1 devctl.1 devshell.1 menutree.1)
  configure_file(${CMAKE_SOURCE_DIR}/docs/${page} ${CMAKE_BINARY_DIR}/man/${page} @ONLY)
  set(gz ${CMAKE_BINARY_DIR}/man/${page}.gz)
  add_custom_command(
    OUTPUT ${gz}
    COMMAND ${ORBILO_GZIP} -9n -c ${CMAKE_BINARY_DIR}/man/${page} > ${gz}
    DEPENDS ${CMAKE_BINARY_DIR}/man/${page}
    VERBATIM)
  list(APPEND manual_pages ${gz})
endforeach()
add_custom_target(manual_pages ALL DEPENDS ${manual_pages})
install(FILES ${manual_pages} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)

install(FILES ${CMAKE_SOURCE_DIR}/README.md DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/orbilo)

# The Debian package.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME orbilo)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "Ostravin <orbilo@ostravin.example>")
set(CPACK_PACKAGE_VENDOR "Ostravin")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "start menu for Pocket PC handhelds, with a device to run it on the desktop")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "Orbilo is a replacement start menu for Pocket PC handhelds: a resident\n"
    "launcher with a cascading menu of a folder of shortcuts, and its settings\n"
    "program. The package brings the device platform they run on, so that both\n"
    "run on the desktop: the orbilo command opens the device in a window.")
string(JOIN "" CPACK_DEBIAN_PACKAGE_DESCRIPTION ${CPACK_DEBIAN_PACKAGE_DESCRIPTION})
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)  # orbilo_<version>_<arch>.deb
set(CPACK_PACKAGING_INSTALL_PREFIX ${CMAKE_INSTALL_PREFIX})
set(CPACK_STRIP_FILES ON)
# What the programs link is found by dpkg-shlibdeps; what the platform opens
# when it first needs it (SQLite, ICU's collation, fontconfig, FreeType,
# Xlib and xcb, XTest for taps), the icon theme and a font are named here.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS_PRIVATE_DIRS ${CMAKE_BINARY_DIR}/lib)
set(CPACK_DEBIAN_PACKAGE_DEPENDS
    "libsqlite3-0, libfontconfig1, libfreetype6, libx11-6, libx11-xcb1, libxcb1, libxext6, libxtst6, adwaita-icon-theme, fonts-dejavu-core")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "xdg-utils")
include(CPack)

# The package built from this build folder and looked into, and the orbilo
# command of this build run on a private X server (tests/package/).
add_test(NAME package_contents COMMAND bash ${CMAKE_SOURCE_DIR}/tests/package/check_package.sh ${CMAKE_BINARY_DIR})
add_test(NAME orbilo_command COMMAND bash ${CMAKE_SOURCE_DIR}/tests/package/orbilo_command.sh ${CMAKE_BINARY_DIR})
set_tests_properties(package_contents orbilo_command PROPERTIES TIMEOUT 120)
