# Installation layout and the Debian package.
#
#   bin/zirvelon, bin/zirvelon-cli            the program and the command-line program
#   share/zirvelon/shifr.dat                  the interpretation texts
#   share/applications/zirvelon.desktop       menu entry
#   share/icons/hicolor/<size>/apps/zirvelon  the icon, 16 to 512 pixels and scalable
#   share/metainfo/org.example.zirvelon.metainfo.xml   AppStream description
#   share/man/man1/zirvelon{,-cli}.1.gz       manual pages
#   share/doc/zirvelon/                       copyright and changelog
#
# `cpack -G DEB` in the build folder writes zirvelon_<version>_amd64.deb.

include(GNUInstallDirs)

set(ZIRVELON_RESOURCES ${PROJECT_SOURCE_DIR}/resources)
set(ZIRVELON_DATA_DESTINATION ${CMAKE_INSTALL_DATADIR}/zirvelon)

install(TARGETS zirvelon zirvelon-cli RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})

# Both programs find "shifr.dat" here, in an XDG data folder, when the
# working folder has none (qt/DataFiles.h); the menu entry starts the program
# in the user's home folder, where the save dialog then opens.
install(FILES ${ZIRVELON_RESOURCES}/shifr.dat DESTINATION ${ZIRVELON_DATA_DESTINATION})

# Every size of the hicolor theme's apps folders that the icon is drawn at
# (20 and 40, drawn for Windows, have no folder there).
foreach(size IN ITEMS 16 22 24 32 48 64 128 192 256 512)
  install(FILES ${ZIRVELON_RESOURCES}/icons/zirvelon-${size}.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps
          RENAME zirvelon.png)
endforeach()
install(FILES ${ZIRVELON_RESOURCES}/icons/zirvelon.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)

install(FILES ${PROJECT_BINARY_DIR}/resources/org.example.zirvelon.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

# The desktop entry names the program by absolute path. The prefix is only
# known when installing (`cmake --install --prefix`, or /usr inside the
# Debian package), so the entry is written then.
set(desktop_entry ${CMAKE_CURRENT_BINARY_DIR}/packaging/zirvelon.desktop)
install(CODE "
  set(bin_folder \"${CMAKE_INSTALL_BINDIR}\")
  cmake_path(ABSOLUTE_PATH bin_folder BASE_DIRECTORY \"\${CMAKE_INSTALL_PREFIX}\")
  set(ZIRVELON_PROGRAM \"\${bin_folder}/zirvelon\")
  configure_file(\"${ZIRVELON_RESOURCES}/zirvelon.desktop.in\" \"${desktop_entry}\" @ONLY)
")
install(FILES ${desktop_entry} DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)

# The manual pages, and for the Debian package the copyright notice and the
# changelog; Debian wants manual pages and changelogs compressed with gzip -9n.
if(CMAKE_SYSTEM_NAME STREQUAL "Linux")
  find_program(GZIP_PROGRAM gzip REQUIRED)
  file(MAKE_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}/packaging)
  function(zirvelon_install_gzipped source destination)
    cmake_path(GET source FILENAME name)
    set(gzipped ${CMAKE_CURRENT_BINARY_DIR}/packaging/${name}.gz)
    execute_process(COMMAND ${GZIP_PROGRAM} -9 -n -c ${source}
                    OUTPUT_FILE ${gzipped} COMMAND_ERROR_IS_FATAL ANY)
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${source})
    install(FILES ${gzipped} DESTINATION ${destination})
  endfunction()

  foreach(page IN ITEMS zirvelon.1 zirvelon-cli.1)
    zirvelon_install_gzipped(${ZIRVELON_RESOURCES}/man/${page} ${CMAKE_INSTALL_MANDIR}/man1)
  endforeach()
  set(doc_destination ${CMAKE_INSTALL_DATADIR}/doc/zirvelon)
  install(FILES ${ZIRVELON_RESOURCES}/debian/copyright DESTINATION ${doc_destination})
  zirvelon_install_gzipped(${ZIRVELON_RESOURCES}/debian/changelog ${doc_destination})
endif()

# The package.
string(TOLOWER "${PROJECT_NAME}" CPACK_PACKAGE_NAME)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "${ZIRVELON_MAKER}")
set(CPACK_PACKAGE_CONTACT "${ZIRVELON_MAKER} <${ZIRVELON_CONTACT}>")
set(CPACK_PACKAGE_HOMEPAGE_URL "${PROJECT_HOMEPAGE_URL}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "numerology: fortune telling by name and birth date")
# CPack puts the summary in front of the long description as its first line.
set(CPACK_PACKAGE_DESCRIPTION
"Zirvelon works out the numbers of a name, of a birth date, of the inner
self and of the personality, and shows the interpretation of each. The
reading can be saved as a small HTML report. The interface is in Russian.

Нумерология: гадание по имени и дате рождения.")
set(CPACK_STRIP_FILES ON)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# dpkg-shlibdeps works out the libraries from the binary. Three needs it
# cannot see: the Qt platform plugins that open the window at all
# (libqt6gui6 only recommends them); Liberation Sans, the font the window
# falls back to where "MS Sans Serif" is absent, with which the layout is
# measured; and Qt's Russian translation (qtbase_ru.qm), which both programs
# load at start so that what Qt itself shows is Russian too.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins, fonts-liberation, qt6-translations-l10n")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)

# The same source makes the same package: cmake/ReproducibleDeb.cmake
# makes it again with fixed times, modes and owners.
find_program(ZIRVELON_DPKG_DEB dpkg-deb)
if(ZIRVELON_DPKG_DEB)
  set(CPACK_ZIRVELON_DPKG_DEB ${ZIRVELON_DPKG_DEB})
  set(CPACK_ZIRVELON_SOURCE_DATE_EPOCH ${ZIRVELON_SOURCE_DATE_EPOCH})
  set(CPACK_POST_BUILD_SCRIPTS ${PROJECT_SOURCE_DIR}/cmake/ReproducibleDeb.cmake)
endif()

if(CMAKE_SYSTEM_NAME STREQUAL "Linux")
  set(CPACK_GENERATOR DEB)
endif()
include(CPack)
