# Signs a Windows program in place with an Authenticode signature (SHA-256),
# with osslsigncode, when the environment names a certificate:
#
#   ZIRVELON_SIGN_PKCS12          the PKCS#12 file with the certificate, its chain and its key
#   ZIRVELON_SIGN_PASSWORD_FILE   the file holding the PKCS#12 file's password
#   ZIRVELON_SIGN_TIMESTAMP_URL   an RFC 3161 time-stamp server (optional)
#
# Without ZIRVELON_SIGN_PKCS12 it leaves the file as it is; when signing
# fails, it removes it. The password stays in its file: osslsigncode reads
# it from there (-readpass), so it is on no command line and in no output.
#
#   cmake -D FILE=program.exe -D NAME=<product> -D URL=<web address> -P cmake/AuthenticodeSign.cmake
#
# NAME and URL go into the signature, which Windows shows as the program's
# name and its address ("More information") when it asks before a program
# runs. The windows_packages target calls it for the programs, and the
# installer's script for the uninstaller and the installer as makensis
# makes them (cmake/WindowsPackaging.cmake).
cmake_minimum_required(VERSION 3.25)

set(certificate "$ENV{ZIRVELON_SIGN_PKCS12}")
set(password_file "$ENV{ZIRVELON_SIGN_PASSWORD_FILE}")
set(timestamp_url "$ENV{ZIRVELON_SIGN_TIMESTAMP_URL}")
if(certificate STREQUAL "")
  if(NOT password_file STREQUAL "" OR NOT timestamp_url STREQUAL "")
    message(FATAL_ERROR "ZIRVELON_SIGN_PASSWORD_FILE or ZIRVELON_SIGN_TIMESTAMP_URL is set, "
                        "but no certificate: ZIRVELON_SIGN_PKCS12 names the PKCS#12 file to sign with")
  endif()
  return()
endif()
foreach(variable IN ITEMS FILE NAME URL)
  if(NOT DEFINED ${variable} OR "${${variable}}" STREQUAL "")
    message(FATAL_ERROR "AuthenticodeSign.cmake needs -D ${variable}=...")
  endif()
endforeach()
if(NOT EXISTS "${certificate}" OR IS_DIRECTORY "${certificate}")
  message(FATAL_ERROR "ZIRVELON_SIGN_PKCS12: no file ${certificate}")
endif()
if(password_file STREQUAL "")
  message(FATAL_ERROR "ZIRVELON_SIGN_PKCS12 is set: ZIRVELON_SIGN_PASSWORD_FILE names the file holding its password")
endif()
if(NOT EXISTS "${password_file}" OR IS_DIRECTORY "${password_file}")
  message(FATAL_ERROR "ZIRVELON_SIGN_PASSWORD_FILE: no file ${password_file}")
endif()

find_program(osslsigncode osslsigncode NO_CACHE)
if(NOT osslsigncode)
  message(FATAL_ERROR "osslsigncode is missing (Debian package osslsigncode)")
endif()
set(timestamp "")
if(NOT timestamp_url STREQUAL "")
  set(timestamp -ts "${timestamp_url}")
endif()

# osslsigncode writes the signed program to a new file, which replaces the
# unsigned one only once it is complete, with its mode.
set(signed "${FILE}.signed")
file(REMOVE "${signed}")
execute_process(
  COMMAND "${osslsigncode}" sign -pkcs12 "${certificate}" -readpass "${password_file}" -h sha256
          -n "${NAME}" -i "${URL}" ${timestamp} -in "${FILE}" -out "${signed}"
  RESULT_VARIABLE result
  OUTPUT_VARIABLE output
  ERROR_VARIABLE output)
# A file that could not be signed goes too, so that no unsigned file stands
# where the signed one belongs (makensis keeps an installer whose !finalize
# command failed).
if(NOT result EQUAL 0)
  file(REMOVE "${signed}" "${FILE}")
  message(FATAL_ERROR "Signing ${FILE} failed (osslsigncode ${result}), and it is removed:\n${output}")
endif()
execute_process(COMMAND chmod --reference=${FILE} ${signed} COMMAND_ERROR_IS_FATAL ANY)
file(RENAME "${signed}" "${FILE}")
message(STATUS "Signed ${FILE}")
