# The Windows program folder, its installer and its zip.
#
#   zirvelon.exe, zirvelon-cli.exe      the program (no console window) and the command-line program
#   shifr.dat                           the interpretation texts
#   Qt6Core.dll, Qt6Gui.dll, Qt6Widgets.dll
#   platforms/qwindows.dll              Qt's platform plugin
#   styles/qwindowsvistastyle.dll       Qt's native widget style
#   libstdc++-6.dll, libgcc_s_seh-1.dll, libwinpthread-1.dll   the MinGW-w64 runtime
#   translations/qtbase_ru.qm           Qt's own texts in Russian
#   licenses/                           Zirvelon's copyright, Qt's licence, the runtime's licences
#
# The same DLLs, plugins and translation stand beside the programs and the
# tests in the build folder's bin/ (target zirvelon_runtime), so that they run
# there, under Wine too.
#
#   cmake --install build-windows --prefix DIR --strip    the program folder in DIR
#   cmake --build build-windows --target windows_packages
#       Zirvelon-<version>-win64.exe (NSIS installer) and Zirvelon-<version>-win64.zip
#       in the build folder, both made from the program folder in package/Zirvelon.

set(ZIRVELON_RESOURCES ${PROJECT_SOURCE_DIR}/resources)
set(ZIRVELON_PACKAGE_NAME ${PROJECT_NAME}-${PROJECT_VERSION}-win64)

# --- the programs' resources --------------------------------------------------

# The files that the resource script names (resources/zirvelon.rc.in), which
# windres reads without telling the build: a change to one of them compiles
# the script again for both programs.
set_property(SOURCE ${ZIRVELON_RESOURCE_SCRIPT} DIRECTORY ${PROJECT_SOURCE_DIR}/app ${PROJECT_SOURCE_DIR}/cli
             APPEND PROPERTY OBJECT_DEPENDS ${ZIRVELON_ICON_FILE} ${ZIRVELON_MANIFEST_FILE})

# --- what the programs need at run time ---------------------------------------

# The MinGW-w64 runtime, where the compiler finds it.
set(ZIRVELON_MINGW_RUNTIME "")
foreach(dll IN ITEMS libstdc++-6.dll libgcc_s_seh-1.dll libwinpthread-1.dll)
  execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=${dll}
                  OUTPUT_VARIABLE found OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
  cmake_path(NORMAL_PATH found)
  if(NOT IS_ABSOLUTE "${found}" OR NOT EXISTS "${found}")
    message(FATAL_ERROR "${CMAKE_CXX_COMPILER} does not find ${dll}")
  endif()
  list(APPEND ZIRVELON_MINGW_RUNTIME ${found})
endforeach()

# Qt's Russian texts (standard buttons, the context menus of the text boxes),
# from Debian's qt6-translations-l10n: the same Qt version, and .qm files do
# not depend on the platform.
set(ZIRVELON_QT_TRANSLATION /usr/share/qt6/translations/qtbase_ru.qm CACHE FILEPATH
    "Qt's Russian translation, shipped in the program folder's translations/")
if(NOT EXISTS ${ZIRVELON_QT_TRANSLATION})
  message(FATAL_ERROR "${ZIRVELON_QT_TRANSLATION} is missing (package qt6-translations-l10n)")
endif()

set(zirvelon_qt_libraries Qt6::Core Qt6::Gui Qt6::Widgets)
set(zirvelon_platform_plugin Qt6::QWindowsIntegrationPlugin)
set(zirvelon_style_plugin Qt6::QWindowsVistaStylePlugin)
foreach(target IN LISTS zirvelon_qt_libraries zirvelon_platform_plugin zirvelon_style_plugin)
  if(NOT TARGET ${target})
    message(FATAL_ERROR "The Windows build of Qt has no ${target}")
  endif()
endforeach()

set(bin ${CMAKE_BINARY_DIR}/bin)
add_custom_target(zirvelon_runtime ALL
  COMMAND ${CMAKE_COMMAND} -E make_directory ${bin}/platforms ${bin}/styles ${bin}/translations
  COMMAND ${CMAKE_COMMAND} -E copy_if_different
          $<TARGET_FILE:Qt6::Core> $<TARGET_FILE:Qt6::Gui> $<TARGET_FILE:Qt6::Widgets>
          ${ZIRVELON_MINGW_RUNTIME} ${bin}
  COMMAND ${CMAKE_COMMAND} -E copy_if_different $<TARGET_FILE:${zirvelon_platform_plugin}> ${bin}/platforms
  COMMAND ${CMAKE_COMMAND} -E copy_if_different $<TARGET_FILE:${zirvelon_style_plugin}> ${bin}/styles
  COMMAND ${CMAKE_COMMAND} -E copy_if_different ${ZIRVELON_QT_TRANSLATION} ${bin}/translations
  VERBATIM)

# --- licence texts ------------------------------------------------------------

# Qt's licence texts come with the Qt build (scripts/windows-qt.sh copies
# them from Qt's source into share/zirvelon/licenses/ of its prefix). The
# LGPL is the GPL with extra permissions, so both texts go with the DLLs.
get_target_property(qt_core_dll Qt6::Core IMPORTED_LOCATION_RELEASE)
if(NOT qt_core_dll)
  get_target_property(qt_core_dll Qt6::Core IMPORTED_LOCATION)
endif()
cmake_path(GET qt_core_dll PARENT_PATH qt_bin)
cmake_path(GET qt_bin PARENT_PATH qt_prefix)
set(ZIRVELON_QT_LICENSES ${qt_prefix}/share/zirvelon/licenses CACHE PATH "Qt's licence texts")
set(licenses
  "${ZIRVELON_RESOURCES}/debian/copyright=Zirvelon.txt"
  "${ZIRVELON_QT_LICENSES}/LGPL-3.0-only.txt=Qt-LGPL-3.0.txt"
  "${ZIRVELON_QT_LICENSES}/GPL-3.0-only.txt=Qt-GPL-3.0.txt"
  # libstdc++ and libgcc: the GPL 3 with the GCC Runtime Library Exception
  "/usr/share/doc/gcc-mingw-w64-base/copyright=MinGW-w64-GCC-runtime.txt"
  # winpthreads and the rest of the MinGW-w64 runtime
  "/usr/share/doc/mingw-w64-x86-64-dev/copyright=MinGW-w64-runtime.txt")
foreach(entry IN LISTS licenses)
  string(REPLACE "=" ";" entry "${entry}")
  list(GET entry 0 source)
  list(GET entry 1 name)
  if(NOT EXISTS "${source}")
    message(FATAL_ERROR "Licence text ${source} is missing")
  endif()
  install(FILES "${source}" DESTINATION licenses RENAME "${name}")
endforeach()

# --- the program folder -------------------------------------------------------

install(TARGETS zirvelon zirvelon-cli RUNTIME DESTINATION .)
install(FILES ${ZIRVELON_RESOURCES}/shifr.dat DESTINATION .)
install(FILES $<TARGET_FILE:Qt6::Core> $<TARGET_FILE:Qt6::Gui> $<TARGET_FILE:Qt6::Widgets>
              ${ZIRVELON_MINGW_RUNTIME}
        DESTINATION .)
install(FILES $<TARGET_FILE:${zirvelon_platform_plugin}> DESTINATION platforms)
install(FILES $<TARGET_FILE:${zirvelon_style_plugin}> DESTINATION styles)
install(FILES ${ZIRVELON_QT_TRANSLATION} DESTINATION translations)

# `--strip` strips the programs; the DLLs are stripped here alike (they keep
# what loading them needs, and lose a third of their size).
set(stripped_dlls Qt6Core.dll Qt6Gui.dll Qt6Widgets.dll libstdc++-6.dll libgcc_s_seh-1.dll libwinpthread-1.dll
                  platforms/qwindows.dll styles/qwindowsvistastyle.dll)
install(CODE "
  if(CMAKE_INSTALL_DO_STRIP)
    foreach(dll IN ITEMS ${stripped_dlls})
      execute_process(COMMAND \"${CMAKE_STRIP}\" --strip-unneeded \"\${CMAKE_INSTALL_PREFIX}/\${dll}\"
                      COMMAND_ERROR_IS_FATAL ANY)
    endforeach()
  endif()
")

# --- installer and zip --------------------------------------------------------

find_program(ZIRVELON_MAKENSIS makensis REQUIRED)
find_program(ZIRVELON_PYTHON python3 REQUIRED)
set(package_folder ${CMAKE_BINARY_DIR}/package/${PROJECT_NAME})
set(installer ${CMAKE_BINARY_DIR}/${ZIRVELON_PACKAGE_NAME}.exe)
set(zip ${CMAKE_BINARY_DIR}/${ZIRVELON_PACKAGE_NAME}.zip)

# The name of the mutex that a running Zirvelon holds (qt/RunningMark.cpp),
# in Windows' global namespace; the installer and the uninstaller touch no
# file while it exists.
set(ZIRVELON_RUNNING_MUTEX "${PROJECT_NAME}.Running")
target_compile_definitions(zirvelon_qt PRIVATE ZIRVELON_RUNNING_MUTEX=L"${ZIRVELON_RUNNING_MUTEX}")
if(TARGET running_mark_tests)
  target_compile_definitions(running_mark_tests PRIVATE ZIRVELON_RUNNING_MUTEX=L"${ZIRVELON_RUNNING_MUTEX}")
endif()

# The installer stores, and the uninstaller removes, exactly the files of the
# program folder that the install rules above make, listed in a fixed order
# (cmake/NsisFileList.cmake); shifr.dat, which the user may change, the
# installer's script handles on its own. The zip holds the same folder, with fixed
# times and modes (cmake/ReproducibleZip.py). The programs carry the time
# SOURCE_DATE_EPOCH (cmake/Reproducible.cmake); makensis adds no time.
set(ZIRVELON_NSIS_INSTALLER ${installer})
set(ZIRVELON_NSIS_ICON ${ZIRVELON_RESOURCES}/icons/zirvelon.ico)
set(ZIRVELON_NSIS_FILE_LIST ${CMAKE_BINARY_DIR}/package/files.nsh)
set(ZIRVELON_NSIS_TEXTS ${package_folder}/shifr.dat)

# Authenticode signatures, when the environment of the build names a
# certificate (ZIRVELON_SIGN_PKCS12 and the rest, cmake/AuthenticodeSign.cmake):
# the programs once they are stripped, before the installer and the zip take
# them, and the uninstaller and the installer as makensis makes them. Without
# a certificate the command changes nothing.
set(sign ${CMAKE_COMMAND} -D "NAME=${PROJECT_NAME}" -D "URL=${PROJECT_HOMEPAGE_URL}")
set(sign_script -P ${PROJECT_SOURCE_DIR}/cmake/AuthenticodeSign.cmake)
# makensis runs it through the shell, with %1 for the file it has made.
list(JOIN sign "\" \"" ZIRVELON_NSIS_SIGN)
string(REPLACE ";" "\" \"" script "${sign_script}")
set(ZIRVELON_NSIS_SIGN "\"${ZIRVELON_NSIS_SIGN}\" -D \"FILE=%1\" \"${script}\"")
# The name of the uninstall entry's key, by which Windows' tools know the
# installation (winget's ProductCode).
set(ZIRVELON_PRODUCT_CODE ${PROJECT_NAME})
configure_file(${ZIRVELON_RESOURCES}/windows/zirvelon.nsi.in ${CMAKE_BINARY_DIR}/package/zirvelon.nsi @ONLY)
# The product's facts for winget's manifests, which scripts/windows.sh writes
# for the installer it has made (cmake/WingetManifests.py).
configure_file(${ZIRVELON_RESOURCES}/windows/winget.json.in ${CMAKE_BINARY_DIR}/package/winget.json @ONLY)

add_custom_target(windows_packages
  COMMAND ${CMAKE_COMMAND} -E rm -rf ${package_folder} ${installer} ${zip}
  COMMAND ${CMAKE_COMMAND} --install ${CMAKE_BINARY_DIR} --prefix ${package_folder} --strip
  COMMAND ${sign} -D FILE=${package_folder}/zirvelon.exe ${sign_script}
  COMMAND ${sign} -D FILE=${package_folder}/zirvelon-cli.exe ${sign_script}
  COMMAND ${CMAKE_COMMAND} -D FOLDER=${package_folder} -D OUTPUT=${ZIRVELON_NSIS_FILE_LIST} -D KEPT=shifr.dat
          -P ${PROJECT_SOURCE_DIR}/cmake/NsisFileList.cmake
  COMMAND ${ZIRVELON_MAKENSIS} -V2 -INPUTCHARSET UTF8 ${CMAKE_BINARY_DIR}/package/zirvelon.nsi
  COMMAND ${ZIRVELON_PYTHON} ${PROJECT_SOURCE_DIR}/cmake/ReproducibleZip.py ${zip} ${package_folder}
          ${ZIRVELON_SOURCE_DATE_EPOCH}
  BYPRODUCTS ${installer} ${zip}
  COMMENT "Making ${ZIRVELON_PACKAGE_NAME}.exe and ${ZIRVELON_PACKAGE_NAME}.zip"
  VERBATIM)
add_dependencies(windows_packages zirvelon zirvelon-cli)
