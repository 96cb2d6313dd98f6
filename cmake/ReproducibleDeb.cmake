# CPack's last step for the Debian package (CPACK_POST_BUILD_SCRIPTS): the
# package is made again with dpkg-deb from what CPack put into it, so that
# the same source gives the same bytes. CPack stamps the archive's members
# and the compressed tar files with the time of the build and takes the file
# times and the members' modes (under the umask) from the disk. Here every
# file and folder gets the time SOURCE_DATE_EPOCH and a mode of 0755 (folders
# and programs) or 0644, and dpkg-deb writes the archive: members in their
# fixed order, the files sorted by name, owned by root, the time of every
# member SOURCE_DATE_EPOCH.
#
# Reads CPACK_PACKAGE_FILES (from CPack) and CPACK_ZIRVELON_SOURCE_DATE_EPOCH,
# CPACK_ZIRVELON_DPKG_DEB (from cmake/Packaging.cmake).
set(epoch ${CPACK_ZIRVELON_SOURCE_DATE_EPOCH})
foreach(deb IN LISTS CPACK_PACKAGE_FILES)
  if(NOT deb MATCHES "\\.deb$")
    continue()
  endif()
  set(tree ${deb}.tree)
  file(REMOVE_RECURSE ${tree})
  execute_process(COMMAND ${CPACK_ZIRVELON_DPKG_DEB} --raw-extract ${deb} ${tree} COMMAND_ERROR_IS_FATAL ANY)
  execute_process(COMMAND find ${tree} -type d -exec chmod 0755 {} +
                  COMMAND_ERROR_IS_FATAL ANY)
  execute_process(COMMAND find ${tree} -type f -perm /0111 -exec chmod 0755 {} +
                  COMMAND_ERROR_IS_FATAL ANY)
  execute_process(COMMAND find ${tree} -type f ! -perm /0111 -exec chmod 0644 {} +
                  COMMAND_ERROR_IS_FATAL ANY)
  execute_process(COMMAND find ${tree} -exec touch --no-dereference --date=@${epoch} {} +
                  COMMAND_ERROR_IS_FATAL ANY)
  file(REMOVE ${deb})
  execute_process(COMMAND ${CMAKE_COMMAND} -E env SOURCE_DATE_EPOCH=${epoch}
                          ${CPACK_ZIRVELON_DPKG_DEB} --root-owner-group -Zgzip -z9 --build ${tree} ${deb}
                  OUTPUT_QUIET COMMAND_ERROR_IS_FATAL ANY)
  file(REMOVE_RECURSE ${tree})
endforeach()
