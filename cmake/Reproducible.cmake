# Builds that anyone can repeat bit for bit: no build time and no build path
# in anything the build makes. Included by the top CMakeLists.txt before any
# target, so that it holds for every target, the project's and those it adds
# from elsewhere (GoogleTest's sources in the Windows build).
#
# The time: the links and every custom command of the build run with
# SOURCE_DATE_EPOCH set to the one time of the source
# (cmake/SourceDateEpoch.cmake). The linker writes it into a Windows
# program's header; rcc stores it as the time of each file that it builds
# into a program. The zip of the Windows program folder and the Debian
# package take it as ZIRVELON_SOURCE_DATE_EPOCH (cmake/WindowsPackaging.cmake,
# cmake/Packaging.cmake). C++ code that asks for the time of the build
# (__DATE__, __TIME__) draws a warning.
#
# The path: the compilers write the source and build folders as "." into
# what they make (debug information, __FILE__), so that the folder that a
# build runs in does not matter.
include(${CMAKE_CURRENT_LIST_DIR}/SourceDateEpoch.cmake)
zirvelon_source_date_epoch(${PROJECT_SOURCE_DIR} ZIRVELON_SOURCE_DATE_EPOCH)
message(STATUS "SOURCE_DATE_EPOCH ${ZIRVELON_SOURCE_DATE_EPOCH}")

set(ZIRVELON_WITH_SOURCE_DATE_EPOCH ${CMAKE_COMMAND} -E env SOURCE_DATE_EPOCH=${ZIRVELON_SOURCE_DATE_EPOCH}
                                    ZIRVELON_BUILD_TIME_PASSED_ON=1)
# Links of programs and shared libraries.
set(CMAKE_CXX_LINKER_LAUNCHER ${ZIRVELON_WITH_SOURCE_DATE_EPOCH})
# Custom commands and targets: Qt's rcc and lrelease, the packages.
list(JOIN ZIRVELON_WITH_SOURCE_DATE_EPOCH " " launcher)
set_property(GLOBAL PROPERTY RULE_LAUNCH_CUSTOM "${launcher}")

if(CMAKE_CXX_COMPILER_ID MATCHES "GNU|Clang")
  # The last map that matches wins: the build folder's, where it lies inside
  # the source folder.
  add_compile_options(-ffile-prefix-map=${PROJECT_SOURCE_DIR}=. -ffile-prefix-map=${PROJECT_BINARY_DIR}=.
                      -Wdate-time)
endif()
