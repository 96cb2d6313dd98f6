# The one time of a build: SOURCE_DATE_EPOCH, seconds since 1970 (UTC).
#
#   1. $SOURCE_DATE_EPOCH when it is set (by the caller, not by the build);
#   2. otherwise the committer date of the source's last commit
#      (git log -1 --format=%ct);
#   3. in a source without git metadata (an unpacked release tarball), the
#      modification time of the top CMakeLists.txt, which `git archive` and
#      tar keep as the commit's date; a warning says so, since a copy that
#      lost the file times builds with another date.
#
# Included by the top CMakeLists.txt, it sets ZIRVELON_SOURCE_DATE_EPOCH. Run
# as a script it prints the value, for scripts that need it too:
#
#   cmake -P cmake/SourceDateEpoch.cmake
cmake_minimum_required(VERSION 3.25)

function(zirvelon_source_date_epoch source_dir variable)
  # The build passes the time on to its tools (cmake/Reproducible.cmake),
  # CMake's own run that configures the build again among them: that run
  # takes the time afresh.
  if(DEFINED ENV{SOURCE_DATE_EPOCH} AND NOT DEFINED ENV{ZIRVELON_BUILD_TIME_PASSED_ON})
    set(epoch "$ENV{SOURCE_DATE_EPOCH}")
    if(NOT epoch MATCHES "^[0-9]+$")
      message(FATAL_ERROR "SOURCE_DATE_EPOCH is \"${epoch}\", not a number of seconds")
    endif()
    set(${variable} ${epoch} PARENT_SCOPE)
    return()
  endif()

  find_program(ZIRVELON_GIT git)
  if(ZIRVELON_GIT)
    # Only the source's own repository counts, not one that holds an
    # unpacked tarball in a subfolder.
    execute_process(COMMAND ${ZIRVELON_GIT} -C ${source_dir} rev-parse --show-toplevel
                    OUTPUT_VARIABLE top OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
    file(REAL_PATH "${source_dir}" real_source)
    if(top)
      file(REAL_PATH "${top}" top)
    endif()
    if(top STREQUAL real_source)
      execute_process(COMMAND ${ZIRVELON_GIT} -C ${source_dir} log -1 --format=%ct
                      OUTPUT_VARIABLE epoch OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
    endif()
    if(epoch MATCHES "^[0-9]+$")
      # A new commit or checkout writes HEAD's log; configuring again then
      # takes the new commit's date.
      execute_process(COMMAND ${ZIRVELON_GIT} -C ${source_dir} rev-parse --path-format=absolute --git-path logs/HEAD
                      OUTPUT_VARIABLE head_log OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
      if(head_log AND EXISTS "${head_log}" AND CMAKE_PROJECT_NAME)
        set_property(DIRECTORY ${source_dir} APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${head_log}")
      endif()
      set(${variable} ${epoch} PARENT_SCOPE)
      return()
    endif()
  endif()

  file(TIMESTAMP ${source_dir}/CMakeLists.txt epoch "%s" UTC)
  message(WARNING "No SOURCE_DATE_EPOCH and no git history in ${source_dir}: the build's date is that of "
                  "CMakeLists.txt, ${epoch}. Set SOURCE_DATE_EPOCH to the release's commit date to rebuild it.")
  set(${variable} ${epoch} PARENT_SCOPE)
endfunction()

if(CMAKE_SCRIPT_MODE_FILE STREQUAL CMAKE_CURRENT_LIST_FILE)
  cmake_path(GET CMAKE_CURRENT_LIST_DIR PARENT_PATH source_dir)
  zirvelon_source_date_epoch(${source_dir} epoch)
  execute_process(COMMAND ${CMAKE_COMMAND} -E echo ${epoch})
endif()
